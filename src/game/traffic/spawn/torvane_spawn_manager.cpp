/*
 * Fills the road ahead of the player and clears away what is finished. Each fixed step updates the
 * linked cars and bonuses, turns the run distance into due records, then places at most one of
 * them, chosen by flag and priority, plus a checkpoint if one is due. Trucks also have a queue of
 * due distances, because their lane is picked early and kept clear, so code that places or gives
 * up a truck has to update that queue too. Each frame looks at a slice of the placed objects and
 * returns the finished ones to the pool. Messages of the run reset, tighten or shift the schedule.
 */
#include "game/traffic/spawn/torvane_spawn_manager.h"

#include "engine/base/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/core/collaborators.h"
#include "game/core/time_manager.h"
#include "game/run/environment/torvane_environment.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/pickups/bonus_behaviour.h"
#include "game/run/pickups/spawnable_object_type.h"
#include "game/run/player/player_draft.h"
#include "game/run/player/player_kinematics.h"
#include "game/run/pools/object_type_names.h"
#include "game/run/pools/torvane_objects_pool.h"
#include "game/run/tutorial/torvane_tutorial_manager.h"
#include "game/traffic/opponents/opponent_kinematics.h"
#include "game/traffic/police/police_behaviour.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/shell/page_names.h"

#include <algorithm>

namespace {

using ObjectType = torvane::ObjectType;
using LaneRule = torvane::TrafficDirectionConfiguration;
using TutorialType = TorvaneTutorialManager::TutorialType;

// The three key tables, the `values` array and `backupTrafficValues` share one order: start
// minimum, start maximum, end minimum, end maximum. They are matched by index, so a change of
// order in one must be made in all.
constexpr std::array<std::string_view, 4> kInitKeys{"start_min_spawn_distance", "start_max_spawn_distance",
                                                    "end_min_spawn_distance", "end_max_spawn_distance"};
constexpr std::array<std::string_view, 4> kLimitKeys{"max_start_min_spawn_distance", "max_start_max_spawn_distance",
                                                     "max_end_min_spawn_distance", "max_end_max_spawn_distance"};
constexpr std::array<std::string_view, 4> kIncrementKeys{
    "delta_start_min_spawn_distance", "delta_start_max_spawn_distance", "delta_end_min_spawn_distance",
    "delta_end_max_spawn_distance"};

/// A save-me moves the spacing origin on by this much.
constexpr float kResurrectSpacing = 80;
/// The run distance a truck announces itself within, and the wider look-ahead of other road users.
constexpr float kTruckWarning = 80;
constexpr float kTruckShortly = 150;
// An object thrown higher than this is removed however near the player it is.
constexpr float kRemoveHeight = 10;

bool IsTruckType(ObjectType type) { return torvane::IsATruck(type); }

// Zero when there is no time manager or master source, which leaves the timers that use it
// standing still.
float MasterDelta() {
  const TimeManager* time = TimeManager::Instance();
  return time && time->MasterSource() ? time->MasterSource()->DeltaTime() : 0;
}

// Null, or an object without the type component, gives None, so callers can pass an entry whose
// object is gone.
ObjectType TypeOf(engine::Node* object) {
  const SpawnableObjectType* spawnable = object ? object->Get<SpawnableObjectType>() : nullptr;
  return spawnable ? spawnable->type : ObjectType::None;
}

// Writes the pose to the rigidbody as well as the node, so that a reused object's body does not
// keep the place where it was last used.
void SetPose(engine::Node* object, const engine::Vec3& position, const engine::Quat& rotation) {
  object->SetPositionAndRotation(position, rotation);
  if (engine::Rigidbody* body = object->Get<engine::Rigidbody>()) {
    body->SetPosition(position);
    body->SetRotation(rotation);
  }
}

}  // namespace

