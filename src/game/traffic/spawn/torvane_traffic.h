#pragma once

#include "engine/scene/component.h"
#include "engine/scene/prefab.h"
#include "engine/scene/ref.h"

#include <memory>
#include <vector>

class PlayerKinematics;

/// A second, simpler traffic schedule beside the spawn manager: one gap for vehicles and one for a bonus, each
/// shrinking linearly with the distance driven. It keeps its marks up to date and returns what it holds; the game's
/// traffic comes from the spawn manager, so it places nothing.
class TorvaneTraffic : public engine::Component {
  TORVANE_COMPONENT(TorvaneTraffic, engine::Component)

 public:
  static void Describe(engine::TypeInfo<TorvaneTraffic>& type);

  void OnFixedStep();
  void OnStartGame();
  void OnGameover();
  void OnPause() {}
  void OnResume() {}
  void DestroyAllVehicles();

  bool Started() const { return started; }
  /// The player z at which the next vehicle and the next bonus would be due; -1 while unset.
  float NextVehicleDistance() const { return newVehicleDistance; }
  float NextBonusDistance() const { return newBonusDistance; }

  // Scene values.
  std::vector<std::shared_ptr<engine::Prefab>> trafficVehicles;
  engine::Ref<PlayerKinematics> player;
  std::vector<engine::Ref<engine::Node>> opponents;
  float startMinSpawnDistance = 15, startMaxSpawnDistance = 40, endMinSpawnDistance = 50, endMaxSpawnDistance = 95;
  float startDistanceLane = 500, endDistanceLane = 3500;
  std::shared_ptr<engine::Prefab> bonus;
  float startBonusMinSpawnDistance = 15, startBonusMaxSpawnDistance = 40;
  float endBonusMinSpawnDistance = 50, endBonusMaxSpawnDistance = 95;

 private:
  float newVehicleDistance = -1;
  float newBonusDistance = -1;
  bool started = false;
};
