/*
 * Turns pedal and steering into one force and one torque for a body carried on two axles.
 * `AccumForces` runs the step, and its later stages read members that earlier ones wrote. It adds
 * to the caller's totals and leaves applying them to the caller, except at rest, when it sets the
 * body's velocities itself. `ResetPhysics` must run first. The axle points, weights and ground
 * flags are read but not set here; with both weights at their default 0 there is no grip or
 * rolling force.
 */
#include "game/track/vehicles/simple/vehicle_physics_simple.h"

#include "engine/physics/rigidbody.h"
#include "engine/scene/node.h"
#include "game/core/math/kvx_math.h"
#include "game/core/math/kvx_quaternion.h"
#include "game/track/vehicles/inputs/vehicle_inputs.h"

#include <algorithm>
#include <cmath>

using KVX::Math::KVXMath;
using KVX::Math::KVXMatrix4x4;
using KVX::Math::KVXQuaternion;
using KVX::Math::KVXVector3;

TORVANE_REGISTER(VehiclePhysicsSimple);

namespace {
constexpr std::array<engine::EnumEntry<VehiclePhysicsSimple::Version>, 2> kVersionNames{
    {{VehiclePhysicsSimple::Version::v0, "v0"}, {VehiclePhysicsSimple::Version::v1, "v1"}}};
}  // namespace

constexpr std::span<const engine::EnumEntry<VehiclePhysicsSimple::Version>> EnumNamesOf(VehiclePhysicsSimple::Version) {
  return kVersionNames;
}

void VehiclePhysicsSimple::Describe(engine::TypeInfo<VehiclePhysicsSimple>& type) {
  type.Field("version", &VehiclePhysicsSimple::version)
      .Field("frontTraction", &VehiclePhysicsSimple::frontTraction)
      .Field("rearTraction", &VehiclePhysicsSimple::rearTraction)
      .Field("gravity", &VehiclePhysicsSimple::gravity)
      .Field("traction", &VehiclePhysicsSimple::traction)
      .Field("backTraction", &VehiclePhysicsSimple::backTraction)
      .Field("drag", &VehiclePhysicsSimple::drag)
      .Field("backDrag", &VehiclePhysicsSimple::backDrag)
      .Field("friction", &VehiclePhysicsSimple::friction)
      .Field("slipAnglePeak", &VehiclePhysicsSimple::slipAnglePeak)
      .Field("maxGripFront", &VehiclePhysicsSimple::maxGripFront)
      .Field("maxGripRear", &VehiclePhysicsSimple::maxGripRear)
      .Field("airTraction", &VehiclePhysicsSimple::airTraction)
      .Field("airGrip", &VehiclePhysicsSimple::airGrip)
      .Field("linVelRestThreshold", &VehiclePhysicsSimple::linVelRestThreshold)
      .Field("angVelRestThreshold", &VehiclePhysicsSimple::angVelRestThreshold)
      .Field("steeringAngleHi", &VehiclePhysicsSimple::steeringAngleHi)
      .Field("steeringAngleMinSpeed", &VehiclePhysicsSimple::steeringAngleMinSpeed)
      .Field("steeringAngleLo", &VehiclePhysicsSimple::steeringAngleLo)
      .Field("steeringAngleMaxSpeed", &VehiclePhysicsSimple::steeringAngleMaxSpeed)
      .Field("rotateInPlace", &VehiclePhysicsSimple::rotateInPlace)
      .Field("rotateInPlaceMaxVelocity", &VehiclePhysicsSimple::rotateInPlaceMaxVelocity)
      .Field("rotateInPlaceAcc", &VehiclePhysicsSimple::rotateInPlaceAcc)
      .Field("rotateInPlaceDec", &VehiclePhysicsSimple::rotateInPlaceDec)
      .Field("latForceSpeedMult", &VehiclePhysicsSimple::latForceSpeedMult)
      .Field("isWaterVehicle", &VehiclePhysicsSimple::isWaterVehicle)
      .Handler("ResetPhysics", &VehiclePhysicsSimple::ResetPhysics);
}

KVX::Racing::VehicleType VehiclePhysicsSimple::Type() const {
  return isWaterVehicle ? KVX::Racing::VehicleType::WaterRacing : KVX::Racing::VehicleType::SimpleRacing;
}

float VehiclePhysicsSimple::Mass() const { return rb ? rb->Mass() : 0; }

KVXVector3 VehiclePhysicsSimple::Velocity() const { return rb ? KVXVector3(rb->Velocity()) : KVXVector3::zero; }

// One signed pedal feeds two fields, and setting either clears the other: 0.5 gives throttle 0.5,
// -0.3 gives brake 0.3, and -4 is capped at brake 1.
void VehiclePhysicsSimple::Throttle(float value) {
  if (value >= 0) {
    throttle = std::min(1.0f, value);
    brake = 0;
  } else {
    throttle = 0;
    brake = std::min(1.0f, -value);
  }
}

void VehiclePhysicsSimple::Steering(float value) { steering = std::clamp(value, -1.0f, 1.0f); }

void VehiclePhysicsSimple::DisableInputs() { throttle = brake = steering = 0; }

