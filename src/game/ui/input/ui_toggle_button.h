#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/core/signal.h"

#include <vector>

class UIButton;

/// A radio group of the buttons under its object: the selected one shows its disabled look and cannot be pressed
/// again, the others are normal. Tapping another selects it and fires `onChange` with it.
///
/// The transition manager may be missing (docs/architecture.md, "Collaborators"): without the shell nothing refuses
/// a tap.
class UIToggleButton : public engine::Component {
  TORVANE_COMPONENT(UIToggleButton, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UIToggleButton>& type);

  void OnCreate();
  /// Shows the selection again without firing `onChange`.
  void OnEnable();
  /// Once the group's buttons have run their own creation, which shows them normal.
  void OnBegin();

  bool IsActiveButton(const UIButton* button) const;
  void SetActiveButton(UIButton* button);
  void UIToggleButton_OnRelease(UIButton* button);
  UIButton* LastActive() const { return lastActive.Get(); }

  /// Selected at start; optional.
  engine::Ref<UIButton> firstActive;
  KVX::Core::Signal onChange = KVX::Core::Signal::Create<UIButton>();

 private:
  void CollectButtons();
  void ShowSelection();
  void Select(UIButton* button);

  std::vector<engine::Ref<UIButton>> buttons;
  engine::Ref<UIButton> lastActive;
  bool collected = false;
};