// Messages arrive by these strings, not by the method names, so a handler can be renamed freely
// while its string must match what the senders use. The cast on SpawnSingleObstacle selects the
// signature that takes the obstacle data.
void TorvaneSpawnManager::Describe(engine::TypeInfo<TorvaneSpawnManager>& type) {
  type.Field("player", &TorvaneSpawnManager::player)
      .Field("checkpointDistance", &TorvaneSpawnManager::checkpointDistance)
      .Field("objectDistanceForRemoving", &TorvaneSpawnManager::objectDistanceForRemoving)
      .Field("maxStartMinSpawn", &TorvaneSpawnManager::maxStartMinSpawn)
      .Field("maxStartMaxSpawn", &TorvaneSpawnManager::maxStartMaxSpawn)
      .Field("maxEndMinSpawn", &TorvaneSpawnManager::maxEndMinSpawn)
      .Field("maxEndMaxSpawn", &TorvaneSpawnManager::maxEndMaxSpawn)
      .Field("deltaStartMinSpawn", &TorvaneSpawnManager::deltaStartMinSpawn)
      .Field("deltaStartMaxSpawn", &TorvaneSpawnManager::deltaStartMaxSpawn)
      .Field("deltaEndMinSpawn", &TorvaneSpawnManager::deltaEndMinSpawn)
      .Field("deltaEndMaxSpawn", &TorvaneSpawnManager::deltaEndMaxSpawn)
      .Field("objectsToSpawn", &TorvaneSpawnManager::objectsToSpawn)
      .Field("carsEvaluatedPerFrame", &TorvaneSpawnManager::carsEvaluatedPerFrame)
      .Handler("OnStartGame", &TorvaneSpawnManager::OnStartGame)
      .Handler("RaceStarted", &TorvaneSpawnManager::RaceStarted)
      .Handler("OnGameover", &TorvaneSpawnManager::OnGameover)
      .Handler("PlayerIsResurrected", &TorvaneSpawnManager::PlayerIsResurrected)
      .Handler("OnChangeVehicleSpawnData", &TorvaneSpawnManager::OnChangeVehicleSpawnData)
      .Handler("SaveDistancesForSpecialCar", &TorvaneSpawnManager::SaveDistancesForSpecialCar)
      .Handler("RestoreDistancesForSpecialCar", &TorvaneSpawnManager::RestoreDistancesForSpecialCar)
      .Handler("OnTankActivated", &TorvaneSpawnManager::OnTankActivated)
      .Handler("TruckRemoved", &TorvaneSpawnManager::TruckRemoved)
      .Handler("OnChangePlayerCar", &TorvaneSpawnManager::OnChangePlayerCar)
      .Handler("OnTutorialChange", &TorvaneSpawnManager::OnTutorialChange)
      .Handler("OnPause", &TorvaneSpawnManager::OnPause)
      .Handler("OnResume", &TorvaneSpawnManager::OnResume)
      .Handler("ActivateBadGuy", &TorvaneSpawnManager::ActivateBadGuy)
      .Handler("SpawnSingleObstacle",
               static_cast<void (TorvaneSpawnManager::*)(const TrackObstaclesManager::SpawnObstacleData&)>(
                   &TorvaneSpawnManager::SpawnSingleObstacle))
      .Handler("AvoidLaneForRoadWork", &TorvaneSpawnManager::AvoidLaneForRoadWork)
      .Handler("ActivateNextPoliceCar", &TorvaneSpawnManager::ActivateNextPoliceCar)
      .Handler("OnTankShot", &TorvaneSpawnManager::OnTankShot)
      .Handler("OnPauseChangeLaneUpdate", &TorvaneSpawnManager::OnPauseChangeLaneUpdate)
      .Handler("RemoveHelicopter", &TorvaneSpawnManager::RemoveHelicopter);
}
TORVANE_REGISTER(TorvaneSpawnManager);

// `newObjectDistance` is left out: it is the running state of the schedule, not configuration, and
// starts at -1 for "not yet scheduled".
void SpawnableObjectClass::Describe(engine::TypeInfo<SpawnableObjectClass>& type) {
  type.Field("startMinSpawnDistance", &SpawnableObjectClass::startMinSpawnDistance)
      .Field("startMaxSpawnDistance", &SpawnableObjectClass::startMaxSpawnDistance)
      .Field("endMinSpawnDistance", &SpawnableObjectClass::endMinSpawnDistance)
      .Field("endMaxSpawnDistance", &SpawnableObjectClass::endMaxSpawnDistance)
      .Field("priority", &SpawnableObjectClass::priority)
      .Field("type", &SpawnableObjectClass::type)
      .Field("alwaysSpawn", &SpawnableObjectClass::alwaysSpawn)
      .Field("avoidSpecialEvents", &SpawnableObjectClass::avoidSpecialEvents);
}

TorvaneSpawnManager::TorvaneSpawnManager() = default;
TorvaneSpawnManager::~TorvaneSpawnManager() = default;

// ---- lifecycle ----

void TorvaneSpawnManager::OnCreate() {
  instance = this;
  objectsPool = KVX::Core::Require(*this, GetNode()->Get<TorvaneObjectsPool>(),
                                   "TorvaneObjectsPool on its own object, as the traffic's managers prefab has it");
  // The manager draws from its own generator, seeded once from the world's, so its later draws do
  // not advance the world's sequence.
  random.seed(static_cast<std::mt19937::result_type>(GetWorld().GetRandom().Next()));
  if (const TorvaneDataLoader* loader = TorvaneDataLoader::Instance()) {
    // Has to be read before UpdateTrafficDataByPlayerLevel, which copies it into the checkpoint
    // record.
    checkpointDistance = loader->GetCheckpointDistance();
  }
  UpdateTrafficDataByPlayerLevel();
  opponents.clear();
  wantToSpawn.clear();
  nextTruckSpawnPosition.clear();
  availableSpecialVehicles.clear();
  // A negative value means the lane is open; zero or more is the time it still stays closed.
  freeLanes.fill(-1);
}

void TorvaneSpawnManager::OnBegin() {
  if (engine::Node* managers = GetWorld().FindWithTag("GameplayManagers")) {
    gameplayManager = managers->Get<TorvaneGameplay>();
    environmentManager = managers->Get<TorvaneEnvironment>();
    trackObstaclesManager = managers->Get<TrackObstaclesManager>();
  }
  cameraManager = GetWorld().FindWithTag("MainCamera");
  // A player already set is kept; the tag is searched only when there is none.
  if (!player) OnChangePlayerCar();
  ResetAvailableSpecialVehicles();
}

void TorvaneSpawnManager::OnDestroy() {
  // Clears the shared pointer only if it still points here, so a manager that has since taken over
  // is not unregistered.
  if (instance.Get() == this) instance = nullptr;
  __opponents.Clear();
  __bonuses.Clear();
}

// ---- messages of the run ----

