#include "app/traffic_driver_fields.h"

#include "app/driver_fields.h"
#include "engine/base/enum_names.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/run/environment/torvane_environment.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/pickups/spawnable_object_type.h"
#include "game/run/player/player_kinematics.h"
#include "game/run/pools/torvane_objects_pool.h"
#include "game/run/scoring/ui_shared_data.h"
#include "game/traffic/enemies/helicopter_behaviour.h"
#include "game/traffic/enemies/torvane_enemies_manager.h"
#include "game/traffic/enemies/track_obstacles_manager.h"
#include "game/traffic/opponents/opponent_kinematics.h"
#include "game/traffic/police/police_shooters.h"
#include "game/traffic/spawn/torvane_spawn_manager.h"
#include "game/traffic/trucks/truck_behaviour.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <unordered_map>

namespace app {
namespace {

using torvane::ObjectType;

/// How far ahead a car or truck counts as "ahead", and how close along the road one counts as alongside.
constexpr float kAheadRange = 120;
constexpr float kAlongside = 3;
/// Police cars pass the car fast: one this close along the road is reached by a lane change started now.
constexpr float kPoliceAlongside = 7;
constexpr float kLaneSpacing = 3.2375f;
/// A truck this close is being climbed or passed: the next one ahead counts.
constexpr float kTruckMinAhead = 8;
/// A truck of a chosen kind is offered only this far ahead, so that there is time to steer onto its ramp.
constexpr float kReachableTruck = 40;

PlayerKinematics* Car() {
  TorvaneGameplay* gameplay = TorvaneGameplay::Instance();
  return gameplay ? gameplay->Player() : nullptr;
}

engine::Vec3 CarPosition(const PlayerKinematics& car) {
  const engine::Rigidbody* body = car.Body();
  return body ? body->Position() : car.GetNode()->Position();
}

ObjectType TypeOf(const engine::Node& node) {
  const SpawnableObjectType* spawnable = node.Get<SpawnableObjectType>();
  return spawnable ? spawnable->type : ObjectType::None;
}

/// Calls `each` with every active object that the spawn manager placed.
void ForEachPlaced(const std::function<void(engine::Node&)>& each) {
  const TorvaneSpawnManager* spawn = TorvaneSpawnManager::Instance();
  if (!spawn) return;
  for (const engine::Ref<engine::Node>& placed : spawn->ActiveOpponents()) {
    if (engine::Node* node = placed.Get(); node && node->ActiveInHierarchy()) each(*node);
  }
}

int64_t CountPlaced(ObjectType a, ObjectType b = ObjectType::None, ObjectType c = ObjectType::None) {
  int64_t count = 0;
  ForEachPlaced([&](engine::Node& node) {
    const ObjectType type = TypeOf(node);
    if (type == a || (b != ObjectType::None && type == b) || (c != ObjectType::None && type == c)) ++count;
  });
  return count;
}

/// The nearest placed object ahead of the car (more than `minAhead`, less than `kAheadRange`) that `accept` takes.
engine::Node* NearestAhead(float minAhead, const std::function<bool(engine::Node&)>& accept) {
  const PlayerKinematics* car = Car();
  if (!car) return nullptr;
  const float z = CarPosition(*car).z;
  engine::Node* best = nullptr;
  float bestGap = std::numeric_limits<float>::max();
  ForEachPlaced([&](engine::Node& node) {
    const float gap = node.Position().z - z;
    if (gap > minAhead && gap < kAheadRange && gap < bestGap && accept(node)) {
      best = &node;
      bestGap = gap;
    }
  });
  return best;
}

bool IsTraffic(engine::Node& node) {
  const OpponentKinematics* opponent = node.Get<OpponentKinematics>();
  return TypeOf(node) == ObjectType::TrafficVehicle && opponent && !opponent->IsExploded();
}

int64_t LaneOf(const engine::Node* node) {
  const OpponentKinematics* opponent = node ? node->Get<OpponentKinematics>() : nullptr;
  return opponent ? opponent->CurrentLane() : -1;
}

int64_t UsedEffects(ObjectType type) {
  TorvaneObjectsPool* pool = TorvaneObjectsPool::Instance();
  Pool* effects = pool ? pool->PoolOf(type) : nullptr;
  return effects ? effects->Count() - effects->FreeCount() : 0;
}

HelicopterBehaviour* Helicopter() {
  const TorvaneSpawnManager* spawn = TorvaneSpawnManager::Instance();
  engine::Node* node = spawn ? spawn->HelicopterOpponent() : nullptr;
  return node ? node->Get<HelicopterBehaviour>() : nullptr;
}

int64_t PoliceOnRoad(bool ahead) {
  const PlayerKinematics* car = Car();
  if (!car) return 0;
  const float z = CarPosition(*car).z;
  int64_t count = 0;
  ForEachPlaced([&](engine::Node& node) {
    if (TypeOf(node) == ObjectType::Police && (node.Position().z > z) == ahead) ++count;
  });
  return count;
}

/// A pooled type's size when filled: its record's quantity of each template.
int StartingSize(const TorvaneObjectsPool& pool, ObjectType type) {
  for (const TorvaneObjectsPool::PoolData& record : pool.poolList) {
    if (record.objType != type) continue;
    int templates = 0;
    for (const auto& prefab : record.templates) templates += prefab ? 1 : 0;
    return record.quantity > 0 ? record.quantity * templates : 0;
  }
  return 0;
}

/// Sums `measure(pool, startingSize)` over every type that has a pool.
int64_t SumOverPools(const std::function<int64_t(const Pool&, int)>& measure) {
  TorvaneObjectsPool* pools = TorvaneObjectsPool::Instance();
  if (!pools) return 0;
  int64_t sum = 0;
  for (const auto& entry : torvane::kObjectTypeNames) {
    if (const Pool* pool = pools->PoolOf(entry.value)) sum += measure(*pool, StartingSize(*pools, entry.value));
  }
  return sum;
}

/// Watches the traffic around the car, frame by frame while it is read, for a car that drives through the player's:
/// one found deep inside the car's box, or one that was just ahead and is just behind (or the other way) while
/// sharing the car's lane and height. Bodies that touch are pushed apart or wrecked, so neither happens with a contact.
/// A special vehicle meets traffic through its trigger alone and may drive through a car that a bump left immune,
/// so nothing is counted while one drives. The run's manager may be missing (a scene of the traffic alone): then no
/// special vehicle is ever counted as driving.
class PassThroughWatch {
 public:
  void Look() {
    const PlayerKinematics* car = Car();
    if (!car) return;
    if (const TorvaneGameplay* run = TorvaneGameplay::Instance(); run && run->IsSpecialCarActive()) {
      previous.clear();
      return;
    }
    const engine::Vec3 player = CarPosition(*car);
    std::unordered_map<const engine::Node*, float> seen;
    ForEachPlaced([&](engine::Node& node) {
      if (!IsTraffic(node)) return;
      const engine::Vec3 offset = node.Position() - player;
      const bool sameLane = std::abs(offset.x) < kSharedLane && std::abs(offset.y) < kSharedHeight;
      if (!sameLane) return;
      if (std::abs(offset.z) < kDeepInside) ++found;
      const auto last = previous.find(&node);
      if (last != previous.end() && std::abs(last->second) < kNear && std::abs(offset.z) < kNear &&
          (last->second > 0) != (offset.z > 0)) {
        ++found;
      }
      seen.emplace(&node, offset.z);
    });
    previous = std::move(seen);
  }
  int64_t Found() const { return found; }

