#pragma once

#include "engine/scene/ref.h"
#include "game/core/math/kvx_matrix4x4.h"
#include "game/track/vehicles/simple/vehicle_physics_interface.h"

#include <array>
#include <vector>

namespace engine {
class Rigidbody;
}
class VehicleInputs;

/// The framework's arcade car: two axle forces, traction along the wheels and grip across them, on a body that
/// ray-cast wheels hold up. `VehiclesManager` runs it every physics step; inputs come from the object's
/// `VehicleInputs` components, the last enabled one winning.
class VehiclePhysicsSimple : public KVX::Racing::IVehiclePhysics {
  TORVANE_COMPONENT(VehiclePhysicsSimple, KVX::Racing::IVehiclePhysics)

 public:
  /// `v0` steers with the opposite sign and tells reverse by the pedal; `v1` tells it by the speed.
  enum class Version { v0 = 0, v1 = 1 };

  static void Describe(engine::TypeInfo<VehiclePhysicsSimple>& type);

  KVX::Racing::VehicleType Type() const override;
  float Mass() const override;
  KVX::Math::KVXVector3 Velocity() const override;
  float CurrentSpeed() const override { return currentSpeed; }
  float Gravity() const override { return gravity; }
  KVX::Math::KVXMatrix4x4 Transform() const override { return rbMatrix; }
  bool IsOnGround() const override { return frontWheelsOnGround || rearWheelsOnGround; }
  float AerodynamicDragCoeff() const override { return friction * gravity * Mass(); }
  float AerodynamicDownforceCoeff() const override { return 0; }
  float LongitudinalFrictionCoeff() const override { return traction / (gravity * Mass()); }
  float LateralFrictionCoeff() const override { return (maxGripFront + maxGripRear) * 0.5f; }
  float BestSteeringAngle() const override { return slipAnglePeak; }
  float MaxSteeringAngle() const override { return maxSteeringAngle; }

  KVX::Math::KVXVector3 PrevSpeed() const { return prevSpeed; }
  /// Pedal: positive is throttle, negative brake; each capped at 1.
  float Throttle() const { return throttle - brake; }
  void Throttle(float value);
  float Steering() const { return steering; }
  void Steering(float value);
  float LateralForceFront() const { return latForceFront; }
  float LateralForceRear() const { return latForceRear; }
  engine::Rigidbody* Body() const { return rb.Get(); }

  /// Adds this step's axle, drag and rolling forces to the totals (world space, torque about the centre of mass).
  void AccumForces(float dt, KVX::Math::KVXVector3& force, KVX::Math::KVXVector3& torque);
  void DisableInputs();
  /// Caches the rigid body and the object's inputs.
  void ResetPhysics();

  Version version = Version::v0;
  float frontTraction = 0.2f;
  float rearTraction = 0.8f;
  float gravity = 12;
  float traction = 3000;
  float backTraction = 1500;
  float drag = 4;
  float backDrag = 4;
  float friction = 0.4f;
  KVX::Math::KVXVector3 frontPoint;
  KVX::Math::KVXVector3 rearPoint;
  float frontWeight = 0;
  float rearWeight = 0;
  bool frontWheelsOnGround = true;
  bool rearWheelsOnGround = true;
  float slipAnglePeak = 9;
  float maxGripFront = 3;
  float maxGripRear = 3;
  bool airTraction = false;
  bool airGrip = false;
  float linVelRestThreshold = 3.5f;
  float angVelRestThreshold = 0.4f;
  float steeringAngleHi = 30;
  float steeringAngleMinSpeed = 30;
  float steeringAngleLo = 15;
  float steeringAngleMaxSpeed = 120;
  bool rotateInPlace = true;
  float rotateInPlaceMaxVelocity = 1;
  float rotateInPlaceAcc = 4;
  float rotateInPlaceDec = 4;
  float latForceSpeedMult = 0.25f;
  bool isWaterVehicle = false;

 private:
  struct Axle;

  // The steps of `AccumForces`, in order.
  void ReadInputs();
  /// The body's matrix; a boat's is kept level.
  void UpdateBodyMatrix(const engine::Rigidbody& body);
  /// The steering lock for the current speed, from `steeringAngleHi` at low speed to `steeringAngleLo` at high.
  void UpdateSteeringLimit();
  /// With no pedal and next to no motion, holds the car still (or turns it in place) and answers true: the step
  /// adds no force then.
  bool RestIfIdle(engine::Rigidbody& body, const KVX::Math::KVXVector3& v, const KVX::Math::KVXVector3& w,
                  const KVX::Math::KVXVector3& up, float dt);
  /// Each axle's grip from its slip angle.
  void UpdateLateralForces(const KVX::Math::KVXVector3& vFp, const KVX::Math::KVXVector3& vRp,
                           const KVX::Math::KVXVector3& fwd, const KVX::Math::KVXVector3& up);
  /// Adds one axle's drive and grip, where its wheels can push, and remembers them.
  void ApplyAxle(Axle axle, float driveForce, KVX::Math::KVXVector3& force, KVX::Math::KVXVector3& torque);

  engine::Ref<engine::Rigidbody> rb;
  KVX::Math::KVXMatrix4x4 rbMatrix;
  float currentSpeed = 0;
  float absCurrentSpeed = 0;
  float latForceFront = 0;
  float latForceRear = 0;
  float maxSteeringAngle = 0;
  float throttle = 0;
  float brake = 0;
  float steering = 0;
  std::vector<engine::Ref<VehicleInputs>> inputs;
  KVX::Math::KVXVector3 prevSpeed;
  std::array<KVX::Math::KVXVector3, 2> lastForces{};
  std::array<KVX::Math::KVXVector3, 2> lastTorques{};
};
