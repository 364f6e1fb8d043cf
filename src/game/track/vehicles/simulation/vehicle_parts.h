#pragma once

#include "engine/animation/curve.h"
#include "game/core/math/kvx_quaternion.h"
#include "game/core/math/kvx_vector3.h"
#include "game/track/vehicles/vehicle_utils.h"

#include <map>
#include <vector>

namespace KVX::Racing {

/// A body spinning about its local x axis (an engine's crank, a wheel's axle), integrated in two half steps.
class RotationalAxle {
 public:
  explicit RotationalAxle(float inertia = 1) : inertia(inertia > 0 ? inertia : 1) {}

  void Integrate1(float dt);
  void Integrate2(float dt);
  float Inertia() const { return inertia; }
  const Math::KVXQuaternion& Orientation() const { return orientation; }
  /// Radians per second about the axle.
  float AngularVelocity() const { return angVel; }
  void AngularVelocity(float value);
  float Torque() const { return torque; }
  void Torque(float value) { torque = value; }
  /// A new moment of inertia; the spin is kept.
  void Inertia(float value);
  /// The spin quaternion (rate of the orientation) of an angular momentum about the axle.
  Math::KVXQuaternion GetSpinFromMomentum(float angularMomentum) const;
  /// The angular velocity from the angular momentum.
  void recalcSecondary() { angVel = angMomentum / inertia; }
  /// The torque is set each step by its owner; nothing is carried over from set-up.
  void SetInitialTorque(float /*value*/) {}
  /// The axle's torque is already about its own axis.
  float TransformTorqueToLocal(float value) const { return value; }

 private:
  Math::KVXQuaternion orientation = Math::KVXQuaternion::identity;
  float angMomentum = 0;
  float torque = 0;
  float angVel = 0;
  float inertia;
  int step = 0;
};

/// The engine: a torque curve by RPM, friction that grows with speed, a rev limiter and a stall speed.
class Engine {
 public:
  Engine(float inertia, float mass, Math::KVXVector3 position, float rpmRedline, float rpmLimit, float idleThrottle,
         float rpmStart, float rpmStall, float friction);
  /// Takes new values from the vehicle file; the curve and the running state stay.
  void Refresh(float inertia, float mass, Math::KVXVector3 position, float rpmRedline, float rpmLimit,
               float idleThrottle, float rpmStart, float rpmStall, float friction);

  /// Builds the curve and searches the idle throttle that holds the start RPM against friction. The first argument
  /// is unused.
  void SetTorqueCurve(float maxPowerRPM, std::span<const engine::Keyframe> keys, VehicleUtils::CurveSmooth smoothing);
  void SetInitialConditions() { StartEngine(); }
  void StartEngine() { SetRPM(rpmStart); }
  void SetRPM(float rpm) { engineAxle.AngularVelocity(rpm / VehicleUtils::ToRPM); }
  void Integrate1(float dt) { engineAxle.Integrate1(dt); }
  void Update(float dt);
  void Integrate2(float dt) { engineAxle.Integrate2(dt); }
  float GetTorqueFromCurve(float throttle, float rpm) const;
  float GetFrictionTorque(float angularVelocity, float frictionCoeff, float throttle) const;

  float Throttle() const { return throttlePos; }
  void Throttle(float value) { throttlePos = value; }
  /// The load of the clutch on the crank.
  void ApplyFrictionTorque(float value) { clutchTorque = value; }
  float ClutchTorque() const { return clutchTorque; }
  float ExtraTorque() const { return extraTorque; }
  void ExtraTorque(float value) { extraTorque = value; }
  bool PowerLimit() const { return powerLimit; }
  void PowerLimit(bool value) { powerLimit = value; }
  bool Stalled() const { return stalled; }
  float RPM() const { return engineAxle.AngularVelocity() * VehicleUtils::ToRPM; }
  float AngularVelocity() const { return engineAxle.AngularVelocity(); }
  float Torque() const { return combustionTorque + frictionTorque; }
  float RPMRedline() const { return rpmRedline; }
  float RPMLimit() const { return rpmLimit; }
  float RPMStart() const { return rpmStart; }
  float RPMStall() const { return rpmStall; }
  float IdleThrottle() const { return idleThrottle; }
  float Mass() const { return mass; }
  Math::KVXVector3 Position() const { return position; }
  float Inertia() const { return engineAxle.Inertia(); }

