/*
 * Keeps one button of a group selected by putting it in the Disabled state and the others in
 * Normal. A member's release signal and `SetActiveButton` both lead to `Select`, which stores the
 * choice, shows it and then fires `onChange`, so handlers already read the new selection.
 */
#include "game/ui/input/ui_toggle_button.h"

#include "engine/scene/node.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"

#include <algorithm>

void UIToggleButton::Describe(engine::TypeInfo<UIToggleButton>& type) {
  type.Field("firstActive", &UIToggleButton::firstActive)
      .Field("onChange", &UIToggleButton::onChange)
      .Handler("UIToggleButton_OnRelease", &UIToggleButton::UIToggleButton_OnRelease);
}

void UIToggleButton::CollectButtons() {
  std::vector<UIButton*> found;
  GetNode()->GetAllInChildren(found);
  buttons.assign(found.begin(), found.end());
  collected = true;
}

void UIToggleButton::OnCreate() {
  CollectButtons();
  const bool firstIsMember =
      std::any_of(buttons.begin(), buttons.end(), [&](const auto& button) { return button == firstActive; });
  // A `firstActive` outside the group is dropped, and the group starts with nothing selected.
  lastActive = firstIsMember ? firstActive : nullptr;
  for (const engine::Ref<UIButton>& button : buttons) {
    if (UIButton* each = button.Get()) each->onReleaseEvent.AddTarget(GetNode(), "UIToggleButton_OnRelease");
  }
}

void UIToggleButton::OnEnable() { ShowSelection(); }

void UIToggleButton::OnBegin() { ShowSelection(); }

bool UIToggleButton::IsActiveButton(const UIButton* button) const { return lastActive.Get() == button; }

void UIToggleButton::ShowSelection() {
  for (const engine::Ref<UIButton>& button : buttons) {
    if (UIButton* each = button.Get()) {
      each->State(each == lastActive.Get() ? UIButton::StateType::Disabled : UIButton::StateType::Normal);
    }
  }
}

void UIToggleButton::Select(UIButton* button) {
  lastActive = button;
  ShowSelection();
  onChange.Invoke(button);
}

void UIToggleButton::SetActiveButton(UIButton* button) {
  // Before the buttons are collected the list is empty, and `ShowSelection` would change nothing.
  if (!collected) CollectButtons();
  Select(button);
}

void UIToggleButton::UIToggleButton_OnRelease(UIButton* button) {
  // A page change or a blocking popup refuses menu input; without a transition manager nothing does.
  if (const TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance();
      transitions && transitions->ButtonsCantWork()) {
    return;
  }
  // Runs inside the button's release signal, on its way from Pressed to MouseOver. `Select` sets
  // it to Disabled there, and `UIButton::State` lets that nested change stand.
  Select(button);
}

TORVANE_REGISTER(UIToggleButton);
