/*
 * Takes a Play press through its gates (set available, car owned, fuel left), then starts a level
 * load and enters the run once the level is there. playPending links the two halves:
 * Signal_OnPlayRelease raises it, StartPlay asks for the level, and LevelLoaded lowers it and
 * prepares the player's car. From there the way leads to the booster shop, or straight into the
 * run for a first or tutorial game. RestartSession prepares the car again without going through
 * StartPlay. The advice methods stand apart and keep their own stored counter.
 */
#include "game/pages/garage/ui_garage_page.h"

// The garage page's Play: the checks before a run, the run's start with the chosen car, the restart from the pause
// popup and the reach-rank advice.

#include "engine/scene/node.h"
#include "game/audio/torvane_sounds.h"
#include "game/config/fuel/torvane_fuel_manager.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/core/prefs/encrypted_player_prefs.h"
#include "game/hud/ingame/ui_ingame_page.h"
#include "game/hud/ranks/ui_reach_rank_popup.h"
#include "game/hud/reward/ui_new_missions_panel.h"
#include "game/online/pl_social_api_manager.h"
#include "game/online/torvane_pl_social_api_data.h"
#include "game/pages/common/page_services.h"
#include "game/pages/common/run_start.h"
#include "game/pages/garage/ui_garage_page_internal.h"
#include "game/run/environment/torvane_environment.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/tutorial/torvane_tutorial_manager.h"
#include "game/services/admob_control.h"
#include "game/traffic/enemies/torvane_enemies_manager.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/scroller/ui_scroller.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/text/ui_text_field.h"

#include <algorithm>

using namespace garage_detail;

void UIGaragePage::OnSpacePressed() {
  UIButton* play = playButton.Get();
  // A key reaches Play only when a tap could.
  if (!play || play->State() == UIButton::StateType::Disabled || !uiManager || uiManager->disableInputs ||
      uiManager->FrontPopup() || playPending) {
    return;
  }
  Signal_OnPlayRelease(play);
}

void UIGaragePage::Signal_OnPlayRelease(UIButton* button) {
  if (!Resolve()) return;
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  profile->SaveCars();
  if (UINewMissionsPanel* panel = missionPanel.Get()) panel->SkipNewMissionAnim();
  pages::Click();
  // In a locked or announced set Play only clicks: nothing starts there and nothing is sold from here.
  if (SetUnavailable() || playPending) return;
  PlayerData* record = SelectedRecord();
  if (!record) return;
  if (!record->owned) {
    // Remembered for OnCloseConfirmPopup, which hands this button on to the purchase once the
    // player confirms.
    lastButton = button;
    pages::OpenPopup(kBuyConfirmPopup);
    // The record can only be sent after OpenPopup, because the receiver is whichever popup is in
    // front at that moment.
    if (UIPopup* front = uiManager->FrontPopup())
      front->GetNode()->Send(engine::Name("Initialize"), engine::Arg::Of(*record));
    return;
  }
  TorvaneFuelManager* fuel = TorvaneFuelManager::Instance();
  // A running fuel freeze counts as fuel even when the tank is at 0.
  const bool hasFuel = fuel && (fuel->Fuel() > 0 || fuel->IsFuelFreezeActive());
  if (!hasFuel) {
    const TorvaneDataLoader* loader = TorvaneDataLoader::Instance();
    // An empty tank leads to one of three popups. The gift comes first, if the profile reports a
    // first time and the loader allows it, then the refill if the ad control has a reward, and
    // otherwise the plain notice.
    if (profile->FirstTimeFuelFinished() && loader && loader->GetFirstFuelGiftEnabled()) {
      pages::OpenPopup(kFuelGiftPopup);
    } else {
      const AdmobControl* ads = AdmobControl::s_Instance();
      if (ads && ads->IsReward()) {
        pages::OpenPopup(kFuelRefillPopup);
      } else {
        pages::ShowNotEnough(2);
      }
    }
    return;
  }
  if (AdmobControl* ads = AdmobControl::s_Instance()) {
    ads->RequestInterstitial();
    ads->ShowBanner();
    ads->RequestRewardBasedVideo();
  }
  TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance();
  if (tutorial && tutorial->TutorialActive()) {
    // Reported before the choice is overwritten, as afterwards set and car would both read 0 and
    // the difference would be lost.
    if (currentSetIndex != 0 || categorySelectedCar[0] != 0) tutorial->LocationAndCarChanged(true);
    // The backups must be taken before the zeros are written. The car saved is the one chosen in
    // set 0, since that is the only entry of categorySelectedCar changed here.
    backupCurrentSetIndex = currentSetIndex;
    backupCategorySelectedCar = categorySelectedCar[0];
    currentSetIndex = 0;
    categorySelectedCar[0] = 0;
    if (UIScroller* europe = Cars_EU_Scroller.Get()) {
      backupSliderPosition = europe->GetNode()->LocalPosition();
      europe->GetNode()->SetActive(true);
      // Put back on the next entry.
      europe->GetNode()->SetLocalPosition(engine::Vec3(1, 1, 1));
    }
    // The tutorial's run does not pass the booster page: its fuel is taken here.
    if (!fuel->IsFuelFreezeActive()) fuel->SetFuel(std::max(0, fuel->Fuel() - 1));
  }
  // Raised before the routine starts, so a second tap or key press during the page change finds it
  // set and starts nothing.
  playPending = true;
  StartRoutine(StartPlay(), "StartPlay");
}

