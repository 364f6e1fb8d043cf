// The fixed step: forces, sub-steps, and the touch and trigger events it delivers afterwards.

#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/scene/node.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

using Access = PhysicsWorldAccess;

// Points of a manifold closer than this count as touching. Bullet keeps points up to its breaking distance, so
// resting bodies do not flicker between touching and not.
constexpr float kTouchDistance = 0.02f;
// A sub-step may carry a body at most this share of the smallest collider side: two bodies closing head-on cover
// twice that between them, still under a side, so neither is carried past the other in one sub-step.
constexpr float kSubStepTravel = 0.4f;

// Orders by pair, then by sub-step from last to first. (3, 7) seen in sub-steps 0 and 2 sorts with
// 2 in front, which is the entry BuildEvents keeps. The pair order must agree with KeyLess, since
// the kept list is merged by it.
bool SerialLess(const PairEntry& x, const PairEntry& y) {
  if (x.serialA != y.serialA) return x.serialA < y.serialA;
  if (x.serialB != y.serialB) return x.serialB < y.serialB;
  return x.substep > y.substep;  // latest first
}

bool SamePair(const PairEntry& x, const PairEntry& y) { return x.serialA == y.serialA && x.serialB == y.serialB; }

// Ignores the sub-step, because the merge in BuildEvents compares pairs from two different steps.
bool KeyLess(const PairEntry& x, const PairEntry& y) {
  return x.serialA != y.serialA ? x.serialA < y.serialA : x.serialB < y.serialB;
}

// The factors are 1 for free axes and 0 for frozen ones, so this keeps the free part of a vector.
Vec3 Masked(const Vec3& v, const btVector3& factor) { return {v.x * factor.x(), v.y * factor.y(), v.z * factor.z()}; }

/// Whether anything was added to the body's motion since the last step, which wakes it.
bool Pushed(const BodyState& state) {
  // Compares sums, so two opposite pushes that cancel exactly do not wake the body. FinishStep
  // zeroes all of these after each step.
  return state.impulse != Vec3(0) || state.velocityChange != Vec3(0) || state.force != Vec3(0) ||
         state.torque != Vec3(0) || state.angularImpulse != Vec3(0) || state.angularVelocityChange != Vec3(0) ||
         state.acceleration != Vec3(0) || state.angularAcceleration != Vec3(0);
}

void LimitSpin(BodyState& state, const Rigidbody& body) {
  const float spin = glm::length(state.angularVelocity);
  // Scales the whole vector, which keeps the axis: a spin of (0, 14, 0) with a limit of 7 becomes
  // (0, 7, 0). The test for zero guards the division.
  if (spin > body.MaxAngularVelocity() && spin > 0) state.angularVelocity *= body.MaxAngularVelocity() / spin;
}

// Turns the contact stored for the first collider into what the second one sees: the colliders
// swap, and the normals and the relative velocity change sign. The rigidbody is looked up again,
// since it must belong to the collider that is now the other one.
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

// ---------------------------------------------------------------------------------------------------------------
// Stepping

int PhysicsWorld::Impl::SubStepsFor(float seconds) const {
  // Finds the fastest dynamic body and divides its travel over the step by the distance one
  // sub-step may cover. At speed 28 over 0.02 seconds the travel is 0.56; with a smallest extent
  // of 0.5 a sub-step covers 0.2, so 2.8 rounds up to 3.
  float fastest = 0;
  for (Rigidbody* body : bodies) {
    const BodyState& state = Access::State(*body);
    if (!state.inWorld || body->IsKinematic()) continue;
    // The step's first sub-step adds what was gathered at once: a body knocked aside by an impulse moves at its new
    // speed in this step, and would sink into a neighbour before any contact holds it if only its old speed counted.
    const float mass = body->Mass();
    // An infinite mass gets an inverse of 0: impulses and forces do not move it, while velocity
    // changes and accelerations still do.
    const float inverseMass = std::isfinite(mass) && mass > 0 ? 1.0f / mass : 0.0f;
    const Vec3 gathered =
        state.impulse * inverseMass + state.velocityChange + (state.force * inverseMass + state.acceleration) * seconds;
    const Vec3 velocity = state.velocity + Masked(gathered, state.body->getLinearFactor());
    fastest = std::max(fastest, glm::length(velocity));
  }
  const float travel = fastest * seconds;
  const int count = static_cast<int>(std::ceil(travel / (minExtent * kSubStepTravel)));
  // At least one sub-step runs even when nothing moves, and the world's limit caps the work for
  // very fast bodies.
  return std::clamp(count, 1, owner.MaxSubSteps());
}

