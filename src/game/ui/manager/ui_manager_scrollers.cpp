/*
 * Turns touches into list scrolling. RouteScrollers first advances the registered scrollers on the
 * UI clock, then walks the frame's touches: a touch that begins picks a scroller through
 * GetScroller, its moves add to that scroller's offset, and its end hands over a fling velocity or
 * a click. The per-finger arrays carry this state between frames under the touch's finger id.
 * Because the scrollers are stepped first, a new offset reaches the content's node at the next
 * call.
 */
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/scene/node.h"
#include "game/core/time_source.h"
#include "game/ui/manager/ui_manager.h"

namespace {

// The ids index the per-finger arrays, so a negative one has to be turned away before the cast to
// size_t makes it huge.
bool IsFinger(int finger) { return finger >= 0 && finger < UIManager::kFingers; }

}  // namespace

UIScroller* UIManager::ScrollerUnderFinger(int finger) const {
  return IsFinger(finger) ? scrollerUnderFinger[static_cast<size_t>(finger)].Get() : nullptr;
}

UIScroller* UIManager::GetScroller(const engine::Vec2& localPosition, const engine::Vec2& screenPosition) {
  const engine::Camera* camera = uiCamera.Get();
  if (!camera) return nullptr;
  const UIButton* button = GetButton(screenPosition);
  const UIScroller* buttonScroller = button ? button->GetNode()->GetInParent<UIScroller>() : nullptr;
  const engine::Quat toCamera = glm::inverse(camera->GetNode()->Rotation());
  UIScroller* chosen = nullptr;
  for (UIScroller* scroller : scrollers) {
    if (!scroller->ScrollX() && !scroller->ScrollY()) continue;
    // The node's position is turned into the camera's axes, where localPosition already is, so
    // their difference fits the scroll area under a rotated camera too.
    const engine::Vec3 at = toCamera * scroller->GetNode()->Position();
    if (!scroller->ScrollArea().Contains(localPosition - engine::Vec2(at))) continue;
    // A button keeps its touch from scrollers at or below its layer, except the one it sits in, so
    // a list can still be dragged by its buttons. Over a button on layer 5, another scroller needs
    // layer 6.
    if (button && scroller != buttonScroller && scroller->inputLayer <= button->inputLayer) continue;
    if (!chosen || scroller->inputLayer > chosen->inputLayer) chosen = scroller;
  }
  return chosen;
}

void UIManager::RouteScrollers() {
  // With no time source the step is 0: offsets are still clamped and placed, but nothing coasts or
  // springs.
  const float dt = uiTimeSource ? uiTimeSource->DeltaTime() : 0.0f;
  for (UIScroller* scroller : scrollers) {
    bool held = false;
    for (const engine::Ref<UIScroller>& under : scrollerUnderFinger) held = held || under.Get() == scroller;
    scroller->UpdateScroller(dt, held && scroller->IsDragging());
  }
  const engine::InputSystem* input = GetWorld().Input();
  const engine::Camera* camera = uiCamera.Get();
  if (!input || !camera) return;
  // Ten design pixels make a drag.
  const float threshold = 10.0f / pixelsPerUnit;
  const engine::Quat toCamera = glm::inverse(camera->GetNode()->Rotation());
  const engine::Vec3 screenOrigin = camera->ScreenToWorldPoint(engine::Vec3(0));
  for (const engine::Touch& touch : input->Touches()) {
    if (!IsFinger(touch.fingerId)) continue;
    const auto finger = static_cast<size_t>(touch.fingerId);
    const engine::Vec2 p = touch.position;
    const engine::Vec2 q(toCamera * camera->ScreenToWorldPoint(engine::Vec3(p, 0)));
    engine::Ref<UIScroller>& under = scrollerUnderFinger[finger];
    if (const UIScroller* scroller = under.Get(); scroller && !scroller->GetNode()->ActiveInHierarchy()) {
      under = nullptr;
    }
    UIScroller* scroller = under.Get();
    switch (touch.phase) {
      case engine::TouchPhase::Began:
        if (UIScroller* found = GetScroller(q, p)) {
          // A touch stops a coasting list.
          found->OffsetVelocity(engine::Vec2(0));
          under = found;
          scrollerLastDelta[finger] = scrollerTotalDelta[finger] = engine::Vec2(0);
          scrollerPrevPos[finger] = p;
        }
        break;
      case engine::TouchPhase::Moved: {
        if (!scroller) break;
        const engine::Vec2 moved = p - scrollerPrevPos[finger];
        scrollerPrevPos[finger] = p;
        const engine::Vec2 d(toCamera * (camera->ScreenToWorldPoint(engine::Vec3(moved, 0)) - screenOrigin));
        scrollerLastDelta[finger] = d;
        scrollerTotalDelta[finger] += d;
        // This is the net displacement, not the path: a finger that goes out and comes back to its
        // start counts as 0.
        const bool beyond = glm::length(scrollerTotalDelta[finger]) > threshold;
        if (!scroller->IsDragging()) {
          // The move that starts a drag is not applied: the list follows from the next one.
          scroller->IsDragging(beyond);
        } else {
          scroller->Offset(scroller->Offset() + d);
          if (UIButton* button = buttonUnderFinger[finger].Get(); beyond && button) {
            if (button->State() != UIButton::StateType::Disabled) button->State(UIButton::StateType::Normal);
            buttonUnderFinger[finger] = nullptr;
          }
        }
        break;
      }
      case engine::TouchPhase::Stationary:
        // A finger that stops holds the list still.
        if (scroller) scroller->OffsetVelocity(engine::Vec2(0));
        break;
      case engine::TouchPhase::Ended:
      case engine::TouchPhase::Canceled:
        if (scroller) {
          // A frame with no UI time gives no fling rather than an infinite one.
          if (dt > 0) {
            // A last move of 0.2 units in a 0.02 s frame adds 10 units per second, times
            // inputVelMult; OffsetVelocity then caps the sum.
            scroller->OffsetVelocity(scroller->OffsetVelocity() +
                                     scrollerLastDelta[finger] / dt * scroller->inputVelMult);
          }
          // The drag flag has to be read before it is cleared below, or a finished drag would also
          // count as a click.
          if (!scroller->IsDragging()) scroller->onClickEvent.Invoke(p);
          scroller->IsDragging(false);
        }
        under = nullptr;
        break;
    }
  }
}
