// The run's clock: it starts at the go signal, stands still for a moment after the start and each checkpoint, warns
// when little time is left, and ends the run at zero unless a turbo is on.

#include "engine/physics/rigidbody.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/audio/torvane_sounds.h"
#include "game/audio/torvane_sounds_manager.h"
#include "game/online/torvane_notification_manager.h"
#include "game/progression/missions/torvane_single_run_missions.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/player/player_kinematics.h"
#include "game/run/scoring/ui_shared_data.h"
#include "game/run/tutorial/torvane_tutorial_manager.h"
#include "game/social/torvane_facebook_manager.h"
#include "game/traffic/enemies/torvane_enemies_manager.h"
#include "game/traffic/spawn/torvane_spawn_manager.h"
#include "game/traffic/trucks/truck_behaviour.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/manager/ui_page.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kEndingSoundSeconds = 5;
constexpr float kHurrySpeechSeconds = 3;
constexpr float kRestartFromSaveMeLinger = 0.5f;

// With no tutorial manager both helpers answer false, so the clock runs as in an ordinary run.
bool TutorialActive() {
  const TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance();
  return tutorial && tutorial->TutorialActive();
}
bool TutorialWasActive() {
  const TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance();
  return tutorial && tutorial->WasTutorialActive();
}
}  // namespace

// restartFromSaveMe separates a continued run from a fresh one: a save-me adds to saveMeCounter
// and keeps the coins, anything else zeroes both. The score is zeroed either way.
// checkpointTimeList must hold at least one entry, as its front becomes the starting time.
void TorvaneGameplay::OnInitGameplayTime() {
  if (restartFromSaveMe) {
    ++saveMeCounter;
  } else {
    saveMeCounter = 0;
    coinsForSession = 0;
  }
  scoreForSession = 0;
  // The flag falls half a second later through this routine, so it is still set when the booster
  // check further down reads it.
  StartRoutine(OnResetRestartFromSaveMe(), engine::Name("OnResetRestartFromSaveMe"));
  PlayerKinematics* car = player.Get();
  const bool newRun = car && car->Distance() == 0;
  if (newRun) {
    checkpointCounter = 0;
    carChangedTimer = -1;
    carTurboTimer = -1;
    if (UISharedData* shared = uiSharedData.Get()) shared->OnRestartRace();
  }
  // A save-me enters the in-run page again: the boosters bought for this run keep their effect.
  if (!restartFromSaveMe) {
    moneyMultiplier = 1;
    expMultiplier = 1;
    boosterMoreCheckpointTimeSeconds = kBaseCheckpointExtraSeconds;
  }
  gameplayTime = checkpointShowTime = checkpointTimeList.front();
  freezeGameplayTimeTimer = kClockFreezeSeconds;
  endingTimePlayed = false;
  endingTimeSpeechPlayed = false;
  if (newRun) ++checkpointCounter;
  isMagnetActive = false;
  isBoltMagnetActive = false;
  StopBlink();
}

engine::Routine TorvaneGameplay::OnResetRestartFromSaveMe() {
  co_await engine::Seconds(kRestartFromSaveMeLinger);
  restartFromSaveMe = false;
}

void TorvaneGameplay::RaceStarted() {
  gameplaystarted = true;
  if (!TutorialWasActive()) {
    turboCounter = 0;
    turboRatio = -1;
  }
  truckTurboRatio = -1;
  // OnResetGameplayTime below raises this to 1: the start uses entry 0 of checkpointTimeList, and
  // the first checkpoint reads entry 1.
  checkpointCounter = 0;
  freezeGameplayTimeTimer = kClockFreezeSeconds;
  OnResetGameplayTime();
  initGameplayTime = gameplayTime;
  // The start boosters are one-shot: both flags are cleared after use, so the next start has
  // neither unless they are set again.
  if (startWithTurbo) ActivateTurbo();
  if (startWithSpecialCar) RandomSpecialCar();
  startWithTurbo = false;
  startWithSpecialCar = false;
  TruckBehaviour::randomTruckFromInAppPage = TruckBehaviour::TrasformType::None;
  if (TorvaneSpawnManager* spawn = SpawnManager()) {
    spawn->ResetSpecialVehiclesActivated();
    spawn->ResetAvailableSpecialVehicles();
  }
  if (TorvaneEnemiesManager* enemies = EnemiesManager()) {
    enemies->forcePoliceSpawn = false;
    enemies->helicopterMultiplier = 1;
    enemies->policeMultiplier = 1;
  }
  // Has to follow the spawn and enemy resets above, which would otherwise wipe what the mission
  // asks for.
  ApplyMissionNeeds();
}

void TorvaneGameplay::ApplyMissionNeeds() {
  // An unfinished mission of the location makes its event likely: the trucks favour its special vehicle, and the
  // enemies bring a helicopter (on-air missions) or police (police missions) early.
  const TorvaneSingleRunMissions* missions = TorvaneSingleRunMissions::Instance();
  const torvane::DriverMission* mission = missions ? missions->CurrentTierMission() : nullptr;
  if (!mission || mission->Done()) return;
  if (TorvaneSpawnManager* spawn = SpawnManager()) spawn->MoreSpecialVehiclesActivated(mission->SpecialVehicleNeeded());
  TorvaneEnemiesManager* enemies = EnemiesManager();
  if (!enemies) return;
  if (mission->category == torvane::MissionCategory::OnAir) enemies->ForceHelicopterSpawn();
  if (mission->category == torvane::MissionCategory::DestroyPolice) enemies->ForcePoliceSpawn();
}

// OnUpdateGameplayTime(true) leaves gameplayTime alone and copies the old value into the two other
// time fields, so all three are set to the first list entry after the call, not before it.
void TorvaneGameplay::OnResetGameplayTime() {
  OnUpdateGameplayTime(true);
  gameplaystarted = true;
  gameplayTime = checkpointShowTime = initGameplayTime = checkpointTimeList.front();
}

