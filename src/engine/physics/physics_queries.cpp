/*
 * Answers ray, sweep and overlap queries against the Bullet world. A cast first calls Prepare,
 * then lets Bullet feed a collector that gathers RawHit entries, and Resolve turns those into
 * sorted RaycastHit results with one entry per collider. Rays meet boxes through RayBox while
 * Bullet is still asking which objects to test; other shapes go through Bullet's own narrow phase.
 * OverlapSphere takes a separate path, with contact points instead of fractions. The casts keep
 * their scratch lists per thread, so each list is cleared before use.
 */
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/scene/node.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

using Access = PhysicsWorldAccess;

// A ray or sweep of infinite length reaches this far past the farthest object, so that the fraction Bullet
// returns keeps its precision.
constexpr float kFarMargin = 10;

// One hit as a collector saw it, before filtering. The child is the index that ColliderAt maps to
// a collider, with -1 when the hit carries no index; the fraction runs from 0 at the start of the
// cast to 1 at its end.
struct RawHit {
  const btCollisionObject* object;
  int child;
  float fraction;
  btVector3 normal;
  // Rays leave this at zero and Resolve works the point out from the fraction; sweeps store
  // Bullet's contact point.
  btVector3 point;
};

// An early filter for whole objects, used by the three collectors. An object without a record
// belongs to no collider and stays invisible. Resolve and OverlapSphere still check triggers and
// layers for each collider.
bool SeesObject(const btBroadphaseProxy* proxy, TriggerQuery triggers) {
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  const ObjectRecord* record = RecordOf(object);
  if (!record) return false;
  return !(record->trigger && triggers == TriggerQuery::Ignore);
}

struct RayCollector final : btCollisionWorld::RayResultCallback {
  RayCollector(std::vector<RawHit>& out, TriggerQuery triggers, const btVector3& start, const btVector3& end)
      : hits(out), triggerQuery(triggers), from(start), to(end) {}
  /// Boxes, alone or as the children of a body, are met here exactly and skipped by Bullet's own test.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!SeesObject(proxy, triggerQuery)) return false;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const btCollisionShape* shape = object->getCollisionShape();
    const btTransform& frame = object->getWorldTransform();
    btScalar fraction = 0;
    btVector3 normal;
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      if (RayBox(frame, *static_cast<const btBoxShape*>(shape), from, to, fraction, normal)) {
        hits.push_back({object, -1, static_cast<float>(fraction), normal, btVector3(0, 0, 0)});
      }
      // False on a miss too: RayBox has already decided, and a true here would make Bullet test
      // the same box again.
      return false;
    }
    if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return true;
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    // The children are checked in a pass of their own before any hit is stored. With box, box,
    // sphere, the whole compound goes to Bullet; storing the two box hits first would record them
    // twice.
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
      if (compound->getChildShape(i)->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
    }
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
      const auto* box = static_cast<const btBoxShape*>(compound->getChildShape(i));
      // The child's transform is relative to the body, so the body's frame has to stand on the
      // left of the product.
      if (RayBox(frame * compound->getChildTransform(i), *box, from, to, fraction, normal)) {
        hits.push_back({object, i, static_cast<float>(fraction), normal, btVector3(0, 0, 0)});
      }
    }
    return false;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    // Only the basis is applied: a normal is a direction, and the object's position must not shift
    // it.
    const btVector3 normal = normalInWorldSpace
                                 ? result.m_hitNormalLocal
                                 : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    hits.push_back({result.m_collisionObject, result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1,
                    result.m_hitFraction, normal, btVector3(0, 0, 0)});
    m_collisionObject = result.m_collisionObject;
    return m_closestHitFraction;  // keep looking: every hit is wanted
  }
  std::vector<RawHit>& hits;
  TriggerQuery triggerQuery;
  btVector3 from;
  btVector3 to;
};

struct SweepCollector final : btCollisionWorld::ConvexResultCallback {
  SweepCollector(std::vector<RawHit>& out, TriggerQuery triggers) : hits(out), triggerQuery(triggers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return SeesObject(proxy, triggerQuery); }
  // Bullet calls this for each surface the moving shape meets. Returning the closest fraction
  // unchanged keeps the sweep at full length, so farther colliders are still reported. Despite its
  // name, m_hitPointLocal is in world space, so it is stored without a transform.
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    const btVector3 normal =
        normalInWorldSpace ? result.m_hitNormalLocal
                           : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    hits.push_back({result.m_hitCollisionObject,
                    result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1, result.m_hitFraction,
                    normal, result.m_hitPointLocal});
    return m_closestHitFraction;
  }
  std::vector<RawHit>& hits;
  TriggerQuery triggerQuery;
};

