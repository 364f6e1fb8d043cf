#pragma once

namespace torvane {

/// The physics of opponent cars (`OpponentKinematics::PhysicParameters`), in km/h and its rates.
struct OpponentPhysicParameters {
  OpponentPhysicParameters() = default;
  OpponentPhysicParameters(float acceleration, float maxSpeed, float maxSpeedWrongDirection, float sideAcceleration)
      : acceleration(acceleration),
        maxSpeed(maxSpeed),
        maxSpeedWrongDirection(maxSpeedWrongDirection),
        sideAcceleration(sideAcceleration) {}

  float acceleration = 0;
  float maxSpeed = 0;
  float maxSpeedWrongDirection = 0;
  float sideAcceleration = 0;
};

}  // namespace torvane
