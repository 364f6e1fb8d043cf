#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

class TorvaneInterfaceSounds;
class UIButton;

/// The popup "NoMoreSpinsPopup": extra spins of the prize wheel for diamonds, or skip. The wheel fills its texts and
/// reads the player's spins itself.
class UINoMoreSpinsPopup : public engine::Component {
  TORVANE_COMPONENT(UINoMoreSpinsPopup, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UINoMoreSpinsPopup>& type);

  void OnEnable();
  void Signal_OnCancelRelease(UIButton* button);
  void Signal_OnBuyExtraSpinRelease(UIButton* button);
  void OnBackButtonAction();

 private:
  engine::Ref<TorvaneInterfaceSounds> interfaceSounds;
};
