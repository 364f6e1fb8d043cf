/*
 * Chooses, from the names of the screen being left and the one being reached, which bars, pages
 * and popups slide or fade, and opens and closes popups with their own animations. A change comes
 * in two calls: OnPageExiting locks input and sends the old parts out, then OnPageChanged unlocks
 * it and brings the new parts in. The choices on both sides are paired, so a bar that stays during
 * the exit is not sent in again on arrival. Popup closing runs on as a routine that waits for the
 * shared animation count before it touches the popup stack. Most animations are started by
 * messages to nodes, so a node's name or path matters as much as its type.
 */
#include "game/ui/shell/torvane_ui_transition_manager.h"

#include "engine/base/log.h"
#include "engine/render/renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/core/collaborators.h"
#include "game/core/time_manager.h"
#include "game/core/time_source.h"
#include "game/hud/reward/ui_new_missions_panel.h"
#include "game/hud/reward/ui_reward_page.h"
#include "game/pages/garage/ui_garage_page.h"
#include "game/pages/trucks/ui_trucks_page.h"
#include "game/progression/daily/torvane_daily_bonus_manager.h"
#include "game/services/torvane_interstitials_manager.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/nine_slice/ui_nine_slice.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/shell/ui_home_button.h"
#include "game/ui/shell/ui_root.h"
#include "game/ui/text/ui_text_field.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

TORVANE_REGISTER(TorvaneUITransitionManager);

using AnimationType = UIEnterExitAnimations::AnimationType;

namespace {

// The three bars, by path under the UI root.
constexpr std::array<const char*, TorvaneUITransitionManager::kBarSize> kStartPageBar{
    "StartPage/AnchorBottomLeft",   "StartPage/AnchorTop",         "StartPage/BgDown",
    "StartPage/Logo/tvn_logo_main", "StartPage/AnchorBottomRight", "StartPage/CenterAnchor",
    "StartPage/Logo/bg_black_alpha"};
// Each of the three lists must fill kBarSize. A shorter list still compiles and leaves null paths
// at its end, which OnCreate would pass to FindChild.
constexpr std::array<const char*, TorvaneUITransitionManager::kBarSize> kTopBar{
    "CurrencyBar/CoinsItem", "CurrencyBar/DiamondsItem", "CurrencyBar/FuelItem", "OffgameBG/BGup",
    "TopLeftObjects/btHome", "TopLeftObjects/LevelBar",  "CurrencyBar/linksBar"};
// One entry lies under GaragePage and not under the shared buttons bar, so MoveBar passes over it
// whenever that page is inactive.
constexpr std::array<const char*, TorvaneUITransitionManager::kBarSize> kBottomBar{
    "ButtonsBar/btRankings",        "ButtonsBar/SpinWheelButton", "ButtonsBar/btFBFriends", "ButtonsBar/btTrucks",
    "GaragePage/AnchorBottomRight", "OffgameBG/BgDown",           "ButtonsBar/btTiers"};

// Popups that block the menu buttons while they are open.
constexpr std::array<std::string_view, 4> kBlockingPopups{kSingleButtonPopup, kOptionsPopup, kSinglePopup, kHelpPopup};
// OpenPopup and ClosePopup both ask this, so the flag that blocks the menu buttons is set and
// cleared for the same names.
bool IsBlockingPopup(std::string_view name) {
  return std::find(kBlockingPopups.begin(), kBlockingPopups.end(), name) != kBlockingPopups.end();
}

bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Without a daily bonus manager this answers false, as does the next helper, and the transitions
// then run as if no mission step were waiting.
bool ForceActiveMissionsUpdate() {
  const TorvaneDailyBonusManager* daily = TorvaneDailyBonusManager::Instance();
  return daily && daily->ForceActiveMissionsUpdate();
}

bool ShowFirstTimeMissionPopup() {
  const TorvaneDailyBonusManager* daily = TorvaneDailyBonusManager::Instance();
  return daily && daily->ShowFirstTimeMissionPopup();
}

// Accepts null, so callers can hand over the result of FindChild without testing it.
void StartOn(engine::Node* node, AnimationType type, bool broadcast, bool requireReceiver = false) {
  if (!node) return;
  if (broadcast) {
    node->Broadcast(engine::Name("StartEnterExitAnimation"), type, requireReceiver);
  } else {
    node->Send(engine::Name("StartEnterExitAnimation"), type, requireReceiver);
  }
}

// A delay of zero goes out as a message, while any other value, negative ones included, needs a
// direct call on the animation component because the message carries no delay. A node without that
// component is skipped in the delayed case.
void MoveBar(const std::vector<engine::Ref<engine::Node>>& bar, AnimationType type, float delay) {
  for (const engine::Ref<engine::Node>& object : bar) {
    engine::Node* node = object.Get();
    // Entries can be empty when a path was not found, and a bar may name objects of a page that is
    // not showing; neither may stop the rest of the bar from moving.
    if (!node || !node->ActiveInHierarchy()) continue;
    if (delay != 0) {
      if (UIEnterExitAnimations* animations = node->Get<UIEnterExitAnimations>()) {
        animations->StartEnterExitAnimationWithParameters(type, delay);
      }
    } else {
      node->Send(engine::Name("StartEnterExitAnimation"), type);
    }
  }
}

}  // namespace

