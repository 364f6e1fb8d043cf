#include "game/ui/shell/torvane_ui_transition_manager.h"

#include "engine/base/log.h"
#include "engine/render/renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/config/loader/torvane_data_loader.h"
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
#include "game/ui/shell/ui_home_button.h"
#include "game/ui/shell/ui_root.h"
#include "game/ui/text/ui_text_field.h"

#include <algorithm>
#include <array>
#include <initializer_list>

TORVANE_REGISTER(TorvaneUITransitionManager);

using AnimationType = UIEnterExitAnimations::AnimationType;

namespace {

// The three bars, by path under the UI root.
constexpr std::array<const char*, TorvaneUITransitionManager::kBarSize> kStartPageBar{
    "StartPage/AnchorBottomLeft",   "StartPage/AnchorTop",         "StartPage/BgDown",
    "StartPage/Logo/tvn_logo_main", "StartPage/AnchorBottomRight", "StartPage/CenterAnchor",
    "StartPage/Logo/bg_black_alpha"};
constexpr std::array<const char*, TorvaneUITransitionManager::kBarSize> kTopBar{
    "CurrencyBar/CoinsItem", "CurrencyBar/DiamondsItem", "CurrencyBar/FuelItem", "OffgameBG/BGup",
    "TopLeftObjects/btHome", "TopLeftObjects/LevelBar",  "CurrencyBar/linksBar"};
constexpr std::array<const char*, TorvaneUITransitionManager::kBarSize> kBottomBar{
    "ButtonsBar/btRankings",        "ButtonsBar/SpinWheelButton", "ButtonsBar/btFBFriends", "ButtonsBar/btTrucks",
    "GaragePage/AnchorBottomRight", "OffgameBG/BgDown",           "ButtonsBar/btTiers"};

// Popups that block the menu buttons while they are open.
constexpr std::array<std::string_view, 4> kBlockingPopups{"SingleButtonPopup", "OptionsPopup", "SinglePopup",
                                                          "HelpPopup"};
bool IsBlockingPopup(std::string_view name) {
  return std::find(kBlockingPopups.begin(), kBlockingPopups.end(), name) != kBlockingPopups.end();
}

bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::string Translate(std::string_view key) {
  const TorvaneDataLoader* loader = TorvaneDataLoader::Instance();
  return loader ? loader->GetLocaleString(key) : std::string(key);
}

bool ForceActiveMissionsUpdate() {
  const TorvaneDailyBonusManager* daily = TorvaneDailyBonusManager::Instance();
  return daily && daily->ForceActiveMissionsUpdate();
}

bool ShowFirstTimeMissionPopup() {
  const TorvaneDailyBonusManager* daily = TorvaneDailyBonusManager::Instance();
  return daily && daily->ShowFirstTimeMissionPopup();
}

void StartOn(engine::Node* node, AnimationType type, bool broadcast, bool requireReceiver = false) {
  if (!node) return;
  if (broadcast) {
    node->Broadcast(engine::Name("StartEnterExitAnimation"), type, requireReceiver);
  } else {
    node->Send(engine::Name("StartEnterExitAnimation"), type, requireReceiver);
  }
}

void MoveBar(const std::vector<engine::Ref<engine::Node>>& bar, AnimationType type, float delay) {
  for (const engine::Ref<engine::Node>& object : bar) {
    engine::Node* node = object.Get();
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

void TorvaneUITransitionManager::Describe(engine::TypeInfo<TorvaneUITransitionManager>& type) {
  type.Field("SHOW_LOGS", &TorvaneUITransitionManager::SHOW_LOGS)
      .Field("TopNavBar", &TorvaneUITransitionManager::TopNavBar)
      .Handler("OnBuyPopupClosed", &TorvaneUITransitionManager::OnBuyPopupClosed);
}

void TorvaneUITransitionManager::OnCreate() {
  // Not registered: every request finds the manager by search.
  engine::Node* root = GetNode();
  if (engine::Node* page = root->FindChild("RewardPage")) {
    if (UIRewardPage* reward = page->Get<UIRewardPage>()) reward->BottomBar(root->FindChild("RewarBottomBar"));
  }
  auto build = [root](const auto& paths, std::vector<engine::Ref<engine::Node>>& bar) {
    if (bar.size() < paths.size()) bar.resize(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) bar[i] = root->FindChild(paths[i]);
  };
  StartPageNavBar.clear();
  BottomNavBar.clear();
  build(kStartPageBar, StartPageNavBar);
  build(kTopBar, TopNavBar);
  build(kBottomBar, BottomNavBar);
  // The reward page finds its bottom bar, "RewarBottomBar", itself.
}

void TorvaneUITransitionManager::FindReferences() {
  if (!uiRoot) uiRoot = UIRoot::Instance();
  if (!uiManager) uiManager = UIManager::Instance();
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
  if (UIPage* page = uiManager ? uiManager->ActivePage() : nullptr)
    StartOn(page->GetNode(), type, true, requireReceiver);
}

void TorvaneUITransitionManager::AnimateWholeUI(AnimationType type) {
  if (uiManager) StartOn(uiManager->GetNode(), type, true);
}

void TorvaneUITransitionManager::AnimateFrontPopup(AnimationType type) {
  if (UIPopup* popup = uiManager ? uiManager->FrontPopup() : nullptr) StartOn(popup->GetNode(), type, true);
}

void TorvaneUITransitionManager::ResetPage(AnimationType type) {
  if (UIPage* page = uiManager ? uiManager->ActivePage() : nullptr) {
    page->GetNode()->Broadcast(engine::Name("ResetEnterExitAnimation"), type);
  }
}

void TorvaneUITransitionManager::MoveHomeButton(AnimationType type) {
  if (uiRoot) uiRoot->MoveHomeButton(type);
}

void TorvaneUITransitionManager::SendToPage(std::string_view message) {
  if (UIPage* page = uiManager ? uiManager->ActivePage() : nullptr) page->GetNode()->Send(engine::Name(message));
}

void TorvaneUITransitionManager::OnMoveStartPageNavBar(AnimationType type, float delay) {
  // Any delay asked for the start page's bar is the same 1.5 s head start.
  MoveBar(StartPageNavBar, type, delay != 0 ? -1.5f : 0.0f);
}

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
  FindReferences();
  if (uiManager) uiManager->disableInputs = true;
  PlayExitPanelSound();
  UIEnterExitAnimations::activeAnimationsCounter = 0;
  if (SHOW_LOGS) engine::Log::Info("************** OnPageExiting: {} {}", currentPageName, nextPageName);
  PageExiting(currentPageName, nextPageName);
  if (nextPageName == "CurrencyPopup") OnMoveBottomNavBar(AnimationType::ExitNavBar);
  isInTransition = true;
}

void TorvaneUITransitionManager::PageExiting(std::string_view current, std::string_view next) {
  using enum AnimationType;
  if (current == "StartPage") {
    OnMoveStartPageNavBar(ExitNavBar);
    if (!IsOneOf(next, {"GaragePage", "RankingsPage", "WheelPopup", "OptionsPopup", "FBFriendsPopup"})) {
      AnimatePage(FadeOut);
    }
    if (next == "InGamePageDirectly") {
      OnMoveTopNavBar(ExitNavBar);
      AnimateWholeUI(FadeOut);
    }
  } else if (current == "RankingsPage") {
    OnMoveTopNavBar(ExitNavBar);
    AnimatePage(ExitPage);
    if (!IsOneOf(next, {"StartPage", "CurrencyPopup", "FBFriendsPopup"})) AnimatePage(FadeOut);
  } else if (current == "GaragePage") {
    if (UIPage* page = uiManager ? uiManager->ActivePage() : nullptr) {
      if (UIGaragePage* garage = page->GetNode()->Get<UIGaragePage>()) {
        if (UINewMissionsPanel* panel = garage->missionPanel.Get()) panel->SkipNewMissionAnim();
        garage->ClearSteppers();
      }
    }
    if (next == "StartPage") {
      MoveHomeButton(ExitNavBar);
      AnimateWholeUI(FadeOut);
    } else if (next == "RankingsPage" || next == "InGamePageDirectly") {
      OnMoveTopNavBar(ExitNavBar);
      AnimateWholeUI(FadeOut);
    } else if (next == "InGamePage" || next == "TrucksPage") {
      AnimateWholeUI(FadeOut);
    }
    if (next != "CurrencyPopup") OnMoveBottomNavBar(ExitNavBar);
    if (UIPage* page = uiManager ? uiManager->ActivePage() : nullptr) {
      page->GetNode()->Broadcast(engine::Name("DeactivateWebArrows"));
    }
    AnimatePage(ExitPage);
  } else if (current == "TrucksPage") {
    if (UIPage* page = uiManager ? uiManager->ActivePage() : nullptr) {
      if (UITrucksPage* trucks = page->GetNode()->Get<UITrucksPage>()) trucks->ClearSteppers();
    }
    if (next == "RankingsPage") OnMoveBottomNavBar(ExitNavBar);
    if (next == "StartPage") {
      OnMoveTopNavBar(ExitNavBar);
      OnMoveBottomNavBar(ExitNavBar);
      AnimatePage(FadeOut);
    } else if (next != "CurrencyPopup" && next != "OptionsPopup") {
      AnimatePage(FadeOut);
    }
    if (next == "OptionsPopup" || next == "WheelPopup") OnMoveBottomNavBar(ExitNavBar);
    if (ForceActiveMissionsUpdate()) OnMoveBottomNavBar(ExitNavBar);
    if (UIPage* page = uiManager ? uiManager->ActivePage() : nullptr) {
      page->GetNode()->Broadcast(engine::Name("DeactivateWebArrows"));
    }
    AnimatePage(ExitPage);
  } else if (current == "InAppPage") {
    if (next != "CurrencyPopup") OnMoveBottomNavBar(ExitNavBar);
    if (next == "InGamePage") {
      OnMoveTopNavBar(ExitNavBar);
    } else if (next == "GaragePage") {
      StartRoutine(FadeInPageAfter(0.3f));
    }
    AnimatePage(ExitPage);
  } else if (current == "RewardPage") {
    if (next != "WheelPopup") MoveHomeButton(ExitNavBar);
    if (next == "TrucksPage") AnimateWholeUI(FadeOut);
    AnimatePage(ExitPage);
    AnimateWholeUI(ExitRewardNavBar);
  } else if (current == "WheelPopup") {
    if (!IsOneOf(next, {"StartPage", "CurrencyPopup", "RewardPage", "GaragePage"})) OnMoveTopNavBar(ExitNavBar);
    if (next == "RewardPage" || next == "StartPage") MoveHomeButton(ExitNavBar);
    AnimateFrontPopup(ExitPage);
    AnimateFrontPopup(FadeOutPopup);
  } else if (current == "FBFriendsPopup") {
    if (!IsOneOf(next, {"GaragePage", "CurrencyPopup", "StartPage"})) OnMoveTopNavBar(ExitNavBar);
    if (next == "StartPage") MoveHomeButton(ExitNavBar);
    AnimateFrontPopup(ExitPage);
    AnimateFrontPopup(FadeOutPopup);
  } else if (current == "OptionsPopup") {
    if (!IsOneOf(next, {"StartPage", "CurrencyPopup", "GaragePage", "TrucksPage"})) OnMoveTopNavBar(ExitNavBar);
    if (next == "StartPage") MoveHomeButton(ExitNavBar);
    AnimateFrontPopup(ExitPage);
    AnimateFrontPopup(FadeOutPopup);
  } else if (current == "CurrencyPopup") {
    if (next == "StartPage" || next == "RewardPage") MoveHomeButton(ExitNavBar);
    if (next == "SaveMePopup" || next == "DailyBonusSequencePopup") OnMoveTopNavBar(ExitNavBar);
    AnimateFrontPopup(ExitPage);
    AnimateFrontPopup(FadeOutPopup);
  }
}

void TorvaneUITransitionManager::OnPageChanged(std::string_view currentPageName, std::string_view pastPageName) {
  FindReferences();
  if (uiManager) uiManager->disableInputs = false;
  PlayEnterPanelSound();
  if (SHOW_LOGS) {
    engine::Log::Info("************** OnPageChanged: {} {} {}", currentPageName, pastPageName,
                      ForceActiveMissionsUpdate());
  }
  if (uiRoot) PageChanged(currentPageName, pastPageName);
  if (pastPageName == "CurrencyPopup" && currentPageName == "GaragePage")
    OnMoveBottomNavBar(AnimationType::EnterNavBar);
  KeepHomeOverFrontPopup();
  isInTransition = false;
}

void TorvaneUITransitionManager::KeepHomeOverFrontPopup() {
  // The popups that the home button closes have no close button of their own: whatever the names of a change set up,
  // the home button stands over them, on its place.
  UIPopup* front = uiManager ? uiManager->FrontPopup() : nullptr;
  if (!uiRoot || !front || !UIHomeButton::ClosesPopup(front->GetNode()->GetName())) return;
  engine::Node* home = uiRoot->GetNode()->FindChild("TopLeftObjects/btHome");
  if (!home) return;
  if (!home->ActiveInHierarchy()) {
    uiRoot->BringHomeButtonIn();
    return;
  }
  const UIEnterExitAnimations* animations = home->Get<UIEnterExitAnimations>();
  if (animations && animations->LastPlaced() == AnimationType::ExitNavBar) MoveHomeButton(AnimationType::EnterNavBar);
}

void TorvaneUITransitionManager::PageChanged(std::string_view current, std::string_view past) {
  using enum AnimationType;
  UIRoot& root = *uiRoot;
  if (current == "StartPage") {
    delayFactor = -0.7f;
    if (past == "init") {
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
      if (past == "CurrencyPopup") {
        AnimatePage(FadeIn);
      } else {
        ResetPage(FadeIn);
      }
      if (TorvaneInterstitialsManager* gate = TorvaneInterstitialsManager::Instance()) {
        gate->TriggerInterstitial(TorvaneInterstitialsManager::BackToMainScreen);
      }
      SendToPage("RefreshVideoButton");
    }
    SendToPage("RefreshSpinWheelButton");
    delayFactor = 0;
  } else if (current == "RankingsPage") {
    root.ShowCommonPageElements({.home = true});
    OnMoveTopNavBar(EnterNavBar);
    SendToPage("ResetPageBeforeFriendsPopup");
    if (past != "StartPage" && past != "CurrencyPopup") {
      AnimatePage(FadeIn);
    } else {
      ResetPage(FadeIn);
    }
    AnimatePage(EnterPage);
  } else if (current == "GaragePage") {
    const bool initializeBar = !ForceActiveMissionsUpdate() && !ShowFirstTimeMissionPopup();
    if (past == "StartPage") {
      MoveHomeButton(EnterNavBar);
      if (initializeBar) SendToPage("InitializeButtonsBarStatus");
    } else if (past == "InGamePage") {
      OnMoveTopNavBar(EnterNavBar);
      if (initializeBar) SendToPage("InitializeButtonsBarStatus");
    } else if (past == "RankingsPage") {
      OnMoveTopNavBar(EnterNavBar);
    }
    if (!IsOneOf(past, {"OptionsPopup", "WheelPopup", "FBFriendsPopup", "TrucksPage", "CurrencyPopup"})) {
      AnimateWholeUI(FadeIn);
    }
    if (past == "RewardPage") {
      root.ShowTopLeftObjects(true, true);
      MoveHomeButton(EnterNavBar);
    } else if (past == "OptionsPopup") {
      root.ShowCommonPageElements({.currencies = true, .home = true, .levelBar = true, .buttonsBar = true});
    } else if (past == "InAppPage") {
      root.ShowTopLeftObjects(true, true);
    } else if (past == "WheelPopup" || past == "FBFriendsPopup") {
      root.ShowPageBorders(true);
      root.ShowCommonPageElements({.currencies = true, .home = true, .levelBar = true, .buttonsBar = true});
      root.ShowOffgameBG(true);
    } else if (past == "TrucksPage") {
      AnimateWholeUI(FadeIn);
    }
    OnMoveBottomNavBar(EnterNavBar);
    AnimatePage(EnterPage);
  } else if (current == "TrucksPage") {
    if (past == "RankingsPage") OnMoveTopNavBar(EnterNavBar);
    if (past != "CurrencyPopup" && past != "OptionsPopup") AnimatePage(FadeIn);
    if (past == "OptionsPopup") {
      root.ShowCommonPageElements({.currencies = true, .home = true, .levelBar = true, .buttonsBar = true});
    } else if (past == "RewardPage") {
      root.ShowTopLeftObjects(true, true);
      root.ShowCommonPageElements({.currencies = true, .home = true, .levelBar = true});
      MoveHomeButton(EnterNavBar);
      AnimatePage(FadeIn);
    }
    AnimatePage(EnterPage);
  } else if (current == "InAppPage") {
    root.ShowTopLeftObjects(true, true);
    if (past == "RewardPage") {
      MoveHomeButton(EnterNavBar);
    } else if (past == "InGamePage") {
      OnMoveTopNavBar(EnterNavBar);
    }
    AnimatePage(FadeOut);
    OnMoveBottomNavBar(EnterNavBar);
    AnimatePage(EnterPage);
  } else if (current == "RewardPage") {
    RewardPageChanged(past);
  } else if (current == "WheelPopup") {
    if (!IsOneOf(past, {"StartPage", "CurrencyPopup", "RewardPage", "GaragePage", "TrucksPage"})) {
      OnMoveTopNavBar(EnterNavBar);
    }
    if (past == "RewardPage" || past == "StartPage") {
      root.ShowTopLeftObjects(true, true);
      MoveHomeButton(EnterNavBar);
    }
    AnimateFrontPopup(EnterPage);
    AnimateFrontPopup(FadeInPopup);
    if (past == "CurrencyPopup") {
      if (UIPopup* popup = uiManager->FrontPopup()) {
        popup->GetNode()->Broadcast(engine::Name("ShowNoMoreSpinPopup"), false);
      }
    }
  } else if (current == "FBFriendsPopup") {
    if (past != "GaragePage" && past != "StartPage") {
      root.ShowUpperPageBorders(true);
      root.ShowCommonPageElements({.currencies = true, .home = true, .levelBar = true});
      if (past != "CurrencyPopup") OnMoveTopNavBar(EnterNavBar);
    } else if (past == "StartPage") {
      root.ShowTopLeftObjects(true, true);
      MoveHomeButton(EnterNavBar);
    }
    AnimateFrontPopup(EnterPage);
    AnimateFrontPopup(FadeInPopup);
  } else if (current == "OptionsPopup") {
    if (!IsOneOf(past, {"CurrencyPopup", "GaragePage", "TrucksPage"})) {
      if (past == "StartPage") {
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
  } else if (current == "CurrencyPopup") {
    if (past == "RewardPage" || past == "StartPage") {
      root.ShowTopLeftObjects(true, true);
      MoveHomeButton(EnterNavBar);
    } else if (past == "SaveMePopup" || past == "DailyBonusSequencePopup") {
      root.ShowCommonPageElements({.currencies = true, .home = true, .levelBar = true});
      OnMoveTopNavBar(EnterNavBar);
    }
    AnimateFrontPopup(EnterPage);
    AnimateFrontPopup(FadeInPopup);
  } else if (current == "SaveMePopup") {
    if (past == "CurrencyPopup") {
      root.ShowTopLeftObjects(false, false);
      root.ShowCommonPageElements({});
    }
  } else if (current == "InGamePage") {
    AnimatePage(EnterPage);
  }
}

void TorvaneUITransitionManager::RewardPageChanged(std::string_view past) {
  using enum AnimationType;
  UIRoot& root = *uiRoot;
  const bool firstArrival = UIRewardPage::firstStep && !UIRewardPage::alreadyEntered;
  if (firstArrival) {
    UIRewardPage::alreadyEntered = true;
    root.ShowRewardBarLeftButtons(true);
  }
  if (past == "CurrencyPopup") {
    root.ShowTopLeftObjects(false, true);
    MoveHomeButton(EnterNavBar);
  } else if (past != "WheelPopup") {
    OnMoveTopNavBar(EnterNavBar);
    AnimateWholeUI(FadeIn);
  }
  if (firstArrival && uiManager) {
    uiManager->GetNode()->Broadcast(engine::Name("ResetEnterExitAnimation"), EnterRewardNavBar);
    uiManager->GetNode()->Broadcast(engine::Name("StartEnterExitAnimation"), EnterRewardNavBar);
  }
  if (past == "WheelPopup") {
    root.ShowCommonPageElements({.currencies = true, .levelBar = true});
    root.ShowUpperPageBorders(true);
    root.ShowOffgameBG(true);
  }
  root.ShowBottomPageBorders(false);
  if (firstArrival) {
    AnimatePage(EnterPage);
  } else if (UIPage* page = uiManager ? uiManager->ActivePage() : nullptr) {
    for (const char* path : {"CenterScreenAnchor/AnimAnchor", "CenterScreenAnchor/MissionRewardPanel"}) {
      StartOn(page->GetNode()->FindChild(path), EnterPage, false);
    }
    AnimatePage(NextPageStepEnter);
    StartOn(root.GetNode()->FindChild("RewarBottomBar"), NextPageStepEnter, true);
  }
  SendToPage("RefreshSpinWheelButton");
}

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
  if (!popupOpened) return false;
  const UIManager* ui = uiManager.Get();
  return !ui || popupOpenedBy.empty() || ui->IsPopupInStack(popupOpenedBy);
}

void TorvaneUITransitionManager::OpenPopup(std::string_view popupName) {
  FindReferences();
  if (!uiManager) return;
  if (IsBlockingPopup(popupName)) {
    popupOpened = true;
    popupOpenedBy = popupName;
  }
  PlayEnterPanelSound();
  uiManager->GetNode()->Broadcast(engine::Name("ResetAnimationsCounter"));
  const bool overPrevious = popupName == "WheelFeedbackPopup" || popupName == "SingleButtonPopup";
  uiManager->PushPopup(popupName, !overPrevious);
  // A popup opened over a paused game runs on it; the master clock's count never goes below zero, so the popup that
  // paused it resuming again later changes nothing.
  if (TimeManager* time = TimeManager::Instance()) {
    if (time->MasterSource() && time->MasterSource()->IsPaused()) time->MasterSource()->Resume();
  }
  AnimateFrontPopup(AnimationType::EnterPopup);
  AnimateFrontPopup(AnimationType::FadeInPopup);
}

void TorvaneUITransitionManager::ClosePopup(Callback callback) {
  FindReferences();
  if (!uiManager) return;
  closePopupCallback = std::move(callback);
  UIPopup* front = uiManager->FrontPopup();
  const std::string frontName = front ? front->GetNode()->GetName() : std::string();
  if (IsBlockingPopup(frontName)) popupOpened = false;
  if (frontName == "SingleButtonPopup" && ShowFirstTimeMissionPopup()) {
    if (TorvaneDailyBonusManager* daily = TorvaneDailyBonusManager::Instance()) daily->ShowFirstTimeMissionPopup(false);
    if (uiRoot) uiRoot->lastPageShown = "GaragePage";
  }
  uiManager->disableInputs = true;
  closingPopup = true;
  PlayExitPanelSound();
  AnimateFrontPopup(AnimationType::ExitPopup);
  AnimateFrontPopup(AnimationType::FadeOutPopup);
  StartRoutine(ClosePopupDelayed(front ? front->GetNode() : nullptr));
}

engine::Routine TorvaneUITransitionManager::ClosePopupDelayed(engine::Ref<engine::Node> closing) {
  co_await engine::Until([] { return UIEnterExitAnimations::activeAnimationsCounter <= 0; });
  closingPopup = false;
  UIManager* ui = uiManager.Get();
  if (!ui) co_return;
  // The popup that was in front when the close began leaves, even if another one was opened over it meanwhile.
  if (engine::Node* node = closing.Get()) {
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
    Callback callback = std::move(closePopupCallback);
    closePopupCallback = {};
    callback();
  }
  if (!openAnotherPopup.empty()) {
    const std::string next = std::move(openAnotherPopup);
    openAnotherPopup.clear();
    if (next == "NoMoreDiamonds") {
      if (uiRoot) uiRoot->ShowWarningPopup(torvane::ShopPopupTypes::Diamonds);
    } else {
      OpenPopup(next);
      if (next != "SaveMe") {
        if (UIPopup* front = ui->FrontPopup()) {
          if (engine::Node* text = front->GetNode()->FindChild("content/popupTextField")) {
            if (UITextField* field = text->Get<UITextField>()) {
              field->text = anotherPopupText;
              field->ApplyParameters();
            }
          }
          if (anotherPopupFireworks) front->GetNode()->Send(engine::Name("StartFireworks"));
        }
      }
    }
  }
  if (UIPopup* front = ui->FrontPopup()) {
    front->GetNode()->Broadcast(engine::Name("ResetEnterExitAnimation"), AnimationType::FadeInPopup);
  }
  KeepHomeOverFrontPopup();
}

void TorvaneUITransitionManager::ClosePopupAndOpen(std::string_view nextPopup, std::string_view nextPopupText,
                                                   bool startfireworks) {
  openAnotherPopup = std::string(nextPopup);
  anotherPopupText = std::string(nextPopupText);
  anotherPopupFireworks = startfireworks;
  ClosePopup();
}

void TorvaneUITransitionManager::OpenBuyPopup(std::string_view titleText, std::string_view descriptionText) {
  OpenPopup("SingleButtonFeedbackPopup");
  UIPopup* front = uiManager ? uiManager->FrontPopup() : nullptr;
  if (!front) return;
  engine::Node* popup = front->GetNode();
  auto setText = [popup](const char* path, const std::string& text) {
    engine::Node* node = popup->FindChild(path);
    UITextField* field = node ? node->GetInChildren<UITextField>(true) : nullptr;
    if (!field) return;
    field->text = text;
    field->ApplyParameters();
  };
  setText("content/titletText", std::string(titleText));
  setText("content/descriptionTextField", std::string(descriptionText));
  setText("content/ResumeButton", Translate("ok"));
  if (engine::Node* buttonNode = popup->FindChild("content/ResumeButton")) {
    if (UIButton* button = buttonNode->Get<UIButton>()) {
      button->onReleaseEvent.AddTarget(GetNode(), engine::Name("OnBuyPopupClosed"));
    }
  }
}

void TorvaneUITransitionManager::OnBuyPopupClosed(UIButton* button) {
  ClosePopup();
  if (button) button->onReleaseEvent.RemoveTarget(GetNode());
}
