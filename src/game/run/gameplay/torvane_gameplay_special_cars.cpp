// The special vehicles: entering one at a transform truck or from the booster, its timer and warning, leaving it,
// and the debug shortcuts straight into one.

#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/audio/torvane_sounds.h"
#include "game/config/unlocking/unlocking_manager.h"
#include "game/hud/ingame/ui_ingame_page.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/player/player_draft.h"
#include "game/run/player/player_kinematics.h"
#include "game/track/level/level_root.h"
#include "game/traffic/spawn/torvane_spawn_manager.h"
#include "game/traffic/trucks/truck_behaviour.h"

#include <array>
#include <vector>

namespace {
using torvane::CarId;
using torvane::TrasformType;
using Speech = TorvaneSounds::Speech;
using GameSound = TorvaneSounds::GeneralGameSounds;

/// Each special vehicle: its car, its place in `carsList`, what it says and plays on arrival, its mission event and
/// whether it pulls pick-ups in.
struct SpecialVehicleRow {
  TrasformType type;
  CarId car;
  // RowOf finds a row by its type, but the prefab is found by this index, so the order of carsList
  // must match the numbers in the table. The cheats pass the same numbers, 1 to 5, by hand.
  int carsListIndex;
  Speech speech;
  GameSound sound;
  int missionEvent;
  bool magnet;
};
constexpr std::array kSpecialVehicles{
    SpecialVehicleRow{TrasformType::Bigfoot, CarId::Bigfoot, 1, Speech::Bigfoot, GameSound::StartBigfoot, 31, false},
    SpecialVehicleRow{TrasformType::Tank, CarId::Tank, 2, Speech::Tank, GameSound::StartTank, 30, true},
    SpecialVehicleRow{TrasformType::Firetruck, CarId::Firetruck, 3, Speech::FiretruckEnter, GameSound::StartBigfoot, 57,
                      true},
    SpecialVehicleRow{TrasformType::Ufo, CarId::Ufo, 4, Speech::UFOEnter, GameSound::StartBigfoot, 56, false},
    SpecialVehicleRow{TrasformType::Plane, CarId::Plane, 5, Speech::PlaneEnter, GameSound::StartBigfoot, 58, true},
};

// The pointer leads into the constant table, so it stays valid and must not be freed. A type
// without a row, such as None, gives null.
const SpecialVehicleRow* RowOf(TrasformType type) {
  for (const auto& row : kSpecialVehicles) {
    if (row.type == type) return &row;
  }
  return nullptr;
}

bool Flies(CarId car) { return car == CarId::Ufo || car == CarId::Plane; }

/// The Tank's "OnTankActivated" false comes this many seconds before its end.
constexpr float kTankAreaEndsBefore = 3;
constexpr float kWarningSeconds = 2;
constexpr float kRetryAfterJump = 0.1f;
constexpr float kCompleteJumpDistance = 10;
}  // namespace

// Prepares the run for a vehicle and creates it, but leaves the swap itself to ChangePlayerCar in
// the caller. Null can come back after specialCarInUse has been set, so both callers put it back
// to None in that case.
engine::Node* TorvaneGameplay::SetupSpecialCar(TrasformType type) {
  PlayerKinematics* car = player.Get();
  if (car && car->Body()) SendToOwnObject(engine::Name("SaveDistancesForSpecialCar"), car->Body()->Position().z);
  if (TorvaneInterfaceSounds* sounds = interfaceSounds.Get()) {
    // Remembers that the ending-time sound was paused, so that OnChangeCarEvent resumes it on the
    // way back and sends nothing when there was no pause.
    resumeEndTimeSound = true;
    sounds->GetNode()->Send(engine::Name("PauseEndingTimeSound"), true);
  }
  const SpecialVehicleRow* row = RowOf(type);
  if (!row) return nullptr;
  if (UIIngamePage* hud = UIIngamePage::Active()) hud->ActivateSpecialPowerText(true, type);
  specialCarInUse = row->car;
  if (row->magnet) {
    isBoltMagnetActive = true;
    isMagnetActive = true;
    // Stops the countdown of a magnet picked up earlier, which would otherwise clear
    // isMagnetActive in the middle of the vehicle's time.
    magnetBonusTimer = -1;
  }
  if (type == TrasformType::Tank) {
    // Stays set until the end of the area has been told, either by UpdateCarChangedTimer in the
    // last seconds or by LeaveTank, so that the false message is not sent twice.
    tankActivateFlag = true;
    SendToPlayerCar(engine::Name("ActivateMagnetFx"), false);
    SendToOwnObject(engine::Name("OnTankActivated"), true);
  }
  if (TorvaneSounds* sounds = TorvaneSounds::Instance()) {
    sounds->PlaySpeech(row->speech);
    sounds->PlayGeneralGameSound(row->sound);
  }
  MissionEvent(row->missionEvent);
  if (row->carsListIndex >= static_cast<int>(carsList.size())) {
    engine::Log::Error("TorvaneGameplay::SetupSpecialCar: carsList has no vehicle at {}", row->carsListIndex);
    return nullptr;
  }
  return GetWorld().Instantiate(*carsList[static_cast<size_t>(row->carsListIndex)], LevelRootNode());
}