// The handler's name is the string that OpenBuyPopup gives to the button's release event, so the
// two have to be changed together.
void TorvaneUITransitionManager::Describe(engine::TypeInfo<TorvaneUITransitionManager>& type) {
  type.Field("SHOW_LOGS", &TorvaneUITransitionManager::SHOW_LOGS)
      .Field("TopNavBar", &TorvaneUITransitionManager::TopNavBar)
      .Handler("OnBuyPopupClosed", &TorvaneUITransitionManager::OnBuyPopupClosed);
}

void TorvaneUITransitionManager::OnCreate() {
  // Not registered: every request finds the manager by search.
  engine::Node* root = GetNode();
  // Both references are stored only when both were found. That is why the later entry points test
  // uiManager alone and then use uiRoot freely.
  KVX::Core::Requirements required(*this);
  UIManager* ui = required(UIManager::Instance(), "UIManager");
  UIRoot* shell = root->Get<UIRoot>();
  // The UIRoot on the same node wins; the global instance is the fallback.
  shell = required(shell ? shell : UIRoot::Instance(), "UIRoot beside it on the object \"UI\"");
  if (required.Complete()) {
    uiManager = ui;
    uiRoot = shell;
  }
  if (engine::Node* page = root->FindChild(kRewardPage)) {
    if (UIRewardPage* reward = page->Get<UIRewardPage>()) reward->BottomBar(root->FindChild("RewarBottomBar"));
  }
  auto build = [root](const auto& paths, std::vector<engine::Ref<engine::Node>>& bar) {
    // The list only ever grows here. TopNavBar is also a described field and is not cleared first,
    // so if it already holds nine entries, the first seven are overwritten and the last two stay
    // in the bar.
    if (bar.size() < paths.size()) bar.resize(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) bar[i] = root->FindChild(paths[i]);
  };
  // These two bars are emptied so that they hold exactly the paths of their lists, in the same
  // order.
  StartPageNavBar.clear();
  BottomNavBar.clear();
  build(kStartPageBar, StartPageNavBar);
  build(kTopBar, TopNavBar);
  build(kBottomBar, BottomNavBar);
  // The reward page finds its bottom bar, "RewarBottomBar", itself.
}

// Looked up on demand and repeated until it succeeds, so the sounds object may appear later than
// this manager. Until then the panel sounds are silently left out.
void TorvaneUITransitionManager::FindReferences() {
  if (!interfaceSounds) interfaceSounds = TorvaneInterfaceSounds::Instance();
}

void TorvaneUITransitionManager::PlayEnterPanelSound() {
  FindReferences();
  if (interfaceSounds) interfaceSounds->PanelEnter();
}

void TorvaneUITransitionManager::PlayExitPanelSound() {
  FindReferences();
  if (interfaceSounds) interfaceSounds->PanelExit();
}

// ---- targets ----

void TorvaneUITransitionManager::AnimatePage(AnimationType type, bool requireReceiver) {
  if (UIPage* page = uiManager->ActivePage()) StartOn(page->GetNode(), type, true, requireReceiver);
}

// Broadcasts from the UI manager's node, not from the active page, for fades meant to reach beyond
// one page.
void TorvaneUITransitionManager::AnimateWholeUI(AnimationType type) { StartOn(uiManager->GetNode(), type, true); }

// Acts on whichever popup is in front at the time of the call. On an exit it must therefore run
// before the popup is popped, and on an opening after it is pushed.
void TorvaneUITransitionManager::AnimateFrontPopup(AnimationType type) {
  if (UIPopup* popup = uiManager->FrontPopup()) StartOn(popup->GetNode(), type, true);
}

// Sends the reset message instead of the start message. Arrivals use it where the page was not
// faded out before and so needs no visible fade in.
void TorvaneUITransitionManager::ResetPage(AnimationType type) {
  if (UIPage* page = uiManager->ActivePage()) {
    page->GetNode()->Broadcast(engine::Name("ResetEnterExitAnimation"), type);
  }
}

void TorvaneUITransitionManager::MoveHomeButton(AnimationType type) { uiRoot->MoveHomeButton(type); }

void TorvaneUITransitionManager::SendToPage(std::string_view message) {
  if (UIPage* page = uiManager->ActivePage()) page->GetNode()->Send(engine::Name(message));
}

void TorvaneUITransitionManager::OnMoveStartPageNavBar(AnimationType type, float delay) {
  // Any delay asked for the start page's bar is the same 1.5 s head start.
  MoveBar(StartPageNavBar, type, delay != 0 ? -1.5f : 0.0f);
}

// Unlike the start page's bar, the delay is passed on unchanged, sign included.
void TorvaneUITransitionManager::OnMoveTopNavBar(AnimationType type, float delay) { MoveBar(TopNavBar, type, delay); }

void TorvaneUITransitionManager::OnMoveBottomNavBar(AnimationType type) { MoveBar(BottomNavBar, type, 0); }

void TorvaneUITransitionManager::OnResetStartPageNavBar(AnimationType type) {
  for (const engine::Ref<engine::Node>& object : StartPageNavBar) {
    if (object && object->ActiveInHierarchy()) object->Send(engine::Name("ResetEnterExitAnimation"), type);
  }
}

