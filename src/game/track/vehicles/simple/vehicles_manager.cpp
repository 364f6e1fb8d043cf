/*
 * Registers vehicles under a key made from their node's id and steps the simple ones at the fixed
 * rate. A step gathers the forces of the wheel sets, stores each axle's load and contact on the
 * vehicle's physics, adds the physics' own forces and pushes the body once with the total. Axle
 * layouts point into the list of wheel sets gathered at registration, so SetWheels has no effect
 * before AddVehicle. A vehicle without simple physics gets an interface entry only and is not
 * stepped here.
 */
#include "game/track/vehicles/simple/vehicles_manager.h"

#include "engine/base/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/frame_time.h"
#include "engine/scene/node.h"
#include "game/core/asserts.h"
#include "game/core/math/kvx_quaternion.h"
#include "game/track/vehicles/simple/vehicle_physics_simple.h"
#include "game/track/vehicles/simple/wheel_ray.h"
#include "game/track/vehicles/simulation/vehicle_physics.h"

#include <algorithm>

using KVX::Math::KVXQuaternion;
using KVX::Math::KVXVector3;

TORVANE_REGISTER(VehiclesManager);

namespace {
// The slot fills the high half and the generation the low half, so slot 3 with generation 1 gives
// 0x300000001. Ids that share a slot but differ in generation get different keys. The node is read
// at once, so callers test for null first.
uint64_t KeyOf(const engine::Node* node) {
  const engine::ObjectId id = node->Id();
  return (static_cast<uint64_t>(id.slot) << 32) | id.generation;
}
constexpr float kRadiansToDegrees = 57.29578f;
}  // namespace

void VehiclesManager::OnCreate() {
  KVX::Core::Asserts::Assert(!instance, "a second vehicles manager");
  instance = this;
}

void VehiclesManager::OnDestroy() {
  KVX::Core::Asserts::Assert(instance == this, "a vehicles manager that is not the registered one");
  // Tested again because, where the assertion lets execution go on, another manager's destruction
  // must not clear the registered one.
  if (instance == this) instance = nullptr;
}

void VehiclesManager::AddVehicle(engine::Node* vehicle) {
  if (!vehicle) return;
  const uint64_t key = KeyOf(vehicle);
  if (interfaces.contains(key)) {
    engine::Log::Error("VehiclesManager.AddVehicle: {} is registered already", vehicle->GetName());
    return;
  }
  // Simple physics is looked for first because it also serves as a vehicle interface. The general
  // branch would register it without a description, and it would then never be stepped.
  if (auto* simple = vehicle->Get<VehiclePhysicsSimple>()) {
    VehicleSimpleDesc desc;
    desc.rigidbody = vehicle->Get<engine::Rigidbody>();
    desc.physics = simple;
    std::vector<WheelRay*> wheels;
    vehicle->GetAll<WheelRay>(wheels);
    // The order of this list is what WheelsDesc::index refers to. It is filled once, so a wheel
    // set added to the node later takes no part until the vehicle is removed and added again.
    desc.wheels.assign(wheels.begin(), wheels.end());
    vehSimpleList.emplace(key, std::move(desc));
    interfaces.emplace(key, simple);
  } else if (auto* other = vehicle->Get<KVX::Racing::IVehiclePhysics>()) {
    interfaces.emplace(key, other);
  }
}

void VehiclesManager::RemoveVehicle(engine::Node* vehicle) {
  if (!vehicle) return;
  const uint64_t key = KeyOf(vehicle);
  // Both maps are cleared together, since stepping walks one and HasVehicle reads the other.
  // Erasing an absent key does nothing.
  vehSimpleList.erase(key);
  interfaces.erase(key);
}

bool VehiclesManager::HasVehicle(const engine::Node* vehicle) const {
  return vehicle && interfaces.contains(KeyOf(vehicle));
}

KVX::Racing::IVehiclePhysics* VehiclesManager::GetVehicleInterface(const engine::Node* vehicle) const {
  if (!vehicle) return nullptr;
  auto found = interfaces.find(KeyOf(vehicle));
  return found == interfaces.end() ? nullptr : found->second.Get();
}

const VehiclesManager::VehicleSimpleDesc* VehiclesManager::SimpleDesc(const engine::Node* vehicle) const {
  if (!vehicle) return nullptr;
  auto found = vehSimpleList.find(KeyOf(vehicle));
  // The pointer leads into the map itself. It stays valid while other vehicles come and go, and
  // ends when this one is removed.
  return found == vehSimpleList.end() ? nullptr : &found->second;
}

void VehiclesManager::SetWheels(engine::Node* vehicle, WheelsPosition position, const WheelsDesc& desc) {
  if (!vehicle) return;
  auto found = vehSimpleList.find(KeyOf(vehicle));
  if (found == vehSimpleList.end()) return;
  VehicleSimpleDesc& simple = found->second;
  // Stored before the checks below, so the custom positions are kept too. StepSimpleVehicle checks
  // the index again before it uses the layout.
  simple.wheelsDesc[static_cast<int>(position)] = desc;
  if (position != WheelsPosition::Front && position != WheelsPosition::Rear) return;
  if (desc.index < 0 || desc.index >= static_cast<int>(simple.wheels.size()) || desc.count <= 0) return;
  WheelRay* wheels = simple.wheels[desc.index].Get();
  VehiclePhysicsSimple* physics = simple.physics.Get();
  if (!wheels || !physics) return;
  KVXVector3 sum = KVXVector3::zero;
  // The axle centre is the mean of the wheel positions in the body's frame: wheels at x -0.7 and
  // 0.7 give x 0.
  for (int k = 0; k < desc.count; ++k) sum = sum + KVXVector3(wheels->positions[desc.offset + k]);
  (position == WheelsPosition::Front ? physics->frontPoint : physics->rearPoint) = sum / static_cast<float>(desc.count);
}

