#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace engine {

/// Moves the texture offset of its mesh renderer's own material copy by `speed` (texture repeats per second), on
/// scaled time, wrapping into 0..1: water, conveyor belts, road markings that run without moving the road.
class TextureScroller final : public Component {
  TORVANE_COMPONENT(TextureScroller, engine::Component)

 public:
  static void Describe(TypeInfo<TextureScroller>& type);

  Vec2 speed{0, 0};
  int materialIndex = 0;

  void OnFrame();
};

}  // namespace engine
