/*
 * Keeps the scroll offset of a clipped collection and works out how far it may go. Adding items or
 * changing the scroll area refreshes the limits at once, and Update measures the visible content
 * afresh each frame. Update then runs in a fixed order: limits, movement, damping, clamping,
 * spring. Two ranges are shared by these steps: offsetRect_ is where the content may rest, and the
 * wider offsetRectExtra_ is how far it can be dragged.
 */
#include "game/ui/legacy/scroller.h"

#include "game/ui/legacy/button.h"
#include "game/ui/legacy/overlays_batch.h"
#include "game/ui/legacy/overlays_layer.h"
#include "game/ui/legacy/ui_element.h"
#include "game/ui/legacy/ui_manager_old.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace KVX::UI {

namespace {
// Inverted on purpose: the first rectangle passed to Grow replaces all four edges, and a minimum
// still above its maximum marks an area without content.
constexpr engine::Vec4 kEmptyArea{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                                  -std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};

/// The spring along one axis against the range [lower, upper].
float Spring(float offset, float velocity, float lower, float upper) {
  if (offset < lower) {
    // Damping applies only on the way back, so outward motion is slowed by the pull alone. At 10
    // below the range with velocity 20, the result is 10 * 50 + 20 * -15 = 200.
    const float k = velocity >= 0 ? Scroller::kSpringDamping : 0;
    return (lower - offset) * Scroller::kSpringStiffness + velocity * k;
  }
  if (offset > upper) {
    const float k = velocity <= 0 ? Scroller::kSpringDamping : 0;
    return (offset - upper) * -Scroller::kSpringStiffness + velocity * k;
  }
  return 0;
}
}  // namespace

Scroller::Scroller(std::string name, const Rect& scrollArea)
    : name_(std::move(name)), scrollArea_(scrollArea), totalArea_(kEmptyArea) {}

Rect Scroller::ClipRect() const { return scrollArea_.Moved(engine::Vec2(matrix_[3].x, matrix_[3].y)); }

void Scroller::Grow(const Rect& r) {
  totalArea_.x = std::min(totalArea_.x, r.XMin());
  totalArea_.y = std::min(totalArea_.y, r.YMin());
  totalArea_.z = std::max(totalArea_.z, r.XMax());
  totalArea_.w = std::max(totalArea_.w, r.YMax());
}

void Scroller::ComputeOffsetRanges() {
  // With nothing visible there is no content to keep in the window: the offset rests at 0.
  if (totalArea_.x > totalArea_.z || totalArea_.y > totalArea_.w) {
    offsetRect_ = offsetRectExtra_ = engine::Vec4(0);
    return;
  }
  // The lower end aligns the far edges, the upper end the near edges. With a window of 0..100 and
  // content of 0..300, x runs from 100 - 300 = -200 to 0 - 0 = 0.
  const Rect& s = scrollArea_;
  const float totalWidth = totalArea_.z - totalArea_.x, totalHeight = totalArea_.w - totalArea_.y;
  // x, y: lower ends; z, w: upper ends.
  engine::Vec4 range{s.XMax() - totalArea_.z, s.YMax() - totalArea_.w, s.XMin() - totalArea_.x,
                     s.YMin() - totalArea_.y};
  if (!scrollX_) range.x = range.z = 0;
  if (!scrollY_) range.y = range.w = 0;
  // Content smaller than the window: its near edge stays on the window's.
  if (range.z < range.x) range.x = range.z;
  // A window 100 high with content 40 high, both starting at 0, gives 60 and 0, which become 0 and
  // 0. This also keeps the ends in order, as std::clamp in ClampOffset requires.
  if (range.w < range.y) range.y = range.w;
  offsetRect_ = range;
  // The overshoot is the smaller of content and window: for the range -200..0 above, it is 100 and
  // the drag range becomes -300..100.
  const float ex = scrollX_ ? std::min(totalWidth, s.width) : 0;
  const float ey = scrollY_ ? std::min(totalHeight, s.height) : 0;
  offsetRectExtra_ = engine::Vec4(range.x - ex, range.y - ey, range.z + ex, range.w + ey);
  if (!scrollX_) offsetRectExtra_.x = offsetRectExtra_.z = 0;
  if (!scrollY_) offsetRectExtra_.y = offsetRectExtra_.w = 0;
}

void Scroller::ClampOffset(bool round) {
  offset_.x = std::clamp(offset_.x, offsetRectExtra_.x, offsetRectExtra_.z);
  offset_.y = std::clamp(offset_.y, offsetRectExtra_.y, offsetRectExtra_.w);
  if (round) offset_ = engine::Vec2(RoundHalfEven(offset_.x), RoundHalfEven(offset_.y));
}

void Scroller::Offset(engine::Vec2 offset) {
  offset_ = offset;
  ClampOffset(false);
}

// Limits each axis separately. The spring in Update adds to the velocity without passing through
// here.
void Scroller::OffsetVelocity(engine::Vec2 velocity) {
  offsetVel_ = glm::clamp(velocity, engine::Vec2(-kMaxVelocity), engine::Vec2(kMaxVelocity));
}

void Scroller::Damping(float damping) { damping_ = std::clamp(damping, 0.0f, 1.0f); }