 private:
  /// Centres this close across are in one lane (cars are about 2 wide, lanes 3.24 apart); this close in height, on
  /// the same road (not one jumping over the other).
  static constexpr float kSharedLane = 1.5f;
  static constexpr float kSharedHeight = 1.2f;
  /// Cars are about 4.5 long: centres this close along the road have a third of a length inside each other.
  static constexpr float kDeepInside = 3;
  /// A step at the fastest turbo moves well under this, so a car seen both sides within it crossed in one step.
  static constexpr float kNear = 12;

  std::unordered_map<const engine::Node*, float> previous;
  int64_t found = 0;
};

PassThroughWatch& Watch() {
  static PassThroughWatch watch;
  return watch;
}

}  // namespace

void AddTrafficDriverFields() {
  DriverFields::Add("carAheadLane", [](engine::World&) -> FieldValue { return LaneOf(NearestAhead(2, IsTraffic)); });
  DriverFields::Add("carBesideLane", [](engine::World&) -> FieldValue {
    const PlayerKinematics* car = Car();
    if (!car) return int64_t{-1};
    const float z = CarPosition(*car).z;
    int64_t lane = -1;
    ForEachPlaced([&](engine::Node& node) {
      const int64_t other = LaneOf(&node);
      if (IsTraffic(node) && std::abs(node.Position().z - z) < kAlongside &&
          std::abs(other - car->CurrentLane()) == 1) {
        lane = other;
      }
    });
    return lane;
  });
  DriverFields::Add("hit", [](engine::World&) -> FieldValue {
    const PlayerKinematics* car = Car();
    return car && car->IsOnCollisionEffect();
  });
  DriverFields::Add("frontSparks",
                    [](engine::World&) -> FieldValue { return UsedEffects(ObjectType::FrontCollision); });
  DriverFields::Add("sideSparks", [](engine::World&) -> FieldValue { return UsedEffects(ObjectType::SideCollision); });
  DriverFields::Add("wrecks", [](engine::World&) -> FieldValue {
    int64_t count = 0;
    ForEachPlaced([&](engine::Node& node) {
      const OpponentKinematics* opponent = node.Get<OpponentKinematics>();
      if (opponent && opponent->IsExploded()) ++count;
    });
    return count;
  });
  DriverFields::Add("oncoming", [](engine::World&) -> FieldValue {
    int64_t count = 0;
    ForEachPlaced([&](engine::Node& node) {
      const OpponentKinematics* opponent = node.Get<OpponentKinematics>();
      const engine::Rigidbody* body = opponent ? opponent->OpponentRigidbody() : nullptr;
      if (IsTraffic(node) && body && body->Velocity().z < 0) ++count;
    });
    return count;
  });
  DriverFields::Add("oncomingAhead", [](engine::World&) -> FieldValue {
    const PlayerKinematics* car = Car();
    const engine::Node* oncoming = NearestAhead(0, [](engine::Node& node) {
      const OpponentKinematics* opponent = node.Get<OpponentKinematics>();
      const engine::Rigidbody* body = opponent ? opponent->OpponentRigidbody() : nullptr;
      return IsTraffic(node) && body && body->Velocity().z < 0;
    });
    return oncoming && car ? std::round(oncoming->Position().z - CarPosition(*car).z) : -1.0;
  });
  DriverFields::Add("slipstream", [](engine::World&) -> FieldValue {
    const PlayerKinematics* car = Car();
    return car && (car->DraftOn() || car->SlipstreamOn());
  });
  DriverFields::Add("combo", [](engine::World& world) -> FieldValue {
    const UISharedData* shared = world.FindFirst<UISharedData>();
    return static_cast<int64_t>(shared ? shared->ScoreDistanceMultiplier() : 0);
  });
  DriverFields::Add("truckLane", [](engine::World&) -> FieldValue {
    return LaneOf(
        NearestAhead(kTruckMinAhead, [](engine::Node& node) { return node.Get<TruckBehaviour>() != nullptr; }));
  });
  DriverFields::Add("truckType", [](engine::World&) -> FieldValue {
    const engine::Node* truck =
        NearestAhead(kTruckMinAhead, [](engine::Node& node) { return node.Get<TruckBehaviour>() != nullptr; });
    return truck ? std::string(engine::EnumName(truck->Get<TruckBehaviour>()->TypeOfTruck())) : std::string("none");
  });
  // The lane of the nearest truck ahead of each kind, so that a script can steer onto a chosen one.
  for (const auto& [name, kind] : {std::pair{"normalTruckLane", TruckBehaviour::TruckType::Normal},
                                   std::pair{"turboTruckLane", TruckBehaviour::TruckType::Turbo},
                                   std::pair{"transformTruckLane", TruckBehaviour::TruckType::Transform}}) {
    DriverFields::Add(name, [kind](engine::World&) -> FieldValue {
      return LaneOf(NearestAhead(kReachableTruck, [kind](engine::Node& node) {
        const TruckBehaviour* truck = node.Get<TruckBehaviour>();
        return truck && truck->TypeOfTruck() == kind;
      }));
    });
  }
  DriverFields::Add("rampTruck", [](engine::World&) -> FieldValue {
    const PlayerKinematics* car = Car();
    const engine::Node* truck = car && (car->IsLifting() || car->IsJumping()) ? car->TruckTaken() : nullptr;
    const TruckBehaviour* behaviour = truck ? truck->Get<TruckBehaviour>() : nullptr;
    return behaviour ? std::string(engine::EnumName(behaviour->TypeOfTruck())) : std::string("none");
  });
  DriverFields::Add("jumping", [](engine::World&) -> FieldValue {
    const PlayerKinematics* car = Car();
    return car && (car->IsLifting() || car->IsJumping());
  });
  DriverFields::Add("police", [](engine::World&) -> FieldValue {
    const TorvaneGameplay* gameplay = TorvaneGameplay::Instance();
    const TorvaneEnemiesManager* enemies = gameplay ? gameplay->Get<TorvaneEnemiesManager>() : nullptr;
    return static_cast<int64_t>(enemies ? enemies->PoliceAlreadyActive() : 0);
  });
  DriverFields::Add("policeAhead", [](engine::World&) -> FieldValue { return PoliceOnRoad(true); });
  DriverFields::Add("policeBehind", [](engine::World&) -> FieldValue { return PoliceOnRoad(false); });
  DriverFields::Add("policeGap", [](engine::World&) -> FieldValue {
    const PlayerKinematics* car = Car();
    const engine::Node* police = NearestAhead(0, [](engine::Node& node) { return TypeOf(node) == ObjectType::Police; });
    return police && car ? std::round(police->Position().z - CarPosition(*car).z) : -1.0;
  });
  // The lane of a police car still on the road that is about to run alongside the car in a lane next to it (a lane
  // change then meets its side), -1 when none.
  DriverFields::Add("policeBesideLane", [](engine::World&) -> FieldValue {
    const PlayerKinematics* car = Car();
    if (!car) return int64_t{-1};
    const float z = CarPosition(*car).z;
    int64_t lane = -1;
    ForEachPlaced([&](engine::Node& node) {
      const OpponentKinematics* police = node.Get<OpponentKinematics>();
      if (TypeOf(node) != ObjectType::Police || !police || police->IsExploded()) return;
      // The lane it is in, not the one it steers to: a police car heads for the player's lane to block it.
      const int64_t at = std::lround(node.Position().x / kLaneSpacing) + 2;
      if (at < 0 || at > 4) return;  // parked off the road
      if (std::abs(node.Position().z - z) < kPoliceAlongside && std::abs(at - car->CurrentLane()) == 1) lane = at;
    });
    return lane;
  });
  // A police car's gun shows the flash of a shot (at the player or at the traffic behind it).
  DriverFields::Add("policeFiring", [](engine::World& world) -> FieldValue {
    std::vector<ShooterBehaviour*> atThePlayer;
    std::vector<ShooterModifiedBehaviour*> atTheTraffic;
    world.FindAll(atThePlayer);
    world.FindAll(atTheTraffic);
    const auto firing = [](const PoliceShooterBase* gun) { return gun->Firing(); };
    return std::any_of(atThePlayer.begin(), atThePlayer.end(), firing) ||
           std::any_of(atTheTraffic.begin(), atTheTraffic.end(), firing);
  });
  DriverFields::Add("helicopter", [](engine::World&) -> FieldValue {
    const HelicopterBehaviour* helicopter = Helicopter();
    if (!helicopter) return std::string("none");
    constexpr const char* kStates[] = {"Entering", "Following", "Exiting", "Inactive"};
    return std::string(kStates[static_cast<int>(helicopter->CurrentState())]);
  });
  // The angle, 0 to 360 degrees, by which the rotor's material turns its texture: read back from the matrix that
  // the renderer applies, so it moves only while the material turns; -1 without a rotor.
  DriverFields::Add("rotorAngle", [](engine::World&) -> FieldValue {
    HelicopterBehaviour* helicopter = Helicopter();
    const engine::Material* material = helicopter ? helicopter->RotorMaterial() : nullptr;
    if (!material) return -1.0;
    const engine::Mat4 turn = material->GetMatrix(engine::Name("_Transform"));
    const double degrees = glm::degrees(std::atan2(static_cast<double>(turn[0][1]), static_cast<double>(turn[0][0])));
    return degrees < 0 ? degrees + 360 : degrees;
  });
  DriverFields::Add("spotLane", [](engine::World&) -> FieldValue {
    const HelicopterBehaviour* helicopter = Helicopter();
    const HelicopterAreaBehaviour* area = helicopter ? helicopter->Get<HelicopterAreaBehaviour>() : nullptr;
    if (!area || area->CurrentState() == HelicopterAreaBehaviour::State::Inactive || !area->Target()) {
      return int64_t{-1};
    }
    const float x = area->Target()->Position().x;
    int64_t best = 0;
    for (int lane = 1; lane < TorvaneEnvironment::kLaneCount; ++lane) {
      if (std::abs(TorvaneEnvironment::LaneX(lane) - x) <
          std::abs(TorvaneEnvironment::LaneX(static_cast<int>(best)) - x)) {
        best = lane;
      }
    }
    return best;
  });
  DriverFields::Add("airCoins", [](engine::World&) -> FieldValue {
    const HelicopterBehaviour* helicopter = Helicopter();
    const HelicopterAreaBehaviour* area = helicopter ? helicopter->Get<HelicopterAreaBehaviour>() : nullptr;
    return static_cast<int64_t>(area ? area->CoinsPaid() : 0);
  });
  DriverFields::Add("onAir", [](engine::World&) -> FieldValue {
    const PlayerKinematics* car = Car();
    return car && car->IsOnAir();
  });
  DriverFields::Add("roadWorksLane", [](engine::World&) -> FieldValue {
    const TorvaneGameplay* gameplay = TorvaneGameplay::Instance();
    const TrackObstaclesManager* obstacles = gameplay ? gameplay->Get<TrackObstaclesManager>() : nullptr;
    return static_cast<int64_t>(obstacles ? obstacles->RoadWorksLane() : -1);
  });
  DriverFields::Add("barriers", [](engine::World&) -> FieldValue { return CountPlaced(ObjectType::RoadWork); });
  DriverFields::Add("barrierAhead", [](engine::World&) -> FieldValue {
    const PlayerKinematics* car = Car();
    const engine::Node* barrier =
        NearestAhead(0, [](engine::Node& node) { return TypeOf(node) == ObjectType::RoadWork; });
    return barrier && car ? std::round(barrier->Position().z - CarPosition(*car).z) : -1.0;
  });
  DriverFields::Add("poolsInUse", [](engine::World&) -> FieldValue {
    return SumOverPools([](const Pool& pool, int) -> int64_t { return pool.Count() - pool.FreeCount(); });
  });
  DriverFields::Add("poolsGrown", [](engine::World&) -> FieldValue {
    return SumOverPools([](const Pool& pool, int start) -> int64_t { return std::max(0, pool.Count() - start); });
  });
  DriverFields::Add("watchedRunState", [](engine::World& world) -> FieldValue {
    Watch().Look();
    const DriverFields::Field* runState = DriverFields::Find("runState");
    return runState ? runState->read(world) : FieldValue{std::string("none")};
  });
  DriverFields::Add("passThroughs", [](engine::World&) -> FieldValue { return Watch().Found(); });
  DriverFields::Add("rails", [](engine::World&) -> FieldValue {
    return CountPlaced(ObjectType::StartGuardRail, ObjectType::CentralGuardRail, ObjectType::EndGuardRail);
  });
}

}  // namespace app
