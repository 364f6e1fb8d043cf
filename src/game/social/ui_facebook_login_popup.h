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

/// "FacebookLoginPopup": the log-in offer, plain or with a reward that is paid before the log-in is tried.
///
/// Collaborators: required, from each time it is shown, the shell's `social::PopupShell`. May be missing: the
/// configuration loader (without the start-up scene: then no reward is chosen and none is paid) and the interface
/// sounds (then silent).
class UIFacebookLoginPopup : public engine::Component {
  TORVANE_COMPONENT(UIFacebookLoginPopup, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UIFacebookLoginPopup>& type);

  void OnEnable();
  /// Chooses the reward shown and paid: the configured reward at `counter` minus the appear-after value, the last
  /// one beyond the list and the first below it.
  void Initialize(int counter);
  void Signal_OnSkipRelease(UIButton* button);
  void Signal_OnLoginRelease(UIButton* button);
  void Signal_OnLoginWithRewardRelease(UIButton* button);
  void ShowLoadingPopup();
  void HideLoadingPopup();
  void OnBackButtonAction();

  int RewardValue() const { return rewardValue; }

  engine::Ref<engine::Node> FBIcon;
  engine::Ref<UITextField> TitleTextfield;
  engine::Ref<UITextField> DescriptionTextfield1;
  engine::Ref<UITextField> DescriptionTextfield2;
  engine::Ref<UITextField> RewardTextfield;
  engine::Ref<UITextField> GetTextfield;
  engine::Ref<UIButton> loginButton;
  engine::Ref<engine::Node> CoinsIcon;
  engine::Ref<engine::Node> DiamondIcon;

 private:
  social::PopupShell shell;
  TorvaneInterfaceSounds* interfaceSounds = nullptr;
  int rewardValue = 0;
  torvane::CurrencyType rewardCurrency = torvane::CurrencyType::FirstCurrency;
};
