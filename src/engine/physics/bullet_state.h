#pragma once
// Private to the physics module: the Bullet objects behind bodies and colliders.

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace engine {

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Vec3& position, const Quat& rotation) {
  return btTransform(ToBt(rotation), ToBt(position));
}

/// A ray from `from` to `to` against a box in `frame`, solved exactly (Bullet's own ray test against convex shapes
/// stops within a fraction of the shape's size, which on a floor hundreds of units long is well off the surface).
/// A ray that starts inside the box does not hit it. Gives the fraction along the ray and the world normal.
bool RayBox(const btTransform& frame, const btBoxShape& box, const btVector3& from, const btVector3& to,
            btScalar& fraction, btVector3& normal);

struct BodyState;

/// What a Bullet collision object stands for; its user pointer. A body's compound lists its solid colliders in
/// child order; any other object holds one collider.
struct ObjectRecord {
  Rigidbody* body = nullptr;
  std::vector<Collider*> colliders;
  bool trigger = false;

  Collider* ColliderAt(int childIndex) const {
    if (colliders.size() == 1) return colliders[0];
    if (childIndex < 0 || childIndex >= static_cast<int>(colliders.size())) return nullptr;
    return colliders[childIndex];
  }
};

/// The record behind a collision object; null for an object the module did not make.
inline const ObjectRecord* RecordOf(const btCollisionObject* object) {
  return static_cast<const ObjectRecord*>(object->getUserPointer());
}

struct ColliderState {
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  std::vector<btVector3> meshPoints;
  std::vector<int> meshIndices;
  Vec3 builtScale{1, 1, 1};
  float minExtent = 1;  // the smallest side of the shape's box, for sub-stepping

  /// The collider's own object when static or a trigger; null when it is a child of its body's compound.
  std::unique_ptr<btCollisionObject> object;
  ObjectRecord record;
  Rigidbody* body = nullptr;
  /// The shape's pose in its body's frame (child of the compound, or offset of a trigger that follows the body).
  btTransform inBody = btTransform::getIdentity();
  uint32_t poseVersion = ~0u;
  int layer = -1;
  bool dirty = true;
};

struct BodyState {
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btSphereShape> placeholder;  // the shape of a body without solid colliders
  ObjectRecord record;
  std::vector<Collider*> solids;    // attached solid colliders, by creation order
  std::vector<Collider*> triggers;  // attached triggers that follow it
  bool inWorld = false;
  bool dirty = true;
  int layer = -1;

  // The simulated pose of the object (not of the centre of mass), and the one before the last step.
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
  Vec3 previousPosition{0, 0, 0};
  Quat previousRotation{1, 0, 0, 0};
  // The pose last written to the object, and its version then: anything else is a write by game code.
  Vec3 writtenPosition{0, 0, 0};
  Quat writtenRotation{1, 0, 0, 0};
  uint32_t writtenVersion = ~0u;
  bool poseKnown = false;

  Vec3 velocity{0, 0, 0};
  Vec3 angularVelocity{0, 0, 0};
  Vec3 stepVelocity{0, 0, 0};  // before the solver, for contact reports
  Vec3 stepAngularVelocity{0, 0, 0};

  // Forces gathered since the last step: continuous ones as force and acceleration, instant ones as impulse and
  // velocity change.
  Vec3 force{0, 0, 0}, acceleration{0, 0, 0}, impulse{0, 0, 0}, velocityChange{0, 0, 0};
  Vec3 torque{0, 0, 0}, angularAcceleration{0, 0, 0}, angularImpulse{0, 0, 0}, angularVelocityChange{0, 0, 0};

  bool movePosition = false, moveRotation = false;
  Vec3 moveTarget{0, 0, 0};
  Quat moveTargetRotation{1, 0, 0, 0};

  // Derived mass properties, in the object's frame.
  Vec3 centerOfMass{0, 0, 0};
  Vec3 inertia{1, 1, 1};
  bool sleepRequested = false;
};

/// The module's shared access to the components' private state.
struct PhysicsWorldAccess {
  static PhysicsWorld::Impl& Impl(PhysicsWorld& physics) { return *physics.impl_; }
  static ColliderState& State(Collider& collider) { return *collider.state_; }
  static BodyState& State(Rigidbody& body) { return *body.state_; }
  static PhysicsWorld*& Owner(Collider& collider) { return collider.physics_; }
  static PhysicsWorld*& Owner(Rigidbody& body) { return body.physics_; }
  static bool CustomCenterOfMass(const Rigidbody& body) { return body.customCenterOfMass_; }
  static Vec3 CenterOfMass(const Rigidbody& body) { return body.centerOfMass_; }
  static bool CustomInertia(const Rigidbody& body) { return body.customInertia_; }
  static Vec3 Inertia(const Rigidbody& body) { return body.inertia_; }
};

/// Builds the Bullet shape of a collider's geometry at a scale. Fills the mesh buffers of `state` as needed.
void BuildShape(const ColliderShape& shape, const Vec3& scale, bool forceConvex, ColliderState& state);
/// The offset of the shape's centre in its object's frame, scaled.
Vec3 ScaledCenter(const ColliderShape& shape, const Vec3& scale);

}  // namespace engine
