// The UI root's share of a run: the signs that frame it, the checkpoints, the end of the time up to the save-me
// offer, and restarting or quitting from the pause popup.
#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/audio/torvane_sounds.h"
#include "game/config/fuel/torvane_fuel_manager.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/hud/chase/torvane_ingame_hi_score_check.h"
#include "game/hud/ingame/ui_ingame_page.h"
#include "game/online/pl_social_api_manager.h"
#include "game/online/torvane_pl_social_api_data.h"
#include "game/pages/garage/ui_garage_page.h"
#include "game/progression/daily/torvane_daily_bonus_manager.h"
#include "game/progression/missions/torvane_single_run_missions.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/player/player_kinematics.h"
#include "game/run/scoring/ui_shared_data.h"
#include "game/run/tutorial/torvane_tutorial_manager.h"
#include "game/track/level/level_root.h"
#include "game/ui/flyers/ui_flyer.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/shell/ui_root.h"
#include "game/ui/text/ui_text_field.h"

#include <cmath>
#include <vector>

namespace {
using torvane::GameplayStates;

// The missions' event numbers (`TorvaneSingleRunMissions::MissionType`).
constexpr int kCheckpointPassed = 6;
// This number is broadcast in addition to the plain checkpoint event, so a checkpoint passed in
// turbo counts for both kinds of mission.
constexpr int kCheckpointPassedInTurbo = 62;

// The delayed end of a run is started and stopped under this one name. The two calls must agree on
// it, or a pending sequence could no longer be cancelled.
const engine::Name kDelaySequence("DelaySequence");

// Does nothing without a tutorial manager or with no tutorial running, so each way out of a run
// can call it unconditionally.
void StopTutorialIfActive() {
  if (TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance(); tutorial && tutorial->TutorialActive()) {
    tutorial->StopTutorial();
  }
}

/// The seconds as a whole number held in a float prints, without decimals.
std::string WholeSeconds(float seconds) { return std::to_string(static_cast<int>(std::lround(seconds))); }
}  // namespace

// Gives the shift that flyers need to line up with the HUD. It is zero unless the active page is
// the in-game page and carries its component, so callers can add it to a position without checking
// the page.
engine::Vec3 UIRoot::HudOffset() const {
  UIPage* page = uiManager->ActivePage();
  if (!page || page->GetNode()->GetName() != kIngamePage) return engine::Vec3(0);
  const UIIngamePage* hud = page->GetNode()->Get<UIIngamePage>();
  return hud ? hud->gOffset : engine::Vec3(0);
}

// The end handlers of the flyers call this first. A flyer object that is played again would
// otherwise still hold the old target and call its method next to the new one.
void UIRoot::RemoveFlyerTargets(UIFlyer* flyer) {
  if (flyer) flyer->onEnd.RemoveTarget(GetNode());
}

// Plays one sign and names the method to call on this node when it ends, which is how the signs
// are chained. With no flyer the error is logged, null comes back and the named method is not
// called, so whatever that method would have started does not follow.
UIFlyer* UIRoot::PlaySimpleFlyer(const std::string& text, std::string_view onEndMethod) {
  UIFlyer* flyer = uiManager->PlayFlyer(std::string("SimpleFlyer"), HudOffset());
  if (!flyer) {
    engine::Log::Error("UIRoot: no \"SimpleFlyer\" to play");
    return nullptr;
  }
  ShowTextUnder(flyer->GetNode(), text);
  flyer->onEnd.AddTarget(GetNode(), engine::Name(onEndMethod));
  return flyer;
}

// The given position is relative to the HUD, whose offset is added here. The end handler only
// detaches itself, so nothing follows such a flyer.
void UIRoot::LaunchFlyer(const std::string& name, const std::string& text, const engine::Vec3& position,
                         const engine::Quat& rotation) {
  UIFlyer* flyer = uiManager->PlayFlyer(name, position + HudOffset(), rotation);
  if (!flyer) return;
  ShowTextUnder(flyer->GetNode(), text);
  flyer->onEnd.AddTarget(GetNode(), engine::Name("OnFlyerEnded"));
}

