#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace engine {

/// The sun: one directional light shining along its object's +z. The first active one lights the world; without
/// one, a warm default sun stands high behind the viewer's left shoulder.
class Light final : public Component {
  TORVANE_COMPONENT(Light, engine::Component)

 public:
  static void Describe(TypeInfo<Light>& type);

  Color color{1.0f, 0.93f, 0.8f, 1};
  float intensity = 1.0f;
};

/// The world's light and air: the sky and ground fill that lights what the sun does not, linear fog, and the blob
/// shadows' plane. The first active one is used; without one, the defaults below.
class RenderSettings final : public Component {
  TORVANE_COMPONENT(RenderSettings, engine::Component)

 public:
  static void Describe(TypeInfo<RenderSettings>& type);

  /// Fill light from above and from below, blended by each normal's height.
  Color ambientSky{0.55f, 0.62f, 0.75f, 1};
  Color ambientGround{0.32f, 0.3f, 0.3f, 1};
  bool fog = true;
  Color fogColor{0.72f, 0.82f, 0.92f, 1};
  float fogStart = 40;
  float fogEnd = 140;
  /// Height of the ground that blob shadows lie on, their darkness at full strength, and the height above it at
  /// which they have faded out.
  float shadowPlane = 0;
  float shadowStrength = 0.55f;
  float shadowFadeHeight = 4;
};

}  // namespace engine
