#pragma once

#include "engine/physics/physics_types.h"
#include "engine/scene/world.h"

#include <memory>
#include <vector>

namespace engine {

/// The 3D simulation, as a plug-in of the World's frame. Whoever builds the World creates one and hands it over:
///   auto& physics = world.AddSystem(std::make_unique<PhysicsWorld>(world));
///   world.SetPhysics(&physics);
///
/// Each fixed step: bodies take the poses written to their objects, gathered forces act, the simulation advances
/// (in sub-steps when something is fast enough to pass through a collider), objects take the bodies' poses, and then
/// contact and trigger reports go out, pair by pair in the colliders' creation order, the lower first. A report
/// goes to every component of both sides' objects (and of their bodies' objects) that declares the step. Reports are
/// taken from a snapshot: a callback may disable, switch, deactivate or destroy colliders, and a pair whose collider
/// has left by its turn is dropped. A collider that leaves the simulation gets no exit report.
///
/// Bodies and colliders take part while their component is enabled and their object active.
class PhysicsWorld final : public WorldSystem {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;

  World& GetWorld() const { return world_; }

  Vec3 Gravity() const { return gravity_; }
  void SetGravity(const Vec3& gravity) { gravity_ = gravity; }
  /// Whether objects of two layers (0..31) touch; all do unless set. Symmetric.
  void SetLayerCollision(int layerA, int layerB, bool collide);
  bool LayersCollide(int layerA, int layerB) const;
  /// The layers that layer `layer` touches.
  uint32_t LayerMask(int layer) const { return layerMasks_[layer & 31]; }

  /// The most sub-steps a fixed step is split into for fast bodies.
  int MaxSubSteps() const { return maxSubSteps_; }
  void SetMaxSubSteps(int count) { maxSubSteps_ = count < 1 ? 1 : count; }
  /// Sub-steps the last fixed step took, for tests and the bench.
  int LastSubSteps() const { return lastSubSteps_; }

  // ---- queries: the world as of the last step, plus any poses written since ----
  /// The nearest hit along a ray. A collider that the ray starts inside is not hit.
  bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfiniteDistance,
               uint32_t layerMask = kAllLayers, TriggerQuery triggers = TriggerQuery::Collide);
  /// Every hit along a ray, nearest first; returns their number.
  int RaycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& hits,
                 float maxDistance = kInfiniteDistance, uint32_t layerMask = kAllLayers,
                 TriggerQuery triggers = TriggerQuery::Collide);
  /// The nearest hit of a sphere swept along a direction; colliders it overlaps at the start are not hit.
  bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                  float maxDistance = kInfiniteDistance, uint32_t layerMask = kAllLayers,
                  TriggerQuery triggers = TriggerQuery::Collide);
  /// The same for a capsule between the centres of its two end spheres.
  bool CapsuleCast(const Vec3& point1, const Vec3& point2, float radius, const Vec3& direction, RaycastHit& hit,
                   float maxDistance = kInfiniteDistance, uint32_t layerMask = kAllLayers,
                   TriggerQuery triggers = TriggerQuery::Collide);
  /// The colliders that touch or overlap a sphere, in creation order; returns their number.
  int OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out, uint32_t layerMask = kAllLayers,
                    TriggerQuery triggers = TriggerQuery::Collide);

  // ---- the frame ----
  void FixedStep(float seconds) override;
  void AfterFixedSteps(float alpha) override;
  void NodeDeactivated(Node& node) override;

  struct Impl;

 private:
  friend class Collider;
  friend class Rigidbody;
  friend struct PhysicsWorldAccess;

  World& world_;
  Vec3 gravity_{0, -9.81f, 0};
  uint32_t layerMasks_[32];
  int maxSubSteps_ = 8;
  int lastSubSteps_ = 0;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