 private:
  float rpmRedline, rpmLimit, idleThrottle, rpmStart, rpmStall, friction, mass;
  Math::KVXVector3 position;
  engine::Curve torqueCurve;
  float throttlePos = 0;
  float clutchTorque = 0;
  bool rpmLimitExceeded = false;
  RotationalAxle engineAxle;
  float frictionTorque = 0;
  float combustionTorque = 0;
  bool stalled = false;
  bool powerLimit = false;
  float extraTorque = 0;
};

/// The clutch: it passes a torque set by its pressure while engine and drive speeds differ, and none once they agree.
class Friction {
 public:
  Friction(float frictionCoeff, float maxPressure, float radius, float area, float threshold)
      : frictionCoeff(frictionCoeff), maxPressure(maxPressure), radius(radius), area(area), threshold(threshold) {}

  float GetTorque(float engineSpeed, float driveSpeed);
  /// 0 open, 1 closed.
  float Position() const { return position; }
  void Position(float value) { position = value; }
  bool Engaged() const { return engaged; }

 private:
  float frictionCoeff, maxPressure, radius, area, threshold;
  float position = 1;
  bool engaged = false;
};

/// Gear ratios by gear: reverse gears below 0, neutral 0.
class Gearbox {
 public:
  Gearbox(float shiftDelay, int currentGear) : shiftDelay(shiftDelay), currentGear(currentGear) {}
  void Refresh(float newShiftDelay) { shiftDelay = newShiftDelay; }

  void SetGearRatio(int gear, float ratio);
  /// 1 outside the gearbox's range.
  float GetGearRatio(int gear) const;
  void ChangeGear(int gear);
  float GetTorque(float clutchTorque) const { return GetGearRatio(currentGear) * clutchTorque; }
  float GetClutchSpeed(float driveshaftSpeed) const { return GetGearRatio(currentGear) * driveshaftSpeed; }
  float UpdateClutchSpeed(float driveshaftSpeed) const { return GetClutchSpeed(driveshaftSpeed); }
  int CurrentGear() const { return currentGear; }
  int ForwardGears() const { return forwardGears; }
  int ReverseGears() const { return reverseGears; }
  float ShiftDelay() const { return shiftDelay; }

 private:
  std::map<int, float> gearRatios;
  int forwardGears = 0;
  int reverseGears = 0;
  float shiftDelay;
  int currentGear;
};

/// Splits a shaft's torque between two sides (`torqueSplit` is the right side's share), with a limited-slip drag.
class Differential {
 public:
  Differential(float finalDrive, float antiSlip, float antiSlipTorque, float antiSlipTorqueDecCoeff, float torqueSplit)
      : finalDrive(finalDrive),
        antiSlip(antiSlip),
        antiSlipTorque(antiSlipTorque),
        antiSlipTorqueDecCoeff(antiSlipTorqueDecCoeff),
        torqueSplit(torqueSplit) {}

  float UpdateDriveshaftSpeed(float leftSpeed, float rightSpeed);
  void UpdateWheelTorques(float driveshaftTorque);
  float DriveshaftSpeed() const { return (sideLeftSpeed + sideRightSpeed) * finalDrive * 0.5f; }
  float SideLeftTorque() const { return sideLeftTorque; }
  float SideRightTorque() const { return sideRightTorque; }
  float FinalDrive() const { return finalDrive; }
  float TorqueSplit() const { return torqueSplit; }
  void TorqueSplit(float value) { torqueSplit = value; }

 private:
  float finalDrive, antiSlip, antiSlipTorque, antiSlipTorqueDecCoeff, torqueSplit;
  float sideLeftSpeed = 0, sideRightSpeed = 0, sideLeftTorque = 0, sideRightTorque = 0;
};

/// A damped spring over `travel`; displacement grows as the wheel is pressed in.
class Suspension {
 public:
  Suspension(float springCoeff, float bounce, float rebound, float travel, float antirollCoeff, float camber,
             float caster, float toe, float restitution, float penalty);

  float GetForce(float dt);
  float Displacement() const { return displacement; }
  /// Clamps into 0..travel and keeps the excess as over-travel.
  void Displacement(float value);
  float DisplacementPerc() const { return travel > 0 ? displacement / travel : 0; }
  void DisplacementPerc(float value);
  float Overtravel() const { return overTravel; }
  Math::KVXVector3 Hinge() const { return hinge; }
  void Hinge(Math::KVXVector3 value) { hinge = value; }
  float MaxForce() const { return maxForce; }
  void MaxForce(float value) { maxForce = value; }
  float Travel() const { return travel; }
  float AntirollCoeff() const { return antirollCoeff; }
  float Restitution() const { return restitution; }
  float Penalty() const { return penalty; }
  float Camber() const { return camber; }
  float Toe() const { return toe; }
  float SpringCoeff() const { return springCoeff; }
  void SpringCoeff(float value) { springCoeff = value; }

