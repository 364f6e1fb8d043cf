/*
 * Models the parts of a car's driveline and chassis: each takes speeds or positions and returns or
 * stores torques or forces, and the caller links the parts together. Engine and wheel each own a
 * rotating axle. Their Update only sets the axle's torque, and the axle turns that into motion
 * when it is integrated, so Update belongs before Integrate2. Clutch and brake return zero torque
 * when they lock and report the lock in a flag, which has to be read along with the torque.
 */
#include "game/track/vehicles/simulation/vehicle_parts.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace KVX::Racing {

namespace {
constexpr float kFrictionScale = -1300 * 0.25f;
constexpr float kLimiterRelease = 100;
constexpr float kStallFrictionFactor = 100;
}  // namespace

// Only counts the call. The motion happens in Integrate2, which sets the count back to zero.
void RotationalAxle::Integrate1(float /*dt*/) { ++step; }

void RotationalAxle::AngularVelocity(float value) {
  angVel = value;
  // Integration advances the momentum, so a new speed has to be written there too or the next step
  // would carry on from the old one.
  angMomentum = value * inertia;
}

void RotationalAxle::Inertia(float value) {
  // The inertia is a divisor in GetSpinFromMomentum, so zero or negative values become 1. The
  // momentum is then rebuilt, which leaves the speed unchanged.
  inertia = value > 0 ? value : 1;
  angMomentum = angVel * inertia;
}

Math::KVXQuaternion RotationalAxle::GetSpinFromMomentum(float angularMomentum) const {
  // The spin about local x as a quaternion rate, q' = 0.5 (w, 0, 0) q.
  const float w = angularMomentum / inertia;
  return Math::KVXQuaternion(w * 0.5f, 0, 0, 0) * orientation;
}

void RotationalAxle::Integrate2(float dt) {
  // Half of the torque acts before the rotation and half after it, so the axle turns at its
  // mid-step momentum. Momentum 5 with torque 10 over 0.02 s turns at 5.1 and ends at 5.2.
  angMomentum += torque * dt * 0.5f;
  orientation = orientation + GetSpinFromMomentum(angMomentum) * dt;
  const float length = std::sqrt(orientation.x * orientation.x + orientation.y * orientation.y +
                                 orientation.z * orientation.z + orientation.w * orientation.w);
  // Adding a rate to a quaternion changes its length, so it is brought back to unit length each
  // step.
  if (length > 0) orientation = orientation / length;
  angMomentum += torque * dt * 0.5f;
  recalcSecondary();
  step = 0;
}

Engine::Engine(float inertia, float mass, Math::KVXVector3 position, float rpmRedline, float rpmLimit,
               float idleThrottle, float rpmStart, float rpmStall, float friction)
    : rpmRedline(rpmRedline),
      rpmLimit(rpmLimit),
      idleThrottle(idleThrottle),
      rpmStart(rpmStart),
      rpmStall(rpmStall),
      friction(friction),
      mass(mass),
      position(position),
      engineAxle(inertia) {}

void Engine::Refresh(float inertia, float newMass, Math::KVXVector3 newPosition, float redline, float limit, float idle,
                     float start, float stall, float newFriction) {
  // Goes through the setter, so a running engine keeps its speed while its momentum is rebuilt.
  engineAxle.Inertia(inertia);
  mass = newMass;
  position = newPosition;
  rpmRedline = redline;
  rpmLimit = limit;
  idleThrottle = idle;
  rpmStart = start;
  rpmStall = stall;
  friction = newFriction;
}

float Engine::GetTorqueFromCurve(float throttle, float rpm) const {
  return rpm < 1 ? 0 : torqueCurve.Evaluate(rpm) * throttle;
}

float Engine::GetFrictionTorque(float angularVelocity, float frictionCoeff, float throttle) const {
  // The scale is negative, so the torque opposes the rotation. Throttle reduces it in proportion
  // to frictionCoeff: with coefficient 1 and throttle 0.25, three quarters remain.
  return (1 - frictionCoeff * throttle) * angularVelocity * friction * kFrictionScale;
}

