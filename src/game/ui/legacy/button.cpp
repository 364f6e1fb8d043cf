/*
 * Shows one of up to four state elements with a caption over it and turns state changes into
 * callbacks. The Normal element supplies the hit rectangle and the clipping name, whichever state
 * is showing. A new text is measured first, then UpdateSize sizes the elements from baseRect_ and
 * that measure, and FitCaption lays the caption out again inside the result. Hidden elements
 * receive a new transform only when Show makes them visible, while its inverse is kept for mapping
 * points back in Contains.
 */
#include "game/ui/legacy/button.h"

#include "game/core/asserts.h"
#include "game/ui/legacy/bitmap_font.h"
#include "game/ui/legacy/overlays_batch.h"
#include "game/ui/legacy/overlays_layer.h"
#include "game/ui/legacy/ui_manager_old.h"

#include <cmath>

namespace KVX::UI {

namespace {
// Padding is taken off without a lower limit, so padding wider than the rectangle gives a negative
// size.
Rect Inner(const Rect& r, const RectOffset& p) {
  return {r.x + p.left, r.y + p.top, r.width - p.left - p.right, r.height - p.top - p.bottom};
}

/// `rect` grown (or shrunk) to `size` on one axis the way `mode` keeps it anchored.
void Resize(Button::Autoresize mode, float& start, float& length, float size) {
  switch (mode) {
    case Button::Autoresize::Fixed: length = size; break;
    case Button::Autoresize::ExpandRight: length = size; break;
    case Button::Autoresize::ExpandLeft:
      // The far edge stays put: start 100 and length 50 grown to 80 give start 70, and the end
      // remains 150.
      start += length - size;
      length = size;
      break;
    case Button::Autoresize::ExpandFromCenter: {
      // Both sides move by the same rounded-up half, so the result may exceed size by a little: 50
      // grown to 85 moves each side by 18 and ends at 86.
      const float half = std::ceil((size - length) / 2);
      start -= half;
      length += 2 * half;
      break;
    }
  }
}
}  // namespace

Button::Button(std::shared_ptr<UIElement> normal, std::shared_ptr<UIElement> mouseOver,
               std::shared_ptr<UIElement> pressed, std::shared_ptr<UIElement> disabled, RectOffset textPadding)
    : elements_{std::move(normal), std::move(mouseOver), std::move(pressed), std::move(disabled)},
      textPadding_(textPadding) {
  KVX::Core::Asserts::Assert(elements_[0] != nullptr, "a legacy button needs its Normal element");
  for (auto& element : elements_) {
    if (element) element->Visibility(false);
  }
  if (elements_[0]) {
    elements_[0]->Visibility(true);
    // This rectangle is the minimum that UpdateSize grows from, so it is taken before anything is
    // resized.
    baseRect_ = elements_[0]->ScreenRect();
  }
  text_.ScreenRect(Inner(HitRect(), textPadding_));
  text_.Align(BitmapFontText::TextAlign::MiddleCenter);
}

// The raw pointers are owned by the button and do not outlive Destroy.
std::vector<UIElement*> Button::Elements() const {
  std::vector<UIElement*> out;
  for (const auto& element : elements_) {
    if (element) out.push_back(element.get());
  }
  if (text_.Font()) out.push_back(const_cast<BitmapFontText*>(&text_));
  return out;
}

void Button::Show(int state) {
  UIElement* element = elements_[state].get();
  if (!element) return;
  element->Visibility(true);
  // The transform was held back while the element was hidden, and is applied once here.
  if (dirtyTransforms_[state]) {
    element->Transform(transform_);
    dirtyTransforms_[state] = false;
  }
}

void Button::State(StateType state) {
  if (state == state_) return;
  const int from = static_cast<int>(state_), to = static_cast<int>(state);
  if (elements_[from]) elements_[from]->Visibility(false);
  text_.Visibility(false);
  using S = StateType;
  // The callback is picked from the old state before that is overwritten. Pressed to MouseOver is
  // a release on the button, Pressed to Normal a release outside it, and changes into or out of
  // Disabled fire nothing.
  const Event* fire = nullptr;
  if (state_ == S::Normal)
    fire = state == S::Pressed ? &onPressed : state == S::MouseOver ? &onMouseOver : nullptr;
  else if (state_ == S::MouseOver)
    fire = state == S::Pressed ? &onPressed : state == S::Normal ? &onMouseOut : nullptr;
  else if (state_ == S::Pressed)
    fire = state == S::MouseOver ? &onRelease : state == S::Normal ? &onReleaseOutside : nullptr;
  // Stored before the callback runs, so that a callback that reads or changes the state sees this one.
  state_ = visible_ ? state : S::Normal;
  // A state without an element shows nothing, and the caption stays hidden with it.
  if (elements_[to] && visible_) {
    text_.Visibility(true);
    Show(to);
    text_.Color(state == S::Disabled ? textDisabledColor_ : textColor_);
  }
  // Fired last, when the elements and the caption already show the new state.
  if (fire && *fire) (*fire)();
}

void Button::Transform(const engine::Mat4& matrix) {
  transform_ = matrix;
  // Contains needs this inverse, so the matrix has to be invertible.
  invTransform_ = glm::inverse(matrix);
  for (int i = 0; i < 4; ++i) {
    if (!elements_[i]) continue;
    if (elements_[i]->Visibility()) {
      elements_[i]->Transform(matrix);
      dirtyTransforms_[i] = false;
    } else {
      dirtyTransforms_[i] = true;
    }
  }
  text_.Transform(matrix);
}

void Button::SetScissorRectWithTransform(const std::string& name, const Rect& rect, const engine::Mat4& matrix) {
  for (auto& element : elements_) {
    if (element) element->SetScissorRectWithTransform(name, rect, matrix);
  }
  // Hidden elements got the matrix as well, so none is left for Show to apply.
  dirtyTransforms_.fill(false);
  text_.SetScissorRectWithTransform(name, rect, matrix);
  transform_ = matrix;
  invTransform_ = glm::inverse(matrix);
}

void Button::Visibility(bool visible) {
  visible_ = visible;
  const int current = static_cast<int>(state_);
  if (visible) {
    Show(current);
  } else if (elements_[current]) {
    elements_[current]->Visibility(false);
  }
  text_.Visibility(visible && elements_[current] != nullptr);
}

void Button::Font(BitmapFont* font) {
  // Setting the font only drops the old overlays; FitCaption then measures and draws the text in
  // the new one.
  text_.Font(font);
  FitCaption();
}

void Button::Text(const std::string& text) {
  // The order matters: this call measures the text, UpdateSize reads that size, and FitCaption
  // needs the rectangle it produces.
  text_.Text(text);
  UpdateSize();
  FitCaption();
  if (!visible_) text_.Visibility(false);
}

void Button::TextAlign(BitmapFontText::TextAlign align) { text_.Align(align); }

void Button::TextColor(const engine::Color& color) {
  textColor_ = color;
  // In the other states the colour is only stored, and State applies it when the button changes
  // over.
  if (state_ != StateType::Disabled) text_.Color(color);
}

void Button::TextDisabledColor(const engine::Color& color) {
  textDisabledColor_ = color;
  if (state_ == StateType::Disabled) text_.Color(color);
}

void Button::TextPadding(const RectOffset& padding) {
  textPadding_ = padding;
  FitCaption();
}

// Setting the rectangle also measures and draws the caption again, and ends any position pinned on
// it.
void Button::FitCaption() { text_.ScreenRect(Inner(HitRect(), textPadding_)); }

void Button::UpdateSize() {
  if (autoResize_ == Autoresize::Fixed) return;
  // Starting from the base rather than the current rectangle lets the button shrink again. With
  // base width 100 and padding of 10 on each side, a text of 120 gives 140, and a later one of 30
  // falls back to 100.
  Rect r = baseRect_;
  const engine::Vec2 size = text_.TextSize();
  // A single line stretches the width; wrapped text keeps the width it wraps at and stretches the
  // height.
  if (!text_.MultiLine()) {
    Resize(autoResize_, r.x, r.width, std::max(baseRect_.width, textPadding_.left + textPadding_.right + size.x));
  } else {
    Resize(autoResize_, r.y, r.height, std::max(baseRect_.height, textPadding_.top + textPadding_.bottom + size.y));
  }
  for (auto& element : elements_) {
    if (element) element->ScreenRect(r);
  }
}

void Button::MinWidth(float width) {
  // The base is resized first because UpdateSize starts from it; negative widths count as 0.
  Resize(autoResize_, baseRect_.x, baseRect_.width, std::max(0.0f, width));
  UpdateSize();
  FitCaption();
}

void Button::MinHeight(float height) {
  Resize(autoResize_, baseRect_.y, baseRect_.height, std::max(0.0f, height));
  UpdateSize();
  FitCaption();
}

void Button::AutoResize(Autoresize mode) {
  autoResize_ = mode;
  UpdateSize();
  FitCaption();
}

void Button::MultiLine(bool multiline) {
  text_.MultiLine(multiline);
  UpdateSize();
  FitCaption();
}

engine::Vec2 Button::ClipOffset() const {
  const std::string name = ScissorRectName();
  // A non-empty name implies that the Normal element exists, so it can be dereferenced after the
  // first test.
  if (name.empty() || !elements_[0]->Batch() || !elements_[0]->Batch()->Layer()) return {0, 0};
  engine::Vec2 offset{0, 0};
  elements_[0]->Batch()->Layer()->GetScissorRectOffset(name, offset);
  return {offset.x, -offset.y};  // the layer keeps it y up
}

bool Button::Contains(engine::Vec2 point) const {
  // The scrolling is undone before the transform, which brings the point into the space of
  // HitRect. With a clip offset of -50 in y, a touch at 150 is tested at 200.
  const engine::Vec2 p = point - ClipOffset();
  const engine::Vec3 local = engine::TransformPoint(invTransform_, engine::Vec3(p, 0));
  return HitRect().Contains(engine::Vec2(local));
}

bool Button::Clipped() const {
  const std::string name = ScissorRectName();
  if (name.empty()) return false;
  // The whole screen stands in as the clip when the element has no batch or layer to ask.
  Rect clip(0, 0, UIManager_OLD::screenWidth(), UIManager_OLD::screenHeight());
  if (OverlaysBatch* batch = elements_[0]->Batch(); batch && batch->Layer()) batch->Layer()->GetScissorRect(name, clip);
  return HitRect().Moved(ClipOffset()).WhollyOutside(clip);
}

engine::Vec2 Button::Position() const {
  const Rect hit = HitRect();
  return {hit.x, hit.y};
}

void Button::Position(engine::Vec2 position) {
  // Everything moves by the same difference, so elements and caption keep their places relative to
  // Normal.
  const engine::Vec2 d = position - Position();
  for (auto& element : elements_) {
    if (element) element->ScreenRect(element->ScreenRect().Moved(d));
  }
  text_.ScreenRect(text_.ScreenRect().Moved(d));
}

int Button::Depth() const {
  int depth = text_.Depth();
  for (const auto& element : elements_) {
    if (element) depth = std::max(depth, element->Depth());
  }
  return depth;
}

void Button::Depth(int depth) {
  for (auto& element : elements_) {
    if (element) element->Depth(depth);
  }
  // The caption goes one above the elements; after Depth(5) it holds 6, and the getter takes the
  // highest value.
  text_.Depth(depth + 1);
}

void Button::Destroy() {
  for (auto& element : elements_) {
    if (element) element->Destroy();
    // Dropping the elements makes IsValid false and HitRect empty, and without a font the caption
    // no longer draws.
    element.reset();
  }
  text_.Destroy();
  text_.Font(nullptr);
}

}  // namespace KVX::UI