void TorvaneSpawnManager::OnStartGame() {
  // CollectDueRecords schedules nothing while this is false, which is how OnGameover stops new
  // placements.
  started = true;
  // With the origin at 80, the first ordinary placement waits until the run distance exceeds 80
  // plus `kMinSpawnSpacing`.
  lastPositionSpawn = kResurrectSpacing;
  lastOpponentSpawn = nullptr;
  for (SpawnableObjectClass& record : objectsToSpawn) record.Reset();
  freeLanes.fill(-1);
  nextTruckSpawnPosition.clear();
  nextTruckLane = -1;
  truckIsComing = false;
  wantToSpawn.clear();
  spawnDelayed = {};
  tankRuleInForce = false;
  // Undoes the tightening of OnChangeVehicleSpawnData, so a new run begins with the configured
  // traffic gaps. The index is -1 when the schedule has no traffic record.
  if (vehicleTrafficIndex >= 0) {
    SpawnableObjectClass& traffic = objectsToSpawn[static_cast<size_t>(vehicleTrafficIndex)];
    traffic.startMinSpawnDistance = backupTrafficValues[0];
    traffic.startMaxSpawnDistance = backupTrafficValues[1];
    traffic.endMinSpawnDistance = backupTrafficValues[2];
    traffic.endMaxSpawnDistance = backupTrafficValues[3];
  }
  ResetAvailableSpecialVehicles();
}

void TorvaneSpawnManager::RaceStarted() {
  // Found at the first frame, or here when it joined the managers later.
  if (!trackObstaclesManager) trackObstaclesManager = Get<TrackObstaclesManager>();
  firstSpecialVehicleInSession = true;
  // Must come before the loop below, since it refreshes the backup values that the loop copies
  // into the traffic record.
  UpdateTrafficDataByPlayerLevel();
  lastPositionSpawn = kResurrectSpacing;
  lastOpponentSpawn = nullptr;
  // Only traffic and trucks start over here; the other records keep the distance at which they are
  // next due.
  for (SpawnableObjectClass& record : objectsToSpawn) {
    if (record.type == ObjectType::TrafficVehicle) {
      record.startMinSpawnDistance = backupTrafficValues[0];
      record.startMaxSpawnDistance = backupTrafficValues[1];
      record.endMinSpawnDistance = backupTrafficValues[2];
      record.endMaxSpawnDistance = backupTrafficValues[3];
      record.Reset();
    } else if (IsTruckType(record.type)) {
      record.Reset();
    }
  }
}

void TorvaneSpawnManager::OnGameover() {
  started = false;
  DestroyAllObjects();
}

void TorvaneSpawnManager::PlayerIsResurrected() {
  // Pushes the next placement back, giving the revived player an emptier stretch: an origin of 500
  // becomes 580.
  lastPositionSpawn += kResurrectSpacing;
  TorvaneObjectsPool* pool = objectsPool.Get();
  if (pool) pool->NotifyDestroyingExplosion(nullptr);
  // Runs from the end because ReturnToPool erases the entry and shifts the later ones down; those
  // have already been handled.
  for (size_t i = opponents.size(); i-- > 0;) {
    engine::Node* object = opponents[i].Get();
    const ObjectType type = TypeOf(object);
    // Checkpoints, bonuses, road works and guard rails stay on the road; whatever else was placed
    // goes back.
    if (object && (type == ObjectType::Checkpoint || IsABonus(type) || type == ObjectType::RoadWork ||
                   type == ObjectType::StartGuardRail || type == ObjectType::CentralGuardRail ||
                   type == ObjectType::EndGuardRail)) {
      continue;
    }
    // A police car leaves the chase first, or it would count as active for the rest of the run.
    if (PoliceBehaviour* police = object ? object->Get<PoliceBehaviour>() : nullptr) police->DectivatePolice();
    ReturnToPool(i);
  }
}

void TorvaneSpawnManager::OnChangeVehicleSpawnData() {
  if (vehicleTrafficIndex < 0) return;
  SpawnableObjectClass& traffic = objectsToSpawn[static_cast<size_t>(vehicleTrafficIndex)];
  auto tighten = [](float& distance, float increment, float limit, float configured) {
    // Shortens the distance by one step, but not below the limit, and never leaves it above the
    // configured value. With an increment of 10 and a limit of 60, 100 becomes 90, and 65 becomes
    // 60 and stays there. If the limit were larger than the configured value, the configured one
    // would win.
    distance = std::min(std::max(distance - increment, limit), configured);
  };
  tighten(traffic.startMinSpawnDistance, deltaStartMinSpawn, maxStartMinSpawn, min_startMinSpawn);
  tighten(traffic.startMaxSpawnDistance, deltaStartMaxSpawn, maxStartMaxSpawn, min_startMaxSpawn);
  tighten(traffic.endMinSpawnDistance, deltaEndMinSpawn, maxEndMinSpawn, min_endMinSpawn);
  tighten(traffic.endMaxSpawnDistance, deltaEndMaxSpawn, maxEndMaxSpawn, min_endMaxSpawn);
}

void TorvaneSpawnManager::SaveDistancesForSpecialCar(float playerZ) { initialPlayerDistance = playerZ; }

void TorvaneSpawnManager::RestoreDistancesForSpecialCar(float playerZ) {
  for (SpawnableObjectClass& record : objectsToSpawn) {
    // Moves the due distance on by what was driven since SaveDistancesForSpecialCar. Saved at 1000
    // and restored at 1600, a record due at 1100 is now due at 1700, still 100 ahead.
    if (record.avoidSpecialEvents) record.newObjectDistance += playerZ - initialPlayerDistance;
  }
}