 private:
  Math::KVXVector3 hinge;
  float springCoeff, bounce, rebound;
  float maxForce = -1;
  float travel, antirollCoeff, camber, caster, toe;
  float displacement = 0, prevDisplacement = 0, overTravel = 0, velocity = 0;
  float restitution, penalty;
};

/// A wheel: its rest point in the body, its spinning axle and the torques on it this step.
class Wheel {
 public:
  Wheel(float rollHeight, float mass, Math::KVXVector3 position, float inertia)
      : relaxPosition(position), rollHeight(rollHeight), mass(mass), wheelAxle(inertia) {}

  void SetInitialConditions() { wheelAxle.Torque(0); }
  /// Stops the wheel.
  void Reset() {
    wheelAxle.Torque(0);
    wheelAxle.AngularVelocity(0);
  }
  void Integrate1(float dt) { wheelAxle.Integrate1(dt); }
  void Update(float dt);
  void Integrate2(float dt) { wheelAxle.Integrate2(dt); }

  float AngularVelocity() const { return wheelAxle.AngularVelocity(); }
  void AngularVelocity(float value) { wheelAxle.AngularVelocity(value); }
  float AngVelInfo() const { return angVel; }
  const Math::KVXQuaternion& Spin() const { return wheelAxle.Orientation(); }
  float DriveTorque() const { return driveTorque; }
  void DriveTorque(float value) { driveTorque = value; }
  float BrakeTorque() const { return brakeTorque; }
  void BrakeTorque(float value) { brakeTorque = value; }
  float RollResistanceTorque() const { return rollResistanceTorque; }
  void RollResistanceTorque(float value) { rollResistanceTorque = value; }
  float SteerAngle() const { return steerAngle; }
  void SteerAngle(float degrees) { steerAngle = degrees; }
  Math::KVXVector3 RelaxPosition() const { return relaxPosition; }

 private:
  Math::KVXVector3 relaxPosition;
  float rollHeight, mass;
  RotationalAxle wheelAxle;
  float driveTorque = 0, brakeTorque = 0, rollResistanceTorque = 0;
  float steerAngle = 0;
  float angVel = 0;
};

/// A disc brake: a torque against the spin set by the pedal, and locked when the wheel turns too slowly for it.
class Brake {
 public:
  Brake(float friction, float maxPressure, float radius, float area, float bias, float threshold, float handbrake)
      : friction(friction),
        maxPressure(maxPressure),
        radius(radius),
        area(area),
        bias(bias),
        threshold(threshold),
        handbrake(handbrake) {}

  float GetTorque(float rotSpeed);
  bool WillLock(float rotSpeed) const;
  float BrakeCoeff() const { return brakeCoeff; }
  void BrakeCoeff(float value) { brakeCoeff = value; }
  float HandbrakeCoeff() const { return handbrakeCoeff; }
  void HandbrakeCoeff(float value) { handbrakeCoeff = value; }
  bool Locked() const { return locked; }
  float MaxPressure() const { return maxPressure; }

 private:
  float friction, maxPressure, radius, area, bias, threshold, handbrake;
  float brakeCoeff = 0, handbrakeCoeff = 0;
  bool locked = false;
};

/// An aerodynamic surface: drag along the wind, lift (negative for downforce) with the speed squared.
class Wing {
 public:
  Wing(float airDensity, float dragArea, float dragCoeff, float liftArea, float liftCoeff, float liftEfficiency,
       Math::KVXVector3 position)
      : airDensity(airDensity),
        dragArea(dragArea),
        dragCoeff(dragCoeff),
        liftArea(liftArea),
        liftCoeff(liftCoeff),
        liftEfficiency(liftEfficiency),
        position(position) {}

  /// `wind` is the air's velocity in body space (the negated body velocity).
  Math::KVXVector3 GetForce(Math::KVXVector3 wind, float dragScale = 1) const;
  float GetAerodynamicDragCoeff() const;
  float GetAerodynamicDownforceCoeff() const;
  Math::KVXVector3 Position() const { return position; }

 private:
  float airDensity, dragArea, dragCoeff, liftArea, liftCoeff, liftEfficiency;
  Math::KVXVector3 position;
};

/// What one wheel stands on this step.
struct ContactData {
  enum class SurfaceType { None = 0, Asphalt = 1, Grass = 2, NumSurfaces = 3 };

  float wheelHeight = 100;
  Math::KVXVector3 position;
  Math::KVXVector3 normal = Math::KVXVector3::up;
  float bumpWaveLength = 1;
  float bumpAmplitude = 0;
  float frictionNoTread = 1;
  float frictionTread = 0.9f;
  float rollingResistance = 1;
  float rollingDrag = 0;
  SurfaceType surfaceType = SurfaceType::None;

  SurfaceType TypeOfSurface() const { return surfaceType; }
};

}  // namespace KVX::Racing