void UIGaragePage::OnCloseConfirmPopup() {
  // The purchase runs as the callback given to ClosePopup. If lastButton is gone, the handler gets
  // null and falls back to the car's main price.
  pages::ClosePopup([this] {
    Signal_OnBuyCarButtonPressed(lastButton.Get());
    if (UIButton* play = playButton.Get()) play->GetNode()->SetActive(true);
  });
}

engine::Routine UIGaragePage::StartPlay() {
  const bool first = PlayerPersistentData::Instance()->FirstTimePlaying();
  pages::PageExiting(kGaragePage, first ? kFirstRunToken : kRunToken);
  if (PlSocialApiManager* social = PlSocialApiManager::Instance()) {
    if (const TorvanePlSocialApiData* data = TorvanePlSocialApiData::Instance()) {
      social->GetScoresForIngame(data->GetLeaderboardId(currentSetIndex));
    }
  }
  // Other input can run during this wait, so the tutorial state, the gameplay object and the
  // selection are all read after it.
  co_await engine::Seconds(TorvaneUITransitionManager::changePageDelay);
  TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance();
  // Forced to the first car again, because the selection handlers do not look at playPending and
  // may have changed it during the wait.
  if (tutorial && tutorial->TutorialActive()) categorySelectedCar[static_cast<size_t>(currentSetIndex)] = 0;
  TorvaneGameplay* run = gameplay.Get();
  if (!run) {
    // Without this reset no level would load, LevelLoaded would have nothing to finish, and Play
    // would stay blocked.
    playPending = false;
    co_return;
  }
  run->ReactivatePlayer();
  // The index is cut to the list's end: with index 4 and three cars, car 2 is taken. An empty list
  // gives an empty reference, which also keeps size() - 1 from being used as an index.
  selectedCar = CurrentCarsList().empty() ? engine::Ref<engine::Node>()
                                          : CurrentCarsList()[static_cast<size_t>(std::min<int>(
                                                SelectedCarIndex(), static_cast<int>(CurrentCarsList().size()) - 1))];
  baseParkingLotCar = CurrentCarsList().empty() ? engine::Ref<engine::Node>() : CurrentCarsList()[0];
  if (TorvaneEnvironment* env = environment.Get()) {
    // Location and traffic direction are set before LoadNewLevel is called at the end, so they are
    // in place when loading begins.
    env->currentEnvironment = TorvaneGameplay::EnvironmentFromIdx(currentSetIndex);
    using Direction = torvane::TrafficDirectionConfiguration;
    switch (env->currentEnvironment) {
      case torvane::Environments::USA: env->currentTrafficDirection = Direction::AvoidCentralLaneForwardBackward; break;
      case torvane::Environments::Asia: env->currentTrafficDirection = Direction::ForwardBackward; break;
      default: env->currentTrafficDirection = Direction::AllForward; break;
    }
  }
  run->LoadNewLevel(false);
}

