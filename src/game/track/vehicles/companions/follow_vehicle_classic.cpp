/*
 * Moves a camera node behind a car, one fixed step at a time. Enter resets the eased state; Exec
 * then reads the car's pose, builds nearly level camera axes, may bend them toward the road, eases
 * their rotation, adds swing and pull-back from the car's velocity, and finally places and aims
 * the node. Yaw, roll, pull-back, sideways shift, shake and the last rotation persist in members
 * between steps, so a new stay that skipped Enter would start from the old one's values. Shakes
 * are requested separately through StartNoise and played out by Exec.
 */
#include "game/track/vehicles/companions/follow_vehicle_classic.h"

#include "engine/base/log.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/frame_time.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/math/kvx_math.h"
#include "game/core/math/kvx_matrix4x4.h"
#include "game/core/time_manager.h"
#include "game/core/time_source.h"
#include "game/track/racing/vehicle_track_data.h"
#include "game/track/vehicles/simple/vehicle_physics_interface.h"
#include "game/track/vehicles/simple/vehicles_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using KVX::Math::KVXMath;
using KVX::Math::KVXMatrix4x4;
using KVX::Math::KVXQuaternion;
using KVX::Math::KVXVector3;

TORVANE_REGISTER(FollowVehicleClassic);

namespace {
// The furthest the pivot is drawn back, reached when the car points straight against the road.
constexpr float kPivotPullBack = 1.25f;

/// The signed angle in the horizontal plane from `from` to `to`, radians.
float HorizontalAngle(KVXVector3 from, KVXVector3 to) {
  from.y = to.y = 0;
  // A vector that is nearly vertical has no horizontal direction; zero then means no turn to
  // AlignTurn.
  if (from.sqrMagnitude() < KVXMath::SqrEpsilon || to.sqrMagnitude() < KVXMath::SqrEpsilon) return 0;
  const float angle = KVXVector3::Angle(from, to) * KVXMath::ToRadians;
  // Angle has no sign, so the cross product's vertical part supplies it: positive is the sense in
  // which AngleAxis turns about up, which lets AlignTurn pass the sign straight on.
  return KVXVector3::Cross(from, to).y < 0 ? -angle : angle;
}

/// The turn that keeps `angle` within MaxAngle of the road, and how far outside it the car had turned.
KVXQuaternion AlignTurn(float angle, float& weight) {
  const float limit = FollowVehicleClassic::MaxAngle;
  const float pi = KVXMath::PI;
  weight = 0;
  if (std::fabs(angle) <= limit) return KVXQuaternion::identity;
  // Runs from 0 at the limit to 1 at a half turn. With the limit at 0.3, an angle of 1.0 gives 0.7
  // / 2.84, about 0.25.
  weight = (std::fabs(angle) - limit) / (pi - limit);
  const float sign = angle < 0 ? -1.0f : 1.0f;
  float magnitude = std::fabs(angle);
  // In the last 0.3 radians before a half turn the correction grows twice as fast, so that it
  // reaches a full pi at pi: 2.84 gives 2.54, 3.0 gives 2.86. There +pi and -pi are the same
  // rotation, so the camera does not jump when the angle's sign flips.
  if (pi - magnitude < limit) magnitude += limit - (pi - magnitude);
  magnitude -= limit;
  return KVXQuaternion::AngleAxis(sign * magnitude * KVXMath::ToDegrees, KVXVector3::up);
}
}  // namespace

void FollowVehicleClassic::Describe(engine::TypeInfo<FollowVehicleClassic>& type) {
  type.Field("vehicle", &FollowVehicleClassic::vehicle)
      .Field("trackData", &FollowVehicleClassic::trackData)
      .Field("pivotOffset", &FollowVehicleClassic::pivotOffset)
      .Field("sourceOffset", &FollowVehicleClassic::sourceOffset)
      .Field("targetOffset", &FollowVehicleClassic::targetOffset)
      .Field("yawMultiplier", &FollowVehicleClassic::yawMultiplier)
      .Field("latOffsetMult", &FollowVehicleClassic::latOffsetMult)
      .Field("rollMultiplier", &FollowVehicleClassic::rollMultiplier)
      .Field("offsetBase", &FollowVehicleClassic::offsetBase)
      .Field("offsetMultiplier", &FollowVehicleClassic::offsetMultiplier)
      .Field("offsetMaxSpeed", &FollowVehicleClassic::offsetMaxSpeed)
      .Field("tokenOrientation", &FollowVehicleClassic::tokenOrientation)
      .Field("pitchValue", &FollowVehicleClassic::pitchValue)
      .Field("rollValue", &FollowVehicleClassic::rollValue)
      .Field("useWheels", &FollowVehicleClassic::useWheels)
      .Field("rayCheck", &FollowVehicleClassic::rayCheck)
      .Field("rayCheckRadius", &FollowVehicleClassic::rayCheckRadius)
      .Field("rayCheckOffset", &FollowVehicleClassic::rayCheckOffset)
      .Field("rayCheckMask", &FollowVehicleClassic::rayCheckMask)
      .Field("smoothing", &FollowVehicleClassic::smoothing)
      .Handler("OnFollowVehicleClassicEnter", &FollowVehicleClassic::OnFollowVehicleClassicEnter)
      .Handler("OnFollowVehicleClassicExec", &FollowVehicleClassic::OnFollowVehicleClassicExec)
      .Handler("OnFollowVehicleClassicExit", &FollowVehicleClassic::OnFollowVehicleClassicExit);
}

