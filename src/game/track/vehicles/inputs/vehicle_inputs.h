#pragma once

#include "engine/scene/component.h"

/// One driver of a framework vehicle. The vehicle asks every enabled input, in component order, to update itself and
/// then reads it, so the last enabled one wins. The base keeps what another script sets.
class VehicleInputs : public engine::Component {
  TORVANE_COMPONENT(VehicleInputs, engine::Component)

 public:
  virtual ~VehicleInputs() = default;
  /// -1..1; negative brakes or reverses.
  virtual float Throttle() const { return throttleValue; }
  virtual void Throttle(float value) { throttleValue = value; }
  virtual float Steering() const { return steeringValue; }
  virtual void Steering(float value) { steeringValue = value; }
  virtual bool Handbrake() const { return handbrakeValue; }
  virtual void Handbrake(bool value) { handbrakeValue = value; }
  virtual void UpdateInputs() {}

 private:
  float throttleValue = 0;
  float steeringValue = 0;
  bool handbrakeValue = false;
};

/// Arrow keys: up and down are the pedal, left and right the steering (shaped so that small inputs steer gently),
/// space the handbrake. Gives way to the AI of the same vehicle.
class KeyboardInputs : public VehicleInputs {
  TORVANE_COMPONENT(KeyboardInputs, VehicleInputs)

 public:
  static void Describe(engine::TypeInfo<KeyboardInputs>& type);

  float Throttle() const override;
  using VehicleInputs::Throttle;
  float Steering() const override;
  using VehicleInputs::Steering;
  bool Handbrake() const override;
  using VehicleInputs::Handbrake;

  void SetAIEnabled(bool aiEnabled) { SetEnabled(!aiEnabled); }
  void DisableInputs() { SetEnabled(false); }

 private:
  float Axis(bool negative, bool positive) const;
};
