// Building the Bullet objects behind colliders and bodies, and keeping their poses in step with the nodes.

#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/scene/node.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

using Access = PhysicsWorldAccess;

// The mass that stands in for greater and infinite ones inside the solver.
constexpr float kHugeMass = 1e9f;
// Extents below this are thin walls and ground sheets, which continuous collision keeps from being passed.
constexpr float kThinExtent = 0.05f;

/// A body built for the first time starts where its object stands.
void AdoptNodePose(BodyState& state, const Node& node) {
  // Previous and current poses start equal, so interpolation has no motion to draw. The written
  // values match the node too, which lets SyncBodyFromNode see nothing new until the node's pose
  // version changes.
  state.position = state.previousPosition = node.Position();
  state.rotation = state.previousRotation = node.Rotation();
  state.writtenPosition = state.position;
  state.writtenRotation = state.rotation;
  state.writtenVersion = node.PoseVersion();
  // Later rebuilds skip this adoption and keep the simulated pose, which may run ahead of the one
  // drawn on the node.
  state.poseKnown = true;
}

/// The shape the solver moves: the compound, its one centred collider, or a speck for a body of triggers only.
btCollisionShape* SolverShape(BodyState& state) {
  // Relies on AssembleCompound having run, since the child transform is already shifted by the
  // centre of mass. A lone box centred at (0, 1, 0) on the body's own object has its centre of
  // mass there as well, so the child sits at the origin unrotated and its shape can serve
  // directly.
  if (state.solids.size() == 1 && state.compound->getChildTransform(0) == btTransform::getIdentity()) {
    return Access::State(*state.solids.front()).shape.get();  // one centred collider needs no compound around it
  }
  if (state.solids.empty()) {
    // Bullet bodies hold a plain pointer to their shape, so the sphere is kept in the state and
    // reused by later rebuilds.
    if (!state.placeholder) state.placeholder = std::make_unique<btSphereShape>(0.01f);
    return state.placeholder.get();
  }
  return state.compound.get();
}

// Fills the inertia that CreateSolverBody hands to the solver. For an infinite mass the two
// computed cases store inertia per unit of mass, so no infinity enters the vector;
// CreateSolverBody scales it up afterwards. With no solids a mass of 5 gives (2, 2, 2).
void ComputeInertia(const Rigidbody& body, BodyState& state) {
  const float mass = body.Mass();
  const bool finite = std::isfinite(mass);
  if (Access::CustomInertia(body)) {
    state.inertia = Access::Inertia(body);
  } else if (state.solids.empty()) {
    state.inertia = Vec3(1, 1, 1) * (finite ? mass * 0.4f : 1.0f);
  } else {
    btVector3 unit;
    // Asking for a mass of 1 gives a per-unit result that the next line scales. The compound is
    // used even when the solver gets the lone collider's own shape, since its children already
    // stand around the centre of mass.
    state.compound->calculateLocalInertia(1, unit);
    state.inertia = FromBt(unit) * (finite ? mass : 1.0f);
  }
}

