#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/type_info.h"
#include "game/config/data/currency_type.h"
#include "game/social/social_popup_steps.h"

class TorvaneInterfaceSounds;
class UIButton;
class UITextField;
namespace engine {
class Node;
}

/// "FBLoginRequest": what logging in brings, and 5 diamonds for the press, paid whatever the log-in's outcome.
///
/// Collaborators: required, from each time it is shown, the shell's `social::PopupShell`. May be missing: the
/// interface sounds (then silent).
class UIFBRequestLoginPopup : public engine::Component {
  TORVANE_COMPONENT(UIFBRequestLoginPopup, engine::Component)

 public:
  static constexpr int kRewardDiamonds = 5;

  static void Describe(engine::TypeInfo<UIFBRequestLoginPopup>& type);

  void OnEnable();
  void Signal_OnSkipRelease(UIButton* button);
  void Signal_OnLoginWithRewardRelease(UIButton* button);
  void OnBackButtonAction();

  engine::Ref<engine::Node> FBIcon;
  engine::Ref<UITextField> TitleTextfield;
  engine::Ref<UITextField> DescriptionTextfield1;
  engine::Ref<UITextField> DescriptionTextfield2;
  engine::Ref<UITextField> DescriptionTextfield3;
  engine::Ref<UIButton> loginButton;

 private:
  social::PopupShell shell;
  TorvaneInterfaceSounds* interfaceSounds = nullptr;
  int rewardValue = kRewardDiamonds;
  torvane::CurrencyType rewardCurrency = torvane::CurrencyType::SecondCurrency;
};
