// Pick-ups, the turbo and the truck turbo, the magnet, the pre-run boosters and the run's statistics.

#include "engine/audio/audio_source.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_sounds.h"
#include "game/audio/torvane_sounds_manager.h"
#include "game/hud/ingame/ui_ingame_page.h"
#include "game/progression/achievements/torvane_achievements.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/player/player_kinematics.h"
#include "game/run/tutorial/torvane_tutorial_manager.h"
#include "game/track/camera/follow_character.h"
#include "game/traffic/spawn/torvane_spawn_manager.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/manager/ui_page.h"

#include <algorithm>

namespace {
// Mission events (`TorvaneSingleRunMissions::MissionType`) that the run raises.
constexpr int kMissionCollectCoins = 7;
constexpr int kMissionCollectShield = 8;
constexpr int kMissionCollectBolt = 9;
constexpr int kMissionCollectMagnet = 10;
constexpr int kMissionCollectBigCoins = 29;

constexpr int kBoltsForTurbo = 3;
constexpr float kTutorialTurboShare = 0.7f;
constexpr float kTurboShakeNoise = 0.4f;
constexpr float kTurboShakeSmoothing = 0.5f;
constexpr float kTurboTrafficEases = 0.5f;
constexpr float kTutorialTrucksFrom = 0.3f;
}  // namespace

// Runs the effect of a pick-up on the run: bolts count towards a turbo, coins go to the session
// total, and the magnet and shield are passed on to the car. Nothing is credited when there is no
// car or the player is dead.
void TorvaneGameplay::OnBonusCollected(const BonusData& bonus) {
  PlayerKinematics* car = player.Get();
  if (!car || car->PlayerIsDead()) return;
  TorvaneSounds* sounds = TorvaneSounds::Instance();
  using ObjectType = torvane::ObjectType;
  switch (bonus.type) {
    case ObjectType::BonusTurbo:
      if (sounds) sounds->PlaySpeech(TorvaneSounds::Speech::Bolt);
      MissionEvent(kMissionCollectBolt);
      ++turboCounter;
      if (turboCounter > kBoltsForTurbo) break;
      if (UIIngamePage* hud = UIIngamePage::Active()) hud->OnTurboBonusCollected(turboCounter);
      if (sounds) sounds->PlayTurboBonusCollected(turboCounter);
      if (turboCounter == kBoltsForTurbo) {
        // Cleared before the turbo starts, so bolts taken during it count from one again. Whatever
        // they add up to is dropped when UpdateTurbo ends the turbo.
        turboCounter = 0;
        // Paired with the "RestoreDistancesForSpecialCar" that UpdateTurbo sends at the end of the
        // turbo, again with the car's z at that moment.
        if (car->Body()) SendToOwnObject(engine::Name("SaveDistancesForSpecialCar"), car->Body()->Position().z);
        ActivateTurbo();
      }
      break;
    case ObjectType::BonusMoney:
    case ObjectType::BonusMoneyBig: {
      const int gained = moneyMultiplier * bonus.coinsToGain;
      // CoinsCollected takes the new session total, not the gain. With 40 coins held, a multiplier
      // of 2 and a pick-up worth 5, gained is 10 and 50 is passed, while the achievements below
      // are told 10.
      CoinsCollected(coinsForSession + gained);
      MissionEvent(bonus.type == ObjectType::BonusMoney ? kMissionCollectCoins : kMissionCollectBigCoins);
      if (sounds) sounds->PlayBonusCollected(bonus.type);
      TorvaneAchievements::Notify(torvane::AchievementType::COINS_MEDIUM, static_cast<float>(gained));
      TorvaneAchievements::Notify(torvane::AchievementType::COINS_HARD, static_cast<float>(gained));
      break;
    }
    case ObjectType::BonusMagnet:
      MissionEvent(kMissionCollectMagnet);
      isMagnetActive = true;
      // A second magnet restarts the countdown at its full length; the time left on the first is
      // not added.
      magnetBonusTimer = kMagnetBonusSeconds;
      car->GetNode()->Send(engine::Name("ActivateMagnetFx"), true);
      if (sounds) sounds->PlayBonusCollected(bonus.type);
      break;
    case ObjectType::BonusShield:
      MissionEvent(kMissionCollectShield);
      if (sounds) sounds->PlayBonusCollected(bonus.type);
      car->GetNode()->Send(engine::Name("OnShieldActive"), true);
      break;
    default: break;  // the extra-time pick-up gives nothing
  }
}

// Replaces the session's total and then asks the active page to refresh its coin text. With no UI
// or no page the total is still stored.
void TorvaneGameplay::CoinsCollected(int coins) {
  coinsForSession = coins;
  UIManager* ui = UIManager::Instance();
  if (ui && ui->ActivePage()) ui->ActivePage()->GetNode()->Send(engine::Name("UpdateIngameCoinsText"));
}