// Swaps the traffic direction rule for one that keeps the central lane free, and puts the saved
// rule back when the tank ends. The flag keeps a repeated start from saving the tank's own rule as
// the one to restore.
void TorvaneSpawnManager::OnTankActivated(bool active) {
  TorvaneEnvironment* environment = environmentManager.Get();
  if (!environment) return;
  if (!active) {
    environment->currentTrafficDirection = backupLanesConfig;
    tankRuleInForce = false;
    return;
  }
  // Saved at every tank start, so a tank in one location never restores another location's rule.
  if (!tankRuleInForce) backupLanesConfig = environment->currentTrafficDirection;
  tankRuleInForce = true;
  // In these two locations the rule also limits trucks to lanes 3 and up, see ChooseFreeLane.
  const bool oncomingLocation = environment->currentEnvironment == torvane::Environments::Asia ||
                                environment->currentEnvironment == torvane::Environments::USA;
  environment->currentTrafficDirection =
      oncomingLocation ? LaneRule::AvoidCentralLaneForwardBackward : LaneRule::AvoidCentralLane;
}

void TorvaneSpawnManager::TruckRemoved() { isTruckOnScreen -= 1; }

void TorvaneSpawnManager::OnChangePlayerCar() {
  if (engine::Node* car = GetWorld().FindWithTag("Player")) player = car->Get<PlayerKinematics>();
}

// ---- the schedule ----

void TorvaneSpawnManager::UpdateTrafficDataByPlayerLevel() {
  const TorvaneDataLoader* loader = TorvaneDataLoader::Instance();
  if (loader) {
    maxStartMinSpawn = loader->GetTrafficData("limit", kLimitKeys[0]);
    maxStartMaxSpawn = loader->GetTrafficData("limit", kLimitKeys[1]);
    maxEndMinSpawn = loader->GetTrafficData("limit", kLimitKeys[2]);
    maxEndMaxSpawn = loader->GetTrafficData("limit", kLimitKeys[3]);
    deltaStartMinSpawn = loader->GetTrafficData("increment", kIncrementKeys[0]);
    deltaStartMaxSpawn = loader->GetTrafficData("increment", kIncrementKeys[1]);
    deltaEndMinSpawn = loader->GetTrafficData("increment", kIncrementKeys[2]);
    deltaEndMaxSpawn = loader->GetTrafficData("increment", kIncrementKeys[3]);
  }
  vehicleTrafficIndex = -1;
  for (size_t i = 0; i < objectsToSpawn.size(); ++i) {
    SpawnableObjectClass& record = objectsToSpawn[i];
    std::array<float, 4> values{record.startMinSpawnDistance, record.startMaxSpawnDistance, record.endMinSpawnDistance,
                                record.endMaxSpawnDistance};
    if (record.type == ObjectType::Checkpoint) {
      // All four values are equal, so Gap() comes out as exactly the checkpoint distance.
      values.fill(static_cast<float>(checkpointDistance));
    } else if (IsABonus(record.type) && loader) {
      const std::string_view name = engine::EnumName(record.type);
      for (size_t k = 0; k < 4; ++k) values[k] = loader->GetPowerUpsData(name, kInitKeys[k]);
    } else if (record.type == ObjectType::TrafficVehicle) {
      if (loader) {
        for (size_t k = 0; k < 4; ++k) values[k] = loader->GetTrafficData("init", kInitKeys[k]);
      }
      // Remembers the traffic record by its index in `objectsToSpawn`, so the list must not be
      // reordered without running this again. With several traffic records the last one is
      // remembered.
      vehicleTrafficIndex = static_cast<int>(i);
      // The backup is what a new run restores; the `min_` values below are the ceiling that
      // tightening respects.
      backupTrafficValues = values;
      min_startMinSpawn = values[0];
      min_startMaxSpawn = values[1];
      min_endMinSpawn = values[2];
      min_endMaxSpawn = values[3];
    }
    record.startMinSpawnDistance = values[0];
    record.startMaxSpawnDistance = values[1];
    record.endMinSpawnDistance = values[2];
    record.endMaxSpawnDistance = values[3];
  }
  if (vehicleTrafficIndex < 0 && !objectsToSpawn.empty()) {
    engine::Log::Error("spawn manager: the schedule has no TrafficVehicle record");
  }
}

void TorvaneSpawnManager::OnFixedStep() {
  for (OpponentKinematics* car = __opponents.Head(); car;) {
    // The successor is read before the update, so the walk goes on even if the update takes the
    // car out of the list.
    OpponentKinematics* following = car->next.Get();
    car->MyFixedUpdate();
    car = following;
  }
  for (BonusBehaviour* bonus = __bonuses.Head(); bonus;) {
    BonusBehaviour* following = bonus->next.Get();
    bonus->MyFixedUpdate();
    bonus = following;
  }
  FixedStepSchedule();
}

// One pass of the schedule, whose order matters: records are collected before one is chosen, and
// settling comes last because it needs to know what was placed. `d` may be replaced by
// ScheduleDistance, and the later steps must all use that value.
void TorvaneSpawnManager::FixedStepSchedule() {
  PlayerKinematics* car = player.Get();
  if (!car) return;
  float d = car->Distance();
  const bool tutorialOn = IsTutorialActive();
  if (!ScheduleDistance(*car, tutorialOn, d)) return;
  CollectDueRecords(*car, tutorialOn, d);
  const bool canSpawn = CanSpawnNow(d);
  // A record held back in the previous step is still in this list, so the pass can go on when
  // nothing new is due.
  if (wantToSpawn.empty()) return;
  DueChoice due = ChooseDue(canSpawn);
  PlaceDue(due, d);
  SettleDue(due);
}

