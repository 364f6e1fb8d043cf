#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/core/math/kvx_vector3.h"

#include <array>
#include <map>
#include <vector>

namespace engine {
class Rigidbody;
}
namespace KVX::Racing {
class IVehiclePhysics;
}
class VehiclePhysicsSimple;
class WheelRay;

/// Keeps the framework's vehicles and, every physics step, runs each simple vehicle's wheels and force model and
/// pushes its body. Full vehicles run their own step and are only known here by their interface.
class VehiclesManager : public engine::Component {
  TORVANE_COMPONENT(VehiclesManager, engine::Component)

 public:
  enum class WheelsPosition { Front = 0, Rear = 1, Custom0 = 2, Custom1 = 3, Count = 4 };

  /// Which `WheelRay` of the vehicle (its index in component order, -1 none) and which of its wheels.
  struct WheelsDesc {
    int index = -1;
    int offset = 0;
    int count = 0;
  };

  struct VehicleSimpleDesc {
    engine::Ref<engine::Rigidbody> rigidbody;
    engine::Ref<VehiclePhysicsSimple> physics;
    std::vector<engine::Ref<WheelRay>> wheels;
    std::array<WheelsDesc, 4> wheelsDesc{};
  };

  static VehiclesManager* Instance() { return instance.Get(); }

  /// Registering the same object twice is a set-up fault: it is reported and ignored.
  void AddVehicle(engine::Node* vehicle);
  void RemoveVehicle(engine::Node* vehicle);
  bool HasVehicle(const engine::Node* vehicle) const;
  KVX::Racing::IVehiclePhysics* GetVehicleInterface(const engine::Node* vehicle) const;
  /// Stores the wheels of one axle; for `Front` and `Rear` also the axle centre of the simple physics.
  void SetWheels(engine::Node* vehicle, WheelsPosition position, const WheelsDesc& desc);
  /// Zero for an unknown vehicle. A simple vehicle counts the wheels of its `WheelRay`s in order.
  KVX::Math::KVXVector3 GetWheelLocalPosition(const engine::Node* vehicle, int wheelIndex) const;
  KVX::Math::KVXVector3 GetWheelWorldPosition(const engine::Node* vehicle, int wheelIndex) const;

  const VehicleSimpleDesc* SimpleDesc(const engine::Node* vehicle) const;

  void OnCreate();
  void OnDestroy();
  void OnFixedStep();

 private:
  void StepSimpleVehicle(VehicleSimpleDesc& desc, float dt);

  inline static engine::Ref<VehiclesManager> instance;
  // Keyed by object id, which gives the map a stable order across runs.
  std::map<uint64_t, VehicleSimpleDesc> vehSimpleList;
  std::map<uint64_t, engine::Ref<KVX::Racing::IVehiclePhysics>> interfaces;
};