/// Frozen axes, sleeping, and continuous collision.
void ConfigureSolverBody(const Rigidbody& body, BodyState& state, const btCollisionShape& shape) {
  // A set constraint bit becomes a factor of 0 and a clear one a factor of 1. The stepping code
  // reads these factors back from the Bullet body to mask velocities, so they are the working copy
  // of the constraints until the next rebuild.
  const uint32_t constraints = body.Constraints();
  state.body->setLinearFactor(btVector3(constraints & kFreezePositionX ? 0 : 1, constraints & kFreezePositionY ? 0 : 1,
                                        constraints & kFreezePositionZ ? 0 : 1));
  state.body->setAngularFactor(btVector3(constraints & kFreezeRotationX ? 0 : 1, constraints & kFreezeRotationY ? 0 : 1,
                                         constraints & kFreezeRotationZ ? 0 : 1));
  if (body.IsKinematic()) {
    state.body->setCollisionFlags(state.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // A kinematic body must stay active, or Bullet would stop following its moves once it had
    // rested for a while.
    state.body->setActivationState(DISABLE_DEACTIVATION);
  } else if (body.SleepThreshold() <= 0) {
    // Bullet ignores later setActivationState calls on a body in this state, so for a threshold of
    // zero or less a sleep request clears the velocities but does not put the body to sleep.
    state.body->setActivationState(DISABLE_DEACTIVATION);
  } else {
    state.body->setSleepingThresholds(body.SleepThreshold(), body.SleepThreshold());
  }
  if (state.solids.empty()) {
    state.body->setCollisionFlags(state.body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  }
  // Continuous collision against thin static geometry; sub-steps handle the rest.
  btVector3 low, high;
  shape.getAabb(btTransform::getIdentity(), low, high);
  const btVector3 size = high - low;
  // The floor keeps flat shapes from getting a threshold of zero, which Bullet reads as continuous
  // collision switched off. A smallest side of 0.5 gives a motion threshold of 0.25 and a swept
  // radius of 0.2; a side of 0.001 counts as 0.02 and gives 0.01 and 0.008.
  const float smallest = std::max(std::min({size.x(), size.y(), size.z()}), 0.02f);
  state.body->setCcdMotionThreshold(smallest * 0.5f);
  state.body->setCcdSweptSphereRadius(smallest * 0.4f);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Building

void PhysicsWorld::Impl::DetachBody(Rigidbody& body) {
  // Takes the body out of the world and empties its compound, but keeps the Bullet body, pose and
  // velocity for RebuildBody. The dirty flag is set before the early return, so a body that was
  // not built yet is still picked up by Prepare.
  BodyState& state = Access::State(body);
  state.dirty = true;
  if (!state.body) return;
  // The world lets go first: its contact pairs may still refer to the compound's children, which
  // are removed next. Without emptying the compound, AssembleCompound would append the solids a
  // second time, and old child shapes could outlive their colliders' rebuild as dangling pointers.
  if (state.inWorld) {
    world.removeRigidBody(state.body.get());
    state.inWorld = false;
  }
  if (state.compound) {
    while (state.compound->getNumChildShapes() > 0) state.compound->removeChildShapeByIndex(0);
  }
}

// The world stores plain pointers, so the object leaves it before being destroyed. Without an
// object, as for a solid inside a body, nothing happens.
void PhysicsWorld::Impl::RemoveObject(ColliderState& state) {
  if (state.object) {
    world.removeCollisionObject(state.object.get());
    state.object.reset();
  }
}

void PhysicsWorld::Impl::InsertObject(btCollisionObject& object, int layer, bool isBody, bool collides) {
  // Each layer is one bit of the group: layer 3 gives 8. The index wraps at 32, which keeps the
  // shift in range. An object that does not collide gets an empty mask.
  const int group = static_cast<int>(1u << (layer & 31));
  const int mask = collides ? static_cast<int>(owner.LayerMask(layer)) : 0;
  if (isBody) {
    world.addRigidBody(static_cast<btRigidBody*>(&object), group, mask);
  } else {
    world.addCollisionObject(&object, group, mask);
  }
}

// Walks from the collider's own object up through its parents, so the nearest body wins. Bodies
// belonging to another world are passed over and the search goes on above them; null means the
// collider stands alone.
Rigidbody* PhysicsWorld::Impl::FindBodyFor(Collider& collider) const {
  for (Node* node = collider.GetNode(); node; node = node->Parent()) {
    for (const auto& component : node->Components()) {
      if (component->Type().IsA(TypeOf<Rigidbody>())) {
        auto& body = static_cast<Rigidbody&>(*component);
        if (Access::Owner(body) == &owner) return &body;
      }
    }
  }
  return nullptr;
}

// Order matters throughout. Colliders are rebuilt before bodies because RebuildCollider fills the
// bodies' lists and marks them dirty through DetachBody. Body poses are synced before colliders
// because ColliderTransform reads the body's pose.
void PhysicsWorld::Impl::Prepare() {
  if (structureDirty) {
    structureDirty = false;
    for (Collider* collider : colliders) {
      if (Access::State(*collider).dirty) RebuildCollider(*collider);
    }
    for (Rigidbody* body : bodies) {
      if (Access::State(*body).dirty) RebuildBody(*body);
    }
    // Extents change only when shapes are rebuilt, so this runs with the structural work and not
    // on every call.
    RecomputeMinExtent();
  }
  for (Rigidbody* body : bodies) SyncBodyFromNode(*body);
  for (Collider* collider : colliders) SyncCollider(*collider);
}

void PhysicsWorld::Impl::RebuildCollider(Collider& collider) {
  ColliderState& state = Access::State(collider);
  state.dirty = false;
  RemoveObject(state);
  // The old body must let go before BuildShape replaces the shape, since its compound, or the
  // solver body itself, points at it. Both lists are searched because the trigger setting may have
  // changed since the collider was filed.
  if (state.body) {
    BodyState& old = Access::State(*state.body);
    std::erase(old.solids, &collider);
    std::erase(old.triggers, &collider);
    DetachBody(*state.body);
    state.body = nullptr;
  }
  Node& node = *collider.GetNode();
  Rigidbody* body = FindBodyFor(collider);
  // Stored before the shape is built because InBody and ColliderTransform scale the centre by this
  // same value; SyncCollider later compares the node's scale with it to notice a resize.
  state.builtScale = node.LossyScale();
  const bool forceConvex = body != nullptr;
  BuildShape(collider.Shape(), state.builtScale, forceConvex, state);
  state.layer = node.Layer();
  // A marker no sync has recorded yet, so a solid, which returns below without setting a real
  // version, gets its scale and place in the body checked at the next SyncCollider.
  state.poseVersion = ~0u;
  // Without a shape the collider keeps neither object nor body link; SyncCollider then finds
  // nothing to move.
  if (!state.shape) return;
  state.shape->setUserPointer(&collider);

  state.record = ObjectRecord{};
  state.record.body = body;
  state.record.colliders = {&collider};
  state.record.trigger = collider.IsTrigger();
  state.body = body;
  if (body) {
    BodyState& bodyState = Access::State(*body);
    state.inBody = InBody(collider, *body);
    auto& list = collider.IsTrigger() ? bodyState.triggers : bodyState.solids;
    // Keeps the list sorted by serial: 7 goes between 5 and 9. AssembleCompound adds children in
    // this order and the record copies it, so an index in the compound is also the index of the
    // collider in the list.
    auto at = std::lower_bound(list.begin(), list.end(), &collider,
                               [](const Collider* x, const Collider* y) { return x->Serial() < y->Serial(); });
    list.insert(at, &collider);
    // The new body's compound was built from the old list. Detaching marks it dirty, and the body
    // loop in Prepare, which comes after the colliders, assembles it again.
    DetachBody(*body);
    if (!collider.IsTrigger()) return;  // lives in the body's compound
  }
  state.object = std::make_unique<btCollisionObject>();
  state.object->setCollisionShape(state.shape.get());
  // Bullet hands this pointer back with each contact manifold, and GatherContacts reads the
  // colliders from it. The record lives in the collider's state, beside the object that refers to
  // it.
  state.object->setUserPointer(&state.record);
  state.object->setFriction(collider.Material().friction);
  state.object->setRestitution(collider.Material().bounciness);
  // A trigger under a body moves with it, so it is kinematic and kept awake; a collider without a
  // body is static.
  int flags = body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (collider.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  state.object->setCollisionFlags(flags);
  if (body) state.object->setActivationState(DISABLE_DEACTIVATION);
  // Set before insertion, since Bullet computes the object's first bounding box from its transform
  // at that moment.
  state.object->setWorldTransform(ColliderTransform(collider));
  InsertObject(*state.object, state.layer, false, true);
  state.poseVersion = node.PoseVersion();
}

// The steps depend on each other: AssembleCompound finds the centre of mass, SolverShape and
// ComputeInertia read the result, CreateSolverBody uses all of it, and ConfigureSolverBody needs
// the finished body.
void PhysicsWorld::Impl::RebuildBody(Rigidbody& body) {
  BodyState& state = Access::State(body);
  DetachBody(body);
  // Must follow DetachBody, which sets the flag again.
  state.dirty = false;
  Node& node = *body.GetNode();
  if (!state.poseKnown) AdoptNodePose(state, node);
  if (!state.compound) state.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(state.solids.size()));
  AssembleCompound(body, state);
  btCollisionShape* shape = SolverShape(state);
  ComputeInertia(body, state);
  CreateSolverBody(body, state, *shape);
  ConfigureSolverBody(body, state, *shape);

  // Filled in place, so the address CreateSolverBody gave to Bullet stays valid, and filled before
  // insertion, so no contact can meet an empty record.
  state.record = ObjectRecord{};
  state.record.body = &body;
  state.record.colliders = state.solids;
  state.record.trigger = false;
  state.layer = node.Layer();
  // Without solids the body only carries its triggers: it meets nothing itself.
  InsertObject(*state.body, state.layer, true, !state.solids.empty());
  state.inWorld = true;
}

void PhysicsWorld::Impl::AssembleCompound(Rigidbody& body, BodyState& state) {
  // The children's poses in the object's frame, then the centre of mass among them by volume.
  Vec3 weighted{0, 0, 0};
  float totalVolume = 0;
  // Two passes are needed: children are stored relative to the centre of mass, which is known only
  // once all of them are weighed.
  std::vector<btTransform> offsets;
  offsets.reserve(state.solids.size());
  for (Collider* collider : state.solids) {
    ColliderState& part = Access::State(*collider);
    part.inBody = InBody(*collider, body);
    const Vec3 position = FromBt(part.inBody.getOrigin());
    offsets.push_back(part.inBody);
    btVector3 low, high;
    part.shape->getAabb(btTransform::getIdentity(), low, high);
    const btVector3 size = high - low;
    // Weights use the bounding box, so a sphere of radius 0.5 counts as 1. The floor gives a flat
    // shape some weight and keeps the total above zero whenever there is a solid.
    const float volume = std::max(size.x() * size.y() * size.z(), 1e-6f);
    weighted += position * volume;
    totalVolume += volume;
  }
  // A volume of 1 at x = 0 and one of 3 at x = 4 put the centre at 12 / 4 = 3, so the children end
  // up at -3 and 1. Without solids the total is 0, and the body's own setting is taken instead of
  // dividing.
  state.centerOfMass =
      Access::CustomCenterOfMass(body) || totalVolume <= 0 ? Access::CenterOfMass(body) : weighted / totalVolume;
  for (size_t i = 0; i < state.solids.size(); ++i) {
    btTransform child = offsets[i];
    child.setOrigin(child.getOrigin() - ToBt(state.centerOfMass));
    state.compound->addChildShape(child, Access::State(*state.solids[i]).shape.get());
  }
}

void PhysicsWorld::Impl::CreateSolverBody(Rigidbody& body, BodyState& state, btCollisionShape& shape) {
  const float mass = body.Mass();
  const bool finite = std::isfinite(mass);
  // Bullet's solver holds a body of no inverse mass still, whatever its velocity: an infinite mass is simulated
  // as a huge finite one, which the solver carries along at its own speed.
  const bool huge = !finite || mass > kHugeMass;
  const btScalar simulatedMass = body.IsKinematic() ? 0 : huge ? kHugeMass : mass;
  btVector3 inertia = body.IsKinematic() ? btVector3(0, 0, 0) : ToBt(state.inertia);
  // Rescales inertia to the simulated mass so that the body turns in proportion. A mass of 2e9
  // with inertia 8e8 has 0.4 per unit, giving 4e8; an infinite mass already holds per-unit values.
  // The floor prevents a zero, which Bullet would treat as an axis that cannot turn.
  if (huge && !body.IsKinematic())
    inertia = ToBt(glm::max(state.inertia / (finite ? mass : 1.0f), Vec3(1e-3f)) * kHugeMass);

  btRigidBody::btRigidBodyConstructionInfo info(simulatedMass, nullptr, &shape, inertia);
  // No motion state is passed, so poses travel only through explicit transforms: in here, out in
  // TakeFromSolver.
  info.m_startWorldTransform = BodyTransform(state);
  if (!state.solids.empty()) {
    // A Bullet body has one friction and one restitution, so the solid with the lowest serial
    // decides for the whole compound.
    info.m_friction = state.solids.front()->Material().friction;
    info.m_restitution = state.solids.front()->Material().bounciness;
  }
  const btVector3 velocity = ToBt(state.velocity);
  const btVector3 angularVelocity = ToBt(state.angularVelocity);
  state.body = std::make_unique<btRigidBody>(info);
  state.body->setUserPointer(&state.record);
  // Gravity and drag are applied by ApplyForces, so Bullet's own are turned off. The flag has to
  // be set before insertion, because addRigidBody would otherwise give the body the world's
  // gravity.
  state.body->setFlags(BT_DISABLE_WORLD_GRAVITY);
  state.body->setGravity(btVector3(0, 0, 0));
  state.body->setDamping(0, 0);
  // Carries the motion across a rebuild, so changing a collider does not stop a moving body.
  state.body->setLinearVelocity(velocity);
  state.body->setAngularVelocity(angularVelocity);
}

// Feeds SubStepsFor, where a smaller extent means more sub-steps. Sides of 0.02, 0.3 and 2 give
// 0.3, as the thin one is left out; with nothing to measure the result is 1.
void PhysicsWorld::Impl::RecomputeMinExtent() {
  float smallest = std::numeric_limits<float>::max();
  for (Collider* collider : colliders) {
    ColliderState& state = Access::State(*collider);
    if (!state.shape || state.minExtent < kThinExtent) continue;
    smallest = std::min(smallest, state.minExtent);
  }
  minExtent = smallest == std::numeric_limits<float>::max() ? 1.0f : smallest;
}

// ---------------------------------------------------------------------------------------------------------------
// Poses

btTransform PhysicsWorld::Impl::InBody(const Collider& collider, const Rigidbody& body) const {
  const ColliderState& state = Access::State(const_cast<Collider&>(collider));
  const Node& node = *collider.GetNode();
  const Node& bodyNode = *body.GetNode();
  const Vec3 center = ScaledCenter(collider.Shape(), state.builtScale);
  // On the same object only the scaled centre counts, and the exact identity rotation is what lets
  // SolverShape recognise a centred collider.
  if (&node == &bodyNode) return ToBt(center, Quat(1, 0, 0, 0));
  // From the two objects' poses, which move together even while the body is drawn interpolated.
  const Quat inverse = glm::conjugate(bodyNode.Rotation());
  const Quat rotation = inverse * node.Rotation();
  // A body at (10, 0, 0) and a child at (12, 0, 0), both unrotated, with a centre of (0, 1, 0)
  // give (2, 1, 0). The conjugate serves as the inverse because the rotations are unit
  // quaternions.
  return ToBt(inverse * (node.Position() - bodyNode.Position()) + rotation * center, rotation);
}

btTransform PhysicsWorld::Impl::BodyTransform(const BodyState& state) const {
  // Bullet places a body by its centre of mass, the engine by its object's origin. TakeFromSolver
  // undoes this shift, so the two must change together.
  return ToBt(state.position + state.rotation * state.centerOfMass, state.rotation);
}

btTransform PhysicsWorld::Impl::ColliderTransform(const Collider& collider) const {
  const ColliderState& state = Access::State(const_cast<Collider&>(collider));
  // Uses the simulated pose of the body and not its node, which may show an interpolated one.
  if (state.body) {
    const BodyState& body = Access::State(*state.body);
    if (collider.IsTrigger()) {
      return ToBt(body.position, body.rotation) * state.inBody;
    }
    btTransform child = state.inBody;
    // BodyTransform adds the centre of mass that is taken off here, so the shape lands at the
    // body's position plus its rotated offset.
    child.setOrigin(child.getOrigin() - ToBt(body.centerOfMass));
    return BodyTransform(body) * child;
  }
  const Node& node = *collider.GetNode();
  const Vec3 center = ScaledCenter(collider.Shape(), state.builtScale);
  return ToBt(node.Position() + node.Rotation() * center, node.Rotation());
}

void PhysicsWorld::Impl::SyncBodyFromNode(Rigidbody& body) {
  BodyState& state = Access::State(body);
  Node& node = *body.GetNode();
  const uint32_t version = node.PoseVersion();
  // An unchanged version means the last write was the engine's own, which is the usual case and
  // costs one comparison.
  if (version == state.writtenVersion) return;
  const Vec3 position = node.Position();
  const Quat rotation = node.Rotation();
  state.writtenVersion = version;
  const bool moved = position != state.writtenPosition;
  const bool turned = rotation != state.writtenRotation;
  if (!moved && !turned) return;
  // Game code moved or turned the object: the body takes over what changed and keeps its velocity. What did not
  // change stays simulated, since an interpolated body's object shows the drawn pose, which lags the simulated one:
  // turning it must not pull it back. The pose drawn before moves with it, so that an interpolated body does not
  // smear across a lift or a jump.
  const Vec3 target = moved ? position : state.position;
  const Quat targetRotation = turned ? rotation : state.rotation;
  const Vec3 shift = target - state.position;
  const Quat turn = targetRotation * glm::conjugate(state.rotation);
  // With a previous x of 4, a current one of 5 and a target of 20, the shift is 15: the previous
  // pose becomes 19, and interpolation still covers one unit.
  state.previousPosition += shift;
  state.previousRotation = glm::normalize(turn * state.previousRotation);
  state.position = target;
  state.rotation = targetRotation;
  // The node's own values are stored, not the target, because the next call compares them with the
  // node again.
  state.writtenPosition = position;
  state.writtenRotation = rotation;
  if (state.body && state.inWorld) {
    state.body->setCenterOfMassTransform(BodyTransform(state));
    state.body->activate(true);
    // Refreshes the broadphase box at once, so a query made before the next step finds the body at
    // its new place.
    world.updateSingleAabb(state.body.get());
  }
}

void PhysicsWorld::Impl::SyncCollider(Collider& collider) {
  ColliderState& state = Access::State(collider);
  Node& node = *collider.GetNode();
  // Group and mask are fixed when an object is inserted, so a new layer calls for a rebuild of the
  // collider and, for a solid, of the body that carries it.
  if (node.Layer() != state.layer) {
    MarkDirty(collider);
    if (state.body) MarkDirty(*state.body);
    return;
  }
  const uint32_t version = node.PoseVersion();
  if (version == state.poseVersion) {
    // The body may have moved in the simulation while this node stayed untouched, so a trigger's
    // object still follows it.
    if (state.object && state.body) state.object->setWorldTransform(ColliderTransform(collider));
    return;
  }
  state.poseVersion = version;
  // The scale is built into the shape, so no transform could express the change.
  if (node.LossyScale() != state.builtScale) {
    MarkDirty(collider);
    return;
  }
  if (state.body && &node != state.body->GetNode()) {
    // A collider on a child object may have moved against its body.
    const BodyState& body = Access::State(*state.body);
    const btTransform inBody = InBody(collider, *state.body);
    if (!(inBody == state.inBody)) {
      state.inBody = inBody;
      if (!collider.IsTrigger() && state.body) {
        BodyState& bodyState = Access::State(*state.body);
        const auto at = std::find(bodyState.solids.begin(), bodyState.solids.end(), &collider);
        if (bodyState.body && bodyState.body->getCollisionShape() != bodyState.compound.get()) {
          MarkDirty(*state.body);  // it stood alone at the centre: it needs the compound now
        } else if (bodyState.compound && bodyState.inWorld && at != bodyState.solids.end()) {
          btTransform child = inBody;
          // Shifted by the centre of mass the compound was assembled around, because its other
          // children and the Bullet body's origin are placed relative to it.
          child.setOrigin(child.getOrigin() - ToBt(body.centerOfMass));
          bodyState.compound->updateChildTransform(static_cast<int>(at - bodyState.solids.begin()), child);
        }
      }
    }
  }
  if (state.object) {
    state.object->setWorldTransform(ColliderTransform(collider));
    world.updateSingleAabb(state.object.get());
  }
}

void PhysicsWorld::Impl::WriteBodyToNode(Rigidbody& body, const Vec3& position, const Quat& rotation) {
  BodyState& state = Access::State(body);
  Node& node = *body.GetNode();
  node.SetPositionAndRotation(position, rotation);
  // Read back from the node instead of copied from the arguments: SyncBodyFromNode compares
  // exactly, and any rounding inside the node would look like a move made by game code.
  state.writtenPosition = node.Position();
  state.writtenRotation = node.Rotation();
  state.writtenVersion = node.PoseVersion();
}

}  // namespace engine
