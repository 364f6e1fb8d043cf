#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <string_view>

class TorvaneInterfaceSounds;
class UIButton;

/// The home button of the top-left objects: leaves the current page, or closes the current menu popup, and goes back
/// to the page the UI root remembers, with the full exit and enter choreography.
class UIHomeButton : public engine::Component {
  TORVANE_COMPONENT(UIHomeButton, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UIHomeButton>& type);

  void OnCreate();
  void Signal_OnHomeRelease(UIButton* button);
  /// The back key: acts exactly as a release of the button.
  void OnBackButtonAction();
  /// Whether closing the currency shop brings this popup back (the shop was opened over it); the shop opened over
  /// any other popup would have nowhere to return to.
  static bool ShopReturnsTo(std::string_view popup);
  /// Whether this button closes the popup when it is in front ("WheelPopup", "OptionsPopup", "CurrencyPopup",
  /// "FBFriendsPopup"): those popups have no close button of their own.
  static bool ClosesPopup(std::string_view popup);
  engine::Routine GoToNextPage();

  engine::Ref<TorvaneInterfaceSounds> interfaceSounds;

 private:
  void PlayClick();
};
