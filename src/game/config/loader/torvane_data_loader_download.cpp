#include "engine/base/log.h"
#include "engine/io/http_client.h"
#include "engine/io/preferences.h"
#include "engine/scene/world.h"
#include "game/config/loader/configuration_archive.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/core/asserts.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

struct FileVersions {
  int configuration = 0;
  int localization = 0;
};

engine::Result<FileVersions> VersionsOf(const torvane::ConfigurationArchive& archive) {
  engine::Result<torvane::ConfigurationData> configuration = torvane::ParseConfiguration(archive.configuration);
  if (!configuration) return engine::Result<FileVersions>::Failure("config.xml is malformed: " + configuration.Error());
  engine::Result<torvane::Translations> localization = torvane::Translations::Parse(archive.localization);
  if (!localization) {
    return engine::Result<FileVersions>::Failure("translations.xml is malformed: " + localization.Error());
  }
  return FileVersions{configuration->version, localization->Version()};
}

engine::Status WriteWhole(const fs::path& path, std::span<const uint8_t> bytes) {
  // A new archive goes beside the old one and takes its name only once it is all on disk, so that a failure at any
  // point leaves the old one whole.
  const fs::path partial = fs::path(path).concat(".part");
  {
    std::error_code ignored;
    fs::create_directories(path.parent_path(), ignored);
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      out.close();
      fs::remove(partial, ignored);
      return engine::Status::Failure("cannot write " + partial.string());
    }
  }
  std::error_code error;
  fs::rename(partial, path, error);
  if (error) return engine::Status::Failure("cannot replace " + path.string() + ": " + error.message());
  return {};
}

}  // namespace

std::string TorvaneDataLoader::DownloadUrl(std::string_view file) const {
  // The device's tick count: milliseconds since start, as a signed 32-bit number, so that no cache answers.
  const auto ticks = static_cast<int32_t>(static_cast<int64_t>(GetWorld().Time().RealTime() * 1000));
  return engine::ServiceUrl(Settings().contentServerAddress, fmt::format("{}?nocache={}", file, ticks)).value_or("");
}

engine::Routine TorvaneDataLoader::DownloadVersionFile() {
  KVX::Core::Asserts::Assert(!downloadingVersionFile, "the version file is already downloading");
  downloadingVersionFile = true;
  engine::HttpHandle request = http->Get(DownloadUrl(versionFile));
  while (!request->Done()) {
    co_await engine::EndOfFrame();
    http->Poll();
  }
  if (request->Succeeded()) {
    versionString = std::string(request->Text());
    engine::Log::Info("Download version file OK!. Duration: {:.2f}", GetWorld().Time().RealTime() - startTime);
  } else {
    versionString = version.empty() ? std::string() : BuiltInText(version);
  }
  request.reset();
  engine::Log::Info("VERSION NUMBER: {}", versionString);
  downloadingVersionFile = false;
  if (engine::Preferences* preferences = Settings().plainPreferences) preferences->SetInt("last_vn", lastVersionNumber);
}

engine::Routine TorvaneDataLoader::DownloadZip() {
  KVX::Core::Asserts::Assert(!downloadingZip, "the archive is already downloading");
  downloadingZip = archiveRequestRunning = true;
  engine::HttpHandle request = http->Get(DownloadUrl(configurationZipFile));
  while (!request->Done()) {
    co_await engine::EndOfFrame();
    http->Poll();
    if (stopDownloading) {
      downloadingZip = stopDownloading = false;
      engine::Log::Info("Download configuration STOPPED!");
    }
  }
  if (!request->Succeeded()) {
    engine::Log::Warning("Download configuration error: {}", request->Error());
    downloadingZip = stopDownloading = archiveRequestRunning = false;
    co_return;
  }
  engine::Log::Info("Download configuration took {:.2f} s", GetWorld().Time().RealTime() - startTime);
  const engine::Status stored = StoreDownloadedArchive(request->Bytes());
  request.reset();
  if (!stored) {
    engine::Log::Warning("Download configuration rejected: {}", stored.Error());
  } else if (downloadingZip) {
    engine::Log::Info("Download configuration OK, configurations will be loaded from new zip!");
    if (!dataLoaded && !dataParsing && !stopDownloading) TryLoadingXMLsFromZip();
  } else {
    engine::Log::Info("Download configuration OK!");
  }
  downloadingZip = stopDownloading = archiveRequestRunning = false;
}

engine::Status TorvaneDataLoader::StoreDownloadedArchive(std::span<const uint8_t> bytes) {
  const std::string& password = Settings().archivePassword;
  engine::Result<torvane::ConfigurationArchive> downloaded = torvane::ConfigurationArchive::ReadBytes(bytes, password);
  if (!downloaded) return engine::Status::Failure(downloaded.Error());
  engine::Result<FileVersions> offered = VersionsOf(*downloaded);
  if (!offered) return engine::Status::Failure(offered.Error());

  // What serves now, file by file: the built-in file, or the stored archive's where that is newer.
  FileVersions serving{0, 0};
  {
    torvane::ConfigurationArchive builtIn{BuiltInText(configuration), BuiltInText(localization)};
    if (engine::Result<FileVersions> versions = VersionsOf(builtIn)) serving = *versions;
  }
  if (engine::Result<torvane::ConfigurationArchive> stored =
          torvane::ConfigurationArchive::ReadFile(StoredArchivePath(), password)) {
    if (engine::Result<FileVersions> versions = VersionsOf(*stored)) {
      serving.configuration = std::max(serving.configuration, versions->configuration);
      serving.localization = std::max(serving.localization, versions->localization);
    }
  }
  const bool older = offered->configuration < serving.configuration || offered->localization < serving.localization;
  const bool newer = offered->configuration > serving.configuration || offered->localization > serving.localization;
  if (older || !newer) {
    return engine::Status::Failure(fmt::format("versions {} and {} are not newer than {} and {}",
                                               offered->configuration, offered->localization, serving.configuration,
                                               serving.localization));
  }
  return WriteWhole(StoredArchivePath(), bytes);
}