// The list covers the early checkpoints; past its end the grant drops by checkpointDecreaseTime
// per checkpoint, but not below checkpointMinTime. With a list of three, counter 2 reads the last
// entry, counter 3 gives checkpointInitTime and counter 5 gives that less two decreases. The
// result is cut to whole seconds.
float TorvaneGameplay::CheckpointSeconds(int counter) const {
  const int listLength = static_cast<int>(checkpointTimeList.size());
  if (counter < listLength) return std::trunc(checkpointTimeList[static_cast<size_t>(counter)]);
  return std::max(std::trunc(checkpointInitTime - checkpointDecreaseTime * static_cast<float>(counter - listLength)),
                  std::trunc(checkpointMinTime));
}

// With false, the leftover time is carried over: 7.8 s left, a grant of 20 and a booster of 5 make
// 7 + 20 + 5 = 32. With true, the time stays as it is and the car is sent OnTutorialEnd. Both ways
// restart the freeze and re-arm the two warnings.
void TorvaneGameplay::OnUpdateGameplayTime(bool justStarted) {
  if (!justStarted) {
    resumeEndTimeSound = false;
    UIManager* ui = UIManager::Instance();
    if (ui && ui->ActivePage()) {
      // Sent before the sum below, so the page gets the seconds saved and not the new total.
      ui->ActivePage()->GetNode()->Send(engine::Name("OnTimeSaved"), static_cast<int>(std::trunc(gameplayTime)));
    }
    // Whole seconds only: the fraction left is dropped at every checkpoint.
    gameplayTime = std::trunc(gameplayTime) + CheckpointSeconds(checkpointCounter) +
                   static_cast<float>(boosterMoreCheckpointTimeSeconds);
  }
  initGameplayTime = checkpointShowTime = gameplayTime;
  freezeGameplayTimeTimer = kClockFreezeSeconds;
  endingTimePlayed = false;
  endingTimeSpeechPlayed = false;
  ++checkpointCounter;
  gameplaystarted = true;
  wasgameplaystarted = true;
  if (justStarted) SendToPlayerCar(engine::Name("OnTutorialEnd"));
}

// True while the next checkpoint is more than kHurryCheckpointDistance ahead along z. Without a
// spawn manager or a car it is false, which keeps the hurry speech silent.
bool TorvaneGameplay::CheckpointCheck() const {
  const TorvaneSpawnManager* spawn = spawnManager.Get();
  const PlayerKinematics* car = player.Get();
  if (!spawn || !car) return false;
  const engine::Rigidbody* body = car->Body();
  const float z = body ? body->Position().z : car->GetNode()->Position().z;
  return spawn->NextCheckpointPosition() - z > kHurryCheckpointDistance;
}

// Switches a stopped clock on without letting it end the run: while wasgameplaystarted is false,
// UpdateClock does not send OnTimeEnded. EndExtendGameplay stops the clock again, unless
// OnUpdateGameplayTime ran in between and set wasgameplaystarted; then the clock stays on.
void TorvaneGameplay::ExtendGameplay() {
  if (!gameplaystarted && !TutorialWasActive()) {
    gameplaystarted = true;
    wasgameplaystarted = false;
  }
}

void TorvaneGameplay::EndExtendGameplay() {
  if (!wasgameplaystarted) gameplaystarted = false;
}

void TorvaneGameplay::UpdateClock(float dt) {
  PlayerKinematics* car = player.Get();
  if (gameplaystarted && car && !car->PlayerIsDead()) {
    // The freeze timer is lowered at the end of this block, so time starts to fall in the frame
    // after it has dropped below zero.
    if (!TutorialActive() && freezeGameplayTimeTimer < 0) gameplayTime -= dt;
    gameplayTime = std::max(0.0f, gameplayTime);
    // The flag is set only once the whole condition holds: if the checkpoint is near when 3
    // seconds are left, the test is repeated each frame and the speech can still come later.
    if (gameplayTime < kHurrySpeechSeconds && !endingTimeSpeechPlayed && CheckpointCheck()) {
      if (TorvaneSounds* sounds = TorvaneSounds::Instance()) sounds->PlaySpeech(TorvaneSounds::Speech::Hurry);
      endingTimeSpeechPlayed = true;
    }
    if (gameplayTime < kEndingSoundSeconds && !endingTimePlayed) {
      if (TorvaneInterfaceSounds* sounds = interfaceSounds.Get()) {
        sounds->GetNode()->Send(engine::Name("PlayEndingTimeSound"));
      }
      endingTimePlayed = true;
    }
    // During a turbo the clock waits at 0 and this test is repeated until the turbo is over.
    // Clearing gameplaystarted keeps OnTimeEnded from being sent again in the next frame.
    if (gameplayTime <= 0 && wasgameplaystarted && !car->TurboOn()) {
      gameplaystarted = false;
      BroadcastToLevel(engine::Name("OnTimeEnded"));
    }
    if (freezeGameplayTimeTimer >= 0) freezeGameplayTimeTimer -= dt;
  }
  // While the social network is logged in, the notification manager looks for fuel gifts and accepted invites
  // every refreshFBNotificationTime seconds.
  const TorvaneFacebookManager* social = TorvaneFacebookManager::Instance();
  if (social && social->IsLoggedIn()) {
    refreshFBNotificationTimer -= dt;
    if (refreshFBNotificationTimer < 0) {
      refreshFBNotificationTimer = refreshFBNotificationTime;
      if (TorvaneNotificationManager* gifts = TorvaneNotificationManager::Instance()) gifts->OnLoginSuccessuful();
    }
  }
}
