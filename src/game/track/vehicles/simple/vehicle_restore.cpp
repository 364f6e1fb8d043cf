/*
 * Holds two components for the simple vehicle: one twists a tipped body back toward world up
 * during physics steps, the other prepares a test car. The first caches its body in `OnCreate` and
 * does nothing without one. The second shifts the mass, then registers with the manager before
 * asking physics and wheels to reset.
 */
#include "game/track/vehicles/simple/vehicle_restore.h"

#include "engine/physics/rigidbody.h"
#include "engine/scene/frame_time.h"
#include "engine/scene/node.h"
#include "game/core/math/kvx_math.h"
#include "game/core/math/kvx_quaternion.h"
#include "game/track/vehicles/simple/vehicles_manager.h"

#include <cmath>

using KVX::Math::KVXMath;
using KVX::Math::KVXQuaternion;
using KVX::Math::KVXVector3;

TORVANE_REGISTER(VehicleRestore);
TORVANE_REGISTER(VehicleSimpleTest);

void VehicleRestore::Describe(engine::TypeInfo<VehicleRestore>& type) {
  type.Field("maxAngle", &VehicleRestore::maxAngle)
      .Field("restoreStrength", &VehicleRestore::restoreStrength)
      .Field("restoreDamping", &VehicleRestore::restoreDamping);
}

void VehicleRestore::OnCreate() { rigidBody = GetNode()->Get<engine::Rigidbody>(); }

void VehicleRestore::OnFixedStep() {
  engine::Rigidbody* body = rigidBody.Get();
  if (!body) return;
  const KVXVector3 carUp = KVXQuaternion(body->Rotation()) * KVXVector3::up;
  const float angle = KVXVector3::Angle(carUp, KVXVector3::up);
  KVXVector3 axis = KVXVector3::Cross(carUp, KVXVector3::up);
  // An exactly inverted car gives a zero cross product, so there is no axis to turn about and no
  // torque.
  if (angle <= maxAngle || axis.Normalize() <= KVXMath::Epsilon) return;
  // At 45 degrees with the defaults this is (45 - 30) * 800 = 12000.
  body->AddTorque(axis * ((angle - maxAngle) * restoreStrength));
  const KVXVector3 w = body->AngularVelocity();
  const float damping = std::pow(1 - restoreDamping, Time().FixedDelta());
  body->AddTorque(-axis * (KVXVector3::Dot(w, axis) * damping), engine::ForceMode::VelocityChange);
}

void VehicleSimpleTest::Describe(engine::TypeInfo<VehicleSimpleTest>& type) {
  type.Field("centerOfMass", &VehicleSimpleTest::centerOfMass);
}

void VehicleSimpleTest::ApplyCenterOfMass() {
  engine::Rigidbody* body = GetNode()->Get<engine::Rigidbody>();
  if (!body) return;
  // The offset is read before the centre moves. By the parallel axis theorem, a shift of 1 down at
  // mass 1000 adds 1000 to the x and z inertia and nothing to y. Repeating it with the same centre
  // adds nothing, so `OnEnable` and `OnBegin` can both call it.
  const KVXVector3 d = KVXVector3(centerOfMass) - KVXVector3(body->CenterOfMass());
  const KVXVector3 inertia = body->InertiaTensor();
  const float m = body->Mass();
  const float dd = d.sqrMagnitude();
  body->SetCenterOfMass(centerOfMass);
  body->SetInertiaTensor(
      KVXVector3(inertia.x + m * (dd - d.x * d.x), inertia.y + m * (dd - d.y * d.y), inertia.z + m * (dd - d.z * d.z)));
}

void VehicleSimpleTest::OnEnable() { ApplyCenterOfMass(); }

void VehicleSimpleTest::OnBegin() {
  ApplyCenterOfMass();
  VehiclesManager* manager = VehiclesManager::Instance();
  if (!manager) return;
  engine::Node* self = GetNode();
  if (!manager->HasVehicle(self)) manager->AddVehicle(self);
  manager->SetWheels(self, VehiclesManager::WheelsPosition::Front, {0, 0, 2});
  manager->SetWheels(self, VehiclesManager::WheelsPosition::Rear, {0, 2, 2});
  self->Send("ResetPhysics");
  self->Send("ResetWheels");
}
