/*
 * Moves a button through its four states and turns each move into at most one signal and one set
 * of shown children. `State` asks `TransitionSignal` which signal belongs to the move, fires it,
 * then stores the state, shows its children through `ShowState` and switches the collider.
 * Enabling and disabling the component adds it to the UI manager and takes it out. The press and
 * release gates are static, so one setting holds for all buttons.
 */
#include "game/ui/input/ui_button.h"

#include "engine/physics/physics_2d.h"
#include "engine/scene/node.h"
#include "game/ui/manager/ui_manager.h"

using StateType = UIButton::StateType;

void UIButton::Describe(engine::TypeInfo<UIButton>& type) {
  type.Field("normal", &UIButton::normal)
      .Field("onHover", &UIButton::onHover)
      .Field("onPressed", &UIButton::onPressed)
      .Field("disabled", &UIButton::disabled)
      .Field("resizeOffset", &UIButton::resizeOffset)
      .Field("minSize", &UIButton::minSize)
      .Field("inputLayer", &UIButton::inputLayer)
      .Field("onPressedEvent", &UIButton::onPressedEvent)
      .Field("onReleaseEvent", &UIButton::onReleaseEvent)
      .Field("onReleaseOutsideEvent", &UIButton::onReleaseOutsideEvent)
      .Field("onMouseOverEvent", &UIButton::onMouseOverEvent)
      .Field("onMouseOutEvent", &UIButton::onMouseOutEvent)
      .Field("onEnableEvent", &UIButton::onEnableEvent)
      .Field("onDisableEvent", &UIButton::onDisableEvent)
      .Field("shouldDisablePressSignal", &UIButton::shouldDisablePressSignal)
      .Field("shouldDisableReleaseSignal", &UIButton::shouldDisableReleaseSignal);
}

// The state starts as Disabled, so this is a real change: it fires `onEnableEvent` and shows the
// normal child.
void UIButton::OnCreate() { State(StateType::Normal); }

void UIButton::OnEnable() {
  // A button hidden while held comes back released.
  if (state != StateType::Disabled) State(StateType::Normal);
  if (UIManager* manager = UIManager::Instance()) manager->AddButton(this);
}

void UIButton::OnDisable() {
  if (UIManager* manager = UIManager::Instance()) manager->RemoveButton(this);
}

engine::Collider2D* UIButton::Collider() const { return GetNode()->Get<engine::Collider2D>(); }

bool UIButton::Contains(const engine::Vec3& point) const {
  const engine::Collider2D* collider = Collider();
  // A button without a collider holds no point.
  return collider && collider->OverlapPoint(engine::Vec2(point.x, point.y));
}

KVX::Core::Signal* UIButton::TransitionSignal(StateType from, StateType to) {
  // With the gate closed and the button's flag set, the signal is null; `State` still carries out
  // the change, silently.
  const bool pressGate = enablePressSignals || !shouldDisablePressSignal;
  const bool releaseGate = enableReleaseSignals || !shouldDisableReleaseSignal;
  // Tested before the switch, so a held button that is disabled fires `onDisableEvent` and no
  // release signal.
  if (to == StateType::Disabled) return &onDisableEvent;
  if (from == StateType::Disabled) return &onEnableEvent;
  switch (to) {
    case StateType::Pressed: return pressGate ? &onPressedEvent : nullptr;
    case StateType::MouseOver:
      if (from == StateType::Pressed) return releaseGate ? &onReleaseEvent : nullptr;
      return &onMouseOverEvent;
    case StateType::Normal:
      if (from == StateType::Pressed) return releaseGate ? &onReleaseOutsideEvent : nullptr;
      return &onMouseOutEvent;
    case StateType::Disabled: break;
  }
  return nullptr;
}

void UIButton::State(StateType value) {
  // During a signal the stored state is still the old one, so a handler that asks for that old
  // state returns here and does not count as a change.
  if (value == state) return;
  // Detects nested changes. From a counter of 0, the outer change takes 1; a handler's change
  // takes 2 and stores its state; back outside, 2 > 1 makes the outer change return without
  // storing. A change that completes does not lower the counter, so the test compares with
  // `change` and not with a fixed number.
  const int change = ++inStateChange;
  if (KVX::Core::Signal* signal = TransitionSignal(state, value)) signal->Invoke(this);
  if (inStateChange > change) {
    // A handler changed this button's state during the signal: its change stands.
    if (--inStateChange == 1) inStateChange = 0;
    return;
  }
  state = value;
  ShowState(value);
  if (engine::Collider2D* collider = Collider()) collider->SetEnabled(state != StateType::Disabled);
}

void UIButton::ShowState(StateType value) {
  auto show = [](engine::Node* node, bool visible) {
    if (node) node->SetActive(visible);
  };
  engine::Node* normalNode = normal.Get();
  engine::Node* hoverNode = onHover.Get();
  engine::Node* pressedNode = onPressed.Get();
  engine::Node* disabledNode = disabled.Get();
  // One object may serve several states: "unless" compares the objects themselves.
  switch (value) {
    case StateType::Normal:
      show(normalNode, true);
      if (hoverNode != normalNode) show(hoverNode, false);
      if (pressedNode != hoverNode && pressedNode != normalNode) show(pressedNode, false);
      show(disabledNode, false);
      break;
    case StateType::MouseOver:
      // Hidden before the hover child is shown: when one object serves both states, the later call
      // leaves it visible.
      show(normalNode, false);
      show(hoverNode, true);
      if (pressedNode != hoverNode && pressedNode != normalNode) show(pressedNode, false);
      show(disabledNode, false);
      break;
    case StateType::Pressed:
      show(normalNode, false);
      if (hoverNode != pressedNode) show(hoverNode, false);
      show(pressedNode, true);
      show(disabledNode, false);
      break;
    case StateType::Disabled:
      show(normalNode, false);
      show(hoverNode, false);
      if (pressedNode != hoverNode) show(pressedNode, false);
      // Shown last, so an object shared with another state ends up visible.
      show(disabledNode, true);
      break;
  }
}

TORVANE_REGISTER(UIButton);
