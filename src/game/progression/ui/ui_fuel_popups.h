#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"

class TorvaneFireworks;
class UIButton;
class UIManager;

/// The one-time fuel gift that answers the first empty tank ("FuelGiftPopup"): collecting it adds the configured
/// fuel, past the capacity if need be, and it is never offered again.
///
/// Collaborators (docs/architecture.md, "Collaborators"). Required, from its creation: the `UIManager` and the main
/// scene's `TorvaneFireworks`; without them it stands down. May be missing: the start-up scene's configuration and
/// fuel manager (the main scene loaded without the start-up scene: the gift is then 0 and paid nowhere), the shell's
/// `UIRoot` and `TorvaneUITransitionManager` (a popup looked at without the shell's interface: the currency bar is
/// then not refreshed and the popup closes at once) and the interface sounds (then silent).
class UIFuelGiftPopup : public engine::Component {
  TORVANE_COMPONENT(UIFuelGiftPopup, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UIFuelGiftPopup>& type);

  void OnCreate();
  void OnEnable();
  void StartFireworks();
  void Signal_OnOkSingleButtonRelease(UIButton* button);
  void OnBackButtonAction();

 private:
  /// The configured gift; none without the configuration.
  static int Gift();
  engine::Ref<UIManager> uiManager;
  engine::Ref<TorvaneFireworks> fireworks;
};

/// The answer to an empty tank after the gift ("FuelRefillPopup"): a unit of fuel for a rewarded video, or the
/// currency shop's fuel tab.
///
/// Collaborators (docs/architecture.md, "Collaborators"). Required, from its creation: the `UIManager`; without it
/// its buttons do nothing. May be missing: the shell's `UIRoot` and `TorvaneUITransitionManager` (a popup shown
/// without the shell's interface: the shop then does not open and the popup closes at once), the ad wrapper (then no
/// video) and the interface sounds (then silent).
class UIFuelRefillPopup : public engine::Component {
  TORVANE_COMPONENT(UIFuelRefillPopup, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UIFuelRefillPopup>& type);

  void OnCreate();
  void OnEnable();
  void Signal_OnWatchVideoRelease(UIButton* button);
  void Signal_OnGoToShopRelease(UIButton* button);
  void Signal_OnTapOutside(UIButton* button);
  void OnBackButtonAction();

 private:
  engine::Routine AfterPopupClosed();
  engine::Ref<UIManager> uiManager;
};
