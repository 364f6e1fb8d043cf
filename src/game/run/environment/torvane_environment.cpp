/*
 * Turns lane numbers into world positions and the current location into its asphalt material, and
 * looks up the spawn manager on its own node.
 */
#include "game/run/environment/torvane_environment.h"

#include "engine/render/material.h"
#include "engine/scene/node.h"
#include "game/traffic/spawn/torvane_spawn_manager.h"

#include <algorithm>

TORVANE_REGISTER(TorvaneEnvironment);

void TorvaneEnvironment::Describe(engine::TypeInfo<TorvaneEnvironment>& type) {
  type.Field("currentEnvironment", &TorvaneEnvironment::currentEnvironment)
      .Field("currentTrafficDirection", &TorvaneEnvironment::currentTrafficDirection)
      .Field("asphaltMaterials", &TorvaneEnvironment::asphaltMaterials);
}

void TorvaneEnvironment::OnBegin() { spawnManager = GetNode()->Get<TorvaneSpawnManager>(); }

float TorvaneEnvironment::LaneX(int lane) {
  // Lane 3 gives 8.75 × 0.37 = 3.2375; lane 7 is clamped to 4 and gives 6.475.
  return kRoadHalfWidth * lanes[static_cast<size_t>(std::clamp(lane, 0, kLaneCount - 1))];
}

std::shared_ptr<engine::Material> TorvaneEnvironment::CurrentAsphalt() const {
  const int index = static_cast<int>(currentEnvironment);
  // Environments::None is -1, so it ends here, as does a location beyond a short list.
  if (index < 0 || index >= static_cast<int>(asphaltMaterials.size())) return nullptr;
  return asphaltMaterials[static_cast<size_t>(index)];
}