// Switches between the player's own car and a special vehicle. The position also carries the
// direction: a zero vector means back to the own car, and any other value means into the vehicle
// that TransformInto names.
void TorvaneGameplay::OnChangeCarEvent(const engine::Vec3& position) {
  const bool toSpecial = position != engine::Vec3(0);
  // A request for the state the player is already in is dropped, so repeated events do no harm to
  // the saved distances or the sounds.
  if (toSpecial == isPlayerSpecialCar) return;
  PlayerKinematics* oldCar = player.Get();
  // Taken now because both branches below change specialCarInUse, and the "OnFlyingEnded" message
  // needs to know which vehicle was left.
  const CarId left = specialCarInUse;
  isPlayerSpecialCar = !isPlayerSpecialCar;
  engine::Node* newCar = nullptr;
  if (toSpecial) {
    newCar = oldCar ? SetupSpecialCar(oldCar->TransformInto()) : nullptr;
  } else {
    if (specialCarInUse != CarId::None && oldCar && oldCar->Body()) {
      SendToOwnObject(engine::Name("RestoreDistancesForSpecialCar"), oldCar->Body()->Position().z);
    }
    if (resumeEndTimeSound) {
      if (TorvaneInterfaceSounds* sounds = interfaceSounds.Get()) {
        sounds->GetNode()->Send(engine::Name("PauseEndingTimeSound"), false);
      }
    }
    resumeEndTimeSound = false;
    if (UIIngamePage* hud = UIIngamePage::Active()) hud->ActivateSpecialPowerText(false, TrasformType::None);
    // Must run before specialCarInUse is cleared, since LeaveTank returns at once for anything but
    // the Tank, and before ChangePlayerCar, since its message is meant for the vehicle being left.
    LeaveTank();
    isBoltMagnetActive = false;
    isMagnetActive = false;
    specialCarInUse = CarId::None;
    newCar = carSelectedRef ? InstantiateCar(carSelectedRef) : nullptr;
  }
  if (!newCar) {
    // Nothing to change into: the player stays in the car they have.
    isPlayerSpecialCar = !isPlayerSpecialCar;
    if (toSpecial) specialCarInUse = CarId::None;
    return;
  }
  // Untagged before the swap, so a lookup by tag, like the one in BonusBehaviour::FindPlayer,
  // can't pick the new car ahead of ChangePlayerCar.
  newCar->SetTag(engine::Name("Untagged"));
  ChangePlayerCar(newCar, position);
  ShowTimeStoppedBanner(toSpecial);
  if (toSpecial) newCar->Send(engine::Name("CompleteJump"), kCompleteJumpDistance);
  if (Flies(left) && !toSpecial) newCar->Send(engine::Name("OnFlyingEnded"));
  // On the way back specialCarInUse is already None, so this applies just to entering the Ufo or
  // the Plane. The jump is cut short because the vehicle takes to the air at once.
  if (Flies(specialCarInUse)) {
    newCar->Send(engine::Name("StartFlying"));
    newCar->Send(engine::Name("FastEndJump"));
  }
}

// Ends the Tank's area when the vehicle is left. If the timer has already reported the end,
// tankActivateFlag is false and the car's own message is all that goes out.
void TorvaneGameplay::LeaveTank() {
  if (specialCarInUse != CarId::Tank) return;
  SendToPlayerCar(engine::Name("OnDestroyTankArea"));
  // The area's end is normally told in the Tank's last seconds; a vehicle left sooner must still free the lane.
  if (tankActivateFlag) {
    tankActivateFlag = false;
    SendToOwnObject(engine::Name("OnTankActivated"), false);
  }
}

