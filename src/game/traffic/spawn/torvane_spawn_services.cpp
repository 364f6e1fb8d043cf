// The spawn manager's services to the other road users: enemy and obstacle placement, the relays to the traffic it
// owns, the special-vehicle deal and the tutorial's scripted placements.
#include "engine/base/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/node.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/config/unlocking/unlocking_manager.h"
#include "game/run/environment/torvane_environment.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/pickups/bonus_behaviour.h"
#include "game/run/pickups/spawnable_object_type.h"
#include "game/run/player/player_draft.h"
#include "game/run/player/player_kinematics.h"
#include "game/run/pools/torvane_objects_pool.h"
#include "game/run/tutorial/torvane_tutorial_manager.h"
#include "game/traffic/opponents/opponent_kinematics.h"
#include "game/traffic/police/police_behaviour.h"
#include "game/traffic/spawn/torvane_spawn_manager.h"

#include <algorithm>

namespace {

using ObjectType = torvane::ObjectType;
using TrasformType = torvane::TrasformType;
using TutorialType = TorvaneTutorialManager::TutorialType;

/// Police from the front stand this far apart; from behind, this far apart after the first one's distance.
constexpr float kFrontSpacing = 30;
constexpr float kBehindFirst = 10;
constexpr float kBehindSpacing = 40;
/// The tank's gun ignores cars further ahead than this.
constexpr float kShotReach = 500;
constexpr float kRoadWorkYawSpread = 40;
/// The tutorial's slipstream car: slow enough to catch, fast enough that the slow motion stops the player clear of it.
constexpr float kTutorialLeadSpeedKmh = 170;

// An object from the pool may already carry the component, so it is added only when missing. The
// relays below choose their targets by this mark.
SpawnableObjectType* MarkType(engine::Node* object, ObjectType type) {
  SpawnableObjectType* spawnable = object->Get<SpawnableObjectType>();
  if (!spawnable) spawnable = object->Add<SpawnableObjectType>();
  spawnable->type = type;
  return spawnable;
}

// Null and unmarked objects both give None. The loops below lean on that: they pass in whatever a
// reference yields, and once a real type matches, the object cannot be null.
ObjectType TypeOf(const engine::Node* object) {
  const SpawnableObjectType* spawnable = object ? object->Get<SpawnableObjectType>() : nullptr;
  return spawnable ? spawnable->type : ObjectType::None;
}

void Place(engine::Node* object, const engine::Vec3& position, const engine::Quat& rotation) {
  object->SetPositionAndRotation(position, rotation);
  if (engine::Rigidbody* body = object->Get<engine::Rigidbody>()) {
    body->SetPosition(position);
    body->SetRotation(rotation);
  }
}

}  // namespace

// ---- enemies and obstacles ----

int TorvaneSpawnManager::AnyLaneButPlayers() {
  int lane = ChooseFreeLane({.isBadGuy = true});
  if (lane >= 0) return lane;
  // Every lane closed: an enemy still needs a lane, and never the player's.
  const int playerLane = player ? player->CurrentLane() : -1;
  // The draw covers one lane fewer than the road has, and results from the player's lane upwards
  // move up by one. With five lanes and the player in lane 2, draws 0, 1, 2, 3 become 0, 1, 3, 4.
  lane = UniformInt(0, kLaneCount - 2);
  return playerLane >= 0 && lane >= playerLane ? lane + 1 : lane;
}

void TorvaneSpawnManager::ActivateBadGuy(const torvane::EnemyData& data) {
  PlaceBadGuys(data.type, static_cast<int>(data.enterStyle), data.quantity);
}

void TorvaneSpawnManager::SpawnSingleObstacle(const TrackObstaclesManager::SpawnObstacleData& data) {
  SpawnSingleObstacle(data.obstaclesType, data.selectedLane, data.zOffset);
}