bool Scroller::AddElement(const std::string& name, std::shared_ptr<UIElement> element) {
  // Taken before the move, which leaves the shared pointer empty; used only once the collection
  // has accepted the element.
  UIElement* added = element.get();
  if (!UICollection::AddElement(name, std::move(element))) return false;
  added->SetScissorRect(name_, ClipRect());
  if (added->Visibility()) {
    Grow(added->ScreenRect());
    ComputeOffsetRanges();
    ClampOffset(true);
  }
  return true;
}

bool Scroller::AddButton(const std::string& name, std::shared_ptr<Button> button) {
  Button* added = button.get();
  if (!UICollection::AddButton(name, std::move(button))) return false;
  for (UIElement* element : added->Elements()) element->SetScissorRect(name_, ClipRect());
  if (added->Visibility()) {
    Grow(added->HitRect());
    ComputeOffsetRanges();
    ClampOffset(true);
  }
  return true;
}

// Every element lets go of the old rectangle before name_ changes, then takes the one under the
// new name. Elements inside buttons are clipped one by one, so they need the same treatment.
void Scroller::Name(const std::string& name) {
  if (name == name_) return;
  auto each = [this](auto&& action) {
    for (auto& [id, element] : elements) action(*element);
    for (auto& [id, button] : buttons) {
      for (UIElement* element : button->Elements()) action(*element);
    }
  };
  each([](UIElement& element) { element.RemoveScissorRect(); });
  name_ = name;
  const Rect clip = ClipRect();
  each([&](UIElement& element) { element.SetScissorRect(name_, clip); });
}

void Scroller::ScrollArea(const Rect& area) {
  // Built from the new area by hand, because ClipRect would still read the old scrollArea_.
  const Rect clip = area.Moved(engine::Vec2(matrix_[3].x, matrix_[3].y));
  for (auto& [id, element] : elements) element->SetScissorRect(name_, clip);
  for (auto& [id, button] : buttons) {
    for (UIElement* element : button->Elements()) element->SetScissorRect(name_, clip);
  }
  scrollArea_ = area;
  ComputeOffsetRanges();
  ClampOffset(false);
}

// Items that are hidden or wholly outside the window are skipped and keep their earlier transform
// and clip.
void Scroller::SetTransform(const engine::Mat4& matrix) {
  matrix_ = matrix;
  const Rect clip = ClipRect();
  for (auto& [id, element] : elements) {
    // Tests the place after scrolling: with a window of 0..100, an element at 150..180 counts as
    // inside at offset -100, where it lands on 50..80.
    if (element->Visibility() && !element->ScreenRect().Moved(offset_).WhollyOutside(scrollArea_)) {
      element->SetScissorRectWithTransform(name_, clip, matrix);
    }
  }
  for (auto& [id, button] : buttons) {
    if (button->Visibility() && !button->HitRect().Moved(offset_).WhollyOutside(scrollArea_)) {
      button->SetScissorRectWithTransform(name_, clip, matrix);
    }
  }
}

void Scroller::SetVisibility(bool visible) {
  UICollection::SetVisibility(visible);
  visible_ = visible;
}

void Scroller::Active(bool active) {
  if (active == active_) return;
  active_ = active;
  if (UIManager_OLD* manager = UIManager_OLD::Instance()) manager->NotifyScrollerActive(this, active);
}

// The value lives with the clipping rectangle, reached through the first element that has a batch
// on a layer. Buttons are not searched; without such an element this answers 0 and the setter does
// nothing.
float Scroller::DepthOffset() const {
  for (const auto& [id, element] : elements) {
    if (OverlaysBatch* batch = element->Batch(); batch && batch->Layer()) {
      return batch->Layer()->GetScissorRectDepthOffset(name_);
    }
  }
  return 0;
}

void Scroller::DepthOffset(float offset) {
  for (const auto& [id, element] : elements) {
    if (OverlaysBatch* batch = element->Batch(); batch && batch->Layer()) {
      return batch->Layer()->SetScissorRectDepthOffset(name_, offset);
    }
  }
}

void Scroller::Update(float dt, bool isMovingUnderMouse) {
  // Grow can only widen the area, so it restarts from empty to notice content that was hidden,
  // moved or removed.
  totalArea_ = kEmptyArea;
  for (const auto& [id, element] : elements) {
    if (element->Visibility()) Grow(element->ScreenRect());
  }
  for (const auto& [id, button] : buttons) {
    if (button->Visibility()) Grow(button->HitRect());
  }
  ComputeOffsetRanges();
  offset_ += offsetVel_ * dt;
  // The power of dt makes the decay independent of frame rate: with damping 0.8, a velocity of
  // 1000 is 200 after one second however it is divided.
  offsetVel_ *= std::pow(1 - damping_, dt);
  // The decay alone would only approach zero, so speeds below 1 are stopped here.
  if (glm::dot(offsetVel_, offsetVel_) < 1) offsetVel_ = engine::Vec2(0);
  ClampOffset(true);
  // No time passed, or the finger has it: no spring.
  if (dt < 0.00001f || isMovingUnderMouse) return;
  const engine::Vec2 force(Spring(offset_.x, offsetVel_.x, offsetRect_.x, offsetRect_.z),
                           Spring(offset_.y, offsetVel_.y, offsetRect_.y, offsetRect_.w));
  // Changes the velocity only, so the pull first moves the offset in the next Update.
  offsetVel_ += force * dt;
  prevSpringForce_ = force;
}

}  // namespace KVX::UI
