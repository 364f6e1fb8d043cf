/*
 * Builds the stock blended materials in code, including their round spot texture. Each accessor
 * makes its material on the first call and hands out the same object from then on, so a change
 * made through one holder shows for all.
 */
#include "engine/render/builtin_materials.h"

#include <cmath>

namespace engine {

namespace {

std::shared_ptr<Material> Blended(ShaderKind shader, BlendMode blend) {
  auto material = std::make_shared<Material>();
  material->shader = shader;
  material->blend = blend;
  material->renderQueue = kQueueTransparent;
  material->cull = false;
  // Blended surfaces leave the depth buffer alone, so they do not hide things drawn after them
  // that lie behind.
  material->depthWrite = false;
  return material;
}

/// A round spot, full up to `core` of its radius, that fades smoothly to nothing at its rim: particles and blob
/// shadows.
std::shared_ptr<Texture> SoftSpot(int size, float core) {
  Image image(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Sampling at pixel centres keeps the spot symmetric: at size 64 the outer columns lie at
      // -0.984 and 0.984.
      const float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
      // core must stay below 1, or the divisor is zero. With core 0.6, a pixel at distance 0.8
      // gives t = 0.5; inside 0.6 it clamps to 1, past the rim to 0.
      const float t = Clamp01((1 - std::sqrt(dx * dx + dy * dy)) / (1 - core));
      // The smoothstep curve flattens at both ends, so neither core nor rim shows an edge. Only
      // alpha varies; the colour stays white.
      image.SetPixel(x, y, Color(1, 1, 1, t * t * (3 - 2 * t)));
    }
  }
  return std::make_shared<Texture>(std::move(image), TextureWrap::Clamp, TextureFilter::Bilinear);
}

}  // namespace

const std::shared_ptr<Material>& DefaultSpriteMaterial() {
  static const auto material = Blended(ShaderKind::Sprite, BlendMode::Alpha);
  return material;
}

const std::shared_ptr<Material>& DefaultTextMaterial() {
  static const auto material = Blended(ShaderKind::Text, BlendMode::Alpha);
  return material;
}

const std::shared_ptr<Material>& DefaultParticleMaterial() {
  // The lambda finishes the material, texture included, before the static is set, so no caller
  // sees it half made.
  static const auto material = [] {
    auto made = Blended(ShaderKind::Particle, BlendMode::Alpha);
    made->texture = SoftSpot(64, 0.0f);
    return made;
  }();
  return material;
}

const std::shared_ptr<Material>& ShadowMaterial() {
  static const auto material = [] {
    auto made = Blended(ShaderKind::Sprite, BlendMode::Alpha);
    made->renderQueue = kQueueTransparent - 500;  // on the ground, under every blended thing
    made->color = Color(0.05f, 0.05f, 0.12f, 1);
    made->texture = SoftSpot(64, 0.6f);
    return made;
  }();
  return material;
}

}  // namespace engine