// A helicopter takes the first branch, which ignores quantity and enterStyle. Other types take up
// to quantity objects from the pool, and a missing one is skipped without closing its gap in the
// row.
void TorvaneSpawnManager::PlaceBadGuys(ObjectType type, int enterStyle, int quantity) {
  const engine::Quat identity{1, 0, 0, 0};
  if (type == ObjectType::Helicopter) {
    engine::Node* helicopter = helicopterOpponent.Get();
    if (!helicopter) helicopter = TakeFromPool(ObjectType::Helicopter);
    if (!helicopter) return;
    helicopter->SetActive(true);
    helicopter->SetRotation(identity);
    MarkType(helicopter, ObjectType::Helicopter);
    const int lane = AnyLaneButPlayers();
    if (OpponentKinematics* kinematics = helicopter->Get<OpponentKinematics>()) {
      kinematics->CurrentLane(lane);
      helicopter->Send("OnReset");
    }
    helicopter->Send("Initialize", true);
    // The helicopter is held in its own reference and not added to opponents, so the loops over
    // that list do not reach it.
    helicopterOpponent = helicopter;
    return;
  }
  const engine::Vec3 playerPosition = player && player->Body() ? player->Body()->Position() : engine::Vec3{0, 0, 0};
  for (int i = 0; i < quantity; ++i) {
    engine::Node* object = TakeFromPool(type);
    if (!object) continue;
    PoliceBehaviour* police = object->Get<PoliceBehaviour>();
    if (police) {
      police->enterStyle = static_cast<PoliceBehaviour::EnterStyle>(enterStyle);
      // Turns count down as the index goes up: of three cars, index 0 gets turn 2 and index 2 gets
      // turn 0. ActivateNextPoliceCar finds a car's neighbours by these numbers.
      police->MyTurn(quantity - 1 - i);
    }
    const float step = static_cast<float>(i);
    const bool fromFront = enterStyle == static_cast<int>(PoliceBehaviour::EnterStyle::FromFront);
    // From the front, three cars stand at kSpawnAhead, kSpawnAhead + 30 and kSpawnAhead + 60
    // beyond the player, at the player's x. From behind, they stand 10, 50 and 90 back, at x 0.
    const engine::Vec3 position =
        fromFront ? engine::Vec3{playerPosition.x, 0, playerPosition.z + kSpawnAhead + kFrontSpacing * step}
                  : engine::Vec3{0, 0, playerPosition.z - kBehindFirst - kBehindSpacing * step};
    Place(object, position, identity);
    if (!fromFront) object->Send("InitializeDistance", i);
    MarkType(object, type);
    if (OpponentKinematics* kinematics = object->Get<OpponentKinematics>()) {
      kinematics->CurrentLane(AnyLaneButPlayers());
      object->Send("OnReset");
    }
    object->Send("Initialize", true);
    opponents.emplace_back(object);
  }
}

// Returns null when the lane is off the road or the pool has nothing to give. The lane is checked
// first because it indexes freeLanes further down.
engine::Node* TorvaneSpawnManager::SpawnSingleObstacle(ObjectType obstaclesType, int selectedLane, float zOffset) {
  if (selectedLane < 0 || selectedLane >= kLaneCount) {
    engine::Log::Error("spawn manager: no obstacle in lane {}", selectedLane);
    return nullptr;
  }
  engine::Node* object = TakeFromPool(obstaclesType);
  if (!object) return nullptr;
  float yaw = 180;
  if (obstaclesType == ObjectType::RoadWork) {
    std::uniform_real_distribution<float> spread(-kRoadWorkYawSpread, kRoadWorkYawSpread);
    yaw += spread(random);
  } else if (obstaclesType == ObjectType::StartGuardRail) {
    yaw = 0;
  }
  Place(object, engine::Vec3{TorvaneEnvironment::LaneX(selectedLane), 0, PlayerZ() + kSpawnAhead + zOffset},
        engine::FromEuler(engine::Vec3{0, yaw, 0}));
  // Written only once an object is in hand, so an empty pool does not close the lane for nothing.
  freeLanes[static_cast<size_t>(selectedLane)] = kLaneClosedSeconds;
  MarkType(object, obstaclesType);
  if (obstaclesType == ObjectType::BonusMoneyBig) {
    if (BonusBehaviour* bonus = object->Get<BonusBehaviour>()) {
      bonus->ResetBonus(selectedLane);
      bonus->IsInRoadWorks(true);
    }
  }
  opponents.emplace_back(object);
  return object;
}

