#pragma once

#include "engine/base/enum_names.h"
#include "game/ui/legacy/bitmap_font_text.h"
#include "game/ui/legacy/legacy_rect.h"
#include "game/ui/legacy/ui_element.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class BitmapFont;

namespace KVX::UI {

/// A four-state button of the legacy toolkit: one element per state (Normal is required) and a bitmap-font
/// caption. The legacy manager sets its state from the touches; the state changes fire the callbacks.
class Button {
 public:
  enum class StateType { Normal = 0, MouseOver = 1, Pressed = 2, Disabled = 3, StateCount = 4 };
  enum class Autoresize { Fixed = 0, ExpandFromCenter = 1, ExpandRight = 2, ExpandLeft = 3 };
  using Event = std::function<void()>;

  Button(std::shared_ptr<UIElement> normal, std::shared_ptr<UIElement> mouseOver, std::shared_ptr<UIElement> pressed,
         std::shared_ptr<UIElement> disabled, RectOffset textPadding = {});

  Event onPressed, onRelease, onReleaseOutside, onMouseOver, onMouseOut;

  engine::Mat4 Transform() const { return transform_; }
  void Transform(const engine::Mat4& matrix);
  /// The state elements that exist, then the caption when it has a font.
  std::vector<UIElement*> Elements() const;
  UIElement* Element(StateType state) const { return elements_[static_cast<int>(state)].get(); }
  bool IsValid() const { return elements_[0] != nullptr; }
  Rect HitRect() const { return elements_[0] ? elements_[0]->ScreenRect() : Rect{}; }
  BitmapFont* Font() const { return text_.Font(); }
  void Font(BitmapFont* font);
  const std::string& Text() const { return text_.Text(); }
  void Text(const std::string& text);
  BitmapFontText& Caption() { return text_; }
  BitmapFontText::TextAlign TextAlign() const { return text_.Align(); }
  void TextAlign(BitmapFontText::TextAlign align);
  engine::Color TextColor() const { return textColor_; }
  void TextColor(const engine::Color& color);
  engine::Color TextDisabledColor() const { return textDisabledColor_; }
  void TextDisabledColor(const engine::Color& color);
  RectOffset TextPadding() const { return textPadding_; }
  void TextPadding(const RectOffset& padding);
  float MinWidth() const { return baseRect_.width; }
  void MinWidth(float width);
  float MinHeight() const { return baseRect_.height; }
  void MinHeight(float height);
  Autoresize AutoResize() const { return autoResize_; }
  void AutoResize(Autoresize mode);
  bool MultiLine() const { return text_.MultiLine(); }
  void MultiLine(bool multiline);
  bool Visibility() const { return visible_; }
  void Visibility(bool visible);
  /// Clipped wholly out of its clipping rectangle.
  bool Clipped() const;
  engine::Vec2 Position() const;
  void Position(engine::Vec2 position);
  StateType State() const { return state_; }
  void State(StateType state);
  int InputLayer() const { return inputLayer_; }
  void InputLayer(int layer) { inputLayer_ = layer; }
  int Depth() const;
  void Depth(int depth);
  /// The name of the Normal element's clipping rectangle, empty when it has none.
  std::string ScissorRectName() const { return elements_[0] ? elements_[0]->GetScissorRectName() : std::string(); }

  /// Whether the point (toolkit pixels) falls on the button, its clipping rectangle's scrolling undone.
  bool Contains(engine::Vec2 point) const;
  void SetScissorRectWithTransform(const std::string& name, const Rect& rect, const engine::Mat4& matrix);
  void Destroy();

 private:
  void UpdateSize();
  void FitCaption();
  /// The scrolling offset of the Normal element's clipping rectangle, toolkit pixels.
  engine::Vec2 ClipOffset() const;
  void Show(int state);

  StateType state_ = StateType::Normal;
  std::array<std::shared_ptr<UIElement>, 4> elements_;
  std::array<bool, 4> dirtyTransforms_{};
  BitmapFontText text_;
  RectOffset textPadding_;
  bool visible_ = true;
  Rect baseRect_;
  Autoresize autoResize_ = Autoresize::Fixed;
  engine::Mat4 transform_{1};
  engine::Mat4 invTransform_{1};
  int inputLayer_ = 0;
  engine::Color textColor_{1, 1, 1, 1};
  engine::Color textDisabledColor_{1, 1, 1, 1};
};

inline constexpr std::array<engine::EnumEntry<Button::Autoresize>, 4> kAutoresizeNames{
    {{Button::Autoresize::Fixed, "Fixed"},
     {Button::Autoresize::ExpandFromCenter, "ExpandFromCenter"},
     {Button::Autoresize::ExpandRight, "ExpandRight"},
     {Button::Autoresize::ExpandLeft, "ExpandLeft"}}};
constexpr std::span<const engine::EnumEntry<Button::Autoresize>> EnumNamesOf(Button::Autoresize) {
  return kAutoresizeNames;
}

}  // namespace KVX::UI