// Decides whether the schedule runs in this step and on which distance. During the tutorial that
// is the player's z instead of the run distance, and nothing is scheduled while the slipstream or
// turbo lesson is next.
bool TorvaneSpawnManager::ScheduleDistance(PlayerKinematics& car, bool tutorialOn, float& d) {
  if (tutorialOn) {
    // Not null here, since `tutorialOn` already required an instance.
    TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance();
    const UIManager* ui = UIManager::Instance();
    if (ui && ui->ActivePageName() == kIngamePage) {
      tutorial->UpdateTutorial(MasterDelta());
      const int index = tutorial->NextTutorialIndex();
      if (index >= 0) {
        tutorial->ResetTutorialTimer();
        if (index == 3) PlaceTutorialTrucks();
      }
    }
    const TutorialType next = tutorial->NextTutorial();
    if (next == TutorialType::SingleSlipstream || next == TutorialType::Turbo) return false;
    d = PlayerZ();
    return true;
  }
  const TorvaneGameplay* gameplay = gameplayManager.Get();
  if (!car.PlayerIsStopping() && !(gameplay && gameplay->Gameplaystarted())) return false;
  // True only for the last 80 before the front truck is due: for one due at 1000 it holds at 930
  // but not at 900, nor at 1000 itself.
  truckIsComing = !nextTruckSpawnPosition.empty() && nextTruckSpawnPosition.front() - d > 0 &&
                  nextTruckSpawnPosition.front() - d < kTruckWarning;
  // The lane is drawn once and then kept, so that LaneIsFree can hold it clear until the truck
  // arrives.
  if (truckIsComing && nextTruckLane < 0) nextTruckLane = ChooseFreeLane({.isTruck = true});
  return true;
}

void TorvaneSpawnManager::CollectDueRecords(const PlayerKinematics& car, bool tutorialOn, float d) {
  const bool turbo = car.TurboOn();
  const bool special = gameplayManager && gameplayManager->IsSpecialCarActive();
  for (size_t i = 0; i < objectsToSpawn.size(); ++i) {
    SpawnableObjectClass& record = objectsToSpawn[i];
    const bool isTraffic = record.type == ObjectType::TrafficVehicle;
    if (tutorialOn && !isTraffic) continue;
    // Skipping leaves the due distance untouched; it does not use up a placement.
    if (record.avoidSpecialEvents && (turbo || special)) continue;
    if (!started) continue;
    const float old = record.newObjectDistance;
    if (old != -1 && d < old) continue;
    // `turboTrafficMultiplier` stretches or shrinks only the traffic gaps.
    const float gap = record.Gap() * (isTraffic ? turboTrafficMultiplier : 1.0f);
    const bool truck = IsTruckType(record.type);
    // Such a record loses this occurrence but still moves on to its next due distance below.
    const bool skippedBySpeed = (turbo && record.type == ObjectType::BonusTurbo) || ((turbo || special) && truck);
    if (old != -1 && !skippedBySpeed) wantToSpawn.push_back({static_cast<int>(i), old});
    // A truck due now that will not come gives up its entry, so the queue's head stays the next real truck.
    if (old != -1 && skippedBySpeed && truck) DropTruckEntry(old);
    // Advancing from the old due distance instead of from `d` keeps the rhythm: due at 300 with a
    // gap of 100 and seen at 305, the next is 400, not 405. A record advances one gap per step.
    // The first checkpoint subtracts `kSpawnAhead`, because SpawnObject places it that far in
    // front of the player.
    record.newObjectDistance = record.type == ObjectType::Checkpoint && old == -1 ? d + gap - kSpawnAhead : old + gap;
    // The queue receives the same value as the record, so a later lookup by due distance can find
    // this entry.
    if (truck) nextTruckSpawnPosition.push_back(record.newObjectDistance);
    if (record.type == ObjectType::Checkpoint) nextCheckpointPosition = record.newObjectDistance;
  }
}

// Two conditions: enough distance since the last placement, and the last placed car not too far
// ahead. A car that pulls away therefore holds back further placements until the player closes in
// or the car is returned to the pool.
bool TorvaneSpawnManager::CanSpawnNow(float d) const {
  bool canSpawn = d - lastPositionSpawn > kMinSpawnSpacing;
  if (const OpponentKinematics* last = lastOpponentSpawn.Get()) {
    canSpawn = canSpawn && last->GetNode()->Position().z - PlayerZ() < kMaxLastSpawnAhead;
  }
  return canSpawn;
}

// Picks the winner without placing anything. Checkpoints are set aside and ignore the spacing. A
// flagged record replaces an ordinary choice made earlier in the list and shuts out later ones;
// among ordinary records the lowest priority wins, and on a tie the one listed first.
TorvaneSpawnManager::DueChoice TorvaneSpawnManager::ChooseDue(bool canSpawn) {
  // The comparison is strict, so an ordinary record with a priority of 999 or more would not be
  // chosen.
  int best = 999;
  DueChoice due;
  bool alwaysChosen = false;
  for (const DueRecord& entry : wantToSpawn) {
    const SpawnableObjectClass& record = objectsToSpawn[static_cast<size_t>(entry.index)];
    if (record.type == ObjectType::Checkpoint) {
      due.checkpoint = entry;
    } else if (record.alwaysSpawn) {
      if (canSpawn) {
        due.choice = entry;
        alwaysChosen = true;
      } else {
        // Too close to the last placement: the record is remembered here, and SettleDue puts it
        // back for the next step.
        spawnDelayed = entry;
      }
    } else if (canSpawn && !alwaysChosen && record.priority < best) {
      best = record.priority;
      due.choice = entry;
    }
  }
  return due;
}