// Only objects marked as traffic vehicles are asked to move. The list is walked with live
// iterators, so the handler of this message must not add to or remove from opponents.
void TorvaneSpawnManager::AvoidLaneForRoadWork(int lane) {
  for (const engine::Ref<engine::Node>& each : opponents) {
    engine::Node* object = each.Get();
    if (TypeOf(object) != ObjectType::TrafficVehicle) continue;
    const OpponentKinematics* car = object->Get<OpponentKinematics>();
    if (car && car->CurrentLane() == lane) object->Send("ChangeLaneForRoadWorks");
  }
}

// Wakes the cars whose turn is one away from index on either side: for index 1, those with turns 0
// and 2.
void TorvaneSpawnManager::ActivateNextPoliceCar(int index) {
  for (const engine::Ref<engine::Node>& each : opponents) {
    engine::Node* object = each.Get();
    if (TypeOf(object) != ObjectType::Police) continue;
    PoliceBehaviour* police = object->Get<PoliceBehaviour>();
    if (police && std::abs(police->MyTurn() - index) == 1) object->Send("ActivatePolice");
  }
}

// Hits the first entry that passes the tests, in list order, without comparing distances between
// cars. The result tells the caller whether there was a target.
bool TorvaneSpawnManager::ShotNearestTrafficVehicle(bool shotRight, float minShotDistance, float maxShotDistance) {
  const float playerZ = PlayerZ();
  for (const engine::Ref<engine::Node>& each : opponents) {
    engine::Node* object = each.Get();
    const ObjectType type = TypeOf(object);
    if (type != ObjectType::Police && type != ObjectType::TrafficVehicle) continue;
    const OpponentKinematics* car = object->Get<OpponentKinematics>();
    if (!car || car->IsExploded()) continue;
    const float ahead = object->Position().z - playerZ;
    // All bounds are exclusive, and kShotReach caps whatever range the caller gives: with 10 to
    // 600, a car 550 ahead is left alone.
    if (ahead >= kShotReach || ahead <= minShotDistance || ahead >= maxShotDistance) continue;
    const int lane = car->CurrentLane();
    // A shot to the right reaches lanes 3 and 4, one to the left lanes 0 and 1, so a car in lane 2
    // is never hit.
    if (shotRight ? (lane < 3 || lane > 4) : (lane < 0 || lane > 1)) continue;
    // Returning straight after the message means the loop's iterators are not used again, even if
    // the handler changes opponents.
    object->Send("OnOpponentDestroyed");
    return true;
  }
  return false;
}

void TorvaneSpawnManager::OnTankShot(bool rightDirection) {
  // Walks backwards and checks the bound again at each step, so a handler may shrink the list. If
  // five entries drop to two during the first call, indexes 3 and 2 give null and the walk picks
  // up again at 1.
  for (size_t i = opponents.size(); i-- > 0;) {
    engine::Node* object = i < opponents.size() ? opponents[i].Get() : nullptr;
    if (TypeOf(object) == ObjectType::TrafficVehicle) object->Send("OnTankShot", rightDirection);
  }
}

void TorvaneSpawnManager::OnPauseChangeLaneUpdate() {
  for (size_t i = opponents.size(); i-- > 0;) {
    engine::Node* object = i < opponents.size() ? opponents[i].Get() : nullptr;
    if (TypeOf(object) == ObjectType::TrafficVehicle) object->Send("OnPauseChangeLaneUpdate");
  }
}

int TorvaneSpawnManager::TrucksOnRoad() const {
  int trucks = 0;
  for (const engine::Ref<engine::Node>& opponent : opponents) {
    const engine::Node* object = opponent.Get();
    if (object && torvane::IsATruck(TypeOf(object)) && object->Get<OpponentKinematics>()) ++trucks;
  }
  return trucks;
}

