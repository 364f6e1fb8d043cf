#include "game/ui/manager/ui_manager.h"

#include "engine/input/input_system.h"
#include "engine/physics/physics_2d.h"
#include "engine/render/camera.h"
#include "engine/scene/node.h"

#include <algorithm>
#include <utility>

// No render header here: the physics and render modules both define engine::Bounds.

namespace {

bool IsFinger(int finger) { return finger >= 0 && finger < UIManager::kFingers; }

void CloseGates() { UIButton::enablePressSignals = UIButton::enableReleaseSignals = false; }
void OpenGates() { UIButton::enablePressSignals = UIButton::enableReleaseSignals = true; }

}  // namespace

engine::Vec3 UIManager::ScreenToWorld(const engine::Vec3& screenPoint) const {
  const engine::Camera* camera = uiCamera.Get();
  return camera ? camera->ScreenToWorldPoint(screenPoint) : screenPoint;
}

UIButton* UIManager::ButtonUnderFinger(int finger) const {
  return IsFinger(finger) ? buttonUnderFinger[static_cast<size_t>(finger)].Get() : nullptr;
}

UIButton* UIManager::GetButton(const engine::Vec2& screenPosition) {
  const engine::Camera* camera = uiCamera.Get();
  const engine::Physics2D* physics = GetWorld().GetPhysics2D();
  if (!camera || !physics) return nullptr;
  const engine::Vec3 world = ScreenToWorld(engine::Vec3(screenPosition, 0));
  physics->OverlapPointAll(engine::Vec2(world.x, world.y), buttonsBuffer, uiLayers.bits);
  const engine::Quat toCamera = glm::inverse(camera->GetNode()->Rotation());
  UIButton* candidate = nullptr;
  const UIPopup* front = FrontPopup();
  const size_t seen = std::min(buttonsBuffer.size(), static_cast<size_t>(kHitBufferSize));
  for (size_t i = 0; i < seen; ++i) {
    UIButton* button = buttonsBuffer[i]->GetNode()->Get<UIButton>();
    if (!button) continue;
    // Only the front popup takes touches. Every popup's buttons sit above the blockers' layer, so without this a
    // popup further back would answer through the blocker of the one in front.
    if (const UIPopup* owner = button->GetNode()->GetInParent<UIPopup>(); front && owner && owner != front) continue;
    // A button scrolled out of its scroller's window cannot be hit.
    if (const UIScroller* scroller = button->GetNode()->GetInParent<UIScroller>()) {
      const engine::Vec3 local = toCamera * (world - scroller->GetNode()->Position());
      if (!scroller->ScrollArea().Contains(engine::Vec2(local.x, local.y))) continue;
    }
    if (!candidate || button->inputLayer > candidate->inputLayer) candidate = button;
  }
  return candidate;
}

UIManager::Screen UIManager::ScreenNow() const { return {ActivePage(), FrontPopup()}; }

bool UIManager::FingerStillDown(int finger) const {
  const engine::InputSystem* input = GetWorld().Input();
  const engine::Touch* touch = input ? input->FindTouch(finger) : nullptr;
  // A touch that begins is a new one: the finger came up since the hold began.
  return touch && touch->phase != engine::TouchPhase::Began && touch->phase != engine::TouchPhase::Ended &&
         touch->phase != engine::TouchPhase::Canceled;
}

void UIManager::NoteFingersLiftedWhileDisabled() {
  for (int finger = 0; finger < kFingers; ++finger) {
    const auto index = static_cast<size_t>(finger);
    if (buttonUnderFinger[index] && !FingerStillDown(finger)) liftedWhileDisabled[index] = true;
  }
}

void UIManager::CancelHoldsOfLiftedFingers() {
  for (int finger = 0; finger < kFingers; ++finger) {
    const auto index = static_cast<size_t>(finger);
    const bool lifted = std::exchange(liftedWhileDisabled[index], false) || !FingerStillDown(finger);
    UIButton* button = buttonUnderFinger[index].Get();
    if (!button || !lifted) continue;
    if (button->State() != UIButton::StateType::Disabled) button->State(UIButton::StateType::Normal);
    buttonUnderFinger[index] = nullptr;
  }
}

