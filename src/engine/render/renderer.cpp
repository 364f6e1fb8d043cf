#include "engine/render/renderer.h"

namespace engine {

void Renderer::Describe(TypeInfo<Renderer>& type) {
  type.Field("color", &Renderer::color)
      .Field("sortingLayer", &Renderer::sortingLayer)
      .Field("sortingOrder", &Renderer::sortingOrder);
}

}  // namespace engine