void TorvaneUITransitionManager::InitializeBackground(engine::Node* obj) {
  if (obj) UIEnterExitAnimations::SetNodeAlpha(*obj, 0);
}

// ---- page changes ----

void TorvaneUITransitionManager::OnPageExiting(std::string_view currentPageName, std::string_view nextPageName) {
  if (!uiManager) return;  // a scene wired wrong, which it has said: no transitions
  // Stays set until OnPageChanged clears it, so each exit has to be followed by an arrival or the
  // interface keeps ignoring input.
  uiManager->disableInputs = true;
  PlayExitPanelSound();
  // Cleared before PageExiting starts its animations. ClosePopupDelayed waits on this same count.
  UIEnterExitAnimations::activeAnimationsCounter = 0;
  if (SHOW_LOGS) engine::Log::Info("************** OnPageExiting: {} {}", currentPageName, nextPageName);
  PageExiting(currentPageName, nextPageName);
  // Applies whatever screen is being left. The garage and in-app branches leave the bottom bar
  // alone for kCurrencyPopup for this reason; otherwise it would be sent out twice.
  if (nextPageName == kCurrencyPopup) OnMoveBottomNavBar(AnimationType::ExitNavBar);
  // From here until the end of OnPageChanged, ButtonsCantWork answers true.
  isInTransition = true;
}

// Branches on the screen being left, then on the destination. Pages are animated through the
// active page and popups through the front popup; a name without a branch moves nothing here.
void TorvaneUITransitionManager::PageExiting(std::string_view current, std::string_view next) {
  using enum AnimationType;
  if (current == kStartPage) {
    OnMoveStartPageNavBar(ExitNavBar);
    // For these destinations the start page's bar leaves but the page itself is not faded. Going
    // to kTrucksPage, for example, gives both the bar's exit and the page's FadeOut.
    if (!IsOneOf(next, {kGaragePage, kRankingsPage, kWheelPopup, kOptionsPopup, kFBFriendsPopup})) {
      AnimatePage(FadeOut);
    }
    if (next == kFirstRunToken) {
      OnMoveTopNavBar(ExitNavBar);
      AnimateWholeUI(FadeOut);
    }
  } else if (current == kRankingsPage) {
    // The top bar leaves for any destination, so the arrivals that follow the rankings page have
    // to bring it back, as the garage and trucks pages do.
    OnMoveTopNavBar(ExitNavBar);
    AnimatePage(ExitPage);
    if (!IsOneOf(next, {kStartPage, kCurrencyPopup, kFBFriendsPopup})) AnimatePage(FadeOut);
  } else if (current == kGaragePage) {
    GaragePageExiting(next);
  } else if (current == kTrucksPage) {
    TrucksPageExiting(next);
  } else if (current == kInAppPage) {
    if (next != kCurrencyPopup) OnMoveBottomNavBar(ExitNavBar);
    if (next == kRunToken) {
      OnMoveTopNavBar(ExitNavBar);
    } else if (next == kGaragePage) {
      // Started now but acts 0.3 seconds later, on the page that is active by then.
      StartRoutine(FadeInPageAfter(0.3f));
    }
    AnimatePage(ExitPage);
  } else if (current == kRewardPage) {
    // The wheel popup keeps the home button, so WheelPopupChanged does bring it in after the
    // reward page but a return from the wheel to other pages need not.
    if (next != kWheelPopup) MoveHomeButton(ExitNavBar);
    if (next == kTrucksPage) AnimateWholeUI(FadeOut);
    AnimatePage(ExitPage);
    AnimateWholeUI(ExitRewardNavBar);
  } else if (current == kWheelPopup) {
    // Towards these four destinations the top bar stays. From the wheel to kStartPage, for
    // example, the bar remains and just the home button slides out, by the next test.
    if (!IsOneOf(next, {kStartPage, kCurrencyPopup, kRewardPage, kGaragePage})) OnMoveTopNavBar(ExitNavBar);
    if (next == kRewardPage || next == kStartPage) MoveHomeButton(ExitNavBar);
    AnimateFrontPopup(ExitPage);
    AnimateFrontPopup(FadeOutPopup);
  } else if (current == kFBFriendsPopup) {
    if (!IsOneOf(next, {kGaragePage, kCurrencyPopup, kStartPage})) OnMoveTopNavBar(ExitNavBar);
    if (next == kStartPage) MoveHomeButton(ExitNavBar);
    AnimateFrontPopup(ExitPage);
    AnimateFrontPopup(FadeOutPopup);
  } else if (current == kOptionsPopup) {
    // The trucks page is on this list, unlike the wheel's and the friends popup's, since options
    // can be opened over it and TrucksPageChanged does not bring the top bar back from options.
    if (!IsOneOf(next, {kStartPage, kCurrencyPopup, kGaragePage, kTrucksPage})) OnMoveTopNavBar(ExitNavBar);
    if (next == kStartPage) MoveHomeButton(ExitNavBar);
    AnimateFrontPopup(ExitPage);
    AnimateFrontPopup(FadeOutPopup);
  } else if (current == kCurrencyPopup) {
    if (next == kStartPage || next == kRewardPage) MoveHomeButton(ExitNavBar);
    // These two popups show without the top bar. CurrencyPopupChanged brought it in when the
    // currency popup opened from them, and here it goes out again on the way back.
    if (next == kSaveMePopup || next == kDailyBonusSequencePopup) OnMoveTopNavBar(ExitNavBar);
    AnimateFrontPopup(ExitPage);
    AnimateFrontPopup(FadeOutPopup);
  }
}