// Gathers the collider behind each contact point. A collider with several points is stored several
// times, and OverlapSphere removes the repeats.
struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
  OverlapCollector(const btCollisionObject& probe, std::vector<Collider*>& out, TriggerQuery triggers)
      : query(probe), found(out), triggerQuery(triggers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return SeesObject(proxy, triggerQuery); }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int index0,
                           const btCollisionObjectWrapper* wrap1, int, int index1) override {
    // Bullet also reports points that are near but apart. A distance of 0.01 is dropped, while 0
    // (touching) and -0.02 (overlapping) count.
    if (point.getDistance() > 0) return 0;
    // The probe can arrive on either side, so the other object and its child index must be taken
    // from the same, opposite side.
    const bool zeroIsQuery = wrap0->getCollisionObject() == &query;
    const btCollisionObject* other = zeroIsQuery ? wrap1->getCollisionObject() : wrap0->getCollisionObject();
    const ObjectRecord* record = RecordOf(other);
    if (!record) return 0;
    if (Collider* collider = record->ColliderAt(zeroIsQuery ? index1 : index0)) found.push_back(collider);
    return 0;
  }
  const btCollisionObject& query;
  std::vector<Collider*>& found;
  TriggerQuery triggerQuery;
};

Collider* ColliderOf(const RawHit& hit) {
  const ObjectRecord* record = RecordOf(hit.object);
  return record ? record->ColliderAt(hit.child) : nullptr;
}

// Layer 5 with mask 0x20 shifts down to 1 and passes; with mask 0x10 it gives 0.
bool InMask(const Collider& collider, uint32_t layerMask) {
  return (layerMask >> (collider.GetNode()->Layer() & 31)) & 1u;
}

/// Turns raw hits into one per collider, nearest first, dropping those the query must not see.
template <class Skip>
void Resolve(std::vector<RawHit>& raw, float length, const Vec3& origin, const Vec3& direction, uint32_t layerMask,
             TriggerQuery triggers, Skip skip, std::vector<RaycastHit>& out) {
  // Since the list runs from near to far, the first hit kept for a collider is also its nearest.
  // Hits at equal fractions come in no fixed order.
  std::sort(raw.begin(), raw.end(), [](const RawHit& x, const RawHit& y) { return x.fraction < y.fraction; });
  for (const RawHit& hit : raw) {
    Collider* collider = ColliderOf(hit);
    if (!collider || !InMask(*collider, layerMask)) continue;
    if (triggers == TriggerQuery::Ignore && collider->IsTrigger()) continue;
    // This comes after the cheap layer and trigger tests because a ray's skip runs a GJK distance
    // test.
    if (skip(*collider, hit)) continue;
    bool seen = false;
    // The search covers everything in the output list, so callers must pass it in empty or old
    // entries would suppress new hits.
    for (const RaycastHit& kept : out) seen = seen || kept.collider == collider;
    if (seen) continue;
    RaycastHit result;
    result.collider = collider;
    result.rigidbody = collider->AttachedRigidbody();
    // The direction must have unit length here: a fraction of 0.25 on a cast of length 40 gives a
    // distance of 10, and a ray's point lies 10 units along it.
    result.distance = hit.fraction * length;
    result.point = hit.point == btVector3(0, 0, 0) ? origin + direction * result.distance : FromBt(hit.point);
    const float normalLength = hit.normal.length();
    // A normal of zero length cannot be normalized, so the surface is taken to face straight back
    // along the cast.
    result.normal = normalLength > 0 ? FromBt(hit.normal / normalLength) : -direction;
    out.push_back(result);
  }
}

}  // namespace

Node* RaycastHit::GetNode() const { return collider ? collider->GetNode() : nullptr; }
Node* Contact::GetNode() const { return collider ? collider->GetNode() : nullptr; }

