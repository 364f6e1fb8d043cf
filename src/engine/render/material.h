#pragma once

#include "engine/assets/asset.h"
#include "engine/base/enum_names.h"
#include "engine/base/math.h"
#include "engine/base/name.h"
#include "engine/render/texture.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// How a material's shader lights its surface.
enum class ShaderKind {
  Lit,       // vertex-lit by the sun and the sky fill, fogged: the world
  Unlit,     // colour and texture as they are, fogged: glows, lamps, the sky
  Sprite,    // colour and texture as they are, no fog: sprites and the interface
  Text,      // glyphs from a distance-field atlas, with an outline
  Particle,  // soft billboards, fogged
};
inline constexpr std::array<EnumEntry<ShaderKind>, 5> kShaderKindNames{{{ShaderKind::Lit, "lit"},
                                                                        {ShaderKind::Unlit, "unlit"},
                                                                        {ShaderKind::Sprite, "sprite"},
                                                                        {ShaderKind::Text, "text"},
                                                                        {ShaderKind::Particle, "particle"}}};
constexpr std::span<const EnumEntry<ShaderKind>> EnumNamesOf(ShaderKind) { return kShaderKindNames; }

enum class BlendMode { Opaque, Alpha, Additive, Multiply };
inline constexpr std::array<EnumEntry<BlendMode>, 4> kBlendModeNames{{{BlendMode::Opaque, "opaque"},
                                                                      {BlendMode::Alpha, "alpha"},
                                                                      {BlendMode::Additive, "additive"},
                                                                      {BlendMode::Multiply, "multiply"}}};
constexpr std::span<const EnumEntry<BlendMode>> EnumNamesOf(BlendMode) { return kBlendModeNames; }

/// Render queues: lower draws first. Opaque queues draw front to back, the rest back to front.
inline constexpr int kQueueBackground = 1000;
inline constexpr int kQueueOpaque = 2000;
inline constexpr int kQueueTransparent = 3000;
inline constexpr int kQueueOverlay = 4000;

/// The look of a surface: a shader, a colour, a texture with offset and scale (scroll a road by moving the offset),
/// a render queue, and named float and colour properties. Loaded from XML under materials/:
///
///   <material shader="lit" color="#ffffff" texture="textures/road.png" offset="0 0" scale="1 8"
///             queue="2000" blend="opaque" cull="true" depthWrite="true" wrap="repeat" filter="trilinear"
///             clockScroll="0 0">
///     <float name="_EnvTimer" value="0"/>
///     <color name="_Glow" value="#ffcc00"/>
///   </material>
///
/// Every attribute is optional. `clockScroll` moves the texture by that many repeats per unit of the material's
/// "_EnvTimer" clock, which a scene component advances: clouds or a ticker that scroll on their own. A matrix
/// property "_Transform", set by code, maps the texture coordinates (u, v, 0, 1) after the scale and offset: a
/// component turns a texture about its centre with it (a rotor's blur). A loaded material
/// is shared by every renderer that names it; a renderer that changes its own takes a copy first
/// (MeshRenderer::GetMaterial).
class Material final : public Asset {
 public:
  ShaderKind shader = ShaderKind::Lit;
  Color color;
  std::shared_ptr<Texture> texture;
  Vec2 textureOffset{0, 0};
  Vec2 textureScale{1, 1};
  /// Texture repeats per unit of "_EnvTimer", added to the offset when drawn.
  Vec2 clockScroll{0, 0};
  int renderQueue = kQueueOpaque;
  BlendMode blend = BlendMode::Opaque;
  /// Back faces are culled unless false.
  bool cull = true;
  bool depthWrite = true;
  /// Depth test on; the interface turns it off to draw purely by sorting order.
  bool depthTest = true;

  /// Drawn in the back-to-front pass: a blended material or a queue from the transparent one on.
  /// The texture offset as drawn: `textureOffset` plus `clockScroll` × "_EnvTimer", wrapped into 0..1 where it
  /// scrolls.
  Vec2 DrawnOffset() const;

  /// The texture coordinates' mapping as drawn, on (u, v, 0, 1): scaled by `textureScale`, moved by DrawnOffset,
  /// then through the "_Transform" matrix when the material has one.
  Mat4 DrawnUvTransform() const;

  bool IsTransparent() const { return blend != BlendMode::Opaque || renderQueue >= kQueueTransparent; }

  float GetFloat(Name name, float fallback = 0) const;
  void SetFloat(Name name, float value);
  Color GetColor(Name name, const Color& fallback = {}) const;
  void SetColor(Name name, const Color& value);
  Mat4 GetMatrix(Name name, const Mat4& fallback = Mat4(1)) const;
  void SetMatrix(Name name, const Mat4& value);
  bool HasProperty(Name name) const;

  /// An independent copy with the same properties, not cached by any store.
  std::shared_ptr<Material> Copy() const;
  /// A number unique to this material object while it lives, for batching.
  uint32_t BatchId() const { return batchId_; }

  Material();
  Material(const Material& other);
  Material& operator=(const Material&) = delete;

  /// Parses the XML form above; `store` loads the texture. The error names the file and line.
  static Result<std::shared_ptr<Material>> Parse(AssetStore& store, std::string_view text, std::string_view path);

 private:
  struct FloatProperty {
    Name name;
    float value;
  };
  struct ColorProperty {
    Name name;
    Color value;
  };
  struct MatrixProperty {
    Name name;
    Mat4 value;
  };
  std::vector<FloatProperty> floats_;
  std::vector<ColorProperty> colors_;
  std::vector<MatrixProperty> matrices_;
  uint32_t batchId_;
};

}  // namespace engine
