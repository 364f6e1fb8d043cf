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
    engine::Log::Warning("Download configuration error:\n{}", request->Error());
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
  // An answer that is no readable archive of the two files could never serve: it is not stored, so that the archive
  // of an earlier launch stays. What a readable one offers is decided file by file when it is parsed.
  engine::Result<torvane::ConfigurationArchive> downloaded =
      torvane::ConfigurationArchive::ReadBytes(bytes, Settings().archivePassword);
  if (!downloaded) return engine::Status::Failure(downloaded.Error());
  return WriteWhole(StoredArchivePath(), bytes);
}
