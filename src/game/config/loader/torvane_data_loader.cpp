/*
 * Decides which configuration and translations the game runs on and parses them the first time
 * someone asks for the loader. Creation only prepares: it takes over the instance, notes the start
 * time and may start the two downloads. The first `Instance` call then picks the stored archive or
 * the built-in files, and both parse methods compare a downloaded text with its built-in
 * counterpart before filling the tables that the getters read. The settings are one process-wide
 * object, so they must be in place before creation, which reads the timeouts and the stored
 * version number.
 */
#include "game/config/loader/torvane_data_loader.h"
#include "game/services/ad_configuration.h"

#include "engine/assets/asset.h"
#include "engine/base/log.h"
#include "engine/io/http_client.h"
#include "engine/io/preferences.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/config/loader/configuration_archive.h"
#include "game/core/asserts.h"
#include "game/core/xml/xml_reader.h"
#include "platform/device.h"

#include <filesystem>

TORVANE_REGISTER(TorvaneDataLoader);

namespace {

torvane::ConfigurationSettings& CurrentSettings() {
  static torvane::ConfigurationSettings settings;
  return settings;
}

// A document without a root element counts as version 0, so a downloaded file of any positive
// version is newer than it.
int RootVersion(std::string_view text) {
  std::unique_ptr<KVX::XML::XMLNode> document = KVX::XML::XMLReader().read(text);
  return document->children.empty() ? 0 : torvane::DocumentVersion(*document->children.front());
}

}  // namespace

// Defined here, where `HttpClient` is a complete type: the header only declares it, and the
// `unique_ptr` member needs the full type to delete it.
TorvaneDataLoader::TorvaneDataLoader() = default;
TorvaneDataLoader::~TorvaneDataLoader() = default;

void TorvaneDataLoader::Describe(engine::TypeInfo<TorvaneDataLoader>& type) {
  type.Field("configuration", &TorvaneDataLoader::configuration)
      .Field("localization", &TorvaneDataLoader::localization)
      .Field("version", &TorvaneDataLoader::version);
}

void TorvaneDataLoader::SetSettings(ConfigurationSettings settings) { CurrentSettings() = std::move(settings); }
const torvane::ConfigurationSettings& TorvaneDataLoader::Settings() { return CurrentSettings(); }

void TorvaneDataLoader::ResetForTests() {
  instance = nullptr;
  CurrentSettings() = {};
}

TorvaneDataLoader* TorvaneDataLoader::Instance() {
  TorvaneDataLoader* loader = instance.Get();
  // `dataParsing` stops a call made during the parse from starting a second one inside it.
  if (loader && !loader->dataLoaded && !loader->dataParsing) loader->LoadFirstTime();
  return loader;
}

void TorvaneDataLoader::OnCreate() {
  KVX::Core::Asserts::Assert(!instance, "a second configuration loader");
  instance = this;
  dataLoaded = downloadingZip = stopDownloading = false;
  startTime = GetWorld().Time().RealTime();
  const ConfigurationSettings& settings = Settings();
  if (settings.plainPreferences) lastVersionNumber = settings.plainPreferences->GetInt("last_vn", 0);
  GetNode()->SetPersistent(true);

  const bool reachable = !settings.device || settings.device->InternetReachable();
  // An empty path also rules out downloading, since an archive could not be kept. No HTTP client
  // is made then.
  if (settings.contentServerAddress.empty() || StoredArchivePath().empty() || !reachable) return;
  engine::HttpLimits limits;
  limits.totalTimeoutSeconds = settings.downloadTimeoutSeconds;
  // Connecting may not outlast the whole request: with a total of 20 seconds, a connect limit of
  // 30 becomes 20 and one of 5 stays.
  limits.connectTimeoutSeconds = std::min(limits.connectTimeoutSeconds, settings.downloadTimeoutSeconds);
  http = std::make_unique<engine::HttpClient>(limits);
  StartRoutine(DownloadVersionFile(), "DownloadVersionFile");
  StartRoutine(DownloadZip(), "DownloadZip");
}

void TorvaneDataLoader::OnDestroy() {
  // A loader that no longer holds the instance must not clear the one that replaced it.
  if (instance.Get() == this) instance = nullptr;
}

std::string TorvaneDataLoader::StoredArchivePath() const {
  const std::string& folder = Settings().dataFolder;
  if (folder.empty()) return {};
  return (std::filesystem::path(folder) / configurationZipFile).string();
}

void TorvaneDataLoader::LoadFirstTime() {
  if (downloadingZip) {
    engine::Log::Info(
        "TorvaneDataLoader: the configuration is needed after {:.2f} s of download; the archive will "
        "serve the next launch",
        GetWorld().Time().RealTime() - startTime);
    stopDownloading = true;
  }
  // The read does not wait for a running download; it takes whatever is on disk now.
  TryLoadingXMLsFromZip();
}