// Updates the velocities kept in the state, not Bullet's; HandToSolver passes them on afterwards.
// Forces and accelerations act in each sub-step for its share of the time, impulses and velocity
// changes in full on the first one.
void PhysicsWorld::Impl::ApplyForces(Rigidbody& body, float seconds, bool first) {
  BodyState& state = Access::State(body);
  btRigidBody& rigid = *state.body;
  const float mass = body.Mass();
  const float inverseMass = std::isfinite(mass) && mass > 0 ? 1.0f / mass : 0.0f;
  const btVector3& linearFactor = rigid.getLinearFactor();
  const btVector3& angularFactor = rigid.getAngularFactor();

  Vec3 acceleration = state.force * inverseMass + state.acceleration;
  // Added as an acceleration, so it does not depend on mass. Bullet's own gravity is off for these
  // bodies.
  if (body.UseGravity()) acceleration += owner.Gravity();
  Vec3 deltaV = acceleration * seconds;
  Vec3 deltaW{0, 0, 0};
  // The world-space tensor follows the body's current orientation, so a torque held through the
  // step can turn the body differently from one sub-step to the next.
  const btMatrix3x3& inverseInertia = rigid.getInvInertiaTensorWorld();
  const Vec3 angularAcceleration = FromBt(inverseInertia * ToBt(state.torque)) + state.angularAcceleration;
  deltaW += angularAcceleration * seconds;
  // With a mass of 2, a force of 10 over four sub-steps of 0.005 adds 0.025 each time, 0.1 in all;
  // an impulse of 10 adds 5 once. Without this condition it would count four times.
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
  LimitSpin(state, body);
}

// Runs one fixed step: Prepare brings shapes and poses up to date, the sub-steps alternate between
// solver and state, and FinishStep writes the nodes. Events come last, so callbacks see the
// finished poses.
void PhysicsWorld::Impl::Step(float seconds) {
  Prepare();
  const int substeps = SubStepsFor(seconds);
  owner.lastSubSteps_ = substeps;
  const float dt = seconds / static_cast<float>(substeps);
  // After the previous step this vector holds an older pair list, swapped in by BuildEvents, so it
  // has to be emptied before gathering.
  current.clear();

  StartStep();
  for (int substep = 0; substep < substeps; ++substep) {
    // Four sub-steps give 0.25, 0.5, 0.75 and 1, so a kinematic body arrives at its target in the
    // last one.
    const float progress = static_cast<float>(substep + 1) / static_cast<float>(substeps);
    HandToSolver(dt, substep, progress);
    // A maximum of 0 makes Bullet take exactly one step of the given length, without its own time
    // accumulator or interpolation.
    world.stepSimulation(dt, 0, dt);
    TakeFromSolver();
    // Read within the loop, because the next sub-step updates the manifolds and a brief touch
    // would be lost.
    GatherContacts(substep);
  }
  FinishStep();

  BuildEvents();
  Deliver();
}

