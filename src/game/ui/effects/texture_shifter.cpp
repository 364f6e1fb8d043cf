/*
 * Scrolls a material's texture by computing its offset afresh each frame from the master clock's
 * total time, so no error builds up between frames. The material is looked up once at begin;
 * without a renderer it stays null and frames do nothing.
 */
#include "game/ui/effects/texture_shifter.h"

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/node.h"
#include "game/core/time_manager.h"
#include "game/core/time_source.h"

#include <cmath>

void TextureShifter::Describe(engine::TypeInfo<TextureShifter>& type) {
  type.Field("smooth", &TextureShifter::smooth)
      .Field("dt", &TextureShifter::dt)
      .Field("shift", &TextureShifter::shift)
      .Field("materialIndex", &TextureShifter::materialIndex);
}

void TextureShifter::OnBegin() {
  if (engine::MeshRenderer* renderer = Get<engine::MeshRenderer>())
    materialToShift = renderer->GetMaterial(materialIndex);
}

engine::Vec2 TextureShifter::OffsetAt(float totalTime, bool smooth, float dt, engine::Vec2 shift, engine::Vec2 scale) {
  // A step of no time would shift without end: it holds the texture still.
  if (dt <= 0) return {0, 0};
  // With `dt` 0.5 and time 1.3, smooth gives 2.6 and stepped 2; a shift of 0.25 then yields 0.65
  // or 0.5.
  const float k = smooth ? totalTime / dt : std::floor(totalTime / dt);
  const engine::Vec2 uv = shift * k;
  // Subtracting the floor keeps negative shifts in range too: -0.25 becomes 0.75.
  const auto frac = [](float value) { return value - std::floor(value); };
  return {scale.x > 0 ? frac(uv.x) : 0.0f, scale.y > 0 ? frac(uv.y) : 0.0f};
}

void TextureShifter::OnFrame() {
  if (!materialToShift) return;
  const TimeManager* time = TimeManager::Instance();
  const float total = time ? time->MasterSource()->TotalTime() : 0.0f;
  materialToShift->textureOffset = OffsetAt(total, smooth, dt, shift, materialToShift->textureScale);
}

TORVANE_REGISTER(TextureShifter);