namespace {

/// The run's template of a garage car: the location's list at the car's index, else its first car, else Europe's.
pages::CarTemplate RunTemplate(TorvaneGameplay& run, int set, int index) {
  const auto& cars = run.GetCarsFromIndex(set);
  // The index must not be negative, since it would pass this test and turn huge in the cast. With
  // two cars listed, index 3 falls through to car 0.
  if (index < static_cast<int>(cars.size())) return cars[static_cast<size_t>(index)];
  if (!cars.empty()) return cars[0];
  // Here the index is cut to the last car instead: index 3 of two gives car 1. The result is null
  // when both lists are empty, so callers may pass a null template on.
  return run.Cars_EU.empty() ? nullptr
                             : run.Cars_EU[std::min<size_t>(static_cast<size_t>(index), run.Cars_EU.size() - 1)];
}

}  // namespace

void UIGaragePage::LevelLoaded() {
  // Levels loaded for other reasons end here. Lowering the flag before the run is looked up means
  // Play works again even if there is no run.
  if (!playPending) return;
  playPending = false;
  TorvaneGameplay* run = gameplay.Get();
  if (!run) return;
  run->FirstTimeSaveMeShown(true);
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance();
  // FirstTimePlaying is asked before SaveFirstTimePlayed records the game. This branch leaves out
  // the booster shop and lets StartPlayImmediately prepare the car.
  if (profile->FirstTimePlaying() || (tutorial && tutorial->TutorialActive())) {
    profile->SaveFirstTimePlayed();
    StartPlayImmediately();
    return;
  }
  // The second template is car 0 of the same set, passed along with the chosen car.
  pages::PreparePlayerCar(*run, RunTemplate(*run, currentSetIndex, SelectedCarIndex()),
                          RunTemplate(*run, currentSetIndex, 0));
  pages::OpenBoosterShop("");
}

void UIGaragePage::StartPlayImmediately() {
  // The page is passed as a parameter rather than captured. The lambda object is gone once this
  // statement ends, but a coroutine keeps its own copy of its parameters, so the pointer remains
  // usable after each wait.
  StartRoutine(
      [](UIGaragePage* page) -> engine::Routine {
        while (!pages::AnimationsDone()) co_await engine::NextFrame();
        TorvaneGameplay* run = page->gameplay.Get();
        if (!run) co_return;
        pages::PreparePlayerCar(*run, RunTemplate(*run, page->currentSetIndex, page->SelectedCarIndex()),
                                RunTemplate(*run, page->currentSetIndex, 0));
        pages::EnterRunDirectly(*run);
      }(this),
      "StartPlayImmediatly");
}

