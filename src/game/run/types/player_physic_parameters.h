#pragma once

#include <vector>

namespace torvane {

/// One physics set of the player's car (`PlayerKinematics::PhysicParameters`). The lists hold a value per upgrade
/// level point: the configuration gives the values at levels 0 and 10.
struct PlayerPhysicParameters {
  std::vector<float> acceleration;
  std::vector<float> maxSpeed;
  std::vector<float> resistance;
  std::vector<float> turboSpeed;
  float sideAcceleration = 0;
  float limitMaxSpeed = 0;
};

}  // namespace torvane