// Starts two countdowns of the same length: carTurboTimer, in seconds, drives the warning sound,
// and turboRatio, as a share, drives the HUD bar, the car and the end of the turbo. The special
// car is tested first, so a tutorial shortens the turbo just when the player is in an ordinary
// car.
void TorvaneGameplay::ActivateTurbo() {
  TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance();
  bool tutorialTurbo = false;
  if (isPlayerSpecialCar) {
    StopBlink();
    if (PlayerKinematics* car = player.Get()) car->GetNode()->Send(engine::Name("ActivateBlink"), true);
  } else if (tutorial && tutorial->TutorialActive()) {
    tutorial->ActivateIngameArrows(true);
    tutorial->DeactivatePlayerInputs(false);
    tutorialTurbo = true;
  }
  // A configured turbo of 10 seconds lasts 7 in the tutorial. The result is kept in turboDuration
  // because UpdateTurbo divides by it.
  turboDuration = tutorialTurbo ? configuredTurboDuration * kTutorialTurboShare : configuredTurboDuration;
  carTurboTimer = turboDuration;
  ExtendGameplay();
  // The ratio falls from 1 to 0 while the turbo runs; a negative value means there is no turbo.
  turboRatio = 1;
  if (UIIngamePage* hud = UIIngamePage::Active()) hud->OnTurboActive(true);
  BroadcastToLevel(engine::Name("ActivateTruckTurbo"), false);
  SendToPlayerCar(engine::Name("OnTurboActive"), true);
  if (MainCamera() && cameraManager) {
    const FollowCharacter::ShakeData shake{turboDuration, kTurboShakeNoise, kTurboShakeSmoothing};
    cameraManager->Send(engine::Name("StartShakeCamera"), engine::Arg::Of(shake));
  }
  // The multiplier stays at this tiny value until the ratio drops under kTurboTrafficEases, when
  // UpdateTurbo sets it back to 1.
  if (TorvaneSpawnManager* spawn = SpawnManager()) spawn->TurboTrafficMultiplier(0.002f);
}

// Uses a negative truckTurboRatio as the mark for no slipstream. Activating it again while it runs
// extends the gameplay but neither refills the ratio nor tells the car a second time.
void TorvaneGameplay::ActivateTruckTurbo(bool active) {
  ExtendGameplay();
  if (active && truckTurboRatio < 0) {
    truckTurboRatio = 1;
    SendToPlayerCar(engine::Name("OnSlipstreamActive"), true);
  } else if (!active) {
    truckTurboRatio = -1;
    SendToPlayerCar(engine::Name("OnSlipstreamActive"), false);
  }
}

// Lowers the ratio by the share of the duration that has passed, then handles the end of the turbo
// once the ratio is used up. For a turbo of 4 seconds, a frame of 0.02 seconds takes off 0.005.
void TorvaneGameplay::UpdateTurbo(float dt) {
  if (turboRatio < 0) return;
  if (UIIngamePage* hud = UIIngamePage::Active()) hud->OnTurboBarUpdate(turboRatio);
  // A zero duration ends the turbo in its first frame rather than dividing by it.
  turboRatio = turboDuration > 0 ? turboRatio - dt / turboDuration : 0;
  SendToPlayerCar(engine::Name("OnTurboUpdate"), turboRatio);
  // This holds for the whole rest of the turbo, so the normal multiplier is set again in each of
  // those frames, as is the call to CanSpawnTrucks below its own limit.
  if (turboRatio < kTurboTrafficEases) {
    if (TorvaneSpawnManager* spawn = SpawnManager()) spawn->TurboTrafficMultiplier(1);
  }
  if (turboRatio < kTutorialTrucksFrom) {
    if (TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance()) tutorial->CanSpawnTrucks();
  }
  if (turboRatio > 0) return;
  turboCounter = 0;
  // The negative mark makes the next call return at the top, so the closing messages below go out
  // once per turbo.
  turboRatio = -1;
  PlayerKinematics* car = player.Get();
  if (car && car->Body()) SendToOwnObject(engine::Name("RestoreDistancesForSpecialCar"), car->Body()->Position().z);
  if (isPlayerSpecialCar) {
    // UpdateCarChangedTimer gives a longer warning while this flag is set, so the end of the turbo
    // takes that extra away.
    wasStartWithSpecialCar = false;
    StopBlink();
  }
  SendToPlayerCar(engine::Name("OnTurboActive"), false);
  if (UIIngamePage* hud = UIIngamePage::Active()) {
    hud->OnTurboActive(false);
    hud->ResetTurboIndicators();
  }
  SendToPlayerCar(engine::Name("ActivateBlink"), true);
}