void UIGaragePage::RestartSession() {
  if (!Resolve()) return;
  if (TorvaneSounds* sounds = TorvaneSounds::Instance()) sounds->StopSpeech();
  // A restart can arrive before the garage page has been set up, and the steps below rely on its
  // fields.
  if (!initialized) Initialize();
  if (UIPage* active = uiManager->ActivePage()) {
    if (auto* ingame = active->GetNode()->Get<UIIngamePage>()) ingame->DestroyLiveNewsFlyer();
  }
  if (engine::Node* managers = GetWorld().FindWithTag(engine::Name("GameplayManagers"))) {
    if (auto* enemies = managers->Get<TorvaneEnemiesManager>()) enemies->ResetForRestart();
  }
  if (auto* flyers = uiManager->GetActiveFlyers(std::string("SimpleFlyer"))) {
    for (UIFlyer* flyer = flyers->Head(); flyer;) {
      // The next link is read before Stop, which may take the flyer out of the list. The end
      // targets are removed first so that stopping a flyer does not set off what was to follow it.
      UIFlyer* next = flyer->next.Get();
      flyer->onEnd.RemoveAllTargets();
      flyer->Stop();
      flyer = next;
    }
  }
  TorvaneGameplay* run = gameplay.Get();
  if (!run) return;
  run->ReactivatePlayer();
  TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance();
  const bool tutorialActive = tutorial && tutorial->TutorialActive();
  // A negative index, meaning no set chosen yet, is treated as set 0.
  const int set = std::max(currentSetIndex, 0);
  pages::PreparePlayerCar(*run, RunTemplate(*run, set, SelectedCarIndex()), RunTemplate(*run, set, 0));
  // Only an active tutorial goes straight into the run here. Otherwise the booster shop opens with
  // the run token as the place to go on to.
  if (!tutorialActive) {
    pages::OpenBoosterShop(kRunToken);
    return;
  }
  pages::EnterRunDirectly(*run);
}

void UIGaragePage::CheckForAdvicePopup() {
  canShowReachRankAdvise = false;
  // A stored -1 means the advice has been given, so neither the search nor the count runs again.
  if (EncryptedPlayerPrefs::GetInt("csc_advise", 0) == -1) return;
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  for (int set = 0; set < kSetCount && set < static_cast<int>(playerLevelToUnlockTiers.size()); ++set) {
    // Stops at the first set that is both locked and above the player's level. At level 5, with
    // thresholds 0, 3 and 8 and only the third set locked, nextTiersIndex becomes 2.
    if (profile->IsParkingLotLocked(set) &&
        playerLevelToUnlockTiers[static_cast<size_t>(set)] > static_cast<float>(profile->Level())) {
      nextTiersIndex = set;
      canShowReachRankAdvise = true;
      break;
    }
  }
  if (!canShowReachRankAdvise) return;
  ++garageEnteredTimes;
  const TorvaneDataLoader* loader = TorvaneDataLoader::Instance();
  const int wait = loader ? loader->GetTimeToWaitToShowReachRankAdvise() : 3;
  // With a wait of 3, the visits that bring the counter to 1, 2 and 3 just store it, and the one
  // that brings it to 4 shows the popup.
  if (garageEnteredTimes > wait) {
    ShowAdvicePopup();
    return;
  }
  EncryptedPlayerPrefs::SetInt("csc_advise", garageEnteredTimes);
}

void UIGaragePage::ShowAdvicePopup() {
  if (!Resolve()) return;
  if (!canShowReachRankAdvise || nextTiersIndex < 0 ||
      nextTiersIndex >= static_cast<int>(playerLevelToUnlockTiers.size())) {
    return;
  }
  // Shown once: the count stops for good.
  garageEnteredTimes = -1;
  // Stored before the popup opens, so the advice counts as given even if the game stops while it
  // is showing.
  EncryptedPlayerPrefs::SetInt("csc_advise", garageEnteredTimes);
  pages::OpenPopup(kReachRankPopup);
  UIPopup* front = uiManager->FrontPopup();
  // The front popup may be missing or of another kind, so the texts are filled in only when it
  // carries the reach-rank component.
  if (UIReachRankPopup* reach = front ? front->GetNode()->Get<UIReachRankPopup>() : nullptr) {
    ShowText(reach->tfLevelText.Get(),
             pages::ShortNumber(playerLevelToUnlockTiers[static_cast<size_t>(nextTiersIndex)]));
    ShowText(reach->tfText2.Get(),
             pages::Text("reach_lvl_tounlock") + " " + garageTitles[static_cast<size_t>(nextTiersIndex)]);
  }
}