void TorvaneUITransitionManager::GaragePageExiting(std::string_view next) {
  using enum AnimationType;
  // Ends the mission panel's animation and clears the steppers before the page starts to leave, so
  // that neither carries on during the exit.
  if (UIPage* page = uiManager->ActivePage()) {
    if (UIGaragePage* garage = page->GetNode()->Get<UIGaragePage>()) {
      if (UINewMissionsPanel* panel = garage->missionPanel.Get()) panel->SkipNewMissionAnim();
      garage->ClearSteppers();
    }
  }
  // The start page shows the top bar too, so just the home button leaves it; the rankings page and
  // the first run take the whole bar away. Popup destinations match no branch, and the garage
  // stays unfaded behind them.
  if (next == kStartPage) {
    MoveHomeButton(ExitNavBar);
    AnimateWholeUI(FadeOut);
  } else if (next == kRankingsPage || next == kFirstRunToken) {
    OnMoveTopNavBar(ExitNavBar);
    AnimateWholeUI(FadeOut);
  } else if (next == kRunToken || next == kTrucksPage) {
    AnimateWholeUI(FadeOut);
  }
  // For kCurrencyPopup the bar is moved by OnPageExiting after this returns.
  if (next != kCurrencyPopup) OnMoveBottomNavBar(ExitNavBar);
  if (UIPage* page = uiManager->ActivePage()) {
    page->GetNode()->Broadcast(engine::Name("DeactivateWebArrows"));
  }
  AnimatePage(ExitPage);
}

void TorvaneUITransitionManager::TrucksPageExiting(std::string_view next) {
  using enum AnimationType;
  if (UIPage* page = uiManager->ActivePage()) {
    if (UITrucksPage* trucks = page->GetNode()->Get<UITrucksPage>()) trucks->ClearSteppers();
  }
  // The tests down to the missions check are independent, so one destination can match several.
  // For kWheelPopup the page fades and the bottom bar leaves; for kOptionsPopup the bar leaves
  // without a fade; for kGaragePage the page fades and the bar stays unless a missions update is
  // due.
  if (next == kRankingsPage) OnMoveBottomNavBar(ExitNavBar);
  if (next == kStartPage) {
    OnMoveTopNavBar(ExitNavBar);
    OnMoveBottomNavBar(ExitNavBar);
    AnimatePage(FadeOut);
  } else if (next != kCurrencyPopup && next != kOptionsPopup) {
    AnimatePage(FadeOut);
  }
  if (next == kOptionsPopup || next == kWheelPopup) OnMoveBottomNavBar(ExitNavBar);
  if (ForceActiveMissionsUpdate()) OnMoveBottomNavBar(ExitNavBar);
  if (UIPage* page = uiManager->ActivePage()) {
    page->GetNode()->Broadcast(engine::Name("DeactivateWebArrows"));
  }
  AnimatePage(ExitPage);
}

// Second half of a change. The new page or popup must already be active or in front, because the
// arrivals animate whatever the UI manager reports now.
void TorvaneUITransitionManager::OnPageChanged(std::string_view currentPageName, std::string_view pastPageName) {
  if (!uiManager) return;
  uiManager->disableInputs = false;
  PlayEnterPanelSound();
  if (SHOW_LOGS) {
    engine::Log::Info("************** OnPageChanged: {} {} {}", currentPageName, pastPageName,
                      ForceActiveMissionsUpdate());
  }
  PageChanged(currentPageName, pastPageName);
  if (pastPageName == kCurrencyPopup && currentPageName == kGaragePage) OnMoveBottomNavBar(AnimationType::EnterNavBar);
  // Runs after PageChanged because it corrects the home button's state that the arrival left
  // behind.
  KeepHomeOverFrontPopup();
  isInTransition = false;
}

void TorvaneUITransitionManager::KeepHomeOverFrontPopup() {
  // The popups that the home button closes have no close button of their own: whatever the names of a change set up,
  // the home button stands over them, on its place.
  UIPopup* front = uiManager->FrontPopup();
  // Nothing in front, or a popup that the home button does not close, leaves the button as the
  // arrival set it.
  if (!front || !UIHomeButton::ClosesPopup(front->GetNode()->GetName())) return;
  engine::Node* home = uiRoot->GetNode()->FindChild("TopLeftObjects/btHome");
  if (!home) return;
  // An inactive button has to be brought in by the UI root; an active one may still stand off its
  // place, which the last placed animation tells. A button already in place is left alone, so its
  // entrance is not played again.
  if (!home->ActiveInHierarchy()) {
    uiRoot->BringHomeButtonIn();
    return;
  }
  const UIEnterExitAnimations* animations = home->Get<UIEnterExitAnimations>();
  if (animations && animations->LastPlaced() == AnimationType::ExitNavBar) MoveHomeButton(AnimationType::EnterNavBar);
}