void VehiclePhysicsSimple::ResetPhysics() {
  rb = GetNode()->Get<engine::Rigidbody>();
  std::vector<VehicleInputs*> found;
  GetNode()->GetAll<VehicleInputs>(found);
  inputs.assign(found.begin(), found.end());
}

// If no cached input is enabled, pedal and steering keep the values last set through `Throttle`
// and `Steering`, which is how a driver can command the car directly.
void VehiclePhysicsSimple::ReadInputs() {
  for (const auto& input : inputs) {
    if (!input || !input->Enabled()) continue;
    input->UpdateInputs();
    Throttle(input->Throttle());
    Steering(input->Steering());
  }
}

/// One axle's share of the step: its wheels' heading and sideways direction, the drive share and grip it takes,
/// whether its wheels touch the ground, and its arm from the centre of mass.
struct VehiclePhysicsSimple::Axle {
  int index;
  KVXVector3 wheelFwd;
  KVXVector3 lateral;
  float share;
  float grip;
  bool onGround;
  KVXVector3 arm;
};

void VehiclePhysicsSimple::UpdateBodyMatrix(const engine::Rigidbody& body) {
  const KVXQuaternion rotation(body.Rotation());
  rbMatrix = KVXMatrix4x4::TRS(body.Position(), rotation, KVXVector3::one);
  if (isWaterVehicle) {
    KVXVector3 flatForward = rbMatrix.zAxis();
    flatForward.y = 0;
    rbMatrix =
        KVXMatrix4x4::TRS(body.Position(), KVXQuaternion::LookRotation(flatForward.normalized()), KVXVector3::one);
  }
}

void VehiclePhysicsSimple::UpdateSteeringLimit() {
  if (absCurrentSpeed <= steeringAngleMinSpeed) {
    maxSteeringAngle = steeringAngleHi;
  } else if (absCurrentSpeed > steeringAngleMaxSpeed) {
    // With equal speed limits the first two branches cover every speed, so the division below
    // never sees zero.
    maxSteeringAngle = steeringAngleLo;
  } else {
    // With the defaults a speed of 75 gives t = 45 / 90 = 0.5 and a lock of 22.5 degrees.
    const float t = (absCurrentSpeed - steeringAngleMinSpeed) / (steeringAngleMaxSpeed - steeringAngleMinSpeed);
    maxSteeringAngle = steeringAngleLo * t + steeringAngleHi * (1 - t);
  }
}

bool VehiclePhysicsSimple::RestIfIdle(engine::Rigidbody& body, const KVXVector3& v, const KVXVector3& w,
                                      const KVXVector3& up, float dt) {
  const float yawRate = KVXVector3::Dot(w, up);
  const float horizontalSpeed = std::sqrt(v.x * v.x + v.z * v.z);
  const bool idle = throttle < 0.01f && brake < 0.01f && horizontalSpeed < linVelRestThreshold &&
                    std::fabs(yawRate) < angVelRestThreshold;
  if (!idle) return false;
  KVXVector3 angular = w;
  if (!(rotateInPlace && std::fabs(steering) >= 0.01f)) {
    // Removes the turn about the car's up axis and the horizontal motion, but keeps `v.y` so
    // falling goes on. A car turning in place skips this, or it would lose its spin every step.
    angular = angular - up * yawRate;
    body.SetVelocity(KVXVector3(0, v.y, 0));
  }
  if (rotateInPlace) {
    const KVXVector3 target = up * (steering * rotateInPlaceMaxVelocity);
    // Picks the slowing rate if the wanted spin is smaller than the present one. At rate 4 and
    // 0.02 s, 8% of the gap closes per step.
    const float rate = target.magnitude() < angular.magnitude() ? rotateInPlaceDec : rotateInPlaceAcc;
    angular = angular + (target - angular) * (dt * rate);
  }
  body.SetAngularVelocity(angular);
  return true;
}

void VehiclePhysicsSimple::UpdateLateralForces(const KVXVector3& vFp, const KVXVector3& vRp, const KVXVector3& fwd,
                                               const KVXVector3& up) {
  if (vFp.sqrMagnitude() <= KVXMath::Epsilon || vRp.sqrMagnitude() <= KVXMath::Epsilon) {
    latForceFront = latForceRear = 0;
  } else {
    // Slip angle in degrees, negative when the axle slides to the right, so the force along the
    // right-hand side pushes it back. The absolute value keeps the angle within 90 degrees either
    // way, so rolling straight backwards reads as no slip rather than 180.
    float sF = std::atan2(KVXVector3::Dot(KVXVector3::Cross(vFp, fwd), up), std::fabs(KVXVector3::Dot(fwd, vFp))) *
               KVXMath::ToDegrees;
    const float sR =
        std::atan2(KVXVector3::Dot(KVXVector3::Cross(vRp, fwd), up), std::fabs(KVXVector3::Dot(fwd, vRp))) *
        KVXMath::ToDegrees;
    const bool reverse = version == Version::v0 ? throttle - brake < 0 : currentSpeed < 0;
    sF += (reverse ? -1.0f : 1.0f) * steering * maxSteeringAngle;
    // Grip grows linearly up to the peak angle and then stays flat: with 3 and 9, a slip of 4.5
    // gives 1.5, and 9 or more gives 3.
    latForceFront = std::clamp(sF * maxGripFront / slipAnglePeak, -maxGripFront, maxGripFront);
    latForceRear = std::clamp(sR * maxGripRear / slipAnglePeak, -maxGripRear, maxGripRear);
  }
}

