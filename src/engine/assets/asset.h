#pragma once

#include "engine/base/result.h"
#include "engine/scene/arg.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class AssetStore;

/// Base of loaded content: meshes, textures, materials, fonts, sounds, prefabs, clips. Shared by whoever uses it;
/// kept by the store's cache until nothing else holds it and the store is asked to let go.
class Asset {
 public:
  virtual ~Asset() = default;
  /// The content path it was loaded from ("models/cars/rocket.glb"), or "" for one made in code.
  const std::string& Path() const { return path_; }

 private:
  friend class AssetStore;
  std::string path_;
};

/// Loads content by path from the baked content folder, once per path.
///
/// Each asset type has a loader, registered by the module that owns the type:
///   AssetStore::RegisterLoader<Texture>([](AssetStore& store, std::string_view path) { ... });
/// An error names the file and the cause, and is logged once; the caller gets null. A path may name a part of a
/// file after '#' ("sprites/ui.json#button"); the loader of that type splits it.
class AssetStore {
 public:
  using Loader = std::function<Result<std::shared_ptr<Asset>>(AssetStore& store, std::string_view path)>;

  explicit AssetStore(std::string contentFolder);

  template <class A>
  static void RegisterLoader(std::function<Result<std::shared_ptr<A>>(AssetStore&, std::string_view)> loader) {
    RegisterLoader(
        KeyOf<A>(),
        [loader = std::move(loader)](AssetStore& store, std::string_view path) -> Result<std::shared_ptr<Asset>> {
          auto loaded = loader(store, path);
          if (!loaded) return Result<std::shared_ptr<Asset>>::Failure(loaded.Error());
          return std::shared_ptr<Asset>(std::move(loaded.Value()));
        });
  }
  static void RegisterLoader(TypeKey type, Loader loader);

  template <class A>
  std::shared_ptr<A> Load(std::string_view path) {
    return std::static_pointer_cast<A>(Load(path, KeyOf<A>()));
  }
  /// The cached asset, or a fresh load; null, with one logged error, when it cannot be loaded.
  std::shared_ptr<Asset> Load(std::string_view path, TypeKey type);
  /// The same, with the error returned instead of logged.
  Result<std::shared_ptr<Asset>> TryLoad(std::string_view path, TypeKey type);

  /// The file system path of a content path.
  std::string FullPath(std::string_view path) const;
  bool Exists(std::string_view path) const;
  Result<std::string> ReadText(std::string_view path) const;
  Result<std::vector<uint8_t>> ReadBytes(std::string_view path) const;
  const std::string& ContentFolder() const { return folder_; }

  /// Drops cached assets that nobody else holds.
  void UnloadUnused();

 private:
  std::string folder_;
  struct Key {
    std::string path;
    TypeKey type;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& key) const;
  };
  std::unordered_map<Key, std::shared_ptr<Asset>, KeyHash> cache_;
  std::unordered_map<Key, std::string, KeyHash> failures_;
};

}  // namespace engine