// Clears the eased values so that nothing carries over from an earlier stay. The first-frame flag
// makes the next completed Exec take the car's rotation outright instead of easing from an old
// one. Shake state is left alone, so a shake still running goes on.
void FollowVehicleClassic::OnFollowVehicleClassicEnter(float) {
  yawAngle = rollAngle = latOffset = 0;
  offset = offsetBase;
  firstFrame = true;
  lastRaycheckSourceOffset = sourceOffset;
}

void FollowVehicleClassic::OnFollowVehicleClassicExit(float) { engine::Log::Info("OnFollowVehicleClassicExit"); }

// `now` must come from the same clock as the time passed to Exec, since UpdateNoise compares that
// time with the deadline set here. A shake of equal strength replaces the running one, and once
// the deadline has passed one of any strength is taken.
void FollowVehicleClassic::StartNoise(float now, float duration, float intensity, bool progressive) {
  if (now < noiseTimer && noiseIntensity > intensity) return;
  noiseTimer = now + duration;
  noiseIntensity = intensity;
  noiseDuration = duration;
  noiseProgressive = progressive;
}

/// The car's heading, its right and the point the camera rides on, unit length where they are directions.
struct FollowVehicleClassic::CarPose {
  KVXVector3 fwd;
  KVXVector3 right;
  KVXVector3 p;
};

/// The camera's axes before smoothing and the pivot in the car's frame.
struct FollowVehicleClassic::CameraAxes {
  // The car's own direction, kept beside camFwd because Exec leans camFwd toward it by pitchValue.
  KVXVector3 fwd;
  KVXVector3 camRight;
  KVXVector3 camFwd;
  KVXVector3 pivot;
};

FollowVehicleClassic::CarPose FollowVehicleClassic::ReadCarPose(engine::Node* car,
                                                                const VehiclesManager& vehicles) const {
  CarPose pose;
  if (useWheels) {
    const KVXVector3 w0 = vehicles.GetWheelWorldPosition(car, 0);
    const KVXVector3 w2 = vehicles.GetWheelWorldPosition(car, 2);
    const KVXVector3 w3 = vehicles.GetWheelWorldPosition(car, 3);
    pose.fwd = w0 - w2;
    pose.right = w3 - w2;
    // Wheel 0 is ahead of wheel 2 and wheel 3 is to its right, so 0 and 3 are diagonal and their
    // midpoint is the centre of the wheelbase.
    pose.p = (w0 + w3) * 0.5f;
  } else {
    pose.fwd = car->Forward();
    pose.right = car->Right();
    pose.p = car->Position();
  }
  pose.fwd.Normalize();
  pose.right.Normalize();
  return pose;
}

FollowVehicleClassic::CameraAxes FollowVehicleClassic::LevelAxes(const CarPose& pose) const {
  // Removing the vertical part of the car's right gives a right without roll; rollValue then sets
  // how far camRight moves from it toward the car's real right. A car on its side leaves almost
  // nothing here, hence the test that follows.
  KVXVector3 h = pose.right - KVXVector3::up * KVXVector3::Dot(pose.right, KVXVector3::up);
  if (h.sqrMagnitude() < KVXMath::SqrEpsilon) h = KVXVector3::Cross(pose.fwd, KVXVector3::up);
  h.Normalize();
  CameraAxes axes;
  axes.fwd = pose.fwd;
  axes.camRight = KVXVector3::Rotate(h, pose.right, rollValue);
  // A cross product with up is horizontal, so camFwd carries no pitch; Exec adds that later.
  axes.camFwd = KVXVector3::Cross(axes.camRight, KVXVector3::up).normalized();
  axes.pivot = pivotOffset;
  return axes;
}