void Engine::SetTorqueCurve(float /*maxPowerRPM*/, std::span<const engine::Keyframe> keys,
                            VehicleUtils::CurveSmooth smoothing) {
  torqueCurve = VehicleUtils::CreateCurve(keys, smoothing);
  // Looks for the smallest throttle, in steps of 0.01, whose torque at rpmStart beats friction
  // there. rpmStart and friction must therefore be set before the curve. If no step is enough,
  // idleThrottle keeps its value.
  for (float value = 0; value < 1; value += 0.01f) {
    // Friction at rpmStart as a positive number: the minus sign cancels the one in the scale, and
    // 2 pi / 60 turns rpm into radians per second.
    const float holding = (1 - value) * rpmStart * (-2 * std::numbers::pi_v<float> / 60) * friction * kFrictionScale;
    if (GetTorqueFromCurve(value, rpmStart) > holding) {
      idleThrottle = value;
      break;
    }
  }
}

void Engine::Update(float /*dt*/) {
  const float rpm = RPM();
  stalled = rpm < rpmStall;
  // The idle throttle is a floor, so releasing the pedal doesn't cut the torque completely.
  const float throttle = std::max(throttlePos, idleThrottle);
  // The gap between cutting and releasing keeps the limiter from switching on every step: with a
  // limit of 7000, torque stops at 7000 and returns below 6900.
  if (rpm >= rpmLimit) {
    rpmLimitExceeded = true;
  } else if (rpm < rpmLimit - kLimiterRelease) {
    rpmLimitExceeded = false;
  }
  const bool combustion = !rpmLimitExceeded && !stalled && !powerLimit;
  combustionTorque = combustion ? GetTorqueFromCurve(throttle, rpm) * (extraTorque + 1) : 0;
  // Without combustion the coefficient is 0, so throttle no longer eases the friction and the
  // engine brakes in full.
  frictionTorque = GetFrictionTorque(engineAxle.AngularVelocity(), combustion ? 1.0f : 0.0f, throttle);
  if (stalled) frictionTorque *= kStallFrictionFactor;
  engineAxle.Torque(combustionTorque + frictionTorque - clutchTorque);
}

float Friction::GetTorque(float engineSpeed, float driveSpeed) {
  const float normal = position * maxPressure * area;
  // Locked when the speeds differ by less than the pressing force allows. A fully released clutch
  // also gives zero torque, but its normal force is 0 and the strict comparison leaves engaged
  // false.
  engaged = std::fabs(engineSpeed - driveSpeed) < normal * threshold;
  if (engaged) return 0;
  const float torque = normal * frictionCoeff * radius;
  // Positive when the engine is the faster side, so it slows the engine when passed on as the
  // clutch torque that Update subtracts.
  return engineSpeed < driveSpeed ? -torque : torque;
}

void Gearbox::SetGearRatio(int gear, float ratio) {
  gearRatios[gear] = ratio;
  // Counts only an unbroken run from gear 1: ratios for 1, 2 and 4 give two forward gears until 3
  // is set. Reverse gears are counted the same way from -1 down.
  forwardGears = 0;
  while (gearRatios.contains(forwardGears + 1)) ++forwardGears;
  reverseGears = 0;
  while (gearRatios.contains(-(reverseGears + 1))) ++reverseGears;
}

float Gearbox::GetGearRatio(int gear) const {
  if (gear < -reverseGears || gear > forwardGears) return 1;
  auto found = gearRatios.find(gear);
  return found == gearRatios.end() ? 1 : found->second;
}

void Gearbox::ChangeGear(int gear) {
  // A gear outside the known range is ignored and the current one stays engaged.
  if (gear >= -reverseGears && gear <= forwardGears) currentGear = gear;
}

float Differential::UpdateDriveshaftSpeed(float leftSpeed, float rightSpeed) {
  sideLeftSpeed = leftSpeed;
  sideRightSpeed = rightSpeed;
  return DriveshaftSpeed();
}