// First link of the opening chain: the end of the "ready" sign shows "go", and the end of "go"
// starts the race in `OnGoEnded`.
void UIRoot::OnReadyEnded(UIFlyer* flyer) {
  RemoveFlyerTargets(flyer);
  GetReferences();
  if (interfaceSounds) {
    interfaceSounds->GetNode()->Send(engine::Name("PlayGeneralInterfaceSound"),
                                     TorvaneInterfaceSounds::InterfaceSoundsType::Go);
  }
  PlaySimpleFlyer(LocaleText("go"), "OnGoEnded");
}

// The player and the gameplay manager hear of the start only here, once the "go" sign has ended.
// Each is told separately, so one that is absent does not keep the message from the other.
void UIRoot::OnGoEnded(UIFlyer* flyer) {
  RemoveFlyerTargets(flyer);
  GetReferences();
  if (player) player->Send(engine::Name("RaceStarted"));
  if (gameplayManager) gameplayManager->GetNode()->Send(engine::Name("RaceStarted"));
  if (TorvaneSounds* sounds = TorvaneSounds::Instance()) sounds->PlaySpeech(TorvaneSounds::Speech::Initial);
}

// Second sign of a checkpoint, shown when the "reached" sign ends. It tells how many seconds were
// gained, rounded to the nearest whole number: 14.6 is shown as 15.
void UIRoot::OnCheckpointEnded(UIFlyer* flyer) {
  RemoveFlyerTargets(flyer);
  GetReferences();
  const float seconds = gameplayManager ? gameplayManager->GameplayTimeForCheckpoint() : 0;
  PlaySimpleFlyer(LocaleText("time_extended") + " " + WholeSeconds(seconds), "OnFlyerEnded");
  if (TorvaneSounds* sounds = TorvaneSounds::Instance()) sounds->PlayMetersOk();
}

// The save-me countdown begins when the time-out sign ends, not when the time runs out.
void UIRoot::OnTimeOutEnded(UIFlyer* flyer) {
  RemoveFlyerTargets(flyer);
  GoToRewardSequence();
}

void UIRoot::OnFlyerEnded(UIFlyer* flyer) { RemoveFlyerTargets(flyer); }

// Handles one passed checkpoint. The progress bar and the checkpoint distance are updated before
// the gameplay manager is looked at, so they advance even without one; the time, the signs, the
// sounds and the mission events all need it.
void UIRoot::OnCheckpointEnter() {
  GetReferences();
  if (UIPage* page = uiManager->ActivePage()) {
    if (UIIngamePage* hud = page->GetNode()->Get<UIIngamePage>()) hud->StartProgressBarAnimation();
  }
  if (UISharedData* shared = GetNode()->Get<UISharedData>()) shared->IncCheckpointDistance();
  if (!gameplayManager) return;
  gameplayManager->GetNode()->Send(engine::Name("OnChangeVehicleSpawnData"));
  gameplayManager->OnUpdateGameplayTime(false);
  if (playerKinematics) playerKinematics->GetNode()->Send(engine::Name("OnCheckpointEnter"));
  // The sign shows one less than the manager's counter: with the counter at 3 it reads checkpoint
  // 2.
  PlaySimpleFlyer(LocaleText("checkpoint") + " " + std::to_string(gameplayManager->CheckpointCounter() - 1) + " " +
                      LocaleText("reached"),
                  "OnCheckpointEnded");
  if (TorvaneSounds* sounds = TorvaneSounds::Instance()) sounds->PlaySpeech(TorvaneSounds::Speech::Checkpoint);
  if (LevelRoot* level = LevelRoot::Instance()) {
    level->GetNode()->Broadcast(engine::Name("OnGenericMissionEvent"), kCheckpointPassed);
    if (playerKinematics && playerKinematics->TurboOn()) {
      level->GetNode()->Broadcast(engine::Name("OnGenericMissionEvent"), kCheckpointPassedInTurbo);
    }
  }
  if (interfaceSounds) {
    interfaceSounds->PlayCheckpointSound();
    // The checkpoint has just updated the gameplay time, so the warning sound for time running out
    // must not go on.
    interfaceSounds->GetNode()->Send(engine::Name("StopEndingTimeSound"));
  }
}

