#pragma once

#include "engine/base/enum_names.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

#include <array>
#include <memory>

namespace engine {

enum class SpriteDrawMode { Simple, Sliced };
inline constexpr std::array<EnumEntry<SpriteDrawMode>, 2> kSpriteDrawModeNames{
    {{SpriteDrawMode::Simple, "Simple"}, {SpriteDrawMode::Sliced, "Sliced"}}};
constexpr std::span<const EnumEntry<SpriteDrawMode>> EnumNamesOf(SpriteDrawMode) { return kSpriteDrawModeNames; }

/// Draws a sprite in its object's xy plane, facing -z (toward a camera looking along +z), tinted by `color`.
/// Sorted with the other transparent draws by sorting layer, then order, then distance.
///
/// Sliced: the sprite is drawn `size` units large with its borders kept at their own size, for panels and buttons.
///
/// A sprite of one flat colour is drawn as that colour, without sampling its texture (unless the material brings a
/// texture of its own); where the sprite is known to be opaque (all of it, or a sliced sprite's centre), its draw
/// tells the renderer, which then skips what it hides.
class SpriteRenderer final : public Renderer {
  TORVANE_COMPONENT(SpriteRenderer, engine::Renderer)

 public:
  static void Describe(TypeInfo<SpriteRenderer>& type);

  std::shared_ptr<Sprite> sprite;
  SpriteDrawMode drawMode = SpriteDrawMode::Simple;
  /// The drawn size in units for sliced sprites; (0, 0) means the sprite's own.
  Vec2 size{0, 0};
  bool flipX = false;
  bool flipY = false;
  /// Optional; a shared sprite material by default.
  std::shared_ptr<Material> material;

  Bounds LocalBounds() const;
  Bounds WorldBounds() override;
  void Collect(DrawList& list, const ViewInfo& view) override;

  void ForEachTexture(void (*each)(Texture&)) override;

 private:
  void Rebuild();
  /// The quad, or the grid of a sliced sprite, from the lower left `low` to the upper right `high`; `texel` is the
  /// size of an atlas pixel in texture coordinates.
  void BuildGrid(const Vec2& low, const Vec2& high, const Vec2& texel, bool flat);
  /// A quad for each piece of a sprite kept in pieces.
  void BuildPieces(const Vec2& low, const Vec2& high, const Vec2& texel);
  /// Whether this draw is the sprite's flat colour alone.
  bool DrawsFlat() const;
  Mesh quad_;
  /// The part of the quad drawn fully opaque, as DrawItem::opaqueArea.
  Vec4 opaqueArea_{0, 0, -1, -1};
  bool builtFlat_ = false;
  const Sprite* builtSprite_ = nullptr;
  SpriteDrawMode builtMode_ = SpriteDrawMode::Simple;
  Vec2 builtSize_{-1, -1};
  bool builtFlipX_ = false, builtFlipY_ = false;
};

}  // namespace engine