void TorvaneGameplay::RandomSpecialCar() {
  // The booster shop's choice; a start that skipped the shop takes the vehicle traffic would carry next.
  TrasformType type = TruckBehaviour::randomTruckFromInAppPage;
  // The shop's choice is used up by reading it, so a later start does not get the same vehicle
  // again by accident.
  TruckBehaviour::randomTruckFromInAppPage = TrasformType::None;
  if (type == TrasformType::None) {
    if (TorvaneSpawnManager* spawn = SpawnManager()) type = spawn->GetNextSpecialVehicles();
  }
  PlayerKinematics* oldCar = player.Get();
  if (type == TrasformType::None || !oldCar) return;  // no vehicle to give: the run keeps its own car
  // Set before the vehicle is created and taken back if that fails, so the run goes on in its old
  // car with both fields consistent.
  isPlayerSpecialCar = true;
  engine::Node* vehicle = SetupSpecialCar(type);
  if (!vehicle) {
    isPlayerSpecialCar = false;
    specialCarInUse = CarId::None;
    return;
  }
  vehicle->SetTag(engine::Name("Untagged"));
  ChangePlayerCar(vehicle, oldCar->GetNode()->Position());
  ShowTimeStoppedBanner(true);
  if (Flies(specialCarInUse)) {
    vehicle->Send(engine::Name("StartFlying"));
    vehicle->Send(engine::Name("FastEndJump"));
  }
}

// Brings the player back to the own car with sound and protection. OnChangeCarEvent does the swap
// and does nothing if the player is in the own car already; the steps after it still apply then.
void TorvaneGameplay::BackToDefaultCar() {
  StopBlink();
  if (TorvaneSounds* sounds = TorvaneSounds::Instance()) sounds->PlayGeneralGameSound(GameSound::BackToCar);
  carChangedTimer = -1;
  // Read before the swap, which flips the flag.
  const bool wasSpecial = isPlayerSpecialCar;
  OnChangeCarEvent(engine::Vec3(0));
  // Looked up after the swap, so that the effects below go to the car the player has now.
  PlayerKinematics* car = player.Get();
  if (!car) return;
  // With no gameplay time left, the car is set down on the road at height 0. Otherwise the run
  // goes on, and the car gets collision protection because it may appear in the middle of traffic.
  if (gameplayTime <= 0) {
    if (wasSpecial) car->GetNode()->Send(engine::Name("OnChangePlayerEffect"));
    engine::Vec3 position = car->GetNode()->Position();
    position.y = 0;
    car->GetNode()->SetPosition(position);
  } else {
    car->GetNode()->Send(engine::Name("OnCollisionProtectionActivation"), true);
  }
}

// Adds a fixed step per upgrade level to the base time. With a base of 10 seconds, a step of 2 and
// level 3 the result is 16, and a boost time of 5 makes it 21. A car without unlocking data counts
// as level 0.
float TorvaneGameplay::SpecialCarSeconds(CarId car) const {
  int level = 0;
  if (const UnlockingManager::SpecialCarData* data = UnlockingManager::Instance()->GetSpecialCarData(car)) {
    level = data->level;
  }
  float seconds = specialCarTime + static_cast<float>(level) * specialCarDeltaTime;
  if (startWithSpecialCar) seconds += specialCarBoostTime;
  return seconds;
}

// Counts down the time in the special vehicle, warns near the end and then swaps back.
// UpdateTimers calls it while carChangedTimer is not negative and no turbo timer is running.
void TorvaneGameplay::UpdateCarChangedTimer(float dt) {
  carChangedTimer -= dt;
  float t = carChangedTimer;
  float threshold = kWarningSeconds;
  // A turbo in a special vehicle holds the end off by the boost time.
  if (isPlayerSpecialCar && turboRatio >= 0) {
    t -= specialCarBoostTime;
    threshold = specialCarBoostTime + kWarningSeconds + (wasStartWithSpecialCar ? kWarningSeconds : 0);
  }
  // The flag limits this to one message, although the condition on the time stays true for the
  // remaining frames.
  if (t < kTankAreaEndsBefore && specialCarInUse == CarId::Tank && tankActivateFlag) {
    tankActivateFlag = false;
    SendToOwnObject(engine::Name("OnTankActivated"), false);
  }
  if (t < threshold) TickBlink(dt, true);
  if (t >= 0) return;
  StopBlink();
  PlayerKinematics* car = player.Get();
  // Before the run has started the swap is made plainly, without the sound and the protection that
  // BackToDefaultCar adds.
  if (!gameplaystarted) {
    OnChangeCarEvent(engine::Vec3(0));
    carChangedTimer = -1;
  } else if (car && (car->IsJumping() || car->IsLifting())) {
    // A car in the air is not swapped. The timer gets another 0.1 seconds, and this repeats until
    // the car is neither jumping nor lifting.
    carChangedTimer = kRetryAfterJump;
  } else {
    BackToDefaultCar();
  }
}