void UIRoot::LaunchTimeOutFlyer() { PlaySimpleFlyer(LocaleText("timeout"), "OnTimeOutEnded"); }

// Starts the wait before the save-me popup. Until that wait is over, `StopGoingRewardIfNecessary`
// can still call it off.
void UIRoot::GoToRewardSequence() { StartRoutine(DelaySequence(), kDelaySequence); }

void UIRoot::StopGoingRewardIfNecessary() { StopRoutine(kDelaySequence); }

namespace {
void SendEndSession() {
  if (TorvaneSingleRunMissions* missions = TorvaneSingleRunMissions::Instance()) missions->OnEndSession();
}
}  // namespace

// The wait is the only point where this routine pauses. Stopping it there prevents the camera
// event, the end of the missions' session and the popup together; after the wait the three follow
// in one go.
engine::Routine UIRoot::DelaySequence() {
  co_await engine::Seconds(kTimeOutLinger);
  if (engine::Node* camera = GetWorld().FindWithTag(engine::Name("MainCamera"))) {
    camera->Send(engine::Name("OnFinalCameraEvent"));
  }
  SendEndSession();
  uiManager->PushPopup(kSaveMePopup, true);
}

// Restarts the run if there is fuel left or a fuel freeze is active. Otherwise it leaves for the
// garage and offers fuel there.
void UIRoot::RestartFromGame() {
  GetReferences();
  const TorvaneFuelManager* fuel = TorvaneFuelManager::Instance();
  const bool canRun = fuel && (fuel->Fuel() > 0 || fuel->IsFuelFreezeActive());
  if (canRun) {
    // A sequence still waiting from the last run would otherwise push the save-me popup over the
    // new one.
    StopGoingRewardIfNecessary();
    if (interfaceSounds) {
      interfaceSounds->GetNode()->Send(engine::Name("PlayGeneralInterfaceSound"),
                                       TorvaneInterfaceSounds::InterfaceSoundsType::Click);
    }
    // Closes the popup in front. When the call comes from `Signal_OnRestart`, the confirmation is
    // already gone and this takes the one beneath it.
    uiManager->PopPopup();
    StopTutorialIfActive();
    if (UIPage* garage = uiManager->GetPage(kGaragePage)) {
      if (UIGaragePage* page = garage->GetNode()->Get<UIGaragePage>()) page->RestartSession();
    }
    // The chase asks for this location's scores again before it drops the last run's.
    if (TorvaneIngameHiScoreCheck* chase = TorvaneIngameHiScoreCheck::Instance()) {
      if (PlSocialApiManager* social = PlSocialApiManager::Instance()) {
        const TorvanePlSocialApiData* data = TorvanePlSocialApiData::Instance();
        const UISharedData* shared = GetNode()->Get<UISharedData>();
        if (data && shared) social->GetScoresForIngame(data->GetLeaderboardId(shared->LastGarageLocationIndex()));
      }
      chase->OnGameplayRestart();
    }
    return;
  }
  // No fuel: the run is left first, so that the fuel popup opens over the garage and not over the
  // game.
  StopGoingRewardIfNecessary();
  StopTutorialIfActive();
  QuitFromGame();
  const TorvaneDailyBonusManager* daily = TorvaneDailyBonusManager::Instance();
  // The first-time mission popup takes precedence, and no fuel popup is opened on top of it.
  if (daily && daily->ShowFirstTimeMissionPopup()) return;
  const TorvaneDataLoader* loader = TorvaneDataLoader::Instance();
  // The gift needs both the player's first time out of fuel and the configuration's consent; in
  // every other case the refill popup opens.
  const bool gift =
      loader && PlayerPersistentData::Instance()->FirstTimeFuelFinished() && loader->GetFirstFuelGiftEnabled();
  transitionManager->OpenPopup(gift ? kFuelGiftPopup : kFuelRefillPopup);
}