void PhysicsWorld::Impl::StartStep() {
  // Where kinematic bodies start and end this step: MovePosition sweeps them across it.
  for (Rigidbody* body : bodies) {
    BodyState& state = Access::State(*body);
    // Taken before any move of this step, for two uses: the start of a kinematic sweep and the
    // earlier end of the interpolated pose.
    state.previousPosition = state.position;
    state.previousRotation = state.rotation;
    // Kinematic bodies keep their move requests here; SweepKinematic spends them over the
    // sub-steps and FinishStep clears them.
    if (!state.inWorld || body->IsKinematic()) continue;
    if (state.movePosition || state.moveRotation) {
      // A dynamic body goes to its target at once, before the first sub-step, while its previous
      // pose stays behind, so the move can still be drawn interpolated.
      if (state.movePosition) state.position = state.moveTarget;
      if (state.moveRotation) state.rotation = state.moveTargetRotation;
      state.body->setCenterOfMassTransform(BodyTransform(state));
      state.movePosition = state.moveRotation = false;
    }
    if (Pushed(state)) state.body->activate(true);
    // Handled after the wake-up, so a sleep request wins over pushes made in the same step.
    // HandToSolver then skips the sleeping body, and FinishStep drops the pushes.
    if (state.sleepRequested) {
      state.sleepRequested = false;
      state.velocity = state.angularVelocity = Vec3(0);
      state.body->setActivationState(ISLAND_SLEEPING);
    }
  }
}

void PhysicsWorld::Impl::HandToSolver(float dt, int substep, float progress) {
  for (Rigidbody* body : bodies) {
    BodyState& state = Access::State(*body);
    if (!state.inWorld) continue;
    if (body->IsKinematic()) {
      SweepKinematic(state, progress);
      continue;
    }
    // A sleeping body receives no gravity or forces; otherwise its stored velocity would grow
    // while Bullet leaves it in place.
    if (!state.body->isActive()) continue;
    ApplyForces(*body, dt, substep == 0);
    if (substep == 0) {
      // Recorded before the solver runs, so that GatherContacts can report the speed at which
      // bodies met and not what the collision left of it.
      state.stepVelocity = state.velocity;
      state.stepAngularVelocity = state.angularVelocity;
    }
    // The solver sees no velocity on frozen axes; the velocity itself waits for their release.
    state.body->setLinearVelocity(ToBt(Masked(state.velocity, state.body->getLinearFactor())));
    state.body->setAngularVelocity(ToBt(Masked(state.angularVelocity, state.body->getAngularFactor())));
  }
  // Comes after the kinematic sweep, so the triggers carried by bodies are tested where those
  // bodies stand in this sub-step.
  PlaceColliderObjects();
}

void PhysicsWorld::Impl::SweepKinematic(BodyState& state, float progress) {
  // Without a request the body stays put, and its transform is left alone.
  if (!state.movePosition && !state.moveRotation) return;
  // Interpolates from the start of the step, not from the last sub-step, so rounding does not
  // build up. If only one of position and rotation was requested, the other holds its starting
  // value.
  const Vec3 position =
      state.movePosition ? Lerp(state.previousPosition, state.moveTarget, progress) : state.previousPosition;
  const Quat rotation =
      state.moveRotation ? Slerp(state.previousRotation, state.moveTargetRotation, progress) : state.previousRotation;
  state.position = position;
  state.rotation = rotation;
  // Bullet takes a kinematic body's velocity from this move.
  state.body->setWorldTransform(BodyTransform(state));
}

