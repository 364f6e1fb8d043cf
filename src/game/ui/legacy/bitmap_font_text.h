#pragma once

#include "engine/base/enum_names.h"
#include "engine/scene/ref.h"
#include "game/ui/legacy/ui_element.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class BitmapFont;

namespace KVX::UI {

class Overlay;

/// A text of the legacy toolkit: one overlay per character of a bitmap font, laid out in `ScreenRect` by one of nine
/// alignments, on one line or wrapped at the rectangle's width. Overlays are reused when the text changes; those
/// beyond its length are hidden.
class BitmapFontText final : public UIElement {
 public:
  enum class TextAlign {
    UpLeft = 0,
    UpCenter = 1,
    UpRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    DownLeft = 6,
    DownCenter = 7,
    DownRight = 8
  };

  BitmapFontText() = default;
  ~BitmapFontText() override = default;

  BitmapFont* Font() const { return font_.Get(); }
  /// Destroys the overlays of the old font.
  void Font(BitmapFont* font);
  const std::string& Text() const { return text_; }
  void Text(const std::string& text);
  engine::Vec2 Position() const { return position_; }
  /// Pins the pen start (top left of the first line), leaving the alignment aside.
  void Position(engine::Vec2 position);
  engine::Vec2 TextSize() const { return textSize_; }
  TextAlign Align() const { return align_; }
  void Align(TextAlign align);
  bool MultiLine() const { return multiline_; }
  void MultiLine(bool multiline);
  bool UseKerning() const { return useKerning_; }
  void UseKerning(bool useKerning);

  OverlaysBatch* Batch() const override;
  engine::Mat4 Transform() const override { return transform_; }
  void Transform(const engine::Mat4& matrix) override;
  Rect ScreenRect() const override { return scrRect_; }
  void ScreenRect(const Rect& rect) override;
  engine::Color Color() const override { return color_; }
  void Color(const engine::Color& color) override;
  bool Visibility() const override { return visible_; }
  void Visibility(bool visible) override;
  int Depth() const override { return depth_; }
  void Depth(int depth) override;
  void SetScissorRect(const std::string& name, const Rect& rect) override;
  void SetScissorRectWithTransform(const std::string& name, const Rect& rect, const engine::Mat4& matrix) override;
  void RemoveScissorRect() override;
  std::string GetScissorRectName() const override { return scissorRectName_; }
  void Destroy() override;

  void RefreshPositionFromAlign(const Rect& rect);
  void RenderText(engine::Vec2 position, const std::string& text);
  /// The screen rectangle of that character's overlay; empty for a character the font lacks.
  Rect GetCharacterRect(int index) const;
  /// The overlays, one per character drawn so far (null where the font lacks the character).
  const std::vector<std::shared_ptr<Overlay>>& Overlays() const { return overlays_; }

 private:
  void Measure();
  void Refresh();
  /// The overlay for character `index`, on the batch of `page`'s texture (moved there when it was on another).
  std::shared_ptr<Overlay> OverlayOnPage(size_t index, const OverlaysBatch* page);

  engine::Ref<BitmapFont> font_;
  engine::Color color_{1, 1, 1, 1};
  std::string text_;
  engine::Vec2 position_{0, 0};
  bool forcedPosition_ = false;
  engine::Vec2 textSize_{0, 0};
  Rect scrRect_;
  TextAlign align_ = TextAlign::UpLeft;
  bool multiline_ = false;
  std::vector<std::pair<int, float>> lineEndIndices_;
  bool visible_ = true;
  std::vector<std::shared_ptr<Overlay>> overlays_;
  engine::Mat4 transform_{1};
  std::string scissorRectName_;
  Rect scissorRect_;
  int depth_ = -1;
  bool useKerning_ = true;
};

/// The characters of a UTF-8 text, as codes.
std::u32string DecodeUtf8(const std::string& text);

inline constexpr std::array<engine::EnumEntry<BitmapFontText::TextAlign>, 9> kTextAlignNames{
    {{BitmapFontText::TextAlign::UpLeft, "UpLeft"},
     {BitmapFontText::TextAlign::UpCenter, "UpCenter"},
     {BitmapFontText::TextAlign::UpRight, "UpRight"},
     {BitmapFontText::TextAlign::MiddleLeft, "MiddleLeft"},
     {BitmapFontText::TextAlign::MiddleCenter, "MiddleCenter"},
     {BitmapFontText::TextAlign::MiddleRight, "MiddleRight"},
     {BitmapFontText::TextAlign::DownLeft, "DownLeft"},
     {BitmapFontText::TextAlign::DownCenter, "DownCenter"},
     {BitmapFontText::TextAlign::DownRight, "DownRight"}}};
constexpr std::span<const engine::EnumEntry<BitmapFontText::TextAlign>> EnumNamesOf(BitmapFontText::TextAlign) {
  return kTextAlignNames;
}

}  // namespace KVX::UI