void VehiclePhysicsSimple::ApplyAxle(Axle axle, float driveForce, KVXVector3& force, KVXVector3& torque) {
  KVXVector3 axleForce = KVXVector3::zero;
  if (axle.onGround) {
    axleForce = axle.wheelFwd * (driveForce * axle.share) + axle.lateral * axle.grip;
  } else if (airTraction || airGrip) {
    // An airborne axle grips on the level, so a tilted car is not lifted or pressed down by it;
    // the change stays in this copy of the axle.
    axle.lateral.y = 0;
    if (airTraction) axleForce = axleForce + axle.wheelFwd * (driveForce * axle.share);
    if (airGrip) axleForce = axleForce + axle.lateral * axle.grip;
  } else {
    lastForces[axle.index] = lastTorques[axle.index] = KVXVector3::zero;
    return;
  }
  const KVXVector3 axleTorque = KVXVector3::Cross(axle.arm, axleForce);
  force = force + axleForce;
  torque = torque + axleTorque;
  lastForces[axle.index] = axleForce;
  lastTorques[axle.index] = axleTorque;
}

void VehiclePhysicsSimple::AccumForces(float dt, KVXVector3& force, KVXVector3& torque) {
  engine::Rigidbody* body = rb.Get();
  if (!body) return;
  prevSpeed = body->Velocity();
  ReadInputs();
  UpdateBodyMatrix(*body);

  const KVXVector3 com = body->WorldCenterOfMass();
  const KVXVector3 rF = rbMatrix.MultiplyVector(frontPoint - KVXVector3(body->CenterOfMass()));
  const KVXVector3 rR = rbMatrix.MultiplyVector(rearPoint - KVXVector3(body->CenterOfMass()));
  (void)com;
  const KVXVector3 fwd = rbMatrix.zAxis().normalized();
  const KVXVector3 up = rbMatrix.yAxis().normalized();
  const KVXVector3 right = rbMatrix.xAxis().normalized();
  const KVXVector3 v = body->Velocity();
  const KVXVector3 w = body->AngularVelocity();
  // The axle's own velocity includes the body's spin, so in a turn front and rear get different
  // slip angles.
  const KVXVector3 vF = v + KVXVector3::Cross(w, rF);
  const KVXVector3 vR = v + KVXVector3::Cross(w, rR);

  currentSpeed = KVXVector3::Dot(v, fwd);
  absCurrentSpeed = std::fabs(currentSpeed);
  UpdateSteeringLimit();

  // Leaves the motion in the car's own ground plane, so purely vertical movement ends at the
  // standstill guard in `UpdateLateralForces`.
  const KVXVector3 vFp = vF - up * KVXVector3::Dot(vF, up);
  const KVXVector3 vRp = vR - up * KVXVector3::Dot(vR, up);
  // Comes after the speed and steering limit are updated, so their getters stay current at rest.
  if (RestIfIdle(*body, v, w, up, dt)) return;

  const float steerSign = version == Version::v0 ? -1.0f : 1.0f;
  const float steerAngle = steerSign * steering * maxSteeringAngle;
  UpdateLateralForces(vFp, vRp, fwd, up);

  // Motion picks the traction, not the pedal: with the defaults, full brake gives -3000 while
  // rolling forward and -1500 once rolling back.
  const float driveForce = (throttle - brake) * (currentSpeed < 0 ? backTraction : traction);
  const float speedFactor = std::clamp(absCurrentSpeed * latForceSpeedMult, 0.0f, 1.0f);
  // Until here grip is a multiple of the axle's weight; now it becomes a force, fading in with
  // speed. With 0.25 it reaches half at speed 2 and full at 4. `ApplyAxle` needs the scaled
  // values.
  latForceFront *= frontWeight * speedFactor;
  latForceRear *= rearWeight * speedFactor;

  const KVXVector3 fwdF = KVXQuaternion::AngleAxis(steerAngle, up) * fwd;
  // Throttle 0.5 gives a drive force of 1500, split by the default shares into 300 in front, along
  // the steered wheels, and 1200 behind.
  ApplyAxle({0, fwdF, KVXVector3::Cross(up, fwdF), frontTraction, latForceFront, frontWheelsOnGround, rF}, driveForce,
            force, torque);
  ApplyAxle({1, fwd, right, rearTraction, latForceRear, rearWheelsOnGround, rR}, driveForce, force, torque);

  // Drag grows with speed and ignores vertical motion; like the rolling force below, it acts
  // without torque.
  force = force - KVXVector3(v.x, 0, v.z) * (currentSpeed < 0 ? backDrag : drag);
  force =
      force + KVXVector3(fwd.x, 0, fwd.z) * (friction * (frontWeight + rearWeight) * (currentSpeed < 0 ? 1.0f : -1.0f));
}