// The counterpart of HandToSolver: brings the solver's result back into the states, which the next
// sub-step and the contact gathering read.
void PhysicsWorld::Impl::TakeFromSolver() {
  for (Rigidbody* body : bodies) {
    BodyState& state = Access::State(*body);
    if (!state.inWorld) continue;
    if (body->IsKinematic()) {
      // Bullet derives this from the distance moved in the sub-step, so a contact with a moving
      // platform reports the platform's speed.
      state.stepVelocity = FromBt(state.body->getLinearVelocity());
      continue;
    }
    if (!state.body->isActive()) {
      // Bullet may have put the body to sleep in this step. Clearing the velocities makes it wake
      // from rest; its pose is kept as it was.
      state.velocity = state.angularVelocity = Vec3(0);
      continue;
    }
    const btVector3& linearFactor = state.body->getLinearFactor();
    const btVector3& angularFactor = state.body->getAngularFactor();
    // Sets aside the frozen part, which the solver was not given. With Y frozen, a velocity of (3,
    // 4, 0) is handed over as (3, 0, 0); if (2, 0, 0) comes back, the state becomes (2, 4, 0).
    const Vec3 frozenLinear = state.velocity - Masked(state.velocity, linearFactor);
    const Vec3 frozenAngular = state.angularVelocity - Masked(state.angularVelocity, angularFactor);
    state.velocity = Masked(FromBt(state.body->getLinearVelocity()), linearFactor) + frozenLinear;
    state.angularVelocity = Masked(FromBt(state.body->getAngularVelocity()), angularFactor) + frozenAngular;
    LimitSpin(state, *body);
    const btTransform& transform = state.body->getCenterOfMassTransform();
    // The rotation comes first, because the next line turns the centre of mass by it to get from
    // Bullet's origin back to the object's. Normalising stops drift from adding up over many
    // steps.
    state.rotation = glm::normalize(FromBt(transform.getRotation()));
    state.position = FromBt(transform.getOrigin()) - state.rotation * state.centerOfMass;
  }
}

void PhysicsWorld::Impl::FinishStep() {
  for (Rigidbody* body : bodies) {
    BodyState& state = Access::State(*body);
    // Cleared for bodies outside the world too, and only after the last sub-step, since forces are
    // read in each one.
    state.force = state.acceleration = state.impulse = state.velocityChange = Vec3(0);
    state.torque = state.angularAcceleration = state.angularImpulse = state.angularVelocityChange = Vec3(0);
    if (!state.inWorld) continue;
    if (body->IsKinematic()) {
      // A kinematic body that was not asked to move leaves its node alone, so its pose stays in
      // the hands of game code.
      if (!state.movePosition && !state.moveRotation) continue;
      state.movePosition = state.moveRotation = false;
    }
    WriteBodyToNode(*body, state.position, state.rotation);
  }
  // The last sub-step moved the bodies after the triggers had been placed, so they are brought up
  // to the final poses for later queries.
  PlaceColliderObjects();
}

void PhysicsWorld::Impl::PlaceColliderObjects() {
  for (Collider* collider : colliders) {
    ColliderState& state = Access::State(*collider);
    // Only colliders with both an object and a body qualify, which are the triggers on bodies.
    // Static colliders follow their nodes in SyncCollider.
    if (state.object && state.body) state.object->setWorldTransform(ColliderTransform(*collider));
  }
}

