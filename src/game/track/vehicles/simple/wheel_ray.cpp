/*
 * Finds the ground under each wheel with a ray, turns the distance into a spring displacement and
 * adds the spring, damping and overtravel forces to the caller's totals. The per-wheel arrays run
 * parallel to the wheel positions and are sized by ResetWheels, which must run first and again
 * when the number of wheels changes. The force pass also caches the body pose that
 * GetWorldPosition uses afterwards. A second path takes displacements held by the caller and
 * advances them from the body's rotation, without rays.
 */
#include "game/track/vehicles/simple/wheel_ray.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/math/kvx_math.h"
#include "game/core/math/kvx_quaternion.h"

#include <algorithm>
#include <cmath>

using KVX::Math::KVXMath;
using KVX::Math::KVXMatrix4x4;
using KVX::Math::KVXQuaternion;
using KVX::Math::KVXVector3;

TORVANE_REGISTER(WheelRay);

void WheelRay::Describe(engine::TypeInfo<WheelRay>& type) {
  type.Field("radius", &WheelRay::radius)
      .Field("positions", &WheelRay::positions)
      .Field("nodes", &WheelRay::nodes)
      .Field("bounce", &WheelRay::bounce)
      .Field("rebound", &WheelRay::rebound)
      .Field("restitution", &WheelRay::restitution)
      .Field("penalty", &WheelRay::penalty)
      .Field("maxOvertravel", &WheelRay::maxOvertravel)
      .Field("springCoeff", &WheelRay::springCoeff)
      .Field("travelMin", &WheelRay::travelMin)
      .Field("travelMax", &WheelRay::travelMax)
      .Field("restingPos", &WheelRay::restingPos)
      .Field("layerMask", &WheelRay::layerMask)
      .Handler("ResetWheels", &WheelRay::ResetWheels);
}

void WheelRay::CacheBody() {
  // The lookup is repeated on each call until a body is found, then the reference is kept.
  if (!rb) rb = GetNode()->GetInParent<engine::Rigidbody>();
}

void WheelRay::ResetWheels() {
  CacheBody();
  // The limits are put in order first because std::clamp is undefined when its lower bound exceeds
  // its upper one.
  if (travelMin > travelMax) std::swap(travelMin, travelMax);
  restingPos = std::clamp(restingPos, travelMin, travelMax);
  const size_t n = positions.size();
  displacements.assign(n, 0);
  prevDisplacements.assign(n, 0);
  overTravels.assign(n, 0);
  groundDistances.assign(n, 0);
  onGround.assign(n, false);
  groundNormals.assign(n, KVXVector3::up);
  groundPositions.assign(n, KVXVector3::zero);
  lastForces.assign(n, KVXVector3::zero);
  lastTorques.assign(n, KVXVector3::zero);
  raycastHits.assign(n, engine::RaycastHit{});
}

KVXVector3 WheelRay::GetWorldPosition(int i) const {
  // Before ResetWheels there is no displacement, and the wheel counts as sitting at its mounting
  // point. A positive displacement moves it down along the body's up axis.
  const float d = i < static_cast<int>(displacements.size()) ? displacements[i] : 0;
  return rbMatrix.MultiplyPoint3x4(KVXVector3(positions[i])) - rbMatrix.yAxis() * d;
}