void TorvaneUITransitionManager::PageChanged(std::string_view current, std::string_view past) {
  using Arrival = void (TorvaneUITransitionManager::*)(std::string_view);
  // The size must match the rows: a missing row would leave a null method pointer at the end of
  // the table.
  static constexpr std::array<std::pair<std::string_view, Arrival>, 11> kArrivals{{
      {kStartPage, &TorvaneUITransitionManager::StartPageChanged},
      {kRankingsPage, &TorvaneUITransitionManager::RankingsPageChanged},
      {kGaragePage, &TorvaneUITransitionManager::GaragePageChanged},
      {kTrucksPage, &TorvaneUITransitionManager::TrucksPageChanged},
      {kInAppPage, &TorvaneUITransitionManager::InAppPageChanged},
      {kRewardPage, &TorvaneUITransitionManager::RewardPageChanged},
      {kWheelPopup, &TorvaneUITransitionManager::WheelPopupChanged},
      {kFBFriendsPopup, &TorvaneUITransitionManager::FriendsPopupChanged},
      {kOptionsPopup, &TorvaneUITransitionManager::OptionsPopupChanged},
      {kCurrencyPopup, &TorvaneUITransitionManager::CurrencyPopupChanged},
      {kSaveMePopup, &TorvaneUITransitionManager::SaveMePopupChanged},
  }};
  for (const auto& [name, arrive] : kArrivals) {
    if (current == name) {
      (this->*arrive)(past);
      return;
    }
  }
  // The run has no row because its arrival needs no past name. Names found in neither place, such
  // as kFirstRunToken, change nothing.
  if (current == kRunToken) AnimatePage(AnimationType::EnterPage);
}

void TorvaneUITransitionManager::StartPageChanged(std::string_view past) {
  using enum AnimationType;
  UIRoot& root = *uiRoot;
  // Shortens the wait for the second panel sound: 1.5 - 0.7 gives 0.8 seconds. The routine
  // receives the finished sum, so setting the field back to zero at the end does not affect it.
  delayFactor = -0.7f;
  // The first arrival has no earlier screen to build on, so it also sets the logo, borders and top
  // bar. The other branch leaves the top bar where it is.
  if (past == kFirstArrivalToken) {
    root.ShowRewardBar(false, true);
    OnMoveStartPageNavBar(EnterPage);
    OnMoveStartPageNavBar(EnterNavBar);
    AnimatePage(FadeIn);
    root.ShowPageBorders(false);
    root.ShowMainLogo(true);
    root.ShowTopLeftObjects(false, false);
    root.ShowCommonPageElements({.currencies = true, .levelBar = true});
    root.ShowUpperPageBorders(true);
    OnMoveTopNavBar(EnterNavBar, 1.5f);
    StartRoutine(PanelEnterSoundAfter(1.5f + delayFactor));
  } else {
    root.ShowCommonPageElements({.currencies = true, .levelBar = true});
    root.ShowUpperPageBorders(true);
    root.ShowMainLogo(false);
    OnMoveStartPageNavBar(EnterNavBar, -1.5f);
    // After the currency popup the page plays its fade; after other screens the fade is just
    // reset.
    if (past == kCurrencyPopup) {
      AnimatePage(FadeIn);
    } else {
      ResetPage(FadeIn);
    }
    // Asked for on a return to the start page, not on the first arrival. Without an interstitials
    // manager the step is skipped.
    if (TorvaneInterstitialsManager* gate = TorvaneInterstitialsManager::Instance()) {
      gate->TriggerInterstitial(TorvaneInterstitialsManager::BackToMainScreen);
    }
    SendToPage("RefreshVideoButton");
  }
  SendToPage("RefreshSpinWheelButton");
  delayFactor = 0;
}

void TorvaneUITransitionManager::RankingsPageChanged(std::string_view past) {
  using enum AnimationType;
  UIRoot& root = *uiRoot;
  root.ShowCommonPageElements({.home = true});
  OnMoveTopNavBar(EnterNavBar);
  SendToPage("ResetPageBeforeFriendsPopup");
  // Matches the exits: neither the start page on its way here nor this page on its way to the
  // currency popup fades out, so in both cases a reset is enough.
  if (past != kStartPage && past != kCurrencyPopup) {
    AnimatePage(FadeIn);
  } else {
    ResetPage(FadeIn);
  }
  AnimatePage(EnterPage);
}

void TorvaneUITransitionManager::GaragePageChanged(std::string_view past) {
  using enum AnimationType;
  UIRoot& root = *uiRoot;
  // The buttons bar is not initialized while a missions update is forced or the first mission
  // popup is due. With no daily bonus manager both answers are false and the bar is initialized as
  // usual.
  const bool initializeBar = !ForceActiveMissionsUpdate() && !ShowFirstTimeMissionPopup();
  // Each case restores what the exit took away. The start page kept its top bar, so just the home
  // button enters; a run and the rankings page removed the bar, so all of it does.
  if (past == kStartPage) {
    MoveHomeButton(EnterNavBar);
    if (initializeBar) SendToPage("InitializeButtonsBarStatus");
  } else if (past == kRunToken) {
    OnMoveTopNavBar(EnterNavBar);
    if (initializeBar) SendToPage("InitializeButtonsBarStatus");
  } else if (past == kRankingsPage) {
    OnMoveTopNavBar(EnterNavBar);
  }
  // The trucks page is excluded here but gets the same fade from its own branch below, so it
  // receives one FadeIn, not two.
  if (!IsOneOf(past, {kOptionsPopup, kWheelPopup, kFBFriendsPopup, kTrucksPage, kCurrencyPopup})) {
    AnimateWholeUI(FadeIn);
  }
  if (past == kRewardPage) {
    root.ShowTopLeftObjects(true, true);
    MoveHomeButton(EnterNavBar);
  } else if (past == kOptionsPopup) {
    root.ShowCommonPageElements({.currencies = true, .home = true, .levelBar = true, .buttonsBar = true});
  } else if (past == kInAppPage) {
    root.ShowTopLeftObjects(true, true);
  } else if (past == kWheelPopup || past == kFBFriendsPopup) {
    root.ShowPageBorders(true);
    root.ShowCommonPageElements({.currencies = true, .home = true, .levelBar = true, .buttonsBar = true});
    root.ShowOffgameBG(true);
  } else if (past == kTrucksPage) {
    AnimateWholeUI(FadeIn);
  }
  OnMoveBottomNavBar(EnterNavBar);
  AnimatePage(EnterPage);
}

