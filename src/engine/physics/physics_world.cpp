#include "engine/physics/physics_world.h"

#include "engine/base/log.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/scene/node.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

using Access = PhysicsWorldAccess;

// Points of a manifold closer than this count as touching. Bullet keeps points up to its breaking distance, so
// resting bodies do not flicker between touching and not.
constexpr float kTouchDistance = 0.02f;
// A sub-step may carry a body at most this share of the smallest collider side: two bodies closing head-on cover
// twice that between them, still under a side, so neither is carried past the other in one sub-step.
constexpr float kSubStepTravel = 0.4f;
constexpr int kSolverIterations = 5;
// The mass that stands in for greater and infinite ones inside the solver.
constexpr float kHugeMass = 1e9f;
// Extents below this are thin walls and ground sheets, which continuous collision keeps from being passed.
constexpr float kThinExtent = 0.05f;

btScalar MeanFriction(const btCollisionObject* body0, const btCollisionObject* body1) {
  return (body0->getFriction() + body1->getFriction()) * btScalar(0.5);
}
btScalar MaxRestitution(const btCollisionObject* body0, const btCollisionObject* body1) {
  return std::max(body0->getRestitution(), body1->getRestitution());
}

const ObjectRecord* RecordOf(const btCollisionObject* object) {
  return static_cast<const ObjectRecord*>(object->getUserPointer());
}

bool SerialLess(const PairEntry& x, const PairEntry& y) {
  if (x.serialA != y.serialA) return x.serialA < y.serialA;
  if (x.serialB != y.serialB) return x.serialB < y.serialB;
  return x.substep > y.substep;  // latest first
}

bool SamePair(const PairEntry& x, const PairEntry& y) { return x.serialA == y.serialA && x.serialB == y.serialB; }

bool KeyLess(const PairEntry& x, const PairEntry& y) {
  return x.serialA != y.serialA ? x.serialA < y.serialA : x.serialB < y.serialB;
}

Vec3 Masked(const Vec3& v, const btVector3& factor) { return {v.x * factor.x(), v.y * factor.y(), v.z * factor.z()}; }

Contact Flipped(const Contact& contact) {
  Contact flipped = contact;
  std::swap(flipped.thisCollider, flipped.collider);
  flipped.rigidbody = flipped.collider ? flipped.collider->AttachedRigidbody() : nullptr;
  flipped.normal = -contact.normal;
  flipped.relativeVelocity = -contact.relativeVelocity;
  for (int i = 0; i < flipped.pointCount; ++i) flipped.points[i].normal = -flipped.points[i].normal;
  return flipped;
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
  if (!(proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask)) return false;
  if (!(proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask)) return false;
  const auto* record0 = RecordOf(static_cast<btCollisionObject*>(proxy0->m_clientObject));
  const auto* record1 = RecordOf(static_cast<btCollisionObject*>(proxy1->m_clientObject));
  if (!record0 || !record1) return true;
  if (!record0->body && !record1->body) return false;
  if (record0->body == record1->body) return false;
  const bool dynamic0 = record0->body && !record0->body->IsKinematic();
  const bool dynamic1 = record1->body && !record1->body->IsKinematic();
  return dynamic0 || dynamic1 || record0->trigger || record1->trigger;
}

// ---------------------------------------------------------------------------------------------------------------
// PhysicsWorld

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(std::make_unique<Impl>(*this)) {
  std::fill(std::begin(layerMasks_), std::end(layerMasks_), kAllLayers);
}

PhysicsWorld::~PhysicsWorld() {
  // Components may outlive the system while the World is taken down: cut them loose first.
  for (Collider* collider : impl_->colliders) impl_->Release(*collider);
  for (Rigidbody* body : impl_->bodies) impl_->Release(*body);
}

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
  layerA &= 31;
  layerB &= 31;
  if (collide) {
    layerMasks_[layerA] |= 1u << layerB;
    layerMasks_[layerB] |= 1u << layerA;
  } else {
    layerMasks_[layerA] &= ~(1u << layerB);
    layerMasks_[layerB] &= ~(1u << layerA);
  }
  for (Collider* collider : impl_->colliders) impl_->MarkDirty(*collider);
  for (Rigidbody* body : impl_->bodies) impl_->MarkDirty(*body);
}

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const {
  return (layerMasks_[layerA & 31] >> (layerB & 31)) & 1u;
}

void PhysicsWorld::FixedStep(float seconds) {
  if (seconds <= 0) return;
  impl_->Step(seconds);
}

