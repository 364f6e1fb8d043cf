/*
 * Registers the sun and the world's light settings as components, and ties the name of each field
 * to the member holding it.
 */
#include "engine/render/light.h"

namespace engine {

TORVANE_REGISTER(Light);
TORVANE_REGISTER(RenderSettings);

// The light's direction is not among the fields: it comes from the object's own +z.
void Light::Describe(TypeInfo<Light>& type) {
  type.Field("color", &Light::color).Field("intensity", &Light::intensity);
}

void RenderSettings::Describe(TypeInfo<RenderSettings>& type) {
  type.Field("ambientSky", &RenderSettings::ambientSky)
      .Field("ambientGround", &RenderSettings::ambientGround)
      .Field("fog", &RenderSettings::fog)
      .Field("fogColor", &RenderSettings::fogColor)
      .Field("fogStart", &RenderSettings::fogStart)
      .Field("fogEnd", &RenderSettings::fogEnd)
      .Field("shadowPlane", &RenderSettings::shadowPlane)
      .Field("shadowStrength", &RenderSettings::shadowStrength)
      .Field("shadowFadeHeight", &RenderSettings::shadowFadeHeight);
}

}  // namespace engine