void UIRoot::QuitFromGame() {
  GetReferences();
  UIManager* ui = uiManager.Get();
  ui->PopPopup();
  StopTutorialIfActive();
  // The playing flyers are copied to a vector first, so that the walk does not depend on list
  // links that `Stop` may change.
  if (KVX::Core::IntrusiveList<UIFlyer>* active = ui->GetActiveFlyers(std::string("SimpleFlyer"))) {
    std::vector<UIFlyer*> playing;
    for (UIFlyer* flyer = active->Head(); flyer; flyer = flyer->next.Get()) playing.push_back(flyer);
    for (UIFlyer* flyer : playing) {
      // Targets go before the stop, so an interrupted sign cannot continue its chain. A stopped
      // "go" sign, for example, must not send "RaceStarted" after the player has quit.
      flyer->onEnd.RemoveAllTargets();
      flyer->Stop();
    }
  }
  if (gameplayManager) gameplayManager->ChangeState(GameplayStates::Offgame);
  // Stops a save-me offer that is still waiting, which would otherwise appear over the garage.
  StopGoingRewardIfNecessary();
  ui->GoToPage(kGaragePage);
  transitionManager->OnPageChanged(kGaragePage, kRunToken);
  if (gameplayManager) gameplayManager->GetNode()->Send(engine::Name("ResetEnvironment"));
  if (TorvaneIngameHiScoreCheck* chase = TorvaneIngameHiScoreCheck::Instance()) chase->OnGameplayFinished();
}

// One popup serves both questions. Only the text and the method behind the OK button differ, and
// both are set anew after each push.
void UIRoot::ShowAreYouSurePopup(AreYouSureType type, engine::Node* /*target*/) {
  const bool restart = type == AreYouSureType::Restart;
  const engine::Name method(restart ? "Signal_OnRestart" : "Signal_OnExit");
  uiManager->PushPopup(kAreYouSurePopup, true);
  UIPopup* front = uiManager->FrontPopup();
  if (!front) return;
  engine::Node* popup = front->GetNode();
  engine::Node* ok = popup->FindChild("content/OkButton");
  ShowTextUnder(ok ? ok->FindChild("TextField") : nullptr, LocaleText("yes"));
  ShowTextUnder(popup->FindChild("content/CancelButton/TextField"), LocaleText("no"));
  ShowTextUnder(popup->FindChild("content/popupTextField"), LocaleText(restart ? "web_restart_game" : "quit_confirm"));
  if (UIButton* button = ok ? ok->Get<UIButton>() : nullptr) {
    // Removing this node first keeps a single target on the button. Without it, a popup opened for
    // quitting and later for restarting would call both methods on one tap.
    button->onReleaseEvent.RemoveTarget(GetNode());
    button->onReleaseEvent.AddTarget(GetNode(), method);
  }
}

// Confirmed restart. The missions' session is closed here because `RestartFromGame` does not do
// it. The pop removes the confirmation, and `RestartFromGame` then pops once more for the popup
// underneath.
void UIRoot::Signal_OnRestart(UIButton* /*button*/) {
  GetReferences();
  SendEndSession();
  if (TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance()) tutorial->StopRallenty();
  uiManager->PopPopup();
  RestartFromGame();
}

// Confirmed quit, in the same order as the restart: session closed, confirmation popped, then
// `QuitFromGame` pops the next popup and leaves the run.
void UIRoot::Signal_OnExit(UIButton* /*button*/) {
  GetReferences();
  SendEndSession();
  if (TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance()) tutorial->StopRallenty();
  uiManager->PopPopup();
  QuitFromGame();
}
