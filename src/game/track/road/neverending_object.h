#pragma once

#include "engine/scene/component.h"

#include <vector>

namespace engine {
class Collider;
class Renderer;
}  // namespace engine

/// A road object of a block (a direct child of it) that belongs to some of the block's layers: bit k of
/// `layersMask` is layer k. On each placement it shows or hides its renderers and colliders by the block's active
/// layer.
class NeverendingObject : public engine::Component {
  TORVANE_COMPONENT(NeverendingObject, engine::Component)

 public:
  static void Describe(engine::TypeInfo<NeverendingObject>& type);

  void OnMove();

  int layersMask = 0;

 private:
  std::vector<engine::Renderer*> renderers_;
  std::vector<engine::Collider*> colliders_;
};