void PhysicsWorld::AfterFixedSteps(float alpha) {
  for (Rigidbody* body : impl_->bodies) {
    if (!body->Interpolate() || body->IsKinematic()) continue;
    BodyState& state = Access::State(*body);
    impl_->SyncBodyFromNode(*body);
    impl_->WriteBodyToNode(*body, Lerp(state.previousPosition, state.position, alpha),
                           Slerp(state.previousRotation, state.rotation, alpha));
  }
}

void PhysicsWorld::NodeDeactivated(Node& node) {
  // The components' disable steps normally did this already; a node that goes without them still leaves.
  for (const auto& component : node.Components()) {
    if (component->Type().IsA(TypeOf<Collider>())) {
      auto& collider = static_cast<Collider&>(*component);
      if (Access::Owner(collider) == this) impl_->RemoveCollider(collider);
    } else if (component->Type().IsA(TypeOf<Rigidbody>())) {
      auto& body = static_cast<Rigidbody&>(*component);
      if (Access::Owner(body) == this) impl_->RemoveBody(body);
    }
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Membership

PhysicsWorld::Impl::Impl(PhysicsWorld& physics) : owner(physics) {
  world.setGravity(btVector3(0, 0, 0));  // gravity is applied per body, with its settings
  world.getPairCache()->setOverlapFilterCallback(&filter);
  world.getDispatchInfo().m_useContinuous = true;
  // Cars on a road need no tall stacks: fewer solver passes than Bullet's ten keep a step of thirty cars cheap.
  world.getSolverInfo().m_numIterations = kSolverIterations;
  gCalculateCombinedFrictionCallback = &MeanFriction;
  gCalculateCombinedRestitutionCallback = &MaxRestitution;
}

PhysicsWorld::Impl::~Impl() {
  for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i) {
    btCollisionObject* object = world.getCollisionObjectArray()[i];
    if (auto* body = btRigidBody::upcast(object)) {
      world.removeRigidBody(body);
    } else {
      world.removeCollisionObject(object);
    }
  }
}

bool PhysicsWorld::Impl::IsRegistered(const Collider* collider) const {
  return collider && Access::Owner(*const_cast<Collider*>(collider)) == &owner;
}

void PhysicsWorld::Impl::AddCollider(Collider& collider) {
  if (Access::Owner(collider) == &owner) return;
  Access::Owner(collider) = &owner;
  auto at = std::lower_bound(colliders.begin(), colliders.end(), &collider,
                             [](const Collider* x, const Collider* y) { return x->Serial() < y->Serial(); });
  colliders.insert(at, &collider);
  MarkDirty(collider);
}

void PhysicsWorld::Impl::RemoveCollider(Collider& collider) {
  if (Access::Owner(collider) != &owner) return;
  Release(collider);
  colliders.erase(std::remove(colliders.begin(), colliders.end(), &collider), colliders.end());
  // No exit for a collider that leaves: its pairs go quietly.
  const uint64_t serial = collider.Serial();
  std::erase_if(pairs, [serial](const PairEntry& pair) { return pair.serialA == serial || pair.serialB == serial; });
  structureDirty = true;
}

void PhysicsWorld::Impl::Release(Collider& collider) {
  ColliderState& state = Access::State(collider);
  if (state.body) {
    BodyState& bodyState = Access::State(*state.body);
    if (!state.record.trigger) DetachBody(*state.body);
    std::erase(bodyState.solids, &collider);
    std::erase(bodyState.triggers, &collider);
    state.body = nullptr;
  }
  RemoveObject(state);
  state.dirty = true;
  Access::Owner(collider) = nullptr;
}

void PhysicsWorld::Impl::AddBody(Rigidbody& body) {
  if (Access::Owner(body) == &owner) return;
  Access::Owner(body) = &owner;
  bodies.push_back(&body);
  BodyState& state = Access::State(body);
  state.poseKnown = false;
  MarkDirty(body);
  MarkSubtreeDirty(*body.GetNode());
}

void PhysicsWorld::Impl::RemoveBody(Rigidbody& body) {
  if (Access::Owner(body) != &owner) return;
  Release(body);
  bodies.erase(std::remove(bodies.begin(), bodies.end(), &body), bodies.end());
  if (body.GetNode()) MarkSubtreeDirty(*body.GetNode());
}

void PhysicsWorld::Impl::Release(Rigidbody& body) {
  BodyState& state = Access::State(body);
  DetachBody(body);
  // Its colliders fall back to static (or to a body further up) at the next build.
  for (Collider* collider : state.solids) Access::State(*collider).body = nullptr, MarkDirty(*collider);
  for (Collider* collider : state.triggers) Access::State(*collider).body = nullptr, MarkDirty(*collider);
  // Triggers that followed it must not name it once it is gone.
  for (Collider* collider : state.triggers) RemoveObject(Access::State(*collider));
  state.solids.clear();
  state.triggers.clear();
  state.body.reset();
  state.compound.reset();
  Access::Owner(body) = nullptr;
}

void PhysicsWorld::Impl::MarkDirty(Collider& collider) {
  ColliderState& state = Access::State(collider);
  state.dirty = true;
  // A compound must never hold a shape that is about to be rebuilt.
  if (state.body && !state.record.trigger) DetachBody(*state.body);
  structureDirty = true;
}

void PhysicsWorld::Impl::MarkDirty(Rigidbody& body) {
  DetachBody(body);
  structureDirty = true;
}

void PhysicsWorld::Impl::MarkSubtreeDirty(Node& node) {
  std::vector<Collider*> found;
  node.GetAllInChildren<Collider>(found, true);
  for (Collider* collider : found) {
    if (Access::Owner(*collider) == &owner) MarkDirty(*collider);
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Building

void PhysicsWorld::Impl::DetachBody(Rigidbody& body) {
  BodyState& state = Access::State(body);
  state.dirty = true;
  if (!state.body) return;
  if (state.inWorld) {
    world.removeRigidBody(state.body.get());
    state.inWorld = false;
  }
  if (state.compound) {
    while (state.compound->getNumChildShapes() > 0) state.compound->removeChildShapeByIndex(0);
  }
}

void PhysicsWorld::Impl::RemoveObject(ColliderState& state) {
  if (state.object) {
    world.removeCollisionObject(state.object.get());
    state.object.reset();
  }
}

void PhysicsWorld::Impl::InsertObject(btCollisionObject& object, int layer, bool isBody, bool collides) {
  const int group = static_cast<int>(1u << (layer & 31));
  const int mask = collides ? static_cast<int>(owner.LayerMask(layer)) : 0;
  if (isBody) {
    world.addRigidBody(static_cast<btRigidBody*>(&object), group, mask);
  } else {
    world.addCollisionObject(&object, group, mask);
  }
}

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

void PhysicsWorld::Impl::Prepare() {
  if (structureDirty) {
    structureDirty = false;
    for (Collider* collider : colliders) {
      if (Access::State(*collider).dirty) RebuildCollider(*collider);
    }
    for (Rigidbody* body : bodies) {
      if (Access::State(*body).dirty) RebuildBody(*body);
    }
    RecomputeMinExtent();
  }
  for (Rigidbody* body : bodies) SyncBodyFromNode(*body);
  for (Collider* collider : colliders) SyncCollider(*collider);
}

void PhysicsWorld::Impl::RebuildCollider(Collider& collider) {
  ColliderState& state = Access::State(collider);
  state.dirty = false;
  RemoveObject(state);
  if (state.body) {
    BodyState& old = Access::State(*state.body);
    std::erase(old.solids, &collider);
    std::erase(old.triggers, &collider);
    DetachBody(*state.body);
    state.body = nullptr;
  }
  Node& node = *collider.GetNode();
  Rigidbody* body = FindBodyFor(collider);
  state.builtScale = node.LossyScale();
  const bool forceConvex = body != nullptr;
  BuildShape(collider.Shape(), state.builtScale, forceConvex, state);
  state.layer = node.Layer();
  state.poseVersion = ~0u;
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
    auto at = std::lower_bound(list.begin(), list.end(), &collider,
                               [](const Collider* x, const Collider* y) { return x->Serial() < y->Serial(); });
    list.insert(at, &collider);
    DetachBody(*body);
    if (!collider.IsTrigger()) return;  // lives in the body's compound
  }
  state.object = std::make_unique<btCollisionObject>();
  state.object->setCollisionShape(state.shape.get());
  state.object->setUserPointer(&state.record);
  state.object->setFriction(collider.Material().friction);
  state.object->setRestitution(collider.Material().bounciness);
  int flags = body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (collider.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  state.object->setCollisionFlags(flags);
  if (body) state.object->setActivationState(DISABLE_DEACTIVATION);
  state.object->setWorldTransform(ColliderTransform(collider));
  InsertObject(*state.object, state.layer, false, true);
  state.poseVersion = node.PoseVersion();
}

void PhysicsWorld::Impl::RebuildBody(Rigidbody& body) {
  BodyState& state = Access::State(body);
  DetachBody(body);
  state.dirty = false;
  Node& node = *body.GetNode();
  if (!state.poseKnown) {
    state.position = state.previousPosition = node.Position();
    state.rotation = state.previousRotation = node.Rotation();
    state.writtenPosition = state.position;
    state.writtenRotation = state.rotation;
    state.writtenVersion = node.PoseVersion();
    state.poseKnown = true;
  }
  if (!state.compound) state.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(state.solids.size()));

  // The children's poses in the object's frame, then the centre of mass among them by volume.
  Vec3 weighted{0, 0, 0};
  float totalVolume = 0;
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
    const float volume = std::max(size.x() * size.y() * size.z(), 1e-6f);
    weighted += position * volume;
    totalVolume += volume;
  }
  state.centerOfMass =
      Access::CustomCenterOfMass(body) || totalVolume <= 0 ? Access::CenterOfMass(body) : weighted / totalVolume;
  for (size_t i = 0; i < state.solids.size(); ++i) {
    btTransform child = offsets[i];
    child.setOrigin(child.getOrigin() - ToBt(state.centerOfMass));
    state.compound->addChildShape(child, Access::State(*state.solids[i]).shape.get());
  }

  btCollisionShape* shape = state.compound.get();
  if (state.solids.size() == 1 && state.compound->getChildTransform(0) == btTransform::getIdentity()) {
    shape = Access::State(*state.solids.front()).shape.get();  // one centred collider needs no compound around it
  } else if (state.solids.empty()) {
    if (!state.placeholder) state.placeholder = std::make_unique<btSphereShape>(0.01f);
    shape = state.placeholder.get();
  }

  const float mass = body.Mass();
  const bool finite = std::isfinite(mass);
  if (Access::CustomInertia(body)) {
    state.inertia = Access::Inertia(body);
  } else if (state.solids.empty()) {
    state.inertia = Vec3(1, 1, 1) * (finite ? mass * 0.4f : 1.0f);
  } else {
    btVector3 unit;
    state.compound->calculateLocalInertia(1, unit);
    state.inertia = FromBt(unit) * (finite ? mass : 1.0f);
  }
  // Bullet's solver holds a body of no inverse mass still, whatever its velocity: an infinite mass is simulated
  // as a huge finite one, which the solver carries along at its own speed.
  const bool huge = !finite || mass > kHugeMass;
  const btScalar simulatedMass = body.IsKinematic() ? 0 : huge ? kHugeMass : mass;
  btVector3 inertia = body.IsKinematic() ? btVector3(0, 0, 0) : ToBt(state.inertia);
  if (huge && !body.IsKinematic())
    inertia = ToBt(glm::max(state.inertia / (finite ? mass : 1.0f), Vec3(1e-3f)) * kHugeMass);

  btRigidBody::btRigidBodyConstructionInfo info(simulatedMass, nullptr, shape, inertia);
  info.m_startWorldTransform = BodyTransform(state);
  if (!state.solids.empty()) {
    info.m_friction = state.solids.front()->Material().friction;
    info.m_restitution = state.solids.front()->Material().bounciness;
  }
  const btVector3 velocity = ToBt(state.velocity);
  const btVector3 angularVelocity = ToBt(state.angularVelocity);
  state.body = std::make_unique<btRigidBody>(info);
  state.body->setUserPointer(&state.record);
  state.body->setFlags(BT_DISABLE_WORLD_GRAVITY);
  state.body->setGravity(btVector3(0, 0, 0));
  state.body->setDamping(0, 0);
  state.body->setLinearVelocity(velocity);
  state.body->setAngularVelocity(angularVelocity);
  const uint32_t constraints = body.Constraints();
  state.body->setLinearFactor(btVector3(constraints & kFreezePositionX ? 0 : 1, constraints & kFreezePositionY ? 0 : 1,
                                        constraints & kFreezePositionZ ? 0 : 1));
  state.body->setAngularFactor(btVector3(constraints & kFreezeRotationX ? 0 : 1, constraints & kFreezeRotationY ? 0 : 1,
                                         constraints & kFreezeRotationZ ? 0 : 1));
  if (body.IsKinematic()) {
    state.body->setCollisionFlags(state.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    state.body->setActivationState(DISABLE_DEACTIVATION);
  } else if (body.SleepThreshold() <= 0) {
    state.body->setActivationState(DISABLE_DEACTIVATION);
  } else {
    state.body->setSleepingThresholds(body.SleepThreshold(), body.SleepThreshold());
  }
  if (state.solids.empty()) {
    state.body->setCollisionFlags(state.body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  }
  // Continuous collision against thin static geometry; sub-steps handle the rest.
  btVector3 low, high;
  shape->getAabb(btTransform::getIdentity(), low, high);
  const btVector3 size = high - low;
  const float smallest = std::max(std::min({size.x(), size.y(), size.z()}), 0.02f);
  state.body->setCcdMotionThreshold(smallest * 0.5f);
  state.body->setCcdSweptSphereRadius(smallest * 0.4f);

  state.record = ObjectRecord{};
  state.record.body = &body;
  state.record.colliders = state.solids;
  state.record.trigger = false;
  state.layer = node.Layer();
  // Without solids the body only carries its triggers: it meets nothing itself.
  InsertObject(*state.body, state.layer, true, !state.solids.empty());
  state.inWorld = true;
}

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
  if (&node == &bodyNode) return ToBt(center, Quat(1, 0, 0, 0));
  // From the two objects' poses, which move together even while the body is drawn interpolated.
  const Quat inverse = glm::conjugate(bodyNode.Rotation());
  const Quat rotation = inverse * node.Rotation();
  return ToBt(inverse * (node.Position() - bodyNode.Position()) + rotation * center, rotation);
}

btTransform PhysicsWorld::Impl::BodyTransform(const BodyState& state) const {
  return ToBt(state.position + state.rotation * state.centerOfMass, state.rotation);
}

btTransform PhysicsWorld::Impl::ColliderTransform(const Collider& collider) const {
  const ColliderState& state = Access::State(const_cast<Collider&>(collider));
  if (state.body) {
    const BodyState& body = Access::State(*state.body);
    if (collider.IsTrigger()) {
      return ToBt(body.position, body.rotation) * state.inBody;
    }
    btTransform child = state.inBody;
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
  state.previousPosition += shift;
  state.previousRotation = glm::normalize(turn * state.previousRotation);
  state.position = target;
  state.rotation = targetRotation;
  state.writtenPosition = position;
  state.writtenRotation = rotation;
  if (state.body && state.inWorld) {
    state.body->setCenterOfMassTransform(BodyTransform(state));
    state.body->activate(true);
    world.updateSingleAabb(state.body.get());
  }
}

void PhysicsWorld::Impl::SyncCollider(Collider& collider) {
  ColliderState& state = Access::State(collider);
  Node& node = *collider.GetNode();
  if (node.Layer() != state.layer) {
    MarkDirty(collider);
    if (state.body) MarkDirty(*state.body);
    return;
  }
  const uint32_t version = node.PoseVersion();
  if (version == state.poseVersion) {
    if (state.object && state.body) state.object->setWorldTransform(ColliderTransform(collider));
    return;
  }
  state.poseVersion = version;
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
  state.writtenPosition = node.Position();
  state.writtenRotation = node.Rotation();
  state.writtenVersion = node.PoseVersion();
}

// ---------------------------------------------------------------------------------------------------------------
// Stepping

int PhysicsWorld::Impl::SubStepsFor(float seconds) const {
  float fastest = 0;
  for (Rigidbody* body : bodies) {
    const BodyState& state = Access::State(*body);
    if (!state.inWorld || body->IsKinematic()) continue;
    // The step's first sub-step adds what was gathered at once: a body knocked aside by an impulse moves at its new
    // speed in this step, and would sink into a neighbour before any contact holds it if only its old speed counted.
    const float mass = body->Mass();
    const float inverseMass = std::isfinite(mass) && mass > 0 ? 1.0f / mass : 0.0f;
    const Vec3 gathered =
        state.impulse * inverseMass + state.velocityChange + (state.force * inverseMass + state.acceleration) * seconds;
    const Vec3 velocity = state.velocity + Masked(gathered, state.body->getLinearFactor());
    fastest = std::max(fastest, glm::length(velocity));
  }
  const float travel = fastest * seconds;
  const int count = static_cast<int>(std::ceil(travel / (minExtent * kSubStepTravel)));
  return std::clamp(count, 1, owner.MaxSubSteps());
}

void PhysicsWorld::Impl::ApplyForces(Rigidbody& body, float seconds, bool first) {
  BodyState& state = Access::State(body);
  btRigidBody& rigid = *state.body;
  const float mass = body.Mass();
  const float inverseMass = std::isfinite(mass) && mass > 0 ? 1.0f / mass : 0.0f;
  const btVector3& linearFactor = rigid.getLinearFactor();
  const btVector3& angularFactor = rigid.getAngularFactor();

  Vec3 acceleration = state.force * inverseMass + state.acceleration;
  if (body.UseGravity()) acceleration += owner.Gravity();
  Vec3 deltaV = acceleration * seconds;
  Vec3 deltaW{0, 0, 0};
  const btMatrix3x3& inverseInertia = rigid.getInvInertiaTensorWorld();
  const Vec3 angularAcceleration = FromBt(inverseInertia * ToBt(state.torque)) + state.angularAcceleration;
  deltaW += angularAcceleration * seconds;
  if (first) {
    deltaV += state.impulse * inverseMass + state.velocityChange;
    deltaW += FromBt(inverseInertia * ToBt(state.angularImpulse)) + state.angularVelocityChange;
  }
  state.velocity += Masked(deltaV, linearFactor);
  state.angularVelocity += Masked(deltaW, angularFactor);

  // Drag slows the free axes only: a frozen axis keeps the velocity it was given for its release.
  const float linearScale = 1.0f / (1.0f + body.Drag() * seconds);
  const float angularScale = 1.0f / (1.0f + body.AngularDrag() * seconds);
  const Vec3 freeLinear = Masked(Vec3(1), linearFactor);
  const Vec3 freeAngular = Masked(Vec3(1), angularFactor);
  state.velocity *= Vec3(1) - freeLinear * (1 - linearScale);
  state.angularVelocity *= Vec3(1) - freeAngular * (1 - angularScale);
  const float spin = glm::length(state.angularVelocity);
  if (spin > body.MaxAngularVelocity() && spin > 0) state.angularVelocity *= body.MaxAngularVelocity() / spin;
}

void PhysicsWorld::Impl::Step(float seconds) {
  Prepare();
  const int substeps = SubStepsFor(seconds);
  owner.lastSubSteps_ = substeps;
  const float dt = seconds / static_cast<float>(substeps);
  current.clear();

  // Where kinematic bodies start and end this step: MovePosition sweeps them across it.
  for (Rigidbody* body : bodies) {
    BodyState& state = Access::State(*body);
    state.previousPosition = state.position;
    state.previousRotation = state.rotation;
    if (!state.inWorld) continue;
    if (!body->IsKinematic()) {
      if (state.movePosition || state.moveRotation) {
        if (state.movePosition) state.position = state.moveTarget;
        if (state.moveRotation) state.rotation = state.moveTargetRotation;
        state.body->setCenterOfMassTransform(BodyTransform(state));
        state.movePosition = state.moveRotation = false;
      }
      const bool pushed = state.impulse != Vec3(0) || state.velocityChange != Vec3(0) || state.force != Vec3(0) ||
                          state.torque != Vec3(0) || state.angularImpulse != Vec3(0) ||
                          state.angularVelocityChange != Vec3(0) || state.acceleration != Vec3(0) ||
                          state.angularAcceleration != Vec3(0);
      if (pushed) state.body->activate(true);
      if (state.sleepRequested) {
        state.sleepRequested = false;
        state.velocity = state.angularVelocity = Vec3(0);
        state.body->setActivationState(ISLAND_SLEEPING);
      }
    }
  }

  for (int substep = 0; substep < substeps; ++substep) {
    const float progress = static_cast<float>(substep + 1) / static_cast<float>(substeps);
    for (Rigidbody* body : bodies) {
      BodyState& state = Access::State(*body);
      if (!state.inWorld) continue;
      if (body->IsKinematic()) {
        if (state.movePosition || state.moveRotation) {
          const Vec3 position =
              state.movePosition ? Lerp(state.previousPosition, state.moveTarget, progress) : state.previousPosition;
          const Quat rotation = state.moveRotation ? Slerp(state.previousRotation, state.moveTargetRotation, progress)
                                                   : state.previousRotation;
          state.position = position;
          state.rotation = rotation;
          // Bullet takes a kinematic body's velocity from this move.
          state.body->setWorldTransform(BodyTransform(state));
        }
        continue;
      }
      if (!state.body->isActive()) continue;
      ApplyForces(*body, dt, substep == 0);
      if (substep == 0) {
        state.stepVelocity = state.velocity;
        state.stepAngularVelocity = state.angularVelocity;
      }
      // The solver sees no velocity on frozen axes; the velocity itself waits for their release.
      state.body->setLinearVelocity(ToBt(Masked(state.velocity, state.body->getLinearFactor())));
      state.body->setAngularVelocity(ToBt(Masked(state.angularVelocity, state.body->getAngularFactor())));
    }
    for (Collider* collider : colliders) {
      ColliderState& state = Access::State(*collider);
      if (state.object && state.body) {
        state.object->setWorldTransform(ColliderTransform(*collider));
      }
    }

    world.stepSimulation(dt, 0, dt);

    for (Rigidbody* body : bodies) {
      BodyState& state = Access::State(*body);
      if (!state.inWorld) continue;
      if (body->IsKinematic()) {
        state.stepVelocity = FromBt(state.body->getLinearVelocity());
        continue;
      }
      if (!state.body->isActive()) {
        state.velocity = state.angularVelocity = Vec3(0);
        continue;
      }
      const btVector3& linearFactor = state.body->getLinearFactor();
      const btVector3& angularFactor = state.body->getAngularFactor();
      const Vec3 frozenLinear = state.velocity - Masked(state.velocity, linearFactor);
      const Vec3 frozenAngular = state.angularVelocity - Masked(state.angularVelocity, angularFactor);
      state.velocity = Masked(FromBt(state.body->getLinearVelocity()), linearFactor) + frozenLinear;
      state.angularVelocity = Masked(FromBt(state.body->getAngularVelocity()), angularFactor) + frozenAngular;
      const float spin = glm::length(state.angularVelocity);
      if (spin > body->MaxAngularVelocity() && spin > 0) state.angularVelocity *= body->MaxAngularVelocity() / spin;
      const btTransform& transform = state.body->getCenterOfMassTransform();
      state.rotation = glm::normalize(FromBt(transform.getRotation()));
      state.position = FromBt(transform.getOrigin()) - state.rotation * state.centerOfMass;
    }
    GatherContacts(substep);
  }

  for (Rigidbody* body : bodies) {
    BodyState& state = Access::State(*body);
    state.force = state.acceleration = state.impulse = state.velocityChange = Vec3(0);
    state.torque = state.angularAcceleration = state.angularImpulse = state.angularVelocityChange = Vec3(0);
    if (!state.inWorld) continue;
    if (body->IsKinematic()) {
      if (state.movePosition || state.moveRotation) {
        state.movePosition = state.moveRotation = false;
        WriteBodyToNode(*body, state.position, state.rotation);
      }
      continue;
    }
    WriteBodyToNode(*body, state.position, state.rotation);
  }
  for (Collider* collider : colliders) {
    ColliderState& state = Access::State(*collider);
    if (state.object && state.body) state.object->setWorldTransform(ColliderTransform(*collider));
  }

  BuildEvents();
  Deliver();
}

void PhysicsWorld::Impl::GatherContacts(int substep) {
  const size_t firstOfStep = current.size();
  const int manifolds = dispatcher.getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    const int count = manifold->getNumContacts();
    if (count == 0) continue;
    const ObjectRecord* record0 = RecordOf(manifold->getBody0());
    const ObjectRecord* record1 = RecordOf(manifold->getBody1());
    if (!record0 || !record1) continue;
    for (int p = 0; p < count; ++p) {
      const btManifoldPoint& point = manifold->getContactPoint(p);
      if (point.getDistance() > kTouchDistance) continue;
      Collider* collider0 = record0->ColliderAt(point.m_index0);
      Collider* collider1 = record1->ColliderAt(point.m_index1);
      if (!collider0 || !collider1 || collider0 == collider1) continue;
      const bool zeroFirst = collider0->Serial() < collider1->Serial();
      Collider* a = zeroFirst ? collider0 : collider1;
      Collider* b = zeroFirst ? collider1 : collider0;
      // Bullet's normal points from body 1 into body 0.
      const Vec3 normal = FromBt(point.m_normalWorldOnB) * (zeroFirst ? 1.0f : -1.0f);
      const Vec3 where = FromBt((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * btScalar(0.5));

      PairEntry* entry = nullptr;
      for (size_t i = current.size(); i-- > firstOfStep;) {
        if (current[i].serialA == a->Serial() && current[i].serialB == b->Serial()) {
          entry = &current[i];
          break;
        }
      }
      if (!entry) {
        entry = &current.emplace_back();
        entry->a = a;
        entry->b = b;
        entry->serialA = a->Serial();
        entry->serialB = b->Serial();
        entry->trigger = a->IsTrigger() || b->IsTrigger();
        entry->substep = substep;
        entry->contact.thisCollider = a;
        entry->contact.collider = b;
        entry->contact.rigidbody = b->AttachedRigidbody();
        auto pointVelocity = [&where](Collider* collider) {
          Rigidbody* body = collider->AttachedRigidbody();
          if (!body) return Vec3(0);
          const BodyState& state = Access::State(*body);
          const Vec3 center = state.position + state.rotation * state.centerOfMass;
          return state.stepVelocity + glm::cross(state.stepAngularVelocity, where - center);
        };
        entry->contact.relativeVelocity = pointVelocity(a) - pointVelocity(b);
      }
      Contact& contact = entry->contact;
      if (contact.pointCount < Contact::kMaxPoints) {
        contact.points[contact.pointCount++] = ContactPoint{where, normal, point.getDistance()};
      }
    }
  }
}

void PhysicsWorld::Impl::BuildEvents() {
  // One entry per pair: the latest sub-step that saw it, all its points merged.
  std::sort(current.begin(), current.end(), SerialLess);
  size_t kept = 0;
  for (size_t i = 0; i < current.size(); ++i) {
    if (kept > 0 && SamePair(current[kept - 1], current[i])) {
      PairEntry& into = current[kept - 1];
      if (into.substep == current[i].substep) {
        for (const ContactPoint& point : current[i].contact.Points()) {
          if (into.contact.pointCount < Contact::kMaxPoints) into.contact.points[into.contact.pointCount++] = point;
        }
      }
      continue;
    }
    if (kept != i) current[kept] = std::move(current[i]);
    ++kept;
  }
  current.resize(kept);
  for (PairEntry& entry : current) {
    Vec3 sum{0, 0, 0};
    for (const ContactPoint& point : entry.contact.Points()) sum += point.normal;
    const float length = glm::length(sum);
    entry.contact.normal = length > 0 ? sum / length : Vec3(0);
  }

  events.clear();
  size_t i = 0, j = 0;
  auto exit = [this](const PairEntry& old) {
    if (IsRegistered(old.a.Get()) && IsRegistered(old.b.Get())) events.push_back({ReportPhase::Exit, old});
  };
  while (i < pairs.size() || j < current.size()) {
    if (j == current.size() || (i < pairs.size() && KeyLess(pairs[i], current[j]))) {
      exit(pairs[i++]);
    } else if (i == pairs.size() || KeyLess(current[j], pairs[i])) {
      events.push_back({ReportPhase::Enter, current[j++]});
    } else {
      if (pairs[i].trigger == current[j].trigger) {
        events.push_back({ReportPhase::Stay, current[j]});
      } else {
        exit(pairs[i]);
        events.push_back({ReportPhase::Enter, current[j]});
      }
      ++i;
      ++j;
    }
  }
  pairs.swap(current);
}

void PhysicsWorld::Impl::Deliver() {
  // `events` is the snapshot: callbacks may change the pair lists, never this one, while it is walked.
  for (size_t e = 0; e < events.size(); ++e) {
    const ReportEvent& event = events[e];
    Collider* a = event.pair.a.Get();
    Collider* b = event.pair.b.Get();
    // A collider that left since, by a callback's doing, takes its pending reports with it.
    if (!IsRegistered(a) || !IsRegistered(b)) continue;
    DeliverSide(*a, *b, event.pair, event.phase, true);
    a = event.pair.a.Get();
    b = event.pair.b.Get();
    if (!a || !b || !b->GetNode()->ActiveInHierarchy()) continue;
    DeliverSide(*b, *a, event.pair, event.phase, false);
  }
  events.clear();
}

void PhysicsWorld::Impl::DeliverSide(Collider& self, Collider& other, const PairEntry& pair, ReportPhase phase,
                                     bool isA) {
  receivers.clear();
  Node* node = self.GetNode();
  if (!node->ActiveInHierarchy()) return;
  Rigidbody* body = self.AttachedRigidbody();
  Node* bodyNode = body && body->GetNode() != node ? body->GetNode() : nullptr;
  // Most objects have no component that hears of this report (the ground, walls): skip the snapshot.
  auto hears = [&](const Component& component) {
    const LifecycleSteps& steps = component.Type().Steps();
    if (pair.trigger) {
      return phase == ReportPhase::Enter  ? steps.triggerEnter != nullptr
             : phase == ReportPhase::Stay ? steps.triggerStay != nullptr
                                          : steps.triggerExit != nullptr;
    }
    return phase == ReportPhase::Enter  ? steps.contactEnter != nullptr
           : phase == ReportPhase::Stay ? steps.contactStay != nullptr
                                        : steps.contactExit != nullptr;
  };
  bool any = false;
  for (const auto& component : node->Components()) any = any || hears(*component);
  if (bodyNode) {
    for (const auto& component : bodyNode->Components()) any = any || hears(*component);
  }
  if (!any) return;
  for (const auto& component : node->Components()) receivers.emplace_back(component.get());
  if (bodyNode) {
    for (const auto& component : bodyNode->Components()) receivers.emplace_back(component.get());
  }
  Ref<Collider> otherRef(&other);
  const Contact contact = pair.trigger ? Contact{} : (isA ? pair.contact : Flipped(pair.contact));
  // Index, not iterator: a callback may start another report walk only through a new step, never this vector.
  const size_t count = receivers.size();
  for (size_t i = 0; i < count; ++i) {
    Component* receiver = receivers[i].Get();
    if (!receiver || !receiver->GetNode()->ActiveInHierarchy()) continue;
    Collider* partner = otherRef.Get();
    if (!partner) return;
    const LifecycleSteps& steps = receiver->Type().Steps();
    if (pair.trigger) {
      auto step = phase == ReportPhase::Enter  ? steps.triggerEnter
                  : phase == ReportPhase::Stay ? steps.triggerStay
                                               : steps.triggerExit;
      if (step) step(receiver, *partner);
    } else {
      auto step = phase == ReportPhase::Enter  ? steps.contactEnter
                  : phase == ReportPhase::Stay ? steps.contactStay
                                               : steps.contactExit;
      if (step) step(receiver, contact);
    }
  }
}

}  // namespace engine
