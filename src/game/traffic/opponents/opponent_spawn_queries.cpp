#include "engine/scene/node.h"
#include "game/traffic/opponents/opponent_kinematics.h"
#include "game/traffic/spawn/torvane_spawn_manager.h"

// What a car asks of the spawn manager, and its place in the manager's list. Without a spawn manager (a car on its
// own in a test or a showcase) every lane counts as free, no truck is due and none is on the road.

TorvaneSpawnManager* OpponentKinematics::SpawnManager() const {
  return spawnManager ? spawnManager->Get<TorvaneSpawnManager>() : nullptr;
}

void OpponentKinematics::OnEnable() {
  if (TorvaneSpawnManager* manager = SpawnManager()) manager->OpponentsList().Add(this);
}

void OpponentKinematics::OnDisable() {
  if (TorvaneSpawnManager* manager = SpawnManager()) manager->OpponentsList().Remove(this);
}

bool OpponentKinematics::LaneIsFree(int lane) const {
  if (lane < 0 || lane > 4) return false;
  const TorvaneSpawnManager* manager = SpawnManager();
  return !manager || manager->LaneIsFree(lane);
}

bool OpponentKinematics::TruckWillSpawnShortly() const {
  const TorvaneSpawnManager* manager = SpawnManager();
  return manager && manager->TruckWillSpawnShortly();
}

int OpponentKinematics::TrucksOnRoad() const {
  const TorvaneSpawnManager* manager = SpawnManager();
  return manager ? manager->TrucksOnRoad() : 0;
}