void TorvaneUITransitionManager::TrucksPageChanged(std::string_view past) {
  using enum AnimationType;
  UIRoot& root = *uiRoot;
  // Needed because the rankings page always sends the top bar out when it is left.
  if (past == kRankingsPage) OnMoveTopNavBar(EnterNavBar);
  if (past != kCurrencyPopup && past != kOptionsPopup) AnimatePage(FadeIn);
  if (past == kOptionsPopup) {
    root.ShowCommonPageElements({.currencies = true, .home = true, .levelBar = true, .buttonsBar = true});
  } else if (past == kRewardPage) {
    root.ShowTopLeftObjects(true, true);
    root.ShowCommonPageElements({.currencies = true, .home = true, .levelBar = true});
    MoveHomeButton(EnterNavBar);
    AnimatePage(FadeIn);
  }
  AnimatePage(EnterPage);
}

void TorvaneUITransitionManager::InAppPageChanged(std::string_view past) {
  using enum AnimationType;
  UIRoot& root = *uiRoot;
  root.ShowTopLeftObjects(true, true);
  // The reward page sends out the home button and a run has no top bar in place, so each gets back
  // just the part it lacks.
  if (past == kRewardPage) {
    MoveHomeButton(EnterNavBar);
  } else if (past == kRunToken) {
    OnMoveTopNavBar(EnterNavBar);
  }
  AnimatePage(FadeOut);
  OnMoveBottomNavBar(EnterNavBar);
  AnimatePage(EnterPage);
}

void TorvaneUITransitionManager::WheelPopupChanged(std::string_view past) {
  using enum AnimationType;
  UIRoot& root = *uiRoot;
  if (!IsOneOf(past, {kStartPage, kCurrencyPopup, kRewardPage, kGaragePage, kTrucksPage})) {
    OnMoveTopNavBar(EnterNavBar);
  }
  // From these two screens the top bar is still in place without the home button, which the popup
  // needs.
  if (past == kRewardPage || past == kStartPage) {
    root.ShowTopLeftObjects(true, true);
    MoveHomeButton(EnterNavBar);
  }
  AnimateFrontPopup(EnterPage);
  AnimateFrontPopup(FadeInPopup);
  // Coming back from the currency popup, the wheel is told to hide or show its no-more-spins
  // notice through this message, with false as its value.
  if (past == kCurrencyPopup) {
    if (UIPopup* popup = uiManager->FrontPopup()) {
      popup->GetNode()->Broadcast(engine::Name("ShowNoMoreSpinPopup"), false);
    }
  }
}

void TorvaneUITransitionManager::FriendsPopupChanged(std::string_view past) {
  using enum AnimationType;
  UIRoot& root = *uiRoot;
  if (past != kGaragePage && past != kStartPage) {
    root.ShowUpperPageBorders(true);
    root.ShowCommonPageElements({.currencies = true, .home = true, .levelBar = true});
    // The currency popup leaves the top bar in place when it gives way to this popup, so the bar
    // must not enter a second time.
    if (past != kCurrencyPopup) OnMoveTopNavBar(EnterNavBar);
  } else if (past == kStartPage) {
    root.ShowTopLeftObjects(true, true);
    MoveHomeButton(EnterNavBar);
  }
  AnimateFrontPopup(EnterPage);
  AnimateFrontPopup(FadeInPopup);
}

void TorvaneUITransitionManager::OptionsPopupChanged(std::string_view past) {
  using enum AnimationType;
  UIRoot& root = *uiRoot;
  // From these three screens the top bar and the home button are already in place, and just the
  // popup itself is animated.
  if (!IsOneOf(past, {kCurrencyPopup, kGaragePage, kTrucksPage})) {
    if (past == kStartPage) {
      root.ShowCommonPageElements({.currencies = true, .home = true, .levelBar = true});
      MoveHomeButton(EnterNavBar);
    } else {
      root.ShowUpperPageBorders(true);
      root.ShowCommonPageElements({.currencies = true, .home = true, .levelBar = true});
      OnMoveTopNavBar(EnterNavBar);
    }
  }
  AnimateFrontPopup(EnterPage);
  AnimateFrontPopup(FadeInPopup);
}

