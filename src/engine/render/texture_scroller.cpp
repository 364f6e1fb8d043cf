/*
 * Advances a material's texture offset every frame, so that a surface seems to move while its mesh
 * stays put.
 */
#include "engine/render/texture_scroller.h"

#include "engine/render/mesh_renderer.h"
#include "engine/scene/frame_time.h"
#include "engine/scene/node.h"

#include <cmath>

namespace engine {

TORVANE_REGISTER(TextureScroller);

void TextureScroller::Describe(TypeInfo<TextureScroller>& type) {
  type.Field("speed", &TextureScroller::speed).Field("materialIndex", &TextureScroller::materialIndex);
}

void TextureScroller::OnFrame() {
  MeshRenderer* renderer = Get<MeshRenderer>();
  if (!renderer) return;
  Material* material = renderer->GetMaterial(materialIndex);
  const Vec2 moved = material->textureOffset + speed * Time().Delta();
  // Subtracting the floor keeps only the fraction, also when running backwards: 1.25 becomes 0.25
  // and -0.25 becomes 0.75.
  material->textureOffset = moved - glm::floor(moved);
}

}  // namespace engine
