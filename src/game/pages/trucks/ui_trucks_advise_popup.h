#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

class TorvaneInterfaceSounds;
class UIButton;
class UIPopup;
class UITextField;

/// The popup "TrucksAdvisePopup" that tells the player once about the special vehicles.
class UITrucksAdvisePopup : public engine::Component {
  TORVANE_COMPONENT(UITrucksAdvisePopup, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UITrucksAdvisePopup>& type);

  void OnEnable();

  void Signal_OnCancelRelease(UIButton* button);
  void Signal_OnOkSingleButtonRelease(UIButton* button);
  void Signal_OnOkTutorialButtonRelease(UIButton* button);
  void Signal_OnHelpButtonRelease(UIButton* button);
  void Signal_OnOkRelease(UIButton* button);
  void Signal_OnShow(UIPopup* popup);
  void Signal_OnHide(UIPopup* popup);
  void StartFireworks();
  /// Acts as the first enabled of "BlockButton", "content/CancelButton" and "content/OkButton".
  void OnBackButtonAction();

  engine::Ref<UITextField> tfTextBig;
  engine::Ref<UITextField> tfTextSmall;
  engine::Ref<UITextField> tfTap;

 private:
  engine::Ref<TorvaneInterfaceSounds> interfaceSounds;
  bool closed = false;
};
