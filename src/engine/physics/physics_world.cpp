/*
 * Manages which colliders and bodies belong to the simulation, which pairs may collide, and how
 * objects are drawn between fixed steps. An owner pointer in each component says whether it is
 * registered, and the add and remove calls do nothing when it already has the right value. Changes
 * do not rebuild anything on the spot: they detach the affected bodies and set dirty flags for the
 * next build. Release cuts a component's ties but leaves it in the world's list, which the remove
 * calls then clean up.
 */
#include "engine/physics/physics_world.h"

#include "engine/physics/physics_world_impl.h"
#include "engine/scene/node.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>

namespace engine {

namespace {

using Access = PhysicsWorldAccess;

constexpr int kSolverIterations = 5;

// Friction of 0.2 against 0.8 gives 0.5, where Bullet's default product would give 0.16.
btScalar MeanFriction(const btCollisionObject* body0, const btCollisionObject* body1) {
  return (body0->getFriction() + body1->getFriction()) * btScalar(0.5);
}
// The bouncier side wins: 0 against 0.6 gives 0.6, where a product would give 0.
btScalar MaxRestitution(const btCollisionObject* body0, const btCollisionObject* body1) {
  return std::max(body0->getRestitution(), body1->getRestitution());
}

}  // namespace

// Decides whether two objects become a pair at all. Both layer masks must agree. Two objects
// without a body never pair, even if one is a trigger, and neither do two objects of the same
// body. Of the rest, a pair needs a body that is not kinematic or a trigger on either side, so two
// kinematic solids pass through each other.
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
  // Runs after Impl has been constructed, so Impl's constructor must not read the masks.
  std::fill(std::begin(layerMasks_), std::end(layerMasks_), kAllLayers);
}

PhysicsWorld::~PhysicsWorld() {
  // Components may outlive the system while the World is taken down: cut them loose first.
  for (Collider* collider : impl_->colliders) impl_->Release(*collider);
  // Colliders went first and took themselves out of their bodies' lists. Release does not erase
  // from the list being walked, which the remove calls would do.
  for (Rigidbody* body : impl_->bodies) impl_->Release(*body);
}

// Writes both rows to keep the table symmetric: switching off 2 and 5 clears bit 5 of row 2 and
// bit 2 of row 5. Layers outside 0..31 wrap, so 33 means 1. All registered colliders and bodies
// are marked dirty, so this is too costly to call every frame.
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

// Places interpolated bodies between their last two poses: with x going from 2 to 6, an alpha of
// 0.25 shows 3. Kinematic bodies keep the pose their node has.
void PhysicsWorld::AfterFixedSteps(float alpha) {
  for (Rigidbody* body : impl_->bodies) {
    if (!body->Interpolate() || body->IsKinematic()) continue;
    BodyState& state = Access::State(*body);
    // Comes before the write, which replaces the node's pose, and before the stored poses are read
    // for blending.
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
  // These two callbacks are globals in Bullet, so they apply to every Bullet world in the process.
  gCalculateCombinedFrictionCallback = &MeanFriction;
  gCalculateCombinedRestitutionCallback = &MaxRestitution;
}

PhysicsWorld::Impl::~Impl() {
  // Counts down because removal shrinks the array; going up would skip objects.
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

// Keeps the list sorted by serial: adding 8 to 3, 7, 9 puts it before 9.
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

// Only a solid collider forces its body to be detached. The back pointer and the body's lists are
// cleared together, so neither side keeps a pointer to the other.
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

// The body must already have a node. Colliders below it are marked dirty so that the next build
// can attach them to it.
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
  // As with the solids, the back pointer is cleared before MarkDirty. The lists must stay filled
  // until the loops are done, and so are cleared afterwards.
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

// Reuses one member list, so it must not be entered again while the loop runs. Colliders not
// registered with this world are passed over; AddCollider marks them when they join.
void PhysicsWorld::Impl::MarkSubtreeDirty(Node& node) {
  subtreeColliders.clear();
  node.GetAllInChildren<Collider>(subtreeColliders, true);
  for (Collider* collider : subtreeColliders) {
    if (Access::Owner(*collider) == &owner) MarkDirty(*collider);
  }
}

}  // namespace engine
