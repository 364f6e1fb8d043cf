#include "engine/assets/asset.h"

#include "engine/base/log.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

// Loaders are registered from static initialisers of the modules that own the types, so the table is built on
// first use rather than being a global whose construction order is unknown.
std::unordered_map<TypeKey, AssetStore::Loader>& Loaders() {
  static std::unordered_map<TypeKey, AssetStore::Loader> loaders;
  return loaders;
}

}  // namespace

size_t AssetStore::KeyHash::operator()(const Key& key) const {
  return std::hash<std::string>()(key.path) ^ (std::hash<const void*>()(key.type) * 0x9E3779B97F4A7C15ull);
}

AssetStore::AssetStore(std::string contentFolder) : folder_(std::move(contentFolder)) {}

void AssetStore::RegisterLoader(TypeKey type, Loader loader) { Loaders()[type] = std::move(loader); }

std::shared_ptr<Asset> AssetStore::Load(std::string_view path, TypeKey type) {
  const bool failedBefore = failures_.contains(Key{std::string(path), type});
  auto loaded = TryLoad(path, type);
  if (loaded) return loaded.Value();
  if (!failedBefore) Log::Error("{}", loaded.Error());
  return nullptr;
}

Result<std::shared_ptr<Asset>> AssetStore::TryLoad(std::string_view path, TypeKey type) {
  using Loaded = Result<std::shared_ptr<Asset>>;
  Key key{std::string(path), type};
  if (auto cached = cache_.find(key); cached != cache_.end()) return cached->second;
  // A broken file is read once: asking again gives the same answer without touching the disk or the log.
  if (auto failed = failures_.find(key); failed != failures_.end()) return Loaded::Failure(failed->second);

  auto loader = Loaders().find(type);
  Loaded loaded = loader == Loaders().end() ? Loaded::Failure(fmt::format("{}: no loader for this kind of asset", path))
                                            : loader->second(*this, path);
  if (loaded && !loaded.Value()) loaded = Loaded::Failure(fmt::format("{}: the loader gave nothing", path));
  if (!loaded) {
    failures_.emplace(std::move(key), loaded.Error());
    return loaded;
  }
  loaded.Value()->path_ = key.path;
  cache_.emplace(std::move(key), loaded.Value());
  return loaded;
}

std::string AssetStore::FullPath(std::string_view path) const {
  if (folder_.empty()) return std::string(path);
  std::string full = folder_;
  if (full.back() != '/') full += '/';
  full += path;
  return full;
}

bool AssetStore::Exists(std::string_view path) const {
  std::error_code error;
  return std::filesystem::is_regular_file(FullPath(path), error);
}

namespace {

/// The whole of the file at `full`, read at its size in one go: a buffer grown as the file is read keeps up to twice
/// the file (every model read again as it is first drawn).
template <typename Buffer>
Result<Buffer> ReadWhole(const std::string& full, std::string_view path) {
  std::ifstream file(full, std::ios::binary | std::ios::ate);
  if (!file) return Result<Buffer>::Failure(fmt::format("{}: cannot open: {}", path, std::strerror(errno)));
  const std::streamoff size = file.tellg();
  Buffer buffer;
  if (size >= 0 && file.seekg(0)) {
    buffer.resize(static_cast<size_t>(size));
    file.read(reinterpret_cast<char*>(buffer.data()), size);
    if (file.gcount() != size) return Result<Buffer>::Failure(fmt::format("{}: cannot read", path));
    return buffer;
  }
  // Of no size known beforehand: read as it comes.
  file.clear();
  file.seekg(0);
  buffer.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (file.bad()) return Result<Buffer>::Failure(fmt::format("{}: cannot read", path));
  return buffer;
}

}  // namespace

Result<std::string> AssetStore::ReadText(std::string_view path) const {
  return ReadWhole<std::string>(FullPath(path), path);
}

Result<std::vector<uint8_t>> AssetStore::ReadBytes(std::string_view path) const {
  return ReadWhole<std::vector<uint8_t>>(FullPath(path), path);
}

void AssetStore::UnloadUnused() {
  // Repeated, because an asset let go may have been the last holder of another (a material of its textures).
  while (std::erase_if(cache_, [](const auto& entry) { return entry.second.use_count() == 1; }) > 0) {
  }
  // A file that failed may have been fixed since.
  failures_.clear();
}

}  // namespace engine