void TorvaneSpawnManager::PlaceDue(DueChoice& due, float d) {
  if (due.choice.index >= 0 && spawnDelayed.index < 0) {
    const SpawnableObjectClass& record = objectsToSpawn[static_cast<size_t>(due.choice.index)];
    const bool coins = record.type == ObjectType::BonusMoney;
    // Coins come as a row of five, 5 apart, so the last lies 20 beyond the first.
    lastOpponentSpawn = SpawnObject(record, {.quantity = coins ? 5 : 1, .distanceBetween = coins ? 5.0f : 0.0f});
    lastPositionSpawn = d;
    // Set even if SpawnObject found no lane and placed nothing. SettleDue then leaves a truck's
    // queue entry alone, which is why SpawnObject drops that entry itself.
    due.choicePlaced = true;
  }
  if (due.checkpoint.index >= 0) {
    SpawnObject(objectsToSpawn[static_cast<size_t>(due.checkpoint.index)], {});
  }
}

void TorvaneSpawnManager::SettleDue(const DueChoice& due) {
  for (const DueRecord& entry : wantToSpawn) {
    const bool placed = due.choicePlaced && entry.index == due.choice.index;
    const bool delayed = spawnDelayed.index >= 0 && entry.index == spawnDelayed.index;
    // A truck that lost to another record will not come, so its queue entry must go, or a lane
    // would be held clear for nothing.
    if (!placed && !delayed && IsTruckType(objectsToSpawn[static_cast<size_t>(entry.index)].type)) {
      DropTruckEntry(entry.due);
    }
  }
  wantToSpawn.clear();
  if (spawnDelayed.index >= 0) {
    // Put back with its original due distance, to compete again in the next step.
    wantToSpawn.push_back(spawnDelayed);
    spawnDelayed = {};
  }
}

void TorvaneSpawnManager::DropTruckEntry(float due) {
  // Compares floats exactly and removes at most one entry; a value that is not in the queue
  // changes nothing.
  auto found = std::find(nextTruckSpawnPosition.begin(), nextTruckSpawnPosition.end(), due);
  if (found != nextTruckSpawnPosition.end()) nextTruckSpawnPosition.erase(found);
}

engine::Node* TorvaneSpawnManager::TakeFromPool(ObjectType type) {
  TorvaneObjectsPool* pool = objectsPool.Get();
  engine::Node* object = pool ? pool->RequestObject(type) : nullptr;
  if (!object) engine::Log::Error("spawn manager: the pool gave no {}", engine::EnumName(type));
  return object;
}

// Places `quantity` objects of the record's type in one lane and returns the kinematics of the
// last one taken from the pool. The result is null when no lane is free, when the pool gives
// nothing, or when that last object is a checkpoint or has no kinematics, so null does not prove
// that nothing was placed; `placedCount` tells that.
OpponentKinematics* TorvaneSpawnManager::SpawnObject(const SpawnableObjectClass& record, const Placement& placement) {
  const int quantity = placement.quantity;
  const float distanceBetween = placement.distanceBetween;
  const int forceLane = placement.forceLane.value_or(-1);
  const engine::Vec3 positionOffset = placement.positionOffset.value_or(engine::Vec3{0, 0, 0});
  placedCount = 0;
  const bool truck = IsTruckType(record.type);
  const bool tutorialOn = IsTutorialActive();
  int lane = forceLane;
  if (lane < 0) {
    lane = ChooseFreeLane({});
    // A checkpoint spans the road: it needs no free lane.
    if (record.type == ObjectType::Checkpoint && lane < 0) lane = 0;
    if (!truck && lane < 0) return nullptr;
    if (truck && nextTruckLane < 0) {
      // The schedule has already moved the record on by one gap, so subtracting it gives the due
      // distance of this truck: 500 with a gap of 200 gives 300.
      if (!tutorialOn) DropTruckEntry(record.newObjectDistance - record.Gap());
      return nullptr;
    }
  }
  const float base = PlayerZ() + kSpawnAhead;
  OpponentKinematics* result = nullptr;
  bool big = false;
  for (int i = 0; i < quantity; ++i) {
    ObjectType type = record.type;
    if (type == ObjectType::BonusMoney && !tutorialOn) {
      const bool oncoming = gameplayManager && gameplayManager->IsInWrongDirection(lane);
      // In a lane of oncoming traffic the whole row is big coins. Elsewhere only the last can be,
      // for 49 of the 100 possible draws (51 to 99). The tutorial has no big coins.
      if (oncoming || (i == quantity - 1 && UniformInt(0, 99) >= 51)) big = true;
      if (big) type = ObjectType::BonusMoneyBig;
    }
    engine::Node* object = TakeFromPool(type);
    // An empty pool costs only this one object; the rest of the row keeps its positions.
    if (!object) continue;
    engine::Vec3 position = engine::Vec3{0, 0, base + static_cast<float>(i) * distanceBetween} + positionOffset;
    if (IsABonus(type)) position.z += 5;
    SetPose(object, position, engine::Quat{1, 0, 0, 0});
    SpawnableObjectType* spawnable = object->Get<SpawnableObjectType>();
    // Despawning reads the type from this component, so an object without one receives it here.
    if (!spawnable) spawnable = object->Add<SpawnableObjectType>();
    spawnable->type = type;
    OpponentKinematics* kinematics = object->Get<OpponentKinematics>();
    result = nullptr;
    if (type != ObjectType::Checkpoint && kinematics) {
      if (truck) {
        // Counted down again by the TruckRemoved message.
        isTruckOnScreen += 1;
        kinematics->CurrentLane(nextTruckLane);
      } else {
        kinematics->CurrentLane(lane);
      }
      if (tutorialOn && forceLane >= 0) kinematics->CurrentLane(forceLane);
      // Sent after the pose, type and lane are set, so the object resets itself with its new
      // values.
      object->Send("OnReset");
      result = kinematics;
    }
    if (IsABonus(type)) {
      if (type == ObjectType::BonusMoney || type == ObjectType::BonusMoneyBig) {
        // Closes the lane so that nothing else is placed among the coins; OnFrame counts the time
        // down.
        freeLanes[static_cast<size_t>(lane)] = kLaneClosedSeconds;
      }
      object->Send("ResetBonus", lane);
    }
    if (truck) {
      if (kinematics) kinematics->IsTruck(true);
      if (!tutorialOn) {
        // Outside the tutorial the placed truck is the head of the queue. Removing it first makes
        // the test below ask about the following truck, whose lane is then drawn at once, or left
        // at -1 when none is queued.
        if (!nextTruckSpawnPosition.empty()) nextTruckSpawnPosition.pop_front();
        nextTruckLane = nextTruckSpawnPosition.empty() ? -1 : ChooseFreeLane({.isTruck = true});
      }
    }
    // From here the despawn window is responsible for the object.
    opponents.emplace_back(object);
    ++placedCount;
  }
  return result;
}

