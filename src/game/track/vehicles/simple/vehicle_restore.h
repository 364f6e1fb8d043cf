#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {
class Rigidbody;
}

/// Keeps a vehicle from rolling over: beyond `maxAngle` from world up it is turned back, and the turning damped.
class VehicleRestore : public engine::Component {
  TORVANE_COMPONENT(VehicleRestore, engine::Component)

 public:
  static void Describe(engine::TypeInfo<VehicleRestore>& type);

  void OnCreate();
  void OnFixedStep();

  /// Degrees.
  float maxAngle = 30;
  float restoreStrength = 800;
  float restoreDamping = 0.4f;

 private:
  engine::Ref<engine::Rigidbody> rigidBody;
};

/// Sets up a simple test vehicle on its object: moves the centre of mass, registers it with two front and two
/// rear wheels of its first `WheelRay`, and resets its physics and wheels.
class VehicleSimpleTest : public engine::Component {
  TORVANE_COMPONENT(VehicleSimpleTest, engine::Component)

 public:
  static void Describe(engine::TypeInfo<VehicleSimpleTest>& type);

  void OnEnable();
  void OnBegin();

  engine::Vec3 centerOfMass{0, 0, 0};

 private:
  void ApplyCenterOfMass();
};
