#pragma once

#include "engine/scene/component.h"
#include "game/core/math/kvx_matrix4x4.h"
#include "game/core/math/kvx_vector3.h"

namespace KVX::Racing {

enum class VehicleType { RealRacing = 0, SimpleRacing = 1, WaterRacing = 2 };

/// What the framework's drivers, cameras and race code read of a vehicle, simple or fully simulated. Coefficients
/// are those the AI's speed limits and braking distances are computed from.
class IVehiclePhysics : public engine::Component {
  TORVANE_COMPONENT(IVehiclePhysics, engine::Component)

 public:
  virtual VehicleType Type() const = 0;
  virtual float Mass() const = 0;
  virtual Math::KVXVector3 Velocity() const = 0;
  /// Signed speed along the vehicle's heading (simple) or at the driven rims (full).
  virtual float CurrentSpeed() const = 0;
  /// The simple vehicle's positive tuning value, or the physics world's (negative) vertical gravity.
  virtual float Gravity() const = 0;
  virtual Math::KVXMatrix4x4 Transform() const = 0;
  virtual bool IsOnGround() const = 0;
  virtual float AerodynamicDragCoeff() const = 0;
  virtual float AerodynamicDownforceCoeff() const = 0;
  virtual float LongitudinalFrictionCoeff() const = 0;
  virtual float LateralFrictionCoeff() const = 0;
  /// Degrees.
  virtual float BestSteeringAngle() const = 0;
  virtual float MaxSteeringAngle() const = 0;
};

}  // namespace KVX::Racing