// Spreads traffic in front of the usual spawn point: a start of 50, three cars and a distance of
// 20 put them 50, 70 and 90 beyond it. Each car draws its own lane, and one that finds none is
// left out.
void TorvaneSpawnManager::SpawnTrafficRandomly(float startDistance, int quantity, int distanceBetween) {
  for (int i = 0; i < quantity; ++i) {
    const SpawnableObjectClass record(ObjectType::TrafficVehicle, 0, 0, 0, 0, 0);
    SpawnObject(record,
                {.positionOffset = engine::Vec3{0, 0, startDistance + static_cast<float>(i * distanceBetween)}});
  }
}

// Returns a random lane among those that qualify, or -1. A bad guy avoids the player's lane; other
// requests avoid the lane reserved for a truck that is due soon.
int TorvaneSpawnManager::ChooseFreeLane(LaneRequest request) {
  const bool isBadGuy = request.isBadGuy;
  const bool isTruck = request.isTruck;
  int low = 0;
  int high = kLaneCount - 1;
  // Trucks keep to one side of a two-way road: lanes 0 to 2 under the first rule, 3 and up under
  // the second.
  if (isTruck) {
    const LaneRule direction = Direction();
    if (direction == LaneRule::ForwardBackward) high = 2;
    if (direction == LaneRule::AvoidCentralLaneForwardBackward) low = 3;
  }
  const int playerLane = player ? player->CurrentLane() : -1;
  std::array<int, kLaneCount> qualifying{};
  int count = 0;
  for (int lane = low; lane <= high; ++lane) {
    // A lane still closed by coins is refused here, whatever the request.
    if (freeLanes[static_cast<size_t>(lane)] >= 0 || !LaneIsFree(lane)) continue;
    if (isBadGuy ? lane == playerLane : TruckWillSpawnShortlyHere(lane)) continue;
    qualifying[static_cast<size_t>(count++)] = lane;
  }
  // Needed before the draw below, whose range would otherwise run from 0 to -1.
  if (count == 0) return -1;
  // Drawing from the range until a lane qualifies is the same as drawing among the qualifying lanes.
  return qualifying[static_cast<size_t>(UniformInt(0, count - 1))];
}

// Checks what blocks a lane for every kind of request: an announced truck, road works, and a rule
// that keeps the central lane, index 2, empty.
bool TorvaneSpawnManager::LaneIsFree(int index) const {
  if (truckIsComing && index == nextTruckLane) return false;
  if (trackObstaclesManager && index == trackObstaclesManager->RoadWorksLane()) return false;
  const LaneRule direction = Direction();
  if ((direction == LaneRule::AvoidCentralLane || direction == LaneRule::AvoidCentralLaneForwardBackward) &&
      index == 2) {
    return false;
  }
  return true;
}

bool TorvaneSpawnManager::TruckWillSpawnShortly() const {
  if (nextTruckSpawnPosition.empty()) return false;
  // Looks 150 ahead where `truckIsComing` looks 80. For a truck due at 1000, a run distance of 900
  // already shuts its lane to ordinary traffic, while a police car may still take it.
  const float ahead = nextTruckSpawnPosition.front() - RunDistance();
  return ahead > 0 && ahead < kTruckShortly;
}

bool TorvaneSpawnManager::TruckWillSpawnShortlyHere(int index) const {
  return TruckWillSpawnShortly() && index == nextTruckLane;
}

bool TorvaneSpawnManager::IsABonus(ObjectType type) { return torvane::IsABonus(type); }

// ---- despawn ----

void TorvaneSpawnManager::OnFrame() {
  // The tutorial timer runs on every frame, outside the despawn interval below.
  if (TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance()) tutorial->UpdateSkippableTutorialTimer();
  const float dt = MasterDelta();
  updateTimer -= dt;
  if (updateTimer < 0) {
    updateTimer = 0.01f;
    DespawnWindow();
  }
  for (float& closed : freeLanes) {
    // Stops once below zero, which is the open state ChooseFreeLane tests for.
    if (closed >= 0) closed -= dt;
  }
}