void TorvaneGameplay::UpdateTimers(float dt) {
  // The turbo has priority: while carTurboTimer runs, the special vehicle's countdown stands
  // still, and it goes on from the same value once the turbo timer is set to -1.
  if (carTurboTimer >= 0) {
    UpdateCarTurboTimer(dt);
  } else if (carChangedTimer >= 0) {
    UpdateCarChangedTimer(dt);
  }
  UpdateTurbo(dt);
  if (truckTurboRatio >= 0) {
    truckTurboRatio = slipstreamDuration > 0 ? truckTurboRatio - dt / slipstreamDuration : 0;
    // ActivateTruckTurbo sets the ratio back to -1 and tells the car, which stops this branch from
    // running again.
    if (truckTurboRatio <= 0) ActivateTruckTurbo(false);
  }
  // A negative timer means no timed magnet. SetupSpecialCar relies on this: it sets the timer to
  // -1 so that an older pick-up running out can't switch off the vehicle's own magnet.
  if (magnetBonusTimer >= 0) {
    magnetBonusTimer -= dt;
    if (magnetBonusTimer < 0) {
      SendToPlayerCar(engine::Name("ActivateMagnetFx"), false);
      magnetBonusTimer = -1;
      isMagnetActive = false;
    }
  }
}

// Equipping a booster just sets flags and multipliers here; the code that runs the session reads
// them later. SpecialCarSeconds, for one, adds its boost time when startWithSpecialCar is set.
void TorvaneGameplay::OnEquipBooster(BoosterType booster) {
  switch (booster) {
    case BoosterType::Turbo: startWithTurbo = true; break;
    case BoosterType::SpecialCar: startWithSpecialCar = wasStartWithSpecialCar = true; break;
    case BoosterType::DoubleCoins: moneyMultiplier = 2; break;
    case BoosterType::DoubleExp: expMultiplier = 2; break;
    // Every run has the base second already: the booster must give more to be worth its price.
    case BoosterType::MoreCheckpointTime: boosterMoreCheckpointTimeSeconds = kBoosterCheckpointExtraSeconds; break;
    default: break;  // the shield is the car's business
  }
}

// Slipstreams and hits are added up, while the combo keeps its best value: 4 followed by 3 stays
// 4. For a booster the value is a position in initboosters, and one out of range is ignored.
void TorvaneGameplay::UpdateRunParameter(RunParameters parameter, int value) {
  switch (parameter) {
    case RunParameters::Slipstream: slipstreamCounter += value; break;
    case RunParameters::MaxCombo: maxCombo = std::max(maxCombo, value); break;
    case RunParameters::HitsCount: hitsCounter += value; break;
    case RunParameters::Booster:
      if (value >= 0 && value < static_cast<int>(initboosters.size())) initboosters[static_cast<size_t>(value)] = true;
      break;
  }
}

void TorvaneGameplay::ResetRunParameter() {
  slipstreamCounter = 0;
  maxCombo = 0;
  hitsCounter = 0;
  initboosters.fill(false);
}

void TorvaneGameplay::IsHelicopterActive(bool active) {
  isHelicopterActive = active;
  // The spawn manager is told about the end of the helicopter but not about its start.
  if (TorvaneSpawnManager* spawn = SpawnManager(); spawn && !active) spawn->MoreTrucksDectivated();
}

// Stops the warning sound through the sounds manager when there is one and directly otherwise, the
// same choice TickBlink makes when it starts the sound.
void TorvaneGameplay::StopBlink() {
  TorvaneSoundsManager* sounds = TorvaneSoundsManager::Instance();
  engine::AudioSource* source = blinkCarSource.Get();
  if (!source) return;
  if (sounds) {
    sounds->StopSource(source);
  } else {
    source->Stop();
  }
}

// Keeps the warning going: the sound is restarted whenever it has run out, and the car gets a
// blink message about every tenth of a second. The turbo timer passes false and so has the sound
// without the message; the special vehicle's timer passes true.
void TorvaneGameplay::TickBlink(float dt, bool blinkMessage) {
  blinkCarTimer -= dt;
  engine::AudioSource* source = blinkCarSource.Get();
  if (source && !source->IsPlaying()) {
    source->SetVolume(1);
    if (TorvaneSoundsManager* sounds = TorvaneSoundsManager::Instance()) {
      sounds->PlaySource(source);
    } else {
      source->Play();
    }
  }
  if (blinkCarTimer < 0) {
    blinkCarTimer = 0.1f;
    if (blinkMessage) SendToPlayerCar(engine::Name("ActivateBlink"), false);
  }
}

void TorvaneGameplay::UpdateCarTurboTimer(float dt) {
  constexpr float kWarning = 2;
  carTurboTimer -= dt;
  // The sound covers the last 2 seconds. A turbo shorter than that has it from its first frame.
  if (carTurboTimer < kWarning) TickBlink(dt, false);
  if (carTurboTimer < 0) {
    // Exactly -1 rather than the small remainder, the same idle mark that UpdateTimers tests for.
    carTurboTimer = -1;
    StopBlink();
  }
}
