/*
 * Lets game code set up a body, read its motion and push it, while the stepping is left to the
 * physics world's implementation. Settings live in the component, and velocities, pose and pending
 * forces in the BodyState it owns. A null physics_ means the body is in no physics world: setters
 * then only store their values, and pose calls go to the node. With a world, changes to mass,
 * centre or inertia are reported through MarkDirty, and the derived values are read back after
 * Prepare. Constraints and waking act on the Bullet body directly.
 */
#include "engine/physics/rigidbody.h"

#include "engine/physics/physics_world_impl.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <cmath>

namespace engine {

TORVANE_REGISTER(Rigidbody);

void Rigidbody::Describe(TypeInfo<Rigidbody>& type) {
  type.Field("mass", &Rigidbody::mass_)
      .Field("drag", &Rigidbody::drag_)
      .Field("angularDrag", &Rigidbody::angularDrag_)
      .Field("useGravity", &Rigidbody::useGravity_)
      .Field("isKinematic", &Rigidbody::isKinematic_)
      .Field("interpolate", &Rigidbody::interpolate_)
      .Field("constraints", &Rigidbody::constraints_)
      .Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity_)
      .Field("sleepThreshold", &Rigidbody::sleepThreshold_);
}

// BodyState is only declared in the header, so the constructor and destructor are defined here,
// where unique_ptr can see the whole type.
Rigidbody::Rigidbody() : state_(std::make_unique<BodyState>()) {}

Rigidbody::~Rigidbody() {
  // state_ is destroyed only after this body has run, so RemoveBody can still use it.
  if (physics_) physics_->impl_->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
  // A world without physics is allowed: the component then keeps its settings and works on its
  // node alone.
  if (PhysicsWorld* physics = GetWorld().Physics()) physics->impl_->AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (physics_) physics_->impl_->RemoveBody(*this);
}

void Rigidbody::SetMass(float mass) {
  // The mass stays above zero, so dividing by it is defined: 0 and -3 both become 1e-7. Infinity
  // passes the test and is kept.
  mass_ = mass > 0 ? mass : 1e-7f;
  if (physics_) physics_->impl_->MarkDirty(*this);
}

void Rigidbody::SetKinematic(bool kinematic) {
  // Setting the same value again must not clear the velocity or mark the body dirty.
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  // Turning kinematic drops both velocities, so a later return to dynamic starts from rest unless
  // a velocity is set in between.
  if (kinematic) state_->velocity = state_->angularVelocity = Vec3(0);
  if (physics_) physics_->impl_->MarkDirty(*this);
}

void Rigidbody::SetConstraints(uint32_t constraints) {
  // Bits outside the six axes are dropped: 5 (1 | 4) is stored as 4, which is kFreezePositionY.
  constraints_ = constraints & kFreezeAll;
  if (!physics_ || !state_->body) return;
  // Only the factors change: no rebuild, so contacts and velocity carry on.
  state_->body->setLinearFactor(btVector3(constraints_ & kFreezePositionX ? 0 : 1,
                                          constraints_ & kFreezePositionY ? 0 : 1,
                                          constraints_ & kFreezePositionZ ? 0 : 1));
  state_->body->setAngularFactor(btVector3(constraints_ & kFreezeRotationX ? 0 : 1,
                                           constraints_ & kFreezeRotationY ? 0 : 1,
                                           constraints_ & kFreezeRotationZ ? 0 : 1));
  // A sleeping body would not move along a newly released axis until something woke it.
  state_->body->activate(true);
}

void Rigidbody::SetSleepThreshold(float speed) {
  sleepThreshold_ = std::max(speed, 0.0f);
  if (physics_) physics_->impl_->MarkDirty(*this);
}

Vec3 Rigidbody::Velocity() const { return state_->velocity; }
Vec3 Rigidbody::AngularVelocity() const { return state_->angularVelocity; }

