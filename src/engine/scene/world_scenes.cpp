// The World's scene and prefab calls; the work is the SceneLoader's.

#include "engine/assets/asset.h"
#include "engine/base/log.h"
#include "engine/scene/prefab.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/world.h"

namespace engine {

std::shared_ptr<SceneLoad> World::LoadScene(std::string_view name, LoadMode mode) {
  return SceneLoader::Of(*this).LoadScene(name, mode);
}

Status World::LoadSceneNow(std::string_view name, LoadMode mode) {
  return SceneLoader::Of(*this).LoadSceneNow(name, mode);
}

void World::UnloadScene(std::string_view name) { SceneLoader::Of(*this).UnloadScene(name); }

std::vector<std::string> World::CheckFile(std::string_view contentPath,
                                          const std::function<void(const Node& built)>& inspect) {
  return SceneLoader::Of(*this).CheckFile(contentPath, inspect);
}

Node* World::Instantiate(std::string_view prefabPath, Node* parent) {
  auto loaded = Assets().TryLoad(prefabPath, KeyOf<Prefab>());
  if (!loaded) {
    Log::Error("cannot instantiate: {}", loaded.Error());
    return nullptr;
  }
  // Held here: the store may be asked to let go of unused prefabs while the instance is built.
  const std::shared_ptr<Asset> prefab = loaded.Value();
  return SceneLoader::Of(*this).Instantiate(static_cast<const Prefab&>(*prefab), parent);
}

Node* World::Instantiate(const Prefab& prefab, Node* parent) {
  return SceneLoader::Of(*this).Instantiate(prefab, parent);
}

}  // namespace engine