void PhysicsWorld::Impl::GatherContacts(int substep) {
  // Entries from this index on belong to the current sub-step. The search below stops there, so
  // the same pair seen in two sub-steps gets two entries, and BuildEvents can keep the later one.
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
      // Distance is the gap between the surfaces, negative when they overlap: a point at 0.01 or
      // -0.03 counts as touching, one at 0.03 does not.
      if (point.getDistance() > kTouchDistance) continue;
      // For a body made of several solids the index tells which child was hit, so contacts are
      // reported for the collider and not for the body as a whole.
      Collider* collider0 = record0->ColliderAt(point.m_index0);
      Collider* collider1 = record1->ColliderAt(point.m_index1);
      if (!collider0 || !collider1 || collider0 == collider1) continue;
      // Bullet's order of the two bodies is arbitrary, so the lower serial goes first and a pair
      // has one key in each step. If collider 0 has serial 9 and collider 1 has serial 4, they
      // swap, and the normal below is negated to match.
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
      // The first point of a pair creates the entry and fixes its relative velocity; further
      // points, also from other manifolds of the same two colliders, are only appended.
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
          // A point's velocity is the linear part plus the spin around the centre of mass, so the
          // lever arm starts there and not at the object's origin. A collider without a body
          // counts as still.
          const Vec3 center = state.position + state.rotation * state.centerOfMass;
          return state.stepVelocity + glm::cross(state.stepAngularVelocity, where - center);
        };
        // For a first collider falling at 5 onto still ground this is (0, -5, 0), against a normal
        // pointing up.
        entry->contact.relativeVelocity = pointVelocity(a) - pointVelocity(b);
      }
      Contact& contact = entry->contact;
      // Points beyond the array's capacity are dropped, while the pair itself is still reported.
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
  // Compacts the sorted list in place. The first entry of each pair is the latest, so entries from
  // earlier sub-steps are skipped, and the test on the index avoids moving an entry onto itself.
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
    // The mean direction of the points' normals. Opposite normals can cancel out, and the zero
    // vector then stands in for a division by zero.
    entry.contact.normal = length > 0 ? sum / length : Vec3(0);
  }

  events.clear();
  // Walks last step's pairs and this step's side by side, both sorted by key. Last step (1, 2) and
  // (1, 5), now (1, 5) and (3, 4), give Exit for (1, 2), Stay for (1, 5) and Enter for (3, 4).
  size_t i = 0, j = 0;
  auto exit = [this](const PairEntry& old) {
    // A collider may have been removed since the last step, so an ending touch is reported only
    // while both sides are still registered.
    if (IsRegistered(old.a.Get()) && IsRegistered(old.b.Get())) events.push_back({ReportPhase::Exit, old});
  };
  while (i < pairs.size() || j < current.size()) {
    if (j == current.size() || (i < pairs.size() && KeyLess(pairs[i], current[j]))) {
      exit(pairs[i++]);
    } else if (i == pairs.size() || KeyLess(current[j], pairs[i])) {
      events.push_back({ReportPhase::Enter, current[j++]});
    } else {
      // If a collider became a trigger or stopped being one, the touch ends under its old kind and
      // begins under the new one, so listeners of each kind get matching reports.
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
  // The sorted list becomes the reference for the next step, and the old one lends its memory to
  // the next gathering. The events hold their own copies of the entries.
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
    // The callbacks just run may have destroyed either collider, so both references are resolved
    // again before the second side is told.
    a = event.pair.a.Get();
    b = event.pair.b.Get();
    if (!a || !b || !b->GetNode()->ActiveInHierarchy()) continue;
    DeliverSide(*b, *a, event.pair, event.phase, false);
  }
  events.clear();
}

void PhysicsWorld::Impl::DeliverSide(Collider& self, Collider& other, const PairEntry& pair, ReportPhase phase,
                                     bool isA) {
  // Reports to the components on the collider's object and, if its body sits on another object, to
  // those there as well. With both on one object the second list is left out, so nobody hears the
  // same report twice.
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
  // Callbacks may add or destroy components, which would upset a walk over the live lists. The
  // references held here turn null for those that are gone.
  for (const auto& component : node->Components()) receivers.emplace_back(component.get());
  if (bodyNode) {
    for (const auto& component : bodyNode->Components()) receivers.emplace_back(component.get());
  }
  Ref<Collider> otherRef(&other);
  // Built once before any callback runs, so all receivers get the same values. Trigger reports
  // pass only the other collider, and their contact stays empty.
  const Contact contact = pair.trigger ? Contact{} : (isA ? pair.contact : Flipped(pair.contact));
  // Index, not iterator: a callback may start another report walk only through a new step, never this vector.
  const size_t count = receivers.size();
  for (size_t i = 0; i < count; ++i) {
    Component* receiver = receivers[i].Get();
    // An earlier receiver may have destroyed this one or switched off its object; the rest still
    // get their report.
    if (!receiver || !receiver->GetNode()->ActiveInHierarchy()) continue;
    Collider* partner = otherRef.Get();
    // Once the other collider is destroyed there is nothing left to report about, so the remaining
    // receivers are skipped.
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