void Rigidbody::SetVelocity(const Vec3& velocity) {
  // Stored even when no Bullet body exists, so Velocity() returns it at once. WakeUp then cancels
  // an earlier Sleep(), which would otherwise still be reported.
  state_->velocity = velocity;
  WakeUp();
}

void Rigidbody::SetAngularVelocity(const Vec3& velocity) {
  state_->angularVelocity = velocity;
  WakeUp();
}

Vec3 Rigidbody::Position() const {
  if (!physics_) return GetNode()->Position();
  // The node may have been moved since the last step, so the sync comes before the read. It needs
  // a mutable body, hence the const_cast in a const getter.
  physics_->impl_->SyncBodyFromNode(*const_cast<Rigidbody*>(this));
  return state_->position;
}

Quat Rigidbody::Rotation() const {
  if (!physics_) return GetNode()->Rotation();
  physics_->impl_->SyncBodyFromNode(*const_cast<Rigidbody*>(this));
  return state_->rotation;
}

void Rigidbody::SetPosition(const Vec3& position) {
  // The node is written first because the sync takes the pose from it; in the other order the body
  // would get the old position.
  GetNode()->SetPosition(position);
  if (physics_) physics_->impl_->SyncBodyFromNode(*this);
}

void Rigidbody::SetRotation(const Quat& rotation) {
  GetNode()->SetRotation(rotation);
  if (physics_) physics_->impl_->SyncBodyFromNode(*this);
}

void Rigidbody::MovePosition(const Vec3& position) {
  // Inside a physics world this only records a target and leaves the node where it is. Outside one
  // no step would carry it out, so the node is moved at once.
  state_->movePosition = true;
  state_->moveTarget = position;
  if (!physics_) GetNode()->SetPosition(position);
}

void Rigidbody::MoveRotation(const Quat& rotation) {
  state_->moveRotation = true;
  state_->moveTargetRotation = rotation;
  if (!physics_) GetNode()->SetRotation(rotation);
}

// The local centre is turned by the body's rotation and then shifted; the node's scale does not
// enter. With the body at (5, 0, 0), turned 90 degrees about z, a local centre of (1, 0, 0) lies
// at (5, 1, 0).
Vec3 Rigidbody::WorldCenterOfMass() const { return Position() + Rotation() * CenterOfMass(); }

Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
  // Spin adds angular velocity x arm, the arm running from the centre of mass. Spinning at (0, 0,
  // 2), a point 3 units along x gains (0, 6, 0).
  return state_->velocity + glm::cross(state_->angularVelocity, worldPoint - WorldCenterOfMass());
}

Vec3 Rigidbody::CenterOfMass() const {
  // Prepare must run before state_->centerOfMass is read. Without a physics world the answer is
  // the stored centre, which is zero unless one was set.
  if (physics_) physics_->impl_->Prepare();
  return physics_ ? state_->centerOfMass : centerOfMass_;
}

void Rigidbody::SetCenterOfMass(const Vec3& local) {
  centerOfMass_ = local;
  // The flag, not the value, marks a custom centre, so (0, 0, 0) can be chosen on purpose.
  customCenterOfMass_ = true;
  if (physics_) physics_->impl_->MarkDirty(*this);
}

void Rigidbody::ResetCenterOfMass() {
  customCenterOfMass_ = false;
  centerOfMass_ = Vec3(0);
  if (physics_) physics_->impl_->MarkDirty(*this);
}

Vec3 Rigidbody::InertiaTensor() const {
  if (physics_) physics_->impl_->Prepare();
  return physics_ ? state_->inertia : inertia_;
}

void Rigidbody::SetInertiaTensor(const Vec3& diagonal) {
  inertia_ = diagonal;
  customInertia_ = true;
  if (physics_) physics_->impl_->MarkDirty(*this);
}

