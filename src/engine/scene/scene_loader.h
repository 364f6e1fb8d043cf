#pragma once

#include "engine/scene/world.h"

namespace engine {

/// Builds scenes, prefab instances and clones for its World.
class SceneLoader {
 public:
  explicit SceneLoader(World& world) : world_(world) {}
  // TODO: reading scene and prefab files, asynchronous loads, clones and the content check come with the loader.

 private:
  World& world_;
};

}  // namespace engine