// Examines a slice of the list per call, so a crowded road does not cost a full pass at once.
// `carCounter` carries the position over to the next call and returns to 0 at the end of the list.
void TorvaneSpawnManager::DespawnWindow() {
  const int count = static_cast<int>(opponents.size());
  if (count == 0) {
    carCounter = 0;
    return;
  }
  // Removals since the last window may have left the counter past the end.
  const int start = std::min(carCounter, count - 1);
  // With 20 entries and 5 per call, a start of 5 gives an end of 10, and the next window starts
  // there.
  const int end = std::clamp(start + carsEvaluatedPerFrame, 0, count - 1);
  carCounter = end == count - 1 ? 0 : end;
  int index = start;
  for (int examined = start; examined < end; ++examined) {
    // Removals shorten the list while `end` stays as computed. Starting at 15 of 20, three
    // removals leave 17 entries with the index already at 18.
    if (index >= static_cast<int>(opponents.size())) break;
    if (ShouldRemove(opponents[static_cast<size_t>(index)].Get())) {
      ReturnToPool(static_cast<size_t>(index));
      // The entry that moves into its place waits for a later window.
      ++index;
    } else {
      ++index;
    }
  }
}

// Decides by kind, and the order counts: police cars are settled first, so the distance rules
// further down never apply to them.
bool TorvaneSpawnManager::ShouldRemove(engine::Node* object) {
  // A barrier or rail piece that went back to its pool by itself leaves only its entry here.
  if (!object || !object->ActiveSelf()) return true;
  const engine::Vec3 position = object->Position();
  const float playerZ = PlayerZ();
  const ObjectType type = TypeOf(object);
  if (PoliceBehaviour* police = object->Get<PoliceBehaviour>()) {
    if (position.y > kRemoveHeight || police->CanBeDestroyed()) {
      // This test has a side effect: the car leaves the chase here, so a true result must be
      // followed by its return to the pool.
      police->DectivatePolice();
      return true;
    }
    return false;
  }
  if (player && player->TurboOn() && type == ObjectType::BonusTurbo) return true;
  if (type == ObjectType::TrafficVehicle) {
    // Traffic goes as soon as it is more than 8 behind the player, without waiting for
    // `objectDistanceForRemoving`.
    if (playerZ - position.z > 8 || position.y > kRemoveHeight) return true;
    const OpponentKinematics* car = object->Get<OpponentKinematics>();
    // Traffic far from the player also goes, at 250 or more, but only after the first 200 of the
    // run and only for cars whose minimum distance is above zero.
    return car && car->MinDistanceFromFromPlayer() > 0 && RunDistance() > 200 &&
           car->CurrentDistanceFromFromPlayer() >= 250;
  }
  // Other objects need a rigidbody to be removed by distance or height; one without stays until it
  // is switched off.
  if (object->Get<engine::Rigidbody>()) {
    return playerZ - position.z > static_cast<float>(objectDistanceForRemoving) || position.y > kRemoveHeight;
  }
  return false;
}

// Erases the entry before anything else, so indexes after it shift down by one and callers must
// allow for that.
void TorvaneSpawnManager::ReturnToPool(size_t index) {
  engine::Node* object = opponents[index].Get();
  opponents.erase(opponents.begin() + static_cast<std::ptrdiff_t>(index));
  if (!object) return;
  // The reference must not outlive the placement, or CanSpawnNow would measure against a pooled
  // car.
  if (lastOpponentSpawn && lastOpponentSpawn->GetNode() == object) lastOpponentSpawn = nullptr;
  // An inactive object has already gone back, so only its entry is dropped and it is not returned
  // twice.
  if (!object->ActiveSelf()) return;
  if (TorvaneObjectsPool* pool = objectsPool.Get()) {
    // Effects attached to the object are released first, so they do not go into the pool along
    // with it.
    pool->ReleaseEffectsUnder(object);
    pool->NotifyDestroyingParent(object, TypeOf(object));
  }
}

void TorvaneSpawnManager::DestroyAllObjects() {
  TorvaneObjectsPool* pool = objectsPool.Get();
  if (pool) pool->NotifyDestroyingExplosion(nullptr);
  for (size_t i = opponents.size(); i-- > 0;) ReturnToPool(i);
  lastOpponentSpawn = nullptr;
  // The helicopter is held by its own reference, apart from `opponents`, so the loop above does
  // not reach it.
  if (engine::Node* helicopter = helicopterOpponent.Get()) {
    helicopter->Broadcast("StopShooting");
    helicopter->Send("Deactivate");
    if (pool) {
      pool->NotifyDestroyingParent(helicopter, ObjectType::Helicopter);
    } else {
      // Without a pool to take it, the helicopter is at least switched off.
      helicopter->SetActive(false);
    }
    helicopterOpponent = nullptr;
  }
  // Left set, no police or helicopter would come in any later run.
  if (TorvaneGameplay* gameplay = gameplayManager.Get()) gameplay->IsHelicopterActive(false);
}

// ---- helpers ----

float TorvaneSpawnManager::PlayerZ() const {
  const PlayerKinematics* car = player.Get();
  if (!car) return 0;
  if (const engine::Rigidbody* body = car->Body()) return body->Position().z;
  return car->GetNode()->Position().z;
}

float TorvaneSpawnManager::RunDistance() const { return player ? player->Distance() : 0; }

bool TorvaneSpawnManager::IsTutorialActive() const {
  const TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance();
  return tutorial && tutorial->TutorialActive();
}

// Both ends are included, and `low` must not exceed `high`.
int TorvaneSpawnManager::UniformInt(int low, int high) {
  std::uniform_int_distribution<int> draw(low, high);
  return draw(random);
}

torvane::TrafficDirectionConfiguration TorvaneSpawnManager::Direction() const {
  // Without an environment every lane counts as forward, so the direction rule closes none.
  return environmentManager ? environmentManager->currentTrafficDirection : LaneRule::AllForward;
}