void WheelRay::AccumForces(float dt, KVXVector3& force, KVXVector3& torque) {
  CacheBody();
  engine::Rigidbody* body = rb.Get();
  engine::PhysicsWorld* physics = GetWorld().Physics();
  // Until ResetWheels has sized the state for the current wheels, the totals are left as they came
  // in.
  if (!body || !physics || displacements.size() != positions.size()) return;
  // Unit scale: the wheel positions are taken in world units, whatever the scale of the node.
  rbMatrix = KVXMatrix4x4::TRS(body->Position(), KVXQuaternion(body->Rotation()), KVXVector3::one);
  const KVXVector3 up = rbMatrix.yAxis();
  const KVXVector3 down = -up;
  const KVXVector3 localCom = body->CenterOfMass();
  const float cosMaxNormal = std::cos(MaxNormalAngle * KVXMath::ToRadians);
  std::vector<engine::RaycastHit> hits;

  for (int i = static_cast<int>(positions.size()) - 1; i >= 0; --i) {
    onGround[i] = false;
    // Starting above the mounting point lets the ray still find ground that is level with the
    // wheel or slightly above it. The offset is taken off the hit distance again below.
    const KVXVector3 origin = rbMatrix.MultiplyPoint3x4(KVXVector3(positions[i])) + up * RayOffset;
    physics->RaycastAll(origin, down, hits, RayLenght, layerMask, engine::TriggerQuery::Ignore);
    const engine::RaycastHit* best = nullptr;
    for (const engine::RaycastHit& hit : hits) {
      if (hit.rigidbody == body) continue;
      // Compares cosines instead of angles: cos 75 degrees is about 0.259, so a normal with a
      // smaller upward part is rejected. The test uses world up, so it doesn't change as the body
      // leans.
      if (KVXVector3::Dot(hit.normal, KVXVector3::up) < cosMaxNormal) continue;
      // The nearest hit is searched for, so the order of the results doesn't matter.
      if (!best || hit.distance < best->distance) best = &hit;
    }
    if (!best) continue;

    onGround[i] = true;
    groundNormals[i] = best->normal;
    groundPositions[i] = best->point;
    raycastHits[i] = *best;
    // Has to be saved before the new displacement is written, since damping works from the
    // difference.
    prevDisplacements[i] = displacements[i];
    groundDistances[i] = std::max(0.0f, best->distance - RayOffset);
    // A hit at 1.45 lies 0.45 below the mounting point, and radius 0.35 leaves a displacement of
    // 0.1. Smaller values mean a more compressed spring.
    float d = groundDistances[i] - radius;
    overTravels[i] = 0;
    // The ground is out of reach, so the wheel hangs at full travel. ResetWheels keeps restingPos
    // at or below travelMax, so such a wheel gets no spring force.
    if (d > travelMax) {
      onGround[i] = false;
      d = travelMax;
    }
    if (d < travelMin) {
      overTravels[i] = travelMin - d;
      d = travelMin;
    }
    displacements[i] = d;

    float f = 0;
    if (d < restingPos) {
      const float u = (d - prevDisplacements[i]) / dt;
      // Compression has negative speed and uses bounce, extension uses rebound and lowers the
      // force. With the default values, going from 0.12 to 0.1 in 0.02 s gives speed -1 and 1500 +
      // 0.1 * 5000 = 2000.
      f = -u * (u < 0 ? bounce : rebound) + (restingPos - d) * springCoeff;
    }
    const KVXVector3 rLocal = KVXVector3(positions[i]) - localCom;
    // With the default restitution of -1 and penalty of 0, this branch adds nothing.
    if (overTravels[i] > 0.00001f) {
      const KVXVector3 n = KVXVector3::Cross(rLocal, KVXVector3::down);
      const KVXQuaternion toLocal = KVXQuaternion(body->Rotation()).inverse();
      const KVXVector3 localVelocity = toLocal * KVXVector3(body->Velocity());
      const KVXVector3 localAngular = toLocal * KVXVector3(body->AngularVelocity());
      const KVXVector3 inertia = body->InertiaTensor();
      // An axis with zero inertia is treated as one that can't be turned, which avoids a division
      // by zero.
      auto inv = [](float value) { return value > 0 ? 1.0f / value : 0.0f; };
      const KVXVector3 invInertiaN(n.x * inv(inertia.x), n.y * inv(inertia.y), n.z * inv(inertia.z));
      const float k = 1.0f / body->Mass() + KVXVector3::Dot(n, invInertiaN);
      const float j = std::max(0.0f, (restitution + 1) * (KVXVector3::Dot(localVelocity, KVXVector3::down) +
                                                          KVXVector3::Dot(n, localAngular) / (k * dt)));
      f += j + std::min(maxOvertravel, overTravels[i]) * penalty * body->Mass();
    }
    const KVXVector3 wheelForce = up * f;
    // The arm runs from the centre of mass and is only rotated, not moved, into world space, so
    // the torque is about the centre of mass.
    const KVXVector3 wheelTorque = KVXVector3::Cross(rbMatrix.MultiplyVector(rLocal), wheelForce);
    lastForces[i] = wheelForce;
    lastTorques[i] = wheelTorque;
    force = force + wheelForce;
    torque = torque + wheelTorque;
  }
}

void WheelRay::AccumForcesNoRays(float dt, std::vector<float>& displacementsIO, KVXVector3& force, KVXVector3& torque) {
  engine::Rigidbody* body = rb.Get();
  // The body isn't looked up here, so the call does nothing until ResetWheels or AccumForces has
  // found it.
  if (!body) return;
  rbMatrix = KVXMatrix4x4::TRS(body->Position(), KVXQuaternion(body->Rotation()), KVXVector3::one);
  const KVXVector3 up = rbMatrix.yAxis();
  const KVXVector3 w = body->AngularVelocity();
  const KVXVector3 localCom = body->CenterOfMass();
  const size_t n = std::min(displacementsIO.size(), positions.size());
  for (size_t i = 0; i < n; ++i) {
    const KVXVector3 r = rbMatrix.MultiplyVector(KVXVector3(positions[i]) - localCom);
    const float previous = displacementsIO[i];
    // Only the body's rotation moves the spring: a mounting point that rises lengthens it, one
    // that sinks shortens it. The caller's value is updated even when the wheel then gives no
    // force.
    displacementsIO[i] += dt * KVXVector3::Dot(KVXVector3::Cross(w, r), up);
    const float d = displacementsIO[i];
    if (d >= restingPos) continue;
    const float u = (d - previous) / dt;
    // The same spring and damping law as in AccumForces, but the stored per-wheel forces and
    // contacts are left alone.
    const KVXVector3 wheelForce = up * (-u * (u < 0 ? bounce : rebound) + (restingPos - d) * springCoeff);
    force = force + wheelForce;
    torque = torque + KVXVector3::Cross(r, wheelForce);
  }
}