void Differential::UpdateWheelTorques(float driveshaftTorque) {
  // Uses the side speeds stored by UpdateDriveshaftSpeed, so that call comes first. A positive
  // antiSlipTorque makes the lock follow the driveshaft torque, otherwise the lock is constant.
  float lock = antiSlipTorque > 0 ? antiSlipTorque * driveshaftTorque : antiSlip;
  // Reversed driveshaft torque gives a negative lock, which is turned positive and scaled by its
  // own coefficient.
  if (lock < 0) lock = -lock * antiSlipTorqueDecCoeff;
  lock = std::max(0.0f, lock);
  // antiSlip also caps the drag in the torque-driven case and must not be negative, or the bounds
  // would be out of order.
  const float drag = std::clamp(lock * (sideLeftSpeed - sideRightSpeed), -antiSlip, antiSlip);
  // The drag moves torque from the faster side to the slower and leaves the sum alone. Final drive
  // 4, torque 100, an even split and drag 20 give 180 and 220.
  sideLeftTorque = finalDrive * driveshaftTorque * (1 - torqueSplit) - drag;
  sideRightTorque = finalDrive * driveshaftTorque * torqueSplit + drag;
}

Suspension::Suspension(float springCoeff, float bounce, float rebound, float travel, float antirollCoeff, float camber,
                       float caster, float toe, float restitution, float penalty)
    : springCoeff(springCoeff),
      bounce(bounce),
      rebound(rebound),
      travel(travel),
      antirollCoeff(antirollCoeff),
      camber(camber),
      caster(caster),
      toe(toe),
      restitution(restitution),
      penalty(penalty) {}

void Suspension::Displacement(float value) {
  prevDisplacement = displacement;
  displacement = std::clamp(value, 0.0f, travel);
  // What exceeds the travel is kept apart: travel 0.2 and value 0.25 give displacement 0.2 and
  // overtravel 0.05.
  overTravel = std::max(value - travel, 0.0f);
}

void Suspension::DisplacementPerc(float value) { displacement = travel * std::clamp(value, 0.0f, 1.0f); }

float Suspension::GetForce(float dt) {
  velocity = dt > 0 ? (displacement - prevDisplacement) / dt : 0;
  const float spring = displacement * springCoeff;
  // Displacement grows as this spring is compressed, so positive velocity uses bounce and negative
  // uses rebound.
  const float damping = (velocity < 0 ? rebound : bounce) * velocity;
  const float force = spring + damping;
  // A negative maxForce means no cap.
  return maxForce >= 0 ? std::min(force, maxForce) : force;
}

void Wheel::Update(float /*dt*/) {
  wheelAxle.Torque(driveTorque + brakeTorque + rollResistanceTorque);
  angVel = wheelAxle.AngularVelocity();
}

float Brake::GetTorque(float rotSpeed) {
  // The stronger of pedal and handbrake decides; they don't add up.
  const float position = std::max(brakeCoeff, handbrakeCoeff * handbrake);
  const float pressure = position * bias * maxPressure * area;
  float torque = friction * pressure * radius;
  // The torque takes the sign of the rotation.
  if (radius * rotSpeed < 0) torque = -torque;
  locked = std::fabs(radius * rotSpeed) < pressure * threshold;
  return locked ? 0 : torque;
}

bool Brake::WillLock(float rotSpeed) const {
  // Tests with the handbrake as if fully on, whatever its current position, and leaves the locked
  // flag alone.
  return std::fabs(radius * rotSpeed) < std::max(brakeCoeff, handbrakeCoeff) * bias * maxPressure * area * threshold;
}

Math::KVXVector3 Wing::GetForce(Math::KVXVector3 wind, float dragScale) const {
  const float v = wind.magnitude();
  const float q = 0.5f * airDensity;
  const Math::KVXVector3 drag = wind * (v * q * dragCoeff * dragScale * dragArea);
  // Air from behind counts at a fifth of its speed, and lift goes with the square, so it yields 4
  // percent of the lift of an equal headwind.
  const float liftSpeed = wind.z <= 0 ? -wind.z : 0.2f * wind.z;
  const float lift = q * liftSpeed * liftSpeed * liftCoeff * liftArea;
  return {drag.x, drag.y + lift, drag.z + (1 - liftEfficiency) * liftCoeff * lift};
}

float Wing::GetAerodynamicDragCoeff() const {
  // The force per squared speed, so callers multiply by speed squared. No dragScale is applied
  // here.
  return 0.5f * airDensity * (dragCoeff * dragArea + liftCoeff * liftCoeff * liftArea * (1 - liftEfficiency));
}

float Wing::GetAerodynamicDownforceCoeff() const { return 0.5f * airDensity * liftCoeff * liftArea; }

}  // namespace KVX::Racing