std::string TorvaneDataLoader::BuiltInText(const std::string& path) const {
  engine::Result<std::string> text = GetWorld().Assets().ReadText(path);
  if (!text) {
    engine::Log::Error("TorvaneDataLoader: the built-in {} cannot be read: {}", path, text.Error());
    return {};
  }
  return std::move(text.Value());
}

void TorvaneDataLoader::TryLoadingXMLsFromZip() {
  const std::string path = StoredArchivePath();
  std::error_code ignored;
  // The `error_code` overload reports a failed lookup as false instead of throwing, so an
  // unreachable folder counts as no archive.
  if (path.empty() || !std::filesystem::exists(path, ignored)) {
    engine::Log::Info("Configuration not found!");
    UseBuiltInConfiguration();
    UseBuiltInLocalization();
    return;
  }
  engine::Result<torvane::ConfigurationArchive> archive =
      torvane::ConfigurationArchive::ReadFile(path, Settings().archivePassword);
  if (!archive) {
    engine::Log::Warning("Downloaded configuration INVALID!");
    UseBuiltInConfiguration();
    UseBuiltInLocalization();
    return;
  }
  // From here each file is judged alone: a newer configuration can serve beside the built-in
  // translations.
  ParseConfigXML(archive->configuration, true);
  ParseLocalizationXML(archive->localization, true);
}

void TorvaneDataLoader::UseBuiltInConfiguration() { ParseConfigXML(BuiltInText(configuration), false); }
void TorvaneDataLoader::UseBuiltInLocalization() { ParseLocalizationXML(BuiltInText(localization), false); }

void TorvaneDataLoader::ParseConfigXML(std::string_view dataText, bool checkVersion) {
  KVX::Core::Asserts::Assert(!dataLoaded && !dataParsing, "the configuration is parsed once");
  dataParsing = true;
  engine::Result<torvane::ConfigurationData> parsed = torvane::ParseConfiguration(dataText);
  if (checkVersion) {
    const std::string builtIn = BuiltInText(configuration);
    const int builtInVersion = RootVersion(builtIn);
    if (!parsed) {
      engine::Log::Warning("Downloaded configuration malformed ({}); the built-in one serves", parsed.Error());
    } else if (parsed->version < builtInVersion) {
      engine::Log::Warning("Configuration out of date!");
    }
    // A tie goes to the built-in file. With built-in version 7, a downloaded 8 is kept, while 7
    // and 6 are both replaced, and only 6 logs the warning above.
    if (!parsed || parsed->version <= builtInVersion) parsed = torvane::ParseConfiguration(builtIn);
  }
  if (parsed) {
    data = std::move(parsed.Value());
  } else {
    engine::Log::Error("TorvaneDataLoader: the built-in configuration is malformed: {}", parsed.Error());
  }
  dataParsing = false;
  // Set even when nothing could be parsed: `data` then keeps its defaults, and later `Instance`
  // calls do not try again.
  dataLoaded = true;
  // Runs after both flags change, so a call to `Instance` from here starts no new read. During a
  // first load the translations are not parsed yet.
  ApplyAdvertisingConfiguration(*this);
}

void TorvaneDataLoader::ParseLocalizationXML(std::string_view localeText, bool checkVersion) {
  engine::Result<torvane::Translations> parsed = torvane::Translations::Parse(localeText);
  if (checkVersion) {
    const std::string builtIn = BuiltInText(localization);
    const int builtInVersion = RootVersion(builtIn);
    if (!parsed) {
      engine::Log::Warning("Downloaded translations malformed ({}); the built-in ones serve", parsed.Error());
    } else if (parsed->Version() < builtInVersion) {
      engine::Log::Warning("Localization out of date!");
    }
    // The same rule as for the configuration, with the translations' own version number.
    if (!parsed || parsed->Version() <= builtInVersion) parsed = torvane::Translations::Parse(builtIn);
  }
  if (parsed) {
    translations = std::move(parsed.Value());
  } else {
    engine::Log::Error("TorvaneDataLoader: the built-in translations are malformed: {}", parsed.Error());
  }
  const platform::Device* device = Settings().device;
  // Set whatever the parse gave, so the language follows the device even if the translations
  // stayed empty.
  localeToUse = device ? device->Language() : "en";
}

std::string LocaleText(std::string_view key) {
  // Goes through `Instance`, so asking for a text can be what triggers the first read.
  const TorvaneDataLoader* loader = TorvaneDataLoader::Instance();
  return loader ? loader->GetLocaleString(key) : std::string(key);
}

std::string TorvaneDataLoader::GetLocaleStringWithLocale(std::string_view locale, std::string_view str) const {
  return translations.Lookup(locale, str);
}
