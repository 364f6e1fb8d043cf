// The legacy manager's touches: scrollers first, then buttons, each finger 0..3 on its own.
#include "engine/input/input_system.h"
#include "engine/scene/world.h"
#include "game/core/time_source.h"
#include "game/ui/legacy/button.h"
#include "game/ui/legacy/overlays_layer.h"
#include "game/ui/legacy/scroller.h"
#include "game/ui/legacy/ui_manager_old.h"

#include <glm/geometric.hpp>

using KVX::UI::Button;

namespace {
/// A touch in the toolkit's pixels: y from the top.
engine::Vec2 ToolkitPoint(const engine::Touch& touch) {
  // On a screen 768 pixels high, a touch at y 700 becomes 68.
  return {touch.position.x, UIManager_OLD::screenHeight() - touch.position.y};
}
}  // namespace

// Works in two passes: active scrollers advance and pass their offsets to their clipping
// rectangles, then touches change the scrollers, so a drag made here reaches the clipping on the
// next call. A long drag also empties the finger's slot in buttonUnderFinger, which
// UpdateButtonTouches then sees as no button held.
void UIManager_OLD::UpdateScrollerTouches() {
  const float dt = uiTimeSource ? uiTimeSource->DeltaTime() : 0;
  OverlaysLayer* overlays = layer.Get();
  for (auto& scroller : scrollers) {
    if (!scroller->Active()) continue;
    bool held = false;
    for (auto& each : scrollerUnderFinger) held = held || each == scroller;
    // The flag alone is not enough: a hold dropped because the scroller went invisible leaves
    // isDragging set, so a finger must still hold it too.
    scroller->Update(dt, held && scroller->isDragging);
    if (overlays)
      overlays->SetScissorRectOffset(scroller->Name(), engine::Vec2(scroller->Offset().x, -scroller->Offset().y));
  }
  const engine::InputSystem* input = GetWorld().Input();
  if (!input) return;
  for (const engine::Touch& touch : input->Touches()) {
    const int finger = touch.fingerId;
    if (finger < 0 || finger >= kFingers) continue;
    const engine::Vec2 p = ToolkitPoint(touch);
    auto& held = scrollerUnderFinger[finger];
    if (held && !held->IsVisible()) held.reset();
    switch (touch.phase) {
      case engine::TouchPhase::Began:
        // The first match in list order takes the finger, and its velocity is zeroed so that
        // earlier motion does not carry into the new drag.
        for (auto& scroller : scrollers) {
          if ((scroller->ScrollX() || scroller->ScrollY()) && scroller->ScrollArea().Contains(p) &&
              scroller->InputLayer() == inputLayer) {
            scroller->isDragging = true;
            scroller->OffsetVelocity(engine::Vec2(0));
            held = scroller;
            scrollerLastDelta[finger] = scrollerTotalDelta[finger] = engine::Vec2(0);
            break;
          }
        }
        break;
      case engine::TouchPhase::Moved:
        if (held) {
          // Touch deltas count y upward, the toolkit downward: 5 pixels up gives -5 here.
          const engine::Vec2 d(touch.deltaPosition.x, -touch.deltaPosition.y);
          held->Offset(held->Offset() + d);
          scrollerLastDelta[finger] = d;
          scrollerTotalDelta[finger] += d;
          // The total is net displacement, not path length: (6, 8) measures exactly 10 and keeps
          // the button, (6, 9) measures about 10.8 and frees it. Normal is set before the reset
          // because the later release finds no button to restore.
          if (auto& button = buttonUnderFinger[finger];
              button && glm::length(scrollerTotalDelta[finger]) > kDragReleasesButton) {
            button->State(Button::StateType::Normal);
            button.reset();
          }
        }
        break;
      case engine::TouchPhase::Stationary:
        if (held) held->OffsetVelocity(engine::Vec2(0));
        break;
      case engine::TouchPhase::Ended:
        // The last move becomes speed: 6 pixels in a 0.02 second frame add 300 pixels per second.
        if (held) {
          // A release in a frame with no time (paused, or the first) flings nothing.
          if (dt > 0) held->OffsetVelocity(held->OffsetVelocity() + scrollerLastDelta[finger] / dt);
          held->isDragging = false;
          held.reset();
        }
        break;
      case engine::TouchPhase::Canceled:
        if (held) held->isDragging = false;
        held.reset();
        break;
    }
  }
}

void UIManager_OLD::UpdateButtonTouches() {
  const engine::InputSystem* input = GetWorld().Input();
  if (!input) return;
  OverlaysLayer* overlays = layer.Get();
  for (const engine::Touch& touch : input->Touches()) {
    const int finger = touch.fingerId;
    if (finger < 0 || finger >= kFingers) continue;
    const engine::Vec2 p = ToolkitPoint(touch);
    auto& held = buttonUnderFinger[finger];
    if (held && (!held->Visibility() || held->Clipped() || held->State() == Button::StateType::Disabled)) held.reset();
    switch (touch.phase) {
      case engine::TouchPhase::Began:
        for (auto& button : buttons) {
          if (button->State() == Button::StateType::Disabled || !button->Visibility() || button->Clipped() ||
              button->InputLayer() != inputLayer || !button->Contains(p)) {
            continue;
          }
          const std::string clip = button->ScissorRectName();
          // A clipped button must also be hit inside its clipping rectangle; otherwise the search
          // goes on to the next button.
          if (!clip.empty() && overlays) {
            KVX::UI::Rect rect(0, 0, screenWidth(), screenHeight());
            overlays->GetScissorRect(clip, rect);
            if (!rect.Contains(p)) continue;
          }
          button->State(Button::StateType::Pressed);
          held = button;
          break;
        }
        break;
      case engine::TouchPhase::Moved:
      case engine::TouchPhase::Stationary: break;
      case engine::TouchPhase::Ended:
        if (held && held->State() != Button::StateType::Disabled) {
          auto keep = held;  // a callback may destroy the button
          // Lifting inside the button passes through MouseOver before Normal; lifting outside goes
          // straight to Normal.
          keep->State(keep->Contains(p) ? Button::StateType::MouseOver : Button::StateType::Normal);
          // held refers to the finger's array slot, so it reads empty if a callback cleared it,
          // and the button's state is then left alone.
          if (held) keep->State(Button::StateType::Normal);
        }
        held.reset();
        break;
      case engine::TouchPhase::Canceled:
        // A cancelled touch skips MouseOver even when the finger is still over the button.
        if (held && held->State() != Button::StateType::Disabled) held->State(Button::StateType::Normal);
        held.reset();
        break;
    }
  }
}