// Gives one entry per truck, the last added first, so two trucks in lane 3 list it twice.
std::vector<int> TorvaneSpawnManager::GetLanesOccuppiedByTrucks() const {
  std::vector<int> lanes;
  for (size_t i = opponents.size(); i-- > 0;) {
    const engine::Node* object = opponents[i].Get();
    if (!object || !torvane::IsATruck(TypeOf(object))) continue;
    if (const OpponentKinematics* car = object->Get<OpponentKinematics>()) lanes.push_back(car->CurrentLane());
  }
  return lanes;
}

void TorvaneSpawnManager::MoreTrucksDectivated() {
  const float playerZ = PlayerZ();
  for (SpawnableObjectClass& record : objectsToSpawn) {
    // Counts the gap afresh from where the player is now, whatever mark stood before: at z 1000
    // with a gap of 200, the new mark is 1200.
    if (record.type == ObjectType::TruckTurbo) record.newObjectDistance = playerZ + record.Gap();
  }
}

// ---- special vehicles ----

void TorvaneSpawnManager::RefillSpecialVehicles() {
  currentSpecialVehiclesIdx = 0;
  availableSpecialVehicles.clear();
  const UnlockingManager* unlocking = UnlockingManager::Instance();
  for (int i = 0; i < UnlockingManager::SpecialCarsNumber(); ++i) {
    const auto vehicle = static_cast<TrasformType>(i);
    // Without an UnlockingManager each vehicle counts as unlocked. With one, the list can stay
    // empty when all are locked, which GetNextSpecialVehicles has to handle.
    if (!unlocking || !unlocking->IsCarLocked(vehicle)) availableSpecialVehicles.push_back(vehicle);
  }
  TorvaneSpawnManager1::Shuffle(availableSpecialVehicles, random);
}

void TorvaneSpawnManager::ResetAvailableSpecialVehicles() { RefillSpecialVehicles(); }

// With no favoured vehicle this deals as from a pack of cards: each one drawn leaves the list,
// which is refilled once empty. With moreSpecialVehicle set it makes a weighted draw and takes
// nothing out of the list.
TorvaneSpawnManager::TrasformType TorvaneSpawnManager::GetNextSpecialVehicles() {
  // Nothing unlocked: the callers need a vehicle, and Bigfoot is the first one.
  if (availableSpecialVehicles.empty()) return TrasformType::Bigfoot;
  const int size = static_cast<int>(availableSpecialVehicles.size());
  if (moreSpecialVehicle == TrasformType::None) {
    int i = UniformInt(0, size - 1);
    currentSpecialVehiclesIdx = i;
    if (lastSpecialVehiclesSpawned != TrasformType::None) {
      if (availableSpecialVehicles[static_cast<size_t>(i)] == lastSpecialVehiclesSpawned) {
        // Steps off a vehicle that was also dealt last time. With three left and index 2, i goes
        // to 3 and then back to 1. With one left it goes to 1, then -1, and the clamp below makes
        // it 0, so the repeat is accepted.
        ++i;
        if (i == size) i -= 2;
      }
      lastSpecialVehiclesSpawned = TrasformType::None;
    }
    i = std::max(i, 0);
    const TrasformType vehicle = availableSpecialVehicles[static_cast<size_t>(i)];
    availableSpecialVehicles.erase(availableSpecialVehicles.begin() + i);
    lastSpecialVehiclesSpawned = vehicle;
    // lastSpecialVehiclesSpawned outlives the refill, so the first deal from the new list also
    // avoids a repeat while there is a choice.
    if (availableSpecialVehicles.empty()) RefillSpecialVehicles();
    return vehicle;
  }

  const TorvaneDataLoader* loader = TorvaneDataLoader::Instance();
  const double favoured = loader ? loader->GetPercentageForceSpecialVehicle() : 70.0;
  std::uniform_real_distribution<double> draw(0.0, 1.0);
  const double r = draw(random) * 100.0;
  double sum = 0;
  // r runs from 0 up to 100 and each vehicle owns a slice of that range, in list order. With five
  // vehicles and 70 for the favoured one, the others get 7.5 each.
  for (const TrasformType vehicle : availableSpecialVehicles) {
    if (vehicle == moreSpecialVehicle) {
      sum += favoured;
    } else if (size == 1) {
      // The others share the rest; alone and not favoured, its share is unbounded.
      return vehicle;
    } else {
      sum += (100.0 - favoured) / (size - 1);
    }
    if (r < sum) return vehicle;
  }
  // Reached when r lies beyond the summed slices: with the favoured vehicle alone in the list at
  // 70, an r of 85 ends here.
  return TrasformType::Bigfoot;
}