void TorvaneUITransitionManager::CurrencyPopupChanged(std::string_view past) {
  using enum AnimationType;
  UIRoot& root = *uiRoot;
  if (past == kRewardPage || past == kStartPage) {
    root.ShowTopLeftObjects(true, true);
    MoveHomeButton(EnterNavBar);
  } else if (past == kSaveMePopup || past == kDailyBonusSequencePopup) {
    root.ShowCommonPageElements({.currencies = true, .home = true, .levelBar = true});
    OnMoveTopNavBar(EnterNavBar);
  }
  AnimateFrontPopup(EnterPage);
  AnimateFrontPopup(FadeInPopup);
}

// Takes back what CurrencyPopupChanged showed over the offer. Arrivals from other screens change
// nothing, and the popup gets no entrance from here.
void TorvaneUITransitionManager::SaveMePopupChanged(std::string_view past) {
  UIRoot& root = *uiRoot;
  if (past == kCurrencyPopup) {
    root.ShowTopLeftObjects(false, false);
    root.ShowCommonPageElements({});
  }
}

void TorvaneUITransitionManager::RewardPageChanged(std::string_view past) {
  using enum AnimationType;
  UIRoot& root = *uiRoot;
  // The static flag is set at once, so the full entrance plays on one arrival and later ones take
  // the shorter step entrance until code elsewhere clears it.
  const bool firstArrival = UIRewardPage::firstStep && !UIRewardPage::alreadyEntered;
  if (firstArrival) {
    UIRewardPage::alreadyEntered = true;
    root.ShowRewardBarLeftButtons(true);
  }
  if (past == kCurrencyPopup) {
    root.ShowTopLeftObjects(false, true);
    MoveHomeButton(EnterNavBar);
  } else if (past != kWheelPopup) {
    OnMoveTopNavBar(EnterNavBar);
    AnimateWholeUI(FadeIn);
  }
  if (firstArrival) {
    // The reset goes first, so that the entrance starts from its beginning.
    uiManager->GetNode()->Broadcast(engine::Name("ResetEnterExitAnimation"), EnterRewardNavBar);
    uiManager->GetNode()->Broadcast(engine::Name("StartEnterExitAnimation"), EnterRewardNavBar);
  }
  if (past == kWheelPopup) {
    root.ShowCommonPageElements({.currencies = true, .levelBar = true});
    root.ShowUpperPageBorders(true);
    root.ShowOffgameBG(true);
  }
  root.ShowBottomPageBorders(false);
  // On later arrivals two named parts play the page entrance and the page plays the step
  // animation. The bottom bar lies under the UI root, not under the page, so it has to be started
  // separately.
  if (firstArrival) {
    AnimatePage(EnterPage);
  } else if (UIPage* page = uiManager->ActivePage()) {
    for (const char* path : {"CenterScreenAnchor/AnimAnchor", "CenterScreenAnchor/MissionRewardPanel"}) {
      StartOn(page->GetNode()->FindChild(path), EnterPage, false);
    }
    AnimatePage(NextPageStepEnter);
    StartOn(root.GetNode()->FindChild("RewarBottomBar"), NextPageStepEnter, true);
  }
  SendToPage("RefreshSpinWheelButton");
}

// The active page is looked up after the wait, not when the routine starts.
engine::Routine TorvaneUITransitionManager::FadeInPageAfter(float seconds) {
  co_await engine::Seconds(seconds);
  AnimatePage(AnimationType::FadeIn);
}

engine::Routine TorvaneUITransitionManager::PanelEnterSoundAfter(float seconds) {
  co_await engine::Seconds(seconds);
  PlayEnterPanelSound();
}

// ---- popups ----

bool TorvaneUITransitionManager::ButtonsCantWork() const {
  if (isInTransition) return true;
  // The flag alone is not trusted. If a blocking popup left the stack by some way other than
  // ClosePopup, popupOpened is still true, but its name is no longer in the stack and the buttons
  // work again. With no recorded name or no manager, the flag decides.
  if (!popupOpened) return false;
  return !uiManager || popupOpenedBy.empty() || uiManager->IsPopupInStack(popupOpenedBy);
}

void TorvaneUITransitionManager::OpenPopup(std::string_view popupName) {
  if (!uiManager) return;
  // A popup that does not block leaves the flag and the name as they were, so one opened over a
  // blocking popup does not release the buttons.
  if (IsBlockingPopup(popupName)) {
    popupOpened = true;
    popupOpenedBy = popupName;
  }
  PlayEnterPanelSound();
  uiManager->GetNode()->Broadcast(engine::Name("ResetAnimationsCounter"));
  const bool overPrevious = popupName == kWheelFeedbackPopup || popupName == kSingleButtonPopup;
  uiManager->PushPopup(popupName, !overPrevious);
  // A popup opened over a paused game runs on it; the master clock's count never goes below zero, so the popup that
  // paused it resuming again later changes nothing.
  if (TimeManager* time = TimeManager::Instance()) {
    if (time->MasterSource() && time->MasterSource()->IsPaused()) time->MasterSource()->Resume();
  }
  // Must follow PushPopup, since the animation goes to the front popup.
  AnimateFrontPopup(AnimationType::EnterPopup);
  AnimateFrontPopup(AnimationType::FadeInPopup);
}