// Clips the segment against the box's three pairs of faces, keeping the latest entry and the
// earliest exit. With half extents of 1 and a ray from x = -5 to x = 5, near is 0.4 and far is
// 0.6, so the hit has fraction 0.4 and normal -x. The outputs are written only when it returns
// true.
bool RayBox(const btTransform& frame, const btBoxShape& box, const btVector3& from, const btVector3& to,
            btScalar& fraction, btVector3& normal) {
  // In the box's own frame the faces line up with the axes. The transform is rigid, so fractions
  // found there hold in the world as well.
  const btTransform local = frame.inverse();
  const btVector3 start = local(from);
  const btVector3 delta = local(to) - start;
  const btVector3 half = box.getHalfExtentsWithMargin();
  btScalar enter = 0;
  btScalar leave = 1;
  int axis = -1;
  btScalar side = 0;
  for (int i = 0; i < 3; ++i) {
    // The ray runs parallel to these faces, and dividing by delta would blow up. It either stays
    // between them all the way or misses the box.
    if (std::abs(delta[i]) < btScalar(1e-12)) {
      if (start[i] < -half[i] || start[i] > half[i]) return false;
      continue;
    }
    btScalar near = (-half[i] - start[i]) / delta[i];
    btScalar far = (half[i] - start[i]) / delta[i];
    btScalar face = -1;  // moving up the axis, the ray comes in through the lower face
    if (near > far) {
      std::swap(near, far);
      face = 1;
    }
    // Starting enter at 0 ignores faces behind the start. On a tie, as at an edge, the earlier
    // axis keeps the normal.
    if (near > enter) {
      enter = near;
      axis = i;
      side = face;
    }
    leave = std::min(leave, far);
    if (enter > leave) return false;
  }
  // A start exactly on a face, heading inwards, ends here as well, since near is then 0 and never
  // exceeds enter.
  if (axis < 0) return false;  // it starts inside
  btVector3 localNormal(0, 0, 0);
  localNormal[axis] = side;
  fraction = enter;
  normal = frame.getBasis() * localNormal;
  return true;
}

// Treats the broadphase bounds as a sphere, so the result suits any direction. An origin 30 from
// the centre with a radius of 50 gives 30 + 50 + 10 = 90.
float PhysicsWorld::Impl::FarDistance(const Vec3& origin) const {
  btVector3 low, high;
  broadphase.getBroadphaseAabb(low, high);
  const Vec3 center = FromBt((low + high) * btScalar(0.5));
  const float radius = FromBt(high - low).length() * 0.5f;
  // An infinite length would ruin the end point and the distances computed from it, so bounds that
  // are not finite give way to a fixed length.
  if (!std::isfinite(radius)) return 1e5f;
  return glm::length(origin - center) + radius + kFarMargin;
}

// Measures the signed distance from the point, as a sphere of radius 0, to the collider's shape. A
// point on the surface is not inside. A missing or non-convex shape gives false, so rays keep
// their hits on it.
bool PhysicsWorld::Impl::ContainsPoint(const Collider& collider, const Vec3& point) const {
  const ColliderState& state = Access::State(const_cast<Collider&>(collider));
  if (!state.shape || !state.shape->isConvex()) return false;
  btGjkEpaSolver2::sResults results;
  const btScalar distance = btGjkEpaSolver2::SignedDistance(
      ToBt(point), 0, static_cast<const btConvexShape*>(state.shape.get()), ColliderTransform(collider), results);
  return distance < 0;
}

namespace {
/// A cast's length: the given distance, or far enough to cross the whole world.
float CastLength(const PhysicsWorld::Impl& impl, const Vec3& origin, float maxDistance) {
  return std::isfinite(maxDistance) ? maxDistance : impl.FarDistance(origin);
}
}  // namespace

int PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& hits,
                             float maxDistance, uint32_t layerMask, TriggerQuery triggers) {
  hits.clear();
  const float directionLength = glm::length(direction);
  // The output is already empty at this point, so a rejected cast never leaves old hits behind.
  // The test also protects the division below.
  if (directionLength <= 0 || maxDistance <= 0) return 0;
  // Must run before CastLength, which may read the broadphase bounds, and before the ray test.
  impl_->Prepare();
  const Vec3 unit = direction / directionLength;
  const float length = CastLength(*impl_, origin, maxDistance);
  // Kept from cast to cast: the run casts every fixed step, and a cast calls no code that casts again.
  thread_local std::vector<RawHit> raw;
  raw.clear();
  RayCollector collector(raw, triggers, ToBt(origin), ToBt(origin + unit * length));
  impl_->world.rayTest(collector.from, collector.to, collector);
  Resolve(
      raw, length, origin, unit, layerMask, triggers,
      [this, &origin](const Collider& collider, const RawHit&) { return impl_->ContainsPoint(collider, origin); },
      hits);
  return static_cast<int>(hits.size());
}

