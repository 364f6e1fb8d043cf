#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/run/game_enums.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {
class Material;
}
class TorvaneSpawnManager;

/// The location of the next or current run and its traffic direction, beside the run manager on the object tagged
/// "GameplayManagers"; and the five lanes that every road user shares.
class TorvaneEnvironment : public engine::Component {
  TORVANE_COMPONENT(TorvaneEnvironment, engine::Component)

 public:
  using Environments = torvane::Environments;
  using TrafficDirectionConfiguration = torvane::TrafficDirectionConfiguration;

  static void Describe(engine::TypeInfo<TorvaneEnvironment>& type);

  void OnBegin();

  /// Lane offsets from the road's centre as fractions of its half width, leftmost first; lane 2 is the centre.
  static constexpr std::array<float, 5> lanes{-0.74f, -0.37f, 0, 0.37f, 0.74f};
  /// Half the road's width: lane i lies at x = kRoadHalfWidth × lanes[i], in world units.
  static constexpr float kRoadHalfWidth = 8.75f;
  static constexpr int kLaneCount = static_cast<int>(lanes.size());
  /// The x of a lane in world units; lanes outside 0-4 are clamped to the road.
  static float LaneX(int lane);

  /// This location's asphalt, or null when the scene gives none.
  std::shared_ptr<engine::Material> CurrentAsphalt() const;
  TorvaneSpawnManager* SpawnManager() const { return spawnManager.Get(); }

  // Scene values; the garage sets the first two before it loads a location.
  Environments currentEnvironment = Environments::Europe;
  TrafficDirectionConfiguration currentTrafficDirection = TrafficDirectionConfiguration::AllForward;
  std::vector<std::shared_ptr<engine::Material>> asphaltMaterials;

 private:
  engine::Ref<TorvaneSpawnManager> spawnManager;
};