// Turns the car's and the camera's forward separately, since each may be off the road by a
// different angle. Works on the step's own copy of the pivot, so the pull-back does not build up
// in pivotOffset.
void FollowVehicleClassic::TurnTowardRoad(CameraAxes& axes) {
  const KVXVector3 tangent = trackData->TokenTangent();
  // A zero tangent keeps the last good one. The first frame takes even a zero, which drops the
  // tangent of an earlier stay; HorizontalAngle then returns 0 and nothing is turned.
  if (firstFrame || tangent.sqrMagnitude() > KVXMath::SqrEpsilon) tokenTangent = tangent;
  float weight1 = 0;
  float weight2 = 0;
  const KVXQuaternion turn1 = AlignTurn(HorizontalAngle(axes.fwd, tokenTangent), weight1);
  const KVXQuaternion turn2 = AlignTurn(HorizontalAngle(axes.camFwd, tokenTangent), weight2);
  axes.fwd = turn1 * axes.fwd;
  axes.camFwd = turn2 * axes.camFwd;
  axes.pivot.z -= kPivotPullBack * std::max(weight1, weight2);
  // The right axis gets the turn halfway between the two, as it is shared by both forwards.
  axes.camRight = KVXQuaternion::Slerp(turn1, turn2, 0.5f) * axes.camRight;
}

// Eases each value toward a target set by the velocity along the camera's axes; without physics
// the velocity is zero and they settle back to rest. Yaw and roll are in degrees: sliding at 10 to
// the right aims for a yaw of -1.575 and a roll of 1.25 with the default multipliers.
void FollowVehicleClassic::FollowVelocity(engine::Node& car, const KVXVector3& camRight, const KVXVector3& camZ,
                                          float dt) {
  const auto* physics = car.Get<KVX::Racing::IVehiclePhysics>();
  const KVXVector3 v = physics ? physics->Velocity() : KVXVector3::zero;
  const float lat = KVXVector3::Dot(v, camRight);
  const float fs = KVXVector3::Dot(v, camZ);
  // Capping the share at 1 keeps a long step from overshooting the target. A step of 0.02 closes
  // 8% of the gap.
  const float k = std::min(1.0f, dt * 4);
  yawAngle += (-lat * yawMultiplier - yawAngle) * k;
  rollAngle += (lat * rollMultiplier - rollAngle) * k;
  // With the defaults the target runs from 0.95 at rest to about 1.13 at the top speed of 205
  // km/h: 0.95 + 56.9 * 0.00315.
  offset += k * ((offsetBase + std::fabs(std::min(fs, offsetMaxSpeed)) * offsetMultiplier) - offset);
  latOffset += (-lat * latOffsetMult - latOffset) * std::min(1.0f, dt * smoothing);
}

void FollowVehicleClassic::UpdateNoise(float t, float dt) {
  engine::Random& random = GetWorld().GetRandom();
  if (t <= noiseTimer) {
    KVXVector3 shake(random.Range(-noiseIntensity, noiseIntensity), random.Range(-noiseIntensity, noiseIntensity),
                     random.Range(-noiseIntensity, noiseIntensity));
    // A progressive shake shrinks in a straight line to nothing at its deadline. The duration test
    // avoids a division by zero.
    if (noiseProgressive && noiseDuration > 0) shake = shake * ((noiseTimer - t) / noiseDuration);
    // Easing toward a fresh random point each step smooths the jitter; after the deadline the same
    // vector eases back to zero, so the shake does not stop dead.
    noise = KVXVector3::Lerp(noise, shake, std::min(dt * 3.5f, 1.0f));
  } else {
    noise = KVXVector3::Lerp(noise, KVXVector3::zero, std::min(dt * 5, 1.0f));
  }
}