// Puts the player straight into a vehicle without going through SetupSpecialCar. The magnet, the
// Tank's area and flying are therefore not set up here, and the cheats below add what their
// vehicle needs after this returns.
void TorvaneGameplay::EnterSpecialCarByCheat(int carsListIndex, CarId car) {
  PlayerKinematics* oldCar = player.Get();
  // Just the upper end of the index is checked, so callers must pass a position that is not
  // negative.
  if (!oldCar || carsListIndex >= static_cast<int>(carsList.size())) return;
  isPlayerSpecialCar = true;
  if (UIIngamePage* hud = UIIngamePage::Active()) {
    hud->ActivateSpecialPowerText(true, UnlockingManager::FromCarIdToTrasformType(car));
  }
  engine::Node* vehicle = GetWorld().Instantiate(*carsList[static_cast<size_t>(carsListIndex)], LevelRootNode());
  if (!vehicle) return;
  vehicle->SetTag(engine::Name("Untagged"));
  if (oldCar->Body()) SendToOwnObject(engine::Name("SaveDistancesForSpecialCar"), oldCar->Body()->Position().z);
  specialCarInUse = car;
  if (TorvaneInterfaceSounds* sounds = interfaceSounds.Get()) {
    resumeEndTimeSound = true;
    sounds->GetNode()->Send(engine::Name("PauseEndingTimeSound"), true);
  }
  ChangePlayerCar(vehicle, oldCar->GetNode()->Position());
  ShowTimeStoppedBanner(true);
}

void TorvaneGameplay::ShowTimeStoppedBanner(bool shown) const {
  UIIngamePage* hud = UIIngamePage::Active();
  if (!hud) return;  // a run without the in-run page shows no banner
  hud->GetNode()->Send(engine::Name(shown ? "OnLaunchTimeStoppedFlyer" : "OnDestroyTimeStoppedFlyer"));
}

void TorvaneGameplay::BigfootCheat() {
  EnterSpecialCarByCheat(1, CarId::Bigfoot);
  // The player is fetched after the swap, so the message reaches the car in use now; the other
  // cheats do the same.
  if (PlayerKinematics* car = player.Get()) car->GetNode()->Send(engine::Name("ActivateDraftParticles"), true);
}

void TorvaneGameplay::TankCheat() {
  EnterSpecialCarByCheat(2, CarId::Tank);
  // tankActivateFlag has to be set along with the message below, or neither the timer nor
  // LeaveTank would announce the end of the area.
  isMagnetActive = isBoltMagnetActive = tankActivateFlag = true;
  SendToOwnObject(engine::Name("OnTankActivated"), true);
}

void TorvaneGameplay::FiretruckCheat() {
  EnterSpecialCarByCheat(3, CarId::Firetruck);
  if (PlayerKinematics* car = player.Get()) car->GetNode()->Send(engine::Name("ActivateDraftParticles"), true);
  tankActivateFlag = isBoltMagnetActive = isMagnetActive = true;
}

void TorvaneGameplay::UfoCheat() {
  EnterSpecialCarByCheat(4, CarId::Ufo);
  if (PlayerKinematics* car = player.Get()) {
    car->GetNode()->Send(engine::Name("StartFlying"));
    car->GetNode()->Send(engine::Name("ActivateDraftParticles"), false);
  }
}

void TorvaneGameplay::PlaneCheat() {
  EnterSpecialCarByCheat(5, CarId::Plane);
  isBoltMagnetActive = isMagnetActive = true;
  // As in SetupSpecialCar, an older magnet countdown must not end the Plane's magnet.
  magnetBonusTimer = -1;
  if (PlayerKinematics* car = player.Get()) car->GetNode()->Send(engine::Name("StartFlying"));
}
