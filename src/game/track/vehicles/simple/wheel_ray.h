#pragma once

#include "engine/physics/physics_types.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/core/math/kvx_matrix4x4.h"
#include "game/core/math/kvx_vector3.h"

#include <vector>

namespace engine {
class Rigidbody;
}

/// Ray-cast suspension for one or more wheels of a simple vehicle: each wheel casts down from above its rest point
/// and pushes the body up along its up axis with a damped spring, plus an impulse when pressed past `travelMin`.
class WheelRay : public engine::Component {
  TORVANE_COMPONENT(WheelRay, engine::Component)

 public:
  static constexpr float RayLenght = 10;
  static constexpr float RayOffset = 1;
  /// Degrees from world up beyond which a surface is a wall, not ground.
  static constexpr float MaxNormalAngle = 75;

  static void Describe(engine::TypeInfo<WheelRay>& type);

  void AccumForces(float dt, KVX::Math::KVXVector3& force, KVX::Math::KVXVector3& torque);
  /// The spring alone, driven by the given displacements instead of rays.
  void AccumForcesNoRays(float dt, std::vector<float>& displacementsIO, KVX::Math::KVXVector3& force,
                         KVX::Math::KVXVector3& torque);
  /// Sizes the per-wheel state and orders the travel limits.
  void ResetWheels();

  int WheelCount() const { return static_cast<int>(positions.size()); }
  /// Whether the per-wheel state is sized for the wheels (after "ResetWheels").
  bool HasWheels() const { return !positions.empty() && groundPositions.size() == positions.size(); }
  KVX::Math::KVXVector3 GetWorldPosition(int i) const;
  bool GetWheelOnGround(int i) const { return onGround[i]; }
  KVX::Math::KVXVector3 GetGroundNormal(int i) const { return groundNormals[i]; }
  const engine::RaycastHit& GetRaycastHit(int i) const { return raycastHits[i]; }
  KVX::Math::KVXVector3 GetGroundPosition(int i) const { return groundPositions[i]; }
  float GetGroundDistance(int i) const { return groundDistances[i]; }
  float GetDisplacement(int i) const { return displacements[i]; }
  KVX::Math::KVXVector3 GetLastForce(int i) const { return lastForces[i]; }
  KVX::Math::KVXVector3 GetLastTorque(int i) const { return lastTorques[i]; }

  float radius = 0.35f;
  std::vector<engine::Vec3> positions;
  std::vector<engine::Ref<engine::Node>> nodes;
  float bounce = 1500;
  float rebound = 1000;
  float restitution = -1;
  float penalty = 0;
  float maxOvertravel = 0.01f;
  float springCoeff = 5000;
  float travelMin = 0;
  float travelMax = 0.2f;
  float restingPos = 0.2f;
  uint32_t layerMask = engine::kAllLayers;

 private:
  void CacheBody();

  engine::Ref<engine::Rigidbody> rb;
  KVX::Math::KVXMatrix4x4 rbMatrix;
  std::vector<float> displacements, prevDisplacements, overTravels, groundDistances;
  std::vector<bool> onGround;
  std::vector<KVX::Math::KVXVector3> groundNormals, groundPositions, lastForces, lastTorques;
  std::vector<engine::RaycastHit> raycastHits;
};
