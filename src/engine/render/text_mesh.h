#pragma once

#include "engine/base/enum_names.h"
#include "engine/render/font.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

#include <array>
#include <memory>
#include <string>

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
inline constexpr std::array<EnumEntry<TextAnchor>, 9> kTextAnchorNames{{
    {TextAnchor::UpperLeft, "UpperLeft"},
    {TextAnchor::UpperCenter, "UpperCenter"},
    {TextAnchor::UpperRight, "UpperRight"},
    {TextAnchor::MiddleLeft, "MiddleLeft"},
    {TextAnchor::MiddleCenter, "MiddleCenter"},
    {TextAnchor::MiddleRight, "MiddleRight"},
    {TextAnchor::LowerLeft, "LowerLeft"},
    {TextAnchor::LowerCenter, "LowerCenter"},
    {TextAnchor::LowerRight, "LowerRight"},
}};
constexpr std::span<const EnumEntry<TextAnchor>> EnumNamesOf(TextAnchor) { return kTextAnchorNames; }

enum class TextAlignment { Left, Center, Right };
inline constexpr std::array<EnumEntry<TextAlignment>, 3> kTextAlignmentNames{
    {{TextAlignment::Left, "Left"}, {TextAlignment::Center, "Center"}, {TextAlignment::Right, "Right"}}};
constexpr std::span<const EnumEntry<TextAlignment>> EnumNamesOf(TextAlignment) { return kTextAlignmentNames; }

/// Text in its object's xy plane, facing -z, drawn from the font's distance-field atlas with an optional outline.
///
/// Size rule: one em of the font is `characterSize` units, before the object's scale. A line is as tall as the
/// font's ascent plus descent, and lines are `lineSpacing` times the font's line height apart. So the box of a text
/// grows linearly with its character size and its object's scale.
///
/// The box (`LocalBounds`, `Bounds`) is laid out from the font's measures alone: it is right as soon as text, size
/// or scale is set, on an active object or not, in a world that draws or not.
///
/// UTF-8. With `richText` and without wrapping, `<color=#rrggbb>...</color>` colours a stretch of the text (nested
/// tags restore the colour outside them). With `wrapWidth` > 0, lines break at spaces to fit that many units, and
/// tags are plain text, as they are whenever `richText` is off.
class TextMesh final : public Renderer {
  TORVANE_COMPONENT(TextMesh, engine::Renderer)

 public:
  static void Describe(TypeInfo<TextMesh>& type);

  std::shared_ptr<Font> font;
  std::string text;
  float characterSize = 1;
  TextAnchor anchor = TextAnchor::MiddleCenter;
  TextAlignment alignment = TextAlignment::Center;
  float lineSpacing = 1;
  /// The outline colour and its width in ems (0 for none; up to about 0.15).
  Color outlineColor{0, 0, 0, 1};
  float outlineWidth = 0;
  float wrapWidth = 0;
  bool richText = true;
  /// Optional; a shared text material by default.
  std::shared_ptr<Material> material;

  void SetText(std::string_view value) { text = value; }
  /// The laid-out box in the object's own space.
  engine::Bounds LocalBounds();
  /// The box in world space.
  engine::Bounds Bounds();
  /// Lines after wrapping.
  int LineCount();

  engine::Bounds WorldBounds() override { return Bounds(); }
  void Collect(DrawList& list, const ViewInfo& view) override;

 private:
  struct Laid {
    char32_t character;
    Vec2 pen;  // on the baseline, ems from the box's anchor point
    Color color;
  };
  void Layout();
  bool LayoutStale() const;

  std::vector<Laid> laid_;
  engine::Bounds box_ = engine::Bounds::None();  // ems
  int lines_ = 0;
  // What the layout was made from.
  std::string laidText_;
  const Font* laidFont_ = nullptr;
  TextAnchor laidAnchor_ = TextAnchor::MiddleCenter;
  TextAlignment laidAlignment_ = TextAlignment::Center;
  float laidSpacing_ = 0, laidWrap_ = -1, laidSize_ = 0;
  bool laidRichText_ = true;
  bool laidOnce_ = false;
  // The glyph quads, rebuilt when the layout changes or the font's atlas grows.
  Mesh quads_;
  uint32_t quadsAtlasGeneration_ = 0;
  bool quadsStale_ = true;
};

}  // namespace engine
