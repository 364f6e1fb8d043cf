#include "engine/scene/world.h"
#include "game/traffic/opponents/opponent_kinematics.h"

#include <vector>

// What a car asks of the spawn manager before it changes lane.
// TODO: forward LaneIsFree and TruckWillSpawnShortly(kTruckLookAhead) to TorvaneSpawnManager once it lands; until then
// every lane counts as free (the car's own lane probe still sees the cars in it) and no truck is announced.

bool OpponentKinematics::LaneIsFree(int lane) const { return lane >= 0 && lane <= 4; }

bool OpponentKinematics::TruckWillSpawnShortly() const { return false; }

int OpponentKinematics::TrucksOnRoad() const {
  std::vector<OpponentKinematics*> cars;
  GetWorld().FindAll(cars);
  int trucks = 0;
  for (const OpponentKinematics* car : cars) trucks += car->IsTruck() ? 1 : 0;
  return trucks;
}
