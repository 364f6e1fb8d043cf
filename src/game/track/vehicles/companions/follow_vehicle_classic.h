#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/core/math/kvx_quaternion.h"
#include "game/core/math/kvx_vector3.h"

class VehicleTrackData;
class VehiclesManager;

/// The racing chase camera, a state of the camera's state machine: it rides behind a car known to the
/// `VehiclesManager`, takes a little of its pitch and roll, swings wide and pulls back with speed, turns toward the
/// road when the car turns away from it, shakes on request, and comes in front of anything between it and the car.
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
  struct CarPose;
  struct CameraAxes;

  // The steps of a frame, in order.
  CarPose ReadCarPose(engine::Node* car, const VehiclesManager& vehicles) const;
  /// Level axes that keep a little of the car's roll.
  CameraAxes LevelAxes(const CarPose& pose) const;
  /// When the car turns from the road by more than `MaxAngle`, turns the axes back toward the road and pulls the
  /// pivot back.
  void TurnTowardRoad(CameraAxes& axes);
  /// Eases the swing, the roll and the distance toward what the car's speed asks for.
  void FollowVelocity(engine::Node& car, const KVX::Math::KVXVector3& camRight, const KVX::Math::KVXVector3& camZ,
                      float dt);
  void UpdateNoise(float t, float dt);
  /// The camera's place brought in front of whatever stands between it and the car.
  KVX::Math::KVXVector3 KeepInSight(const KVX::Math::KVXVector3& lookAt, const KVX::Math::KVXVector3& pivotAt,
                                    const KVX::Math::KVXQuaternion& q, KVX::Math::KVXVector3 source, float dt);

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
