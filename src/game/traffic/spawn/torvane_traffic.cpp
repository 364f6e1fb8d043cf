/*
 * Works out on the fixed step the player z at which a vehicle and a bonus would fall due, and
 * gives objects that are no longer needed back to the pool. OnStartGame raises the flag that lets
 * the marks be computed; OnGameover lowers it and empties the list. The step and
 * DestroyAllVehicles share opponents, and no method here adds to it.
 */
#include "game/traffic/spawn/torvane_traffic.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/node.h"
#include "game/run/pickups/spawnable_object_type.h"
#include "game/run/player/player_kinematics.h"
#include "game/run/pools/torvane_objects_pool.h"

#include <algorithm>

void TorvaneTraffic::Describe(engine::TypeInfo<TorvaneTraffic>& type) {
  type.Field("trafficVehicles", &TorvaneTraffic::trafficVehicles)
      .Field("player", &TorvaneTraffic::player)
      .Field("startMinSpawnDistance", &TorvaneTraffic::startMinSpawnDistance)
      .Field("startMaxSpawnDistance", &TorvaneTraffic::startMaxSpawnDistance)
      .Field("endMinSpawnDistance", &TorvaneTraffic::endMinSpawnDistance)
      .Field("endMaxSpawnDistance", &TorvaneTraffic::endMaxSpawnDistance)
      .Field("startDistanceLane", &TorvaneTraffic::startDistanceLane)
      .Field("endDistanceLane", &TorvaneTraffic::endDistanceLane)
      .Field("bonus", &TorvaneTraffic::bonus)
      .Field("startBonusMinSpawnDistance", &TorvaneTraffic::startBonusMinSpawnDistance)
      .Field("startBonusMaxSpawnDistance", &TorvaneTraffic::startBonusMaxSpawnDistance)
      .Field("endBonusMinSpawnDistance", &TorvaneTraffic::endBonusMinSpawnDistance)
      .Field("endBonusMaxSpawnDistance", &TorvaneTraffic::endBonusMaxSpawnDistance)
      .Handler("OnStartGame", &TorvaneTraffic::OnStartGame)
      .Handler("OnGameover", &TorvaneTraffic::OnGameover)
      .Handler("OnPause", &TorvaneTraffic::OnPause)
      .Handler("OnResume", &TorvaneTraffic::OnResume);
}
TORVANE_REGISTER(TorvaneTraffic);

void TorvaneTraffic::OnStartGame() {
  started = true;
  newVehicleDistance = -1;
  newBonusDistance = -1;
}

void TorvaneTraffic::OnGameover() {
  started = false;
  DestroyAllVehicles();
}

void TorvaneTraffic::DestroyAllVehicles() {
  newVehicleDistance = -1;
  TorvaneObjectsPool* pool = TorvaneObjectsPool::Instance();
  // Going backwards keeps the lower indexes valid after each erase. Dead references are dropped
  // too, with no call to the pool.
  for (size_t i = opponents.size(); i-- > 0;) {
    engine::Node* object = opponents[i].Get();
    opponents.erase(opponents.begin() + static_cast<std::ptrdiff_t>(i));
    const SpawnableObjectType* spawnable = object ? object->Get<SpawnableObjectType>() : nullptr;
    if (pool && spawnable) pool->NotifyDestroyingParent(object, spawnable->type);
  }
}

void TorvaneTraffic::OnFixedStep() {
  // The mark is cleared first, so nothing is ever placed from it; the game's traffic is the spawn manager's.
  newVehicleDistance = -1;
  const PlayerKinematics* car = player.Get();
  if (!car) return;
  const float playerZ = car->GetNode()->Position().z;
  if (started) {
    const float k = std::clamp((playerZ - startDistanceLane) / (endDistanceLane - startDistanceLane), 0.0f, 1.0f);
    // The "end" gap applies first and the "start" gap last. With the default values the gap is 50
    // up to z 500, where k is 0, then 32.5 at z 2000, where k is 0.5, and 15 from z 3500 on.
    newVehicleDistance = playerZ + startMinSpawnDistance + (1 - k) * (endMinSpawnDistance - startMinSpawnDistance);
    // The bonus mark is set once and then stays until OnStartGame clears it, while the vehicle
    // mark moves along with the player on each step.
    if (newBonusDistance == -1) {
      newBonusDistance =
          playerZ + startBonusMinSpawnDistance + (1 - k) * (endBonusMinSpawnDistance - startBonusMinSpawnDistance);
    }
  }
  TorvaneObjectsPool* pool = TorvaneObjectsPool::Instance();
  for (size_t i = opponents.size(); i-- > 0;) {
    engine::Node* object = opponents[i].Get();
    bool remove = object == nullptr;
    if (object) {
      const engine::Vec3 position = object->Position();
      const engine::Collider* collider = object->Get<engine::Collider>();
      // An object goes when it is more than 20 behind the player, higher than 10, or has a trigger
      // collider while the turbo is on.
      remove = playerZ - position.z > 20 || position.y > 10 || (car->TurboOn() && collider && collider->IsTrigger());
    }
    if (!remove) continue;
    opponents.erase(opponents.begin() + static_cast<std::ptrdiff_t>(i));
    if (object && pool) pool->NotifyDestroyingParent(object, torvane::ObjectType::TrafficVehicle);
  }
}
