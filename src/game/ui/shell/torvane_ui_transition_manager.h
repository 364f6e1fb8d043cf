#pragma once

#include "engine/scene/ref.h"
#include "game/core/manager.h"
#include "game/ui/shell/ui_enter_exit_animations.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TorvaneInterfaceSounds;
class UIButton;
class UIManager;
class UIRoot;

/// Choreographs every change of page and every menu popup: which bars slide out and in, which pieces fade, which
/// shared pieces of the UI root show, and when input is blocked. A page change is always done by its caller in four
/// steps: `OnPageExiting(current, next)`; wait a frame at a time while `UIEnterExitAnimations::activeAnimationsCounter`
/// is above 0 (usually `changePageDelay` more); switch the page or push or pop a popup; `OnPageChanged(next, current)`.
///
/// Besides page and popup names a change passes three tokens that are no objects: "InGamePage" (a run starts or ends;
/// the HUD object is "IngamePage"), "InGamePageDirectly" (the very first run starts) and "init" (first arrival at the
/// start page).
///
/// Collaborators (docs/architecture.md, "Collaborators"). Required, from its creation: the `UIManager` and the
/// `UIRoot` beside it on "UI"; without them it reports what is missing and changes, opens and closes nothing. May be
/// missing: the interface sounds (then silent), the time manager (then a popup leaves the clock as it is), the daily
/// bonus and the interstitials' gate, which a scene without the start-up scene or the progression managers lacks.
class TorvaneUITransitionManager : public Manager<TorvaneUITransitionManager> {
  TORVANE_COMPONENT(TorvaneUITransitionManager, Manager<TorvaneUITransitionManager>)

 public:
  using AnimationType = UIEnterExitAnimations::AnimationType;
  using Callback = std::function<void()>;
  static constexpr int kBarSize = 7;

  static void Describe(engine::TypeInfo<TorvaneUITransitionManager>& type);
  static TorvaneUITransitionManager* Instance() { return Get(); }

  void OnCreate();

  /// Menu buttons ignore presses while a page change runs or a blocking popup is open. A blocking popup that left
  /// the stack by another way than ClosePopup (the currency shop's way home pops what is in front of it) no longer
  /// counts once it is out of the stack.
  bool ButtonsCantWork() const;

  /// Whether a page change or a popup's close runs, which blocks UI input until it ends.
  bool HoldsInput() const { return isInTransition || closingPopup; }

  /// Starts the exit tweens of `currentPageName` towards `nextPageName` and blocks UI input.
  void OnPageExiting(std::string_view currentPageName, std::string_view nextPageName);
  /// Starts the enter tweens of `currentPageName` (the page arrived at) and sets the shared pieces for it.
  void OnPageChanged(std::string_view currentPageName, std::string_view pastPageName);

  /// Pushes the popup with the enter sound and its enter and fade-in tweens; the popup below stays visible only under
  /// "WheelFeedbackPopup" and "SingleButtonPopup". Resumes a paused master clock.
  void OpenPopup(std::string_view popupName);
  /// Plays the front popup's exit and fade-out with input blocked, then removes that popup and runs `callback`.
  void ClosePopup(Callback callback = {});
  /// Closes the front popup, then opens `nextPopup` ("NoMoreDiamonds" opens the diamonds shop instead).
  void ClosePopupAndOpen(std::string_view nextPopup, std::string_view nextPopupText, bool startfireworks);
  /// Opens "SingleButtonFeedbackPopup" with a title, a description and an OK button that closes it.
  void OpenBuyPopup(std::string_view titleText, std::string_view descriptionText);
  void OnBuyPopupClosed(UIButton* button);
  /// Puts each active start-page bar object at the end state of `type`.
  void OnResetStartPageNavBar(AnimationType type);
  /// Makes a popup's background fully transparent before it fades in.
  void InitializeBackground(engine::Node* obj);

  void OnMoveStartPageNavBar(AnimationType type, float delay = 0);
  void OnMoveTopNavBar(AnimationType type, float delay = 0);
  void OnMoveBottomNavBar(AnimationType type);
  void PlayEnterPanelSound();
  void PlayExitPanelSound();

  /// Added to the delay of every enter/exit tween started meanwhile: -0.7 during the start page's arrival.
  inline static float delayFactor = 0;
  /// Seconds between the end of the exit tweens and the page switch.
  inline static float changePageDelay = 0.5f;

  bool SHOW_LOGS = false;
  std::vector<engine::Ref<engine::Node>> StartPageNavBar;
  std::vector<engine::Ref<engine::Node>> TopNavBar;
  std::vector<engine::Ref<engine::Node>> BottomNavBar;
  bool isInTransition = false;
  bool popupOpened = false;
  /// The blocking popup whose opening set `popupOpened`.
  std::string popupOpenedBy;
  std::string openAnotherPopup;
  std::string anotherPopupText;
  bool anotherPopupFireworks = false;
  Callback closePopupCallback;

 private:
  /// A ClosePopup runs: its popup is on its way out.
  bool closingPopup = false;
  void FindReferences();
  /// Broadcasts "StartEnterExitAnimation" to the active page / the whole UI / the front popup.
  void AnimatePage(AnimationType type, bool requireReceiver = false);
  void AnimateWholeUI(AnimationType type);
  void AnimateFrontPopup(AnimationType type);
  void ResetPage(AnimationType type);
  void MoveHomeButton(AnimationType type);
  void SendToPage(std::string_view message);
  void PageExiting(std::string_view current, std::string_view next);
  void PageChanged(std::string_view current, std::string_view past);
  // The leaving of the two pages that clear their own steppers and arrows first, towards `next`.
  void GaragePageExiting(std::string_view next);
  void TrucksPageExiting(std::string_view next);
  /// Brings the home button in when the front popup is one that only it closes and it is hidden or sent away.
  void KeepHomeOverFrontPopup();
  // The arrival on each page or popup from `past`: which shared pieces it shows and which bars come in.
  void StartPageChanged(std::string_view past);
  void RankingsPageChanged(std::string_view past);
  void GaragePageChanged(std::string_view past);
  void TrucksPageChanged(std::string_view past);
  void InAppPageChanged(std::string_view past);
  void RewardPageChanged(std::string_view past);
  void WheelPopupChanged(std::string_view past);
  void FriendsPopupChanged(std::string_view past);
  void OptionsPopupChanged(std::string_view past);
  void CurrencyPopupChanged(std::string_view past);
  void SaveMePopupChanged(std::string_view past);
  engine::Routine ClosePopupDelayed(engine::Ref<engine::Node> closing);
  engine::Routine FadeInPageAfter(float seconds);
  engine::Routine PanelEnterSoundAfter(float seconds);

  engine::Ref<TorvaneInterfaceSounds> interfaceSounds;
  engine::Ref<UIRoot> uiRoot;
  engine::Ref<UIManager> uiManager;
};
