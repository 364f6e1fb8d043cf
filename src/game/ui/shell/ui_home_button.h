#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <string_view>

class TorvaneInterfaceSounds;
class TorvaneUITransitionManager;
class UIButton;
class UIManager;
class UIRoot;

/// The home button of the top-left objects: leaves the current page, or closes the current menu popup, and goes back
/// to the page the UI root remembers, with the full exit and enter choreography.
///
/// Collaborators (docs/architecture.md, "Collaborators"). Required, from its creation: the `UIManager`, and the
/// `UIRoot` with its `TorvaneUITransitionManager` on "UI" above it; without them it reports what is missing and a
/// release does nothing. May be missing: the interface sounds (then silent), the run's `TorvaneGameplay` outside a
/// run, and the start-up scene's social API (then a friends list still loading is left to finish).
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

  engine::Ref<UIManager> uiManager;
  engine::Ref<UIRoot> uiRoot;
  engine::Ref<TorvaneUITransitionManager> transitionManager;
};
