#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/core/math/kvx_matrix4x4.h"
#include "game/core/math/kvx_quaternion.h"
#include "game/core/math/kvx_vector3.h"

class VehicleTrackData;
class VehiclesManager;

/// The racing chase camera, a state of the camera's state machine: it rides behind a car known to the
/// `VehiclesManager`, takes a little of its pitch and roll, swings wide and pulls back with speed, turns toward the
/// road when the car turns away from it, shakes on request, and comes in front of anything between it and the car.
///
/// Collaborators, optional and asked for at each step: the vehicles' manager (a car it does not hold is not followed)
/// and the time manager (without it nothing counts as paused).
class FollowVehicleClassic : public engine::Component {
  TORVANE_COMPONENT(FollowVehicleClassic, engine::Component)

 public:
  /// Radians the car may turn from the road before the camera follows the road instead.
  static constexpr float MaxAngle = 0.3f;

  static void Describe(engine::TypeInfo<FollowVehicleClassic>& type);

  void OnFollowVehicleClassicEnter(float time);
  void OnFollowVehicleClassicExec(float time);
  void OnFollowVehicleClassicExit(float time);
  /// A weaker shake than one still running is ignored.
  void StartNoise(float now, float duration, float intensity, bool progressive);

  float Offset() const { return offset; }
  engine::Vec3 PivotWorld() const { return pivotWorld; }

  engine::Ref<engine::Node> vehicle;
  engine::Ref<VehicleTrackData> trackData;
  engine::Vec3 pivotOffset{0, 1, 0};
  engine::Vec3 sourceOffset{0, 2, -6};
  engine::Vec3 targetOffset{0, 0.5f, 4};
  float yawMultiplier = 0.1575f;
  float latOffsetMult = 0.0135f;
  float rollMultiplier = 0.125f;
  float offsetBase = 0.95f;
  float offsetMultiplier = 0.00315f;
  float offsetMaxSpeed = 205 / 3.6f;
  bool tokenOrientation = true;
  float pitchValue = 0.36f;
  float rollValue = 0.1f;
  bool useWheels = true;
  bool rayCheck = false;
  float rayCheckRadius = 0;
  float rayCheckOffset = 0.02f;
  uint32_t rayCheckMask = 0xffffffffu;
  float smoothing = 6;

 private:
  /// The car's heading and the camera's, before pitch, and the point they turn about.
  struct Aim {
    KVX::Math::KVXVector3 fwd, camRight, camFwd, pivot, at;
  };
  Aim AimAtCar(const engine::Node& car, const VehiclesManager& vehicles);
  /// The camera's frame at the pivot, its turn smoothed; `pivotAt` is where the pivot stands.
  KVX::Math::KVXMatrix4x4 SmoothedFrame(const Aim& aim, const KVX::Math::KVXVector3& camZ, float dt,
                                        KVX::Math::KVXVector3& pivotAt);
  /// The swing, roll and pull-back that follow the car's sideways and forward speed.
  void FollowSpeed(const engine::Node& car, const KVX::Math::KVXVector3& camRight, const KVX::Math::KVXVector3& camZ,
                   float dt);
  void Shake(float t, float dt);
  /// `source` brought in front of anything between it and `from`, or eased back out once nothing is.
  KVX::Math::KVXVector3 KeepInSight(const KVX::Math::KVXVector3& from, KVX::Math::KVXVector3 source,
                                    const KVX::Math::KVXVector3& pivotAt, const KVX::Math::KVXQuaternion& q, float dt);

  float yawAngle = 0;
  float rollAngle = 0;
  float offset = 1;
  float latOffset = 0;
  KVX::Math::KVXQuaternion prevRotation;
  bool firstFrame = true;
  KVX::Math::KVXVector3 noise;
  float noiseTimer = -1;
  float noiseIntensity = 1;
  float noiseDuration = 1;
  bool noiseProgressive = false;
  KVX::Math::KVXVector3 tokenTangent;
  KVX::Math::KVXVector3 lastRaycheckSourceOffset;
  engine::Vec3 pivotWorld{0, 0, 0};
};