// ---- the tutorial's placements ----

void TorvaneSpawnManager::PlaceTutorialTrucks() {
  struct TutorialTruck {
    ObjectType type;
    int lane;
  };
  constexpr std::array<TutorialTruck, 5> kTrucks{{{ObjectType::TruckTurbo, 2},
                                                  {ObjectType::TruckTurbo, 0},
                                                  {ObjectType::TruckTransform, 1},
                                                  {ObjectType::TruckTransform, 3},
                                                  {ObjectType::TruckTurbo, 4}}};
  TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance();
  for (size_t i = 0; i < kTrucks.size(); ++i) {
    const SpawnableObjectClass record(kTrucks[i].type, 0, 0, 0, 0, 0);
    OpponentKinematics* truck =
        SpawnObject(record, {.forceLane = kTrucks[i].lane, .positionOffset = engine::Vec3{0, 0, -5}});
    // Only the first truck, the Turbo in lane 2, is handed to the tutorial.
    if (i == 0 && truck && tutorial) tutorial->AddTutorialCar(truck->GetNode());
  }
}

void TorvaneSpawnManager::OnTutorialChange(int tutorialType) {
  TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance();
  PlayerKinematics* car = player.Get();
  if (!car) return;
  const auto type = static_cast<TutorialType>(tutorialType);
  if (type == TutorialType::Turbo) {
    const int lane = std::clamp(car->CurrentLane() + (tutorial ? tutorial->PlayerLaneDelta() : 0), 0, kLaneCount - 1);
    const SpawnableObjectClass record(ObjectType::BonusTurbo, 0, 0, 0, 0, 0);
    for (const float offset : {-100.0f, -75.0f, -50.0f})
      SpawnObject(record, {.forceLane = lane, .positionOffset = engine::Vec3{0, 0, offset}});
  } else if (type == TutorialType::SingleSlipstream) {
    // Clearing has to come before the spawns below, or it would take the lead car and the coins as
    // well.
    DestroyAllObjects();
    car->SettleInLane(2);
    engine::Node* carNode = car->GetNode();
    engine::Vec3 position = carNode->Position();
    position.x = 0;
    carNode->SetPosition(position);
    if (engine::Rigidbody* body = car->Body()) {
      engine::Vec3 bodyPosition = body->Position();
      bodyPosition.x = 0;
      body->SetPosition(bodyPosition);
    }
    if (PlayerDraft* draft = carNode->Get<PlayerDraft>()) draft->PalyerHasCollided();
    const SpawnableObjectClass traffic(ObjectType::TrafficVehicle, 0, 0, 0, 0, 0);
    OpponentKinematics* lead = SpawnObject(traffic, {.forceLane = 2, .positionOffset = engine::Vec3{0, 0, -120}});
    if (lead) {
      // Traffic's own pace would close on the drafting car at about 150 km/h: the slow motion into the popup then
      // stops it a few units behind, too close for the forced lane change that follows, and the car rams it.
      lead->DriveAt(kTutorialLeadSpeedKmh);
      if (tutorial) tutorial->AddTutorialCar(lead->GetNode());
    }
    const SpawnableObjectClass coins(ObjectType::BonusMoney, 0, 0, 0, 0, 0);
    // Five pairs of coins at offsets -120, -115, -110, -105 and -100, in the lanes on either side
    // of the lead car's.
    for (int i = 0; i < 5; ++i) {
      const engine::Vec3 offset{0, 0, -120.0f + 5.0f * static_cast<float>(i)};
      SpawnObject(coins, {.forceLane = 1, .positionOffset = offset});
      SpawnObject(coins, {.forceLane = 3, .positionOffset = offset});
    }
  }
}
