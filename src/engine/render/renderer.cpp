/*
 * Lists the shared fields by name for TypeInfo, and prepares textures through a static function
 * OnEnable passes as a pointer.
 */
#include "engine/render/renderer.h"

#include "engine/render/texture.h"

namespace engine {

void Renderer::Describe(TypeInfo<Renderer>& type) {
  type.Field("color", &Renderer::color)
      .Field("sortingLayer", &Renderer::sortingLayer)
      .Field("sortingOrder", &Renderer::sortingOrder);
}

void Renderer::PrepareTexture(Texture& texture) { texture.Prepare(); }

}  // namespace engine