// Collects every hit and takes the first, so it costs as much as RaycastAll. On a miss the
// caller's hit stays untouched.
bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                           uint32_t layerMask, TriggerQuery triggers) {
  thread_local std::vector<RaycastHit> hits;
  if (RaycastAll(origin, direction, hits, maxDistance, layerMask, triggers) == 0) return false;
  hit = hits.front();
  return true;
}

namespace {
// Moves the shape's centre from the origin without turning it, and the distance is what the centre
// travels. A sphere of radius 1 heading for a wall 10 away stops at 9, while the reported point
// lies on the wall. The hit is written only on success.
bool Sweep(PhysicsWorld::Impl& impl, const btConvexShape& shape, const btQuaternion& rotation, const Vec3& origin,
           const Vec3& direction, RaycastHit& hit, float maxDistance, uint32_t layerMask, TriggerQuery triggers) {
  const float directionLength = glm::length(direction);
  if (directionLength <= 0 || maxDistance <= 0) return false;
  impl.Prepare();
  const Vec3 unit = direction / directionLength;
  const float length = CastLength(impl, origin, maxDistance);
  thread_local std::vector<RawHit> raw;
  raw.clear();
  SweepCollector collector(raw, triggers);
  const btTransform from(rotation, ToBt(origin));
  const btTransform to(rotation, ToBt(origin + unit * length));
  impl.world.convexSweepTest(&shape, from, to, collector);
  thread_local std::vector<RaycastHit> hits;
  hits.clear();
  // A collider that the shape overlaps where it starts is not hit, as a ray's start inside one is not.
  Resolve(
      raw, length, origin, unit, layerMask, triggers,
      [](const Collider&, const RawHit& raw) { return raw.fraction <= 0; }, hits);
  if (hits.empty()) return false;
  hit = hits.front();
  return true;
}
}  // namespace

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                              float maxDistance, uint32_t layerMask, TriggerQuery triggers) {
  const btSphereShape sphere(radius);
  return Sweep(*impl_, sphere, btQuaternion::getIdentity(), origin, direction, hit, maxDistance, layerMask, triggers);
}

bool PhysicsWorld::CapsuleCast(const Vec3& point1, const Vec3& point2, float radius, const Vec3& direction,
                               RaycastHit& hit, float maxDistance, uint32_t layerMask, TriggerQuery triggers) {
  // Bullet's capsule height excludes the end caps: centres 2 apart with radius 0.5 make a capsule
  // 3 long, placed at their midpoint.
  const Vec3 axis = point2 - point1;
  const float length = glm::length(axis);
  const btCapsuleShape capsule(radius, length);
  // Bullet's capsule lies along y: turn y onto the capsule's axis.
  Quat rotation(1, 0, 0, 0);
  // Coinciding centres have no axis to normalize; the capsule is then a sphere and needs no
  // rotation.
  if (length > 0) rotation = glm::rotation(kUp, axis / length);
  return Sweep(*impl_, capsule, ToBt(rotation), (point1 + point2) * 0.5f, direction, hit, maxDistance, layerMask,
               triggers);
}

int PhysicsWorld::OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out, uint32_t layerMask,
                                TriggerQuery triggers) {
  out.clear();
  impl_->Prepare();
  btSphereShape sphere(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  std::vector<Collider*> found;
  OverlapCollector collector(probe, found, triggers);
  impl_->world.contactTest(&probe, collector);
  // Sorting puts repeats side by side, which unique needs, and makes the order independent of the
  // order in which Bullet found the contacts.
  std::sort(found.begin(), found.end(), [](const Collider* x, const Collider* y) { return x->Serial() < y->Serial(); });
  found.erase(std::unique(found.begin(), found.end()), found.end());
  for (Collider* collider : found) {
    if (!InMask(*collider, layerMask)) continue;
    if (triggers == TriggerQuery::Ignore && collider->IsTrigger()) continue;
    out.push_back(collider);
  }
  return static_cast<int>(out.size());
}

}  // namespace engine