void Rigidbody::ResetInertiaTensor() {
  customInertia_ = false;
  if (physics_) physics_->impl_->MarkDirty(*this);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  // Each mode has its own sum because the units differ: force and acceleration act over time,
  // impulse and velocity change at once, and only force and impulse depend on mass. Calls add up,
  // so their order does not matter.
  BodyState& state = *state_;
  switch (mode) {
    case ForceMode::Force: state.force += force; break;
    case ForceMode::Acceleration: state.acceleration += force; break;
    case ForceMode::Impulse: state.impulse += force; break;
    case ForceMode::VelocityChange: state.velocityChange += force; break;
  }
}

// The force is turned to world axes now, so rotating the body later does not redirect what was
// already added.
void Rigidbody::AddRelativeForce(const Vec3& localForce, ForceMode mode) { AddForce(Rotation() * localForce, mode); }

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  BodyState& state = *state_;
  switch (mode) {
    case ForceMode::Force: state.torque += torque; break;
    case ForceMode::Acceleration: state.angularAcceleration += torque; break;
    case ForceMode::Impulse: state.angularImpulse += torque; break;
    case ForceMode::VelocityChange: state.angularVelocityChange += torque; break;
  }
}

void Rigidbody::AddRelativeTorque(const Vec3& localTorque, ForceMode mode) {
  AddTorque(Rotation() * localTorque, mode);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
  AddForce(force, mode);
  // The torque is arm x force: 10 along y, applied 1 unit along x from the centre, gives 10 about
  // z. A force through the centre gives none.
  AddTorque(glm::cross(worldPoint - WorldCenterOfMass(), force), mode);
}

void Rigidbody::AddExplosionForce(float force, const Vec3& center, float radius, float upwardsModifier,
                                  ForceMode mode) {
  // Distance to the body's nearest extent, so that a big body near the blast feels it fully.
  Bounds bounds = Bounds::FromCenterExtents(WorldCenterOfMass(), Vec3(0));
  bool first = true;
  std::vector<Collider*> colliders;
  GetNode()->GetAllInChildren<Collider>(colliders);
  for (Collider* collider : colliders) {
    // Colliders below a child that has its own Rigidbody belong to that body and must not widen
    // this one's box.
    if (collider->AttachedRigidbody() != this || !collider->IsActiveAndEnabled()) continue;
    const Bounds part = collider->GetBounds();
    // The first collider replaces the starting point box instead of growing it, so the centre of
    // mass counts only when there are no colliders.
    if (first) {
      bounds = part;
      first = false;
      continue;
    }
    bounds.Encapsulate(part);
  }
  // Clamping gives the point of the box nearest the blast. A blast inside the box clamps to
  // itself, so the distance is 0 and the push is full.
  const Vec3 closest = glm::clamp(center, bounds.Min(), bounds.Max());
  const float distance = glm::length(closest - center);
  if (radius > 0 && distance >= radius) return;
  // At distance 4 with radius 10 the factor is 0.6, so a force of 100 pushes with 60. A radius of
  // 0 or less means no limit and no falloff.
  const float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
  const Vec3 from = center - Vec3(0, upwardsModifier, 0);
  Vec3 direction = WorldCenterOfMass() - from;
  const float length = glm::length(direction);
  // A blast right at the centre of mass has no direction, so it pushes up instead of dividing by
  // zero.
  direction = length > 1e-6f ? direction / length : kUp;
  AddForce(direction * (force * falloff), mode);
}

bool Rigidbody::IsSleeping() const {
  // A requested sleep counts at once, even without a Bullet body. Otherwise only a dynamic body in
  // the world can be asleep, as judged by Bullet.
  if (state_->sleepRequested) return true;
  return state_->body && state_->inWorld && !isKinematic_ && !state_->body->isActive();
}

void Rigidbody::Sleep() {
  if (sleepThreshold_ <= 0) return;  // a body that asked never to sleep does not
  state_->sleepRequested = true;
  state_->velocity = state_->angularVelocity = Vec3(0);
}

void Rigidbody::WakeUp() {
  state_->sleepRequested = false;
  // The request is cleared in any case, but only a body that is in the world has a Bullet
  // activation state worth changing.
  if (state_->body && state_->inWorld) state_->body->activate(true);
}

}  // namespace engine
