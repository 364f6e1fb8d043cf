#pragma once

#include "engine/scene/ref.h"
#include "game/core/math/kvx_vector3.h"
#include "game/track/vehicles/inputs/vehicle_inputs.h"

class Token;
class VehicleAISensor;
class VehicleTrackData;
namespace KVX::Racing {
class IVehiclePhysics;
}

/// A driver that steers for `targetPosition` at the speed the road allows: it brakes ahead of bends whose limit it
/// could not otherwise reach, and backs out for a while when it has been stuck.
class VehicleAIBase : public VehicleInputs {
  TORVANE_COMPONENT(VehicleAIBase, VehicleInputs)

 public:
  static void Describe(engine::TypeInfo<VehicleAIBase>& type);

  float Throttle() const override { return throttle; }
  void Throttle(float value) override { throttle = value; }
  float Steering() const override { return steering; }
  using VehicleInputs::Steering;
  void UpdateInputs() override;

  bool IsStuck() const { return isStuck; }
  void Reset();
  void ResetStuck();
  void ForceStuck();
  /// The cornering speed of a token: an arc's radius, or 10000 for a straight.
  float GetLimitSpeed(const Token* token, float latFriction) const;
  float GetBrakeDistance(float vehicleSpeed, float limitSpeed, float longFriction) const;
  float ComputeThrottle(float prevThrottle, float brake, float gain) const;
  float ComputeSteering(KVX::Math::KVXVector3 targetPos) const;

  void OnCreate();
  void SetAIEnabled(bool enabled) { SetEnabled(enabled); }
  void DisableInputs() { SetEnabled(false); }

  bool enableAtStart = false;
  /// The object's own sensor unless another is given.
  engine::Ref<VehicleAISensor> sensor;
  float skill = 1;
  engine::Vec3 targetPosition{0, 0, 0};
  float targetSpeed = -1;
  float minSpeedDelta = 1;
  float maxSpeedDelta = 4;
  float brakeDistanceThreshold = 10;
  bool forceBrake = false;
  float timeInRearAfterStuck = 3.5f;
  float timeToStartStuck = 2;

 private:
  /// Whether braking from `speed` could not reach the limit of the road `distance` ahead in time.
  bool NeedsBrakeAt(float distance, float speed, float latFriction, float longFriction) const;
  float FixedDelta() const;

  engine::Ref<VehicleTrackData> trackData;
  engine::Ref<KVX::Racing::IVehiclePhysics> vehiclePhysics;
  float throttle = 0;
  float steering = 0;
  float isStuckTimer = 0;
  bool isStuck = false;
  float rearTime = 0;
};