void TorvaneUITransitionManager::ClosePopup(Callback callback) {
  if (!uiManager) return;
  // There is one slot for the callback: a further close before this one has finished replaces it.
  closePopupCallback = std::move(callback);
  UIPopup* front = uiManager->FrontPopup();
  const std::string frontName = front ? front->GetNode()->GetName() : std::string();
  if (IsBlockingPopup(frontName)) popupOpened = false;
  // Closing this popup while the first mission popup is due uses up that request and makes the
  // garage the last page shown.
  if (frontName == kSingleButtonPopup && ShowFirstTimeMissionPopup()) {
    if (TorvaneDailyBonusManager* daily = TorvaneDailyBonusManager::Instance()) daily->ShowFirstTimeMissionPopup(false);
    uiRoot->lastPageShown = kGaragePage;
  }
  uiManager->disableInputs = true;
  closingPopup = true;
  PlayExitPanelSound();
  AnimateFrontPopup(AnimationType::ExitPopup);
  AnimateFrontPopup(AnimationType::FadeOutPopup);
  // The node is taken now, as another popup may be in front by the time the wait ends. With no
  // popup open, null is passed: nothing is popped, but the callback and any queued popup still
  // follow.
  StartRoutine(ClosePopupDelayed(front ? front->GetNode() : nullptr));
}

engine::Routine TorvaneUITransitionManager::ClosePopupDelayed(engine::Ref<engine::Node> closing) {
  // A count below zero ends the wait as well, so an extra decrement cannot hold the popup open.
  co_await engine::Until([] { return UIEnterExitAnimations::activeAnimationsCounter <= 0; });
  closingPopup = false;
  UIManager* ui = uiManager.Get();
  // The popup that was in front when the close began leaves, even if another one was opened over it meanwhile.
  if (engine::Node* node = closing.Get()) {
    // The popup may have been destroyed or taken off the stack during the wait, so both are tested
    // before it is removed.
    if (UIPopup* popup = node->Get<UIPopup>(); popup && ui->IsPopupInStack(popup)) {
      if (ui->FrontPopup() == popup) {
        ui->PopPopup();
      } else {
        ui->RemovePopupFromStack(popup);
      }
    }
  }
  ui->disableInputs = false;
  if (closePopupCallback) {
    // Moved out and cleared before the call, so a callback that closes another popup can store its
    // own callback without losing it afterwards.
    Callback callback = std::move(closePopupCallback);
    closePopupCallback = {};
    callback();
  }
  if (!openAnotherPopup.empty()) {
    const std::string next = std::move(openAnotherPopup);
    openAnotherPopup.clear();
    // This name stands for a warning that the UI root builds itself, so it never reaches
    // OpenPopup.
    if (next == "NoMoreDiamonds") {
      uiRoot->ShowWarningPopup(torvane::ShopPopupTypes::Diamonds);
    } else {
      OpenPopup(next);
      // The save-me offer is opened without the queued text or fireworks.
      if (next != "SaveMe") {
        if (UIPopup* front = ui->FrontPopup()) {
          ShowTextOn(front->GetNode()->FindChild("content/popupTextField"), anotherPopupText);
          if (anotherPopupFireworks) front->GetNode()->Send(engine::Name("StartFireworks"));
        }
      }
    }
  }
  // By now the front popup is either the one uncovered by the close or the one just opened.
  if (UIPopup* front = ui->FrontPopup()) {
    front->GetNode()->Broadcast(engine::Name("ResetEnterExitAnimation"), AnimationType::FadeInPopup);
  }
  KeepHomeOverFrontPopup();
}

void TorvaneUITransitionManager::ClosePopupAndOpen(std::string_view nextPopup, std::string_view nextPopupText,
                                                   bool startfireworks) {
  // The views are copied into strings because ClosePopupDelayed reads them after the wait, when
  // the caller's text may be gone. They are set before ClosePopup starts that routine.
  openAnotherPopup = std::string(nextPopup);
  anotherPopupText = std::string(nextPopupText);
  anotherPopupFireworks = startfireworks;
  ClosePopup();
}

void TorvaneUITransitionManager::OpenBuyPopup(std::string_view titleText, std::string_view descriptionText) {
  if (!uiManager) return;
  OpenPopup(kSingleButtonFeedbackPopup);
  UIPopup* front = uiManager->FrontPopup();
  // The push may have left nothing in front, and then there is no popup to fill.
  if (!front) return;
  engine::Node* popup = front->GetNode();
  auto setText = [popup](const char* path, const std::string& text) { ShowTextUnder(popup->FindChild(path), text); };
  setText("content/titletText", std::string(titleText));
  setText("content/descriptionTextField", std::string(descriptionText));
  setText("content/ResumeButton", LocaleText("ok"));
  if (engine::Node* buttonNode = popup->FindChild("content/ResumeButton")) {
    if (UIButton* button = buttonNode->Get<UIButton>()) {
      // Added on each opening and taken off again by OnBuyPopupClosed.
      button->onReleaseEvent.AddTarget(GetNode(), engine::Name("OnBuyPopupClosed"));
    }
  }
}

void TorvaneUITransitionManager::OnBuyPopupClosed(UIButton* button) {
  ClosePopup();
  // Undoes the AddTarget of OpenBuyPopup, so that the button keeps no link to this handler once
  // the popup is closing.
  if (button) button->onReleaseEvent.RemoveTarget(GetNode());
}