void UIManager::RouteTouches() {
  if (disableInputs) {
    // Touches that end now are never seen: their holds are settled when inputs come back.
    inputsWereDisabled = true;
    NoteFingersLiftedWhileDisabled();
    return;
  }
  if (inputsWereDisabled) {
    inputsWereDisabled = false;
    CancelHoldsOfLiftedFingers();
  }
  const engine::InputSystem* input = GetWorld().Input();
  if (input) {
    for (const engine::Touch& touch : input->Touches()) {
      if (!IsFinger(touch.fingerId)) continue;
      engine::Ref<UIButton>& held = buttonUnderFinger[static_cast<size_t>(touch.fingerId)];
      if (UIButton* button = held.Get();
          button && (!button->GetNode()->ActiveInHierarchy() || button->State() == UIButton::StateType::Disabled)) {
        held = nullptr;
      }
      switch (touch.phase) {
        case engine::TouchPhase::Began: {
          UIButton* button = GetButton(touch.position);
          const UIScroller* dragging = scrollerUnderFinger[static_cast<size_t>(touch.fingerId)].Get();
          if (button && !(dragging && dragging->IsDragging() && dragging->inputLayer > button->inputLayer)) {
            button->mouseOrTouchPosition = touch.position;
            button->touchFingerId = touch.fingerId;
            button->State(UIButton::StateType::Pressed);
            held = button;
            heldOn[static_cast<size_t>(touch.fingerId)] = ScreenNow();
          }
          CloseGates();
          break;
        }
        case engine::TouchPhase::Moved:
        case engine::TouchPhase::Stationary:
          // A held button stays pressed wherever the finger goes.
          break;
        case engine::TouchPhase::Ended:
          if (UIButton* button = held.Get(); button && button->State() != UIButton::StateType::Disabled) {
            button->mouseOrTouchPosition = touch.position;
            // A press acts only on the screen it began on: a popup that came up or left during the hold (a shop
            // that a change under way opened) may now cover the button, or have been what it was pressed on.
            const bool sameScreen = heldOn[static_cast<size_t>(touch.fingerId)] == ScreenNow();
            const bool inside = sameScreen && button->Contains(ScreenToWorld(engine::Vec3(touch.position, 0)));
            button->State(inside ? UIButton::StateType::MouseOver : UIButton::StateType::Normal);
            // A release handler may have hidden, disabled or replaced the button.
            if (held && held->State() != UIButton::StateType::Disabled) held->State(UIButton::StateType::Normal);
          }
          held = nullptr;
          CloseGates();
          break;
        case engine::TouchPhase::Canceled:
          if (UIButton* button = held.Get(); button && button->State() != UIButton::StateType::Disabled) {
            button->mouseOrTouchPosition = touch.position;
            button->State(UIButton::StateType::Normal);
          }
          held = nullptr;
          CloseGates();
          break;
      }
    }
  }
  OpenGates();
}

std::vector<UIManager::ReachableButton> UIManager::ReachableButtons() {
  std::vector<ReachableButton> reachable;
  const engine::Camera* camera = uiCamera.Get();
  if (!camera || disableInputs) return reachable;
  const float screenHeight = camera->PixelRect().w + camera->PixelRect().y;
  for (UIButton* button : buttons) {
    if (button->State() == UIButton::StateType::Disabled) continue;
    const engine::Collider2D* collider = button->Collider();
    if (!collider || !collider->IsActiveAndEnabled()) continue;
    // The collider's box on the screen, from its four corners.
    engine::Vec2 half(0.5f);
    if (const auto* box = dynamic_cast<const engine::BoxCollider2D*>(collider)) half = glm::abs(box->Size()) * 0.5f;
    if (const auto* circle = dynamic_cast<const engine::CircleCollider2D*>(collider))
      half = engine::Vec2(circle->Radius());
    engine::Vec2 low(1e30f), high(-1e30f);
    for (const engine::Vec2 corner :
         {engine::Vec2(-1, -1), engine::Vec2(1, -1), engine::Vec2(-1, 1), engine::Vec2(1, 1)}) {
      const engine::Vec3 world = button->GetNode()->TransformPoint(engine::Vec3(collider->Offset() + corner * half, 0));
      const engine::Vec3 screen = camera->WorldToScreenPoint(world);
      low = glm::min(low, engine::Vec2(screen));
      high = glm::max(high, engine::Vec2(screen));
    }
    // A button moved off the screen by its exit tween still has a live collider, but no finger can land on it.
    const engine::Vec2 centre = (low + high) * 0.5f;
    const engine::Vec4 view = camera->PixelRect();
    if (centre.x < view.x || centre.y < view.y || centre.x > view.x + view.z || centre.y > view.y + view.w) continue;
    if (GetButton(centre) != button) continue;
    ReachableButton entry;
    entry.path = button->GetNode()->Path();
    entry.label = LabelOf(*button);
    entry.pixelRect = engine::Vec4(low.x, screenHeight - high.y, high.x - low.x, high.y - low.y);
    entry.button = button;
    reachable.push_back(std::move(entry));
  }
  return reachable;
}