// Looks from the aim point toward the wanted camera position. A blocked camera moves in at once,
// while a clear one eases out again. The eased offset is stored in the frame of `q` about the
// pivot, so the car's own motion adds no lag.
KVXVector3 FollowVehicleClassic::KeepInSight(const KVXVector3& lookAt, const KVXVector3& pivotAt,
                                             const KVXQuaternion& q, KVXVector3 source, float dt) {
  const KVXVector3 from = lookAt + noise;
  KVXVector3 dir = source - from;
  const float distance = dir.Normalize();
  bool blocked = false;
  if (engine::PhysicsWorld* world = GetWorld().Physics(); world && distance > 0) {
    // A hit counts when it lies beyond the pivot and faces the ray; the nearest that counts stops the camera.
    auto counts = [&](const engine::RaycastHit& hit) {
      // Leaves out what lies on the near side of the pivot, and surfaces met from behind or edge
      // on.
      return KVXVector3::Dot(KVXVector3(hit.point) - pivotAt, dir) > 0 &&
             KVXVector3::Dot(hit.normal, dir) < -KVXMath::Epsilon;
    };
    const bool sphere = rayCheckRadius > std::numeric_limits<float>::epsilon();
    std::vector<engine::RaycastHit> hits;
    if (sphere) {
      // The engine sweeps a sphere to its nearest hit only.
      engine::RaycastHit hit;
      if (world->SphereCast(from, rayCheckRadius, dir, hit, distance, rayCheckMask)) hits.push_back(hit);
    } else {
      world->RaycastAll(from, dir, hits, distance, rayCheckMask);
    }
    const auto nearest = std::find_if(hits.begin(), hits.end(), counts);
    if (nearest != hits.end()) {
      blocked = true;
      // For a plain ray that hits at 3, the camera stops at 2.98 with the default offset, just
      // short of the surface.
      source = from + dir * (nearest->distance + (sphere ? rayCheckRadius : 0) - rayCheckOffset);
      // Remembered so that, once the view is clear, the easing starts from where the camera was
      // held.
      lastRaycheckSourceOffset = q.inverse() * (source - pivotAt);
    }
  }
  if (!blocked) {
    lastRaycheckSourceOffset =
        KVXVector3::Lerp(lastRaycheckSourceOffset, q.inverse() * (source - pivotAt), std::min(1.0f, dt * smoothing));
    source = pivotAt + q * lastRaycheckSourceOffset;
  }
  return source;
}

void FollowVehicleClassic::OnFollowVehicleClassicExec(float t) {
  engine::Node* car = vehicle.Get();
  const VehiclesManager* vehicles = VehiclesManager::Instance();
  // Any of these early returns leaves the node and all eased state as they were, and firstFrame
  // still set if no step has completed yet.
  if (!car || !vehicles || !vehicles->HasVehicle(car)) return;
  if (const TimeManager* time = TimeManager::Instance();
      time && time->MasterSource() && time->MasterSource()->IsPaused()) {
    return;
  }
  const float dt = Time().FixedDelta();

  const CarPose pose = ReadCarPose(car, *vehicles);
  CameraAxes axes = LevelAxes(pose);
  if (trackData && tokenOrientation) TurnTowardRoad(axes);

  // The pivot's frame, its rotation eased toward the car's.
  const KVXVector3 camZ = KVXVector3::Rotate(axes.camFwd, axes.fwd, pitchValue);
  KVXMatrix4x4 frame = KVXMatrix4x4::identity;
  frame.xAxis(axes.camRight);
  frame.yAxis(KVXVector3::Cross(camZ, axes.camRight));
  frame.zAxis(camZ);
  // The pivot is placed with the uneased frame, so it stays fixed to the car; only the rotation
  // about it lags.
  const KVXVector3 pivotAt = pose.p + frame.MultiplyVector(axes.pivot);
  pivotWorld = pivotAt;
  frame.position(pivotAt);
  const KVXQuaternion target = frame.rotation();
  prevRotation = firstFrame ? target : KVXQuaternion::Slerp(prevRotation, target, std::min(dt * smoothing, 1.0f));
  frame = KVXMatrix4x4::TRS(pivotAt, prevRotation, KVXVector3::one);

  FollowVelocity(*car, axes.camRight, camZ, dt);

  // An offset of 1 leaves targetOffset and sourceOffset as authored. At 1.13 a source 6 behind
  // moves to about 6.8 behind, and at 0.95 to 5.7.
  const KVXVector3 lookAt = frame.MultiplyPoint3x4(targetOffset) + KVXVector3::up * ((offset - 1) * targetOffset.y);
  // The swing is applied after the easing and about the world's up, so it is not smoothed twice
  // and does not tilt the view.
  const KVXQuaternion q = KVXQuaternion::AngleAxis(yawAngle, KVXVector3::up) * prevRotation;
  KVXVector3 local = KVXVector3(sourceOffset) + KVXVector3::forward * ((offset - 1) * sourceOffset.z);
  local.x += latOffset;
  KVXVector3 source = pivotAt + q * local;

  // Must precede KeepInSight and LookAt, which both use the shaken aim point.
  UpdateNoise(t, dt);
  if (rayCheck) source = KeepInSight(lookAt, pivotAt, q, source, dt);

  // The position is set first because LookAt turns the node from where it stands.
  GetNode()->SetPosition(source);
  const KVXVector3 up = KVXQuaternion::AngleAxis(rollAngle, camZ) * KVXVector3::up;
  GetNode()->LookAt(lookAt + noise, up);
  firstFrame = false;
}
