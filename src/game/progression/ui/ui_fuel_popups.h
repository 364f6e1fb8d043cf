#pragma once

#include "engine/scene/component.h"
#include "engine/scene/routine.h"

class UIButton;

/// The one-time fuel gift that answers the first empty tank ("FuelGiftPopup"): collecting it adds the configured
/// fuel, past the capacity if need be, and it is never offered again.
class UIFuelGiftPopup : public engine::Component {
  TORVANE_COMPONENT(UIFuelGiftPopup, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UIFuelGiftPopup>& type);

  void OnEnable();
  void StartFireworks();
  void Signal_OnOkSingleButtonRelease(UIButton* button);
  void OnBackButtonAction();
};

/// The answer to an empty tank after the gift ("FuelRefillPopup"): a unit of fuel for a rewarded video, or the
/// currency shop's fuel tab.
class UIFuelRefillPopup : public engine::Component {
  TORVANE_COMPONENT(UIFuelRefillPopup, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UIFuelRefillPopup>& type);

  void OnEnable();
  void Signal_OnWatchVideoRelease(UIButton* button);
  void Signal_OnGoToShopRelease(UIButton* button);
  void Signal_OnTapOutside(UIButton* button);
  void OnBackButtonAction();

 private:
  engine::Routine AfterPopupClosed();
};
