#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace engine {
class Material;
}

/// Scrolls a material's texture over the master clock: smoothly, or in steps of `dt` seconds (a tank's tracks).
class TextureShifter final : public engine::Component {
  TORVANE_COMPONENT(TextureShifter, engine::Component)

 public:
  static void Describe(engine::TypeInfo<TextureShifter>& type);

  void OnBegin();
  void OnFrame();

  bool smooth = true;
  /// Seconds per unit of the shift.
  float dt = 1;
  /// Texture offset gained per `dt` seconds.
  engine::Vec2 shift{1, 0};
  int materialIndex = 0;

  /// The offset at a total time: the fraction of `shift` x (time ÷ `dt`), 0 on an axis whose scale is not above 0.
  static engine::Vec2 OffsetAt(float totalTime, bool smooth, float dt, engine::Vec2 shift, engine::Vec2 scale);

 private:
  engine::Material* materialToShift = nullptr;
};
