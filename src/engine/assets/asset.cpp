#include "engine/assets/asset.h"

#include "engine/base/log.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace {
std::unordered_map<TypeKey, AssetStore::Loader>& Loaders() {
  static std::unordered_map<TypeKey, AssetStore::Loader> loaders;
  return loaders;
}
}  // namespace

size_t AssetStore::KeyHash::operator()(const Key& key) const {
  return std::hash<std::string>()(key.path) ^ (std::hash<const void*>()(key.type) * 31);
}

AssetStore::AssetStore(std::string contentFolder) : folder_(std::move(contentFolder)) {}

void AssetStore::RegisterLoader(TypeKey type, Loader loader) { Loaders()[type] = std::move(loader); }

std::shared_ptr<Asset> AssetStore::Load(std::string_view path, TypeKey type) {
  Key key{std::string(path), type};
  if (auto cached = cache_.find(key); cached != cache_.end()) return cached->second;
  if (failures_.contains(key)) return nullptr;
  auto loaded = TryLoad(path, type);
  if (!loaded) {
    Log::Error("{}", loaded.Error());
    failures_.emplace(std::move(key), loaded.Error());
    return nullptr;
  }
  return loaded.Value();
}

Result<std::shared_ptr<Asset>> AssetStore::TryLoad(std::string_view path, TypeKey type) {
  Key key{std::string(path), type};
  if (auto cached = cache_.find(key); cached != cache_.end()) return cached->second;
  auto loader = Loaders().find(type);
  if (loader == Loaders().end()) {
    return Result<std::shared_ptr<Asset>>::Failure(fmt::format("{}: no loader for this kind of asset", path));
  }
  if (!Exists(path)) {
    return Result<std::shared_ptr<Asset>>::Failure(fmt::format("{}: no such content file", path));
  }
  auto loaded = loader->second(*this, path);
  if (!loaded) return loaded;
  loaded.Value()->path_ = std::string(path);
  cache_.emplace(std::move(key), loaded.Value());
  return loaded;
}

std::string AssetStore::FullPath(std::string_view path) const {
  return (std::filesystem::path(folder_) / std::filesystem::path(path)).string();
}

bool AssetStore::Exists(std::string_view path) const {
  std::error_code error;
  return std::filesystem::is_regular_file(FullPath(path), error);
}

Result<std::string> AssetStore::ReadText(std::string_view path) const {
  std::ifstream file(FullPath(path), std::ios::binary);
  if (!file) return Result<std::string>::Failure(fmt::format("{}: cannot be opened", path));
  std::ostringstream text;
  text << file.rdbuf();
  if (file.bad()) return Result<std::string>::Failure(fmt::format("{}: cannot be read", path));
  return text.str();
}

Result<std::vector<uint8_t>> AssetStore::ReadBytes(std::string_view path) const {
  std::ifstream file(FullPath(path), std::ios::binary);
  if (!file) return Result<std::vector<uint8_t>>::Failure(fmt::format("{}: cannot be opened", path));
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) return Result<std::vector<uint8_t>>::Failure(fmt::format("{}: cannot be read", path));
  return bytes;
}

void AssetStore::UnloadUnused() {
  std::erase_if(cache_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

}  // namespace engine