KVXVector3 VehiclesManager::GetWheelLocalPosition(const engine::Node* vehicle, int wheelIndex) const {
  if (const VehicleSimpleDesc* simple = SimpleDesc(vehicle)) {
    for (const auto& wheels : simple->wheels) {
      if (!wheels) continue;
      if (wheelIndex < wheels->WheelCount()) return wheels->positions[wheelIndex];
      // The index runs on across the wheel sets. With two sets of two wheels, index 3 is past the
      // first set, becomes 1 and picks the second wheel of the second set.
      wheelIndex -= wheels->WheelCount();
    }
    return KVXVector3::zero;
  }
  if (auto* full = dynamic_cast<VehiclePhysics*>(GetVehicleInterface(vehicle))) {
    // A full vehicle reports its wheels in world space, so only the local query has to convert.
    return full->WorldToVehicle(full->GetWheelPosition(wheelIndex));
  }
  return KVXVector3::zero;
}

KVXVector3 VehiclesManager::GetWheelWorldPosition(const engine::Node* vehicle, int wheelIndex) const {
  if (const VehicleSimpleDesc* simple = SimpleDesc(vehicle)) {
    for (const auto& wheels : simple->wheels) {
      if (!wheels) continue;
      // Unlike the local query, this includes the spring displacement and the body pose cached by
      // the wheel set's last force pass.
      if (wheelIndex < wheels->WheelCount()) return wheels->GetWorldPosition(wheelIndex);
      wheelIndex -= wheels->WheelCount();
    }
    return KVXVector3::zero;
  }
  if (auto* full = dynamic_cast<VehiclePhysics*>(GetVehicleInterface(vehicle)))
    return full->GetWheelPosition(wheelIndex);
  return KVXVector3::zero;
}

void VehiclesManager::OnFixedStep() {
  const float dt = Time().FixedDelta();
  for (auto& [key, desc] : vehSimpleList) {
    VehiclePhysicsSimple* physics = desc.physics.Get();
    if (!physics || !physics->Enabled() || !physics->GetNode()->ActiveInHierarchy()) continue;
    StepSimpleVehicle(desc, dt);
  }
}

void VehiclesManager::StepSimpleVehicle(VehicleSimpleDesc& desc, float dt) {
  VehiclePhysicsSimple& physics = *desc.physics;
  const float speed = physics.CurrentSpeed();
  KVXVector3 force = KVXVector3::zero;
  KVXVector3 torque = KVXVector3::zero;
  for (const auto& wheels : desc.wheels) {
    // Must come before the axle loop, which reads the forces, contacts and wheel positions that
    // this call refreshes.
    if (wheels) wheels->AccumForces(dt, force, torque);
  }
  for (int position = 0; position < static_cast<int>(WheelsPosition::Count); ++position) {
    const WheelsDesc& wheelsDesc = desc.wheelsDesc[position];
    if (wheelsDesc.index < 0 || wheelsDesc.index >= static_cast<int>(desc.wheels.size())) continue;
    WheelRay* wheels = desc.wheels[wheelsDesc.index].Get();
    if (!wheels) continue;
    KVXVector3 load = KVXVector3::zero;
    bool contact = false;
    for (int k = 0; k < wheelsDesc.count; ++k) {
      const int i = wheelsDesc.offset + k;
      // A layout that reaches past the end of the set is cut short here.
      if (i >= wheels->WheelCount()) break;
      load = load + wheels->GetLastForce(i);
      contact = contact || wheels->GetWheelOnGround(i);
      // The list of visual nodes may be shorter than the list of wheels. A wheel without a visual
      // still adds its load and contact above.
      if (i < static_cast<int>(wheels->nodes.size())) {
        if (engine::Node* visual = wheels->nodes[i].Get()) {
          visual->SetPosition(wheels->GetWorldPosition(i));
          // Distance rolled over radius gives the turn in radians: 0.02 s at speed 10 with radius
          // 0.35 is 0.571 rad, or about 32.7 degrees. The radius must not be zero.
          visual->Rotate({dt * speed / wheels->radius * kRadiansToDegrees, 0, 0});
        }
      }
    }
    engine::Rigidbody* body = desc.rigidbody.Get();
    const KVXVector3 up = body ? KVXQuaternion(body->Rotation()) * KVXVector3::up : KVXVector3::up;
    // Damping can make a wheel pull the body down, so a negative sum is cut to zero: wheel forces
    // of -200 and 150 along up give weight 0.
    const float weight = std::max(0.0f, KVXVector3::Dot(load, up));
    // Custom layouts have their visuals moved above, but their weight and contact are not stored.
    if (position == static_cast<int>(WheelsPosition::Front)) {
      physics.frontWeight = weight;
      physics.frontWheelsOnGround = contact;
    } else if (position == static_cast<int>(WheelsPosition::Rear)) {
      physics.rearWeight = weight;
      physics.rearWheelsOnGround = contact;
    }
  }
  engine::Rigidbody* body = desc.rigidbody.Get();
  // A kinematic body takes no forces, yet its wheel visuals, weights and contact flags have been
  // updated by now.
  if (!body || body->IsKinematic()) return;
  // Runs after the axle loop so that the weights and contact flags on the physics already belong
  // to this step.
  physics.AccumForces(dt, force, torque);
  body->AddForce(force);
  body->AddTorque(torque);
}
