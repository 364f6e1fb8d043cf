/*
 * Holds the geometry of collider components, builds Bullet shapes from it and answers bounds and
 * ray queries about a single collider. A setter stores its value and marks the collider dirty in
 * the physics world it is registered with, if there is one. Queries go through ShapeOf, which
 * borrows the simulation's shape while physics_ is set and otherwise builds a temporary one from
 * Shape() and the node's pose. Enabling a collider registers it; disabling or destroying it takes
 * it out again.
 */
#include "engine/physics/collider.h"

#include "engine/render/mesh.h"

#include "engine/base/log.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {

TORVANE_REGISTER(BoxCollider);
TORVANE_REGISTER(SphereCollider);
TORVANE_REGISTER(CapsuleCollider);
TORVANE_REGISTER(MeshCollider);

namespace {

using Access = PhysicsWorldAccess;

// Bullet rounds convex shapes by this much; small shapes get less, so that they keep their size.
constexpr float kCollisionMargin = 0.04f;

// fetch_add returns the value before the increment, so the first collider made gets serial 1 and
// the next 2, without duplicates even across threads.
std::atomic<uint64_t> nextSerial{1};

float MaxAbs(float a, float b) { return std::max(std::abs(a), std::abs(b)); }

}  // namespace

void PhysicsMaterial::Describe(TypeInfo<PhysicsMaterial>& type) {
  type.Field("friction", &PhysicsMaterial::friction).Field("bounciness", &PhysicsMaterial::bounciness);
}

// The scale keeps its sign, so a negative factor mirrors the centre: 1 on an axis scaled by -2
// ends up at -2.
Vec3 ScaledCenter(const ColliderShape& shape, const Vec3& scale) { return shape.center * scale; }

// Leaves state.shape null when the mesh is missing, empty or has an index out of range, so callers
// must check it. minExtent then keeps its earlier value.
void BuildShape(const ColliderShape& shape, const Vec3& scale, bool forceConvex, ColliderState& state) {
  // The shape goes first and the mesh array second: a triangle shape points to the array, which in
  // turn points into the two buffers cleared after it.
  state.shape.reset();
  state.meshArray.reset();
  state.meshPoints.clear();
  state.meshIndices.clear();
  const Vec3 absScale = glm::abs(scale);
  switch (shape.kind) {
    case ColliderShape::Kind::Box: {
      // Bullet takes half sides: a size of 2 at scale 3 gives 3. The floor of 1e-4 keeps a flat
      // box from having no thickness.
      const Vec3 half = glm::max(glm::abs(shape.size * absScale) * 0.5f, Vec3(1e-4f));
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      // The margin is at most half the smallest half side: halves of 0.5, 0.02 and 0.5 get 0.01
      // instead of 0.04.
      box->setMargin(std::min(kCollisionMargin, std::min({half.x, half.y, half.z}) * 0.5f));
      state.shape = std::move(box);
      break;
    }
    case ColliderShape::Kind::Sphere: {
      // A sphere cannot be stretched along one axis, so the largest factor counts: radius 0.5 at
      // scale (1, 2, 3) becomes 1.5.
      const float radius = std::abs(shape.radius) * std::max({absScale.x, absScale.y, absScale.z});
      state.shape = std::make_unique<btSphereShape>(std::max(radius, 1e-4f));
      break;
    }
    case ColliderShape::Kind::Capsule: {
      const int axis = std::clamp(shape.direction, 0, 2);
      const float axisScale = absScale[axis];
      const float radialScale = MaxAbs(absScale[(axis + 1) % 3], absScale[(axis + 2) % 3]);
      const float radius = std::max(std::abs(shape.radius) * radialScale, 1e-4f);
      // The height runs from tip to tip, while Bullet wants the distance between the centres of
      // the two caps. Height 2 with radius 0.5 leaves 1; height 0.8 would leave -0.2 and is cut to
      // 0, which makes a sphere.
      const float straight = std::max(std::abs(shape.height) * axisScale - 2 * radius, 0.0f);
      if (axis == 0) {
        state.shape = std::make_unique<btCapsuleShapeX>(radius, straight);
      } else if (axis == 1) {
        state.shape = std::make_unique<btCapsuleShape>(radius, straight);
      } else {
        state.shape = std::make_unique<btCapsuleShapeZ>(radius, straight);
      }
      break;
    }
    case ColliderShape::Kind::ConvexMesh:
    case ColliderShape::Kind::TriangleMesh: {
      const MeshData* mesh = shape.mesh;
      if (!mesh || mesh->positions.empty()) return;
      state.meshPoints.reserve(mesh->positions.size());
      // Unlike the sizes above, points take the signed scale, so a negative factor mirrors the
      // mesh.
      for (const Vec3& position : mesh->positions) state.meshPoints.push_back(ToBt(position * scale));
      // A mesh without a whole triangle becomes a hull of its points, as does one whose caller
      // forces a convex shape.
      const bool triangles =
          shape.kind == ColliderShape::Kind::TriangleMesh && !forceConvex && mesh->indices.size() >= 3;
      if (!triangles) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (const btVector3& point : state.meshPoints) hull->addPoint(point, false);
        hull->recalcLocalAabb();
        hull->setMargin(0.01f);
        state.shape = std::move(hull);
        break;
      }
      // Left-over indices are dropped: of 7 indices, 6 are read as 2 triangles.
      const size_t triangleCount = mesh->indices.size() / 3;
      state.meshIndices.reserve(triangleCount * 3);
      for (size_t i = 0; i < triangleCount * 3; ++i) {
        const uint32_t index = mesh->indices[i];
        // Checked here because Bullet follows the indices into the points without a bounds check.
        if (index >= mesh->positions.size()) {
          Log::Error("mesh collider: index {} is past the mesh's {} positions", index, mesh->positions.size());
          state.meshPoints.clear();
          state.meshIndices.clear();
          return;
        }
        state.meshIndices.push_back(static_cast<int>(index));
      }
      // The array keeps pointers to the two buffers and copies nothing, so meshPoints and
      // meshIndices must not change while the shape lives. Strides are in bytes: three ints for a
      // triangle, one whole btVector3 for a point.
      state.meshArray = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(triangleCount), state.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
          static_cast<int>(state.meshPoints.size()), &state.meshPoints[0][0], static_cast<int>(sizeof(btVector3)));
      state.shape = std::make_unique<btBvhTriangleMeshShape>(state.meshArray.get(), true);
      break;
    }
  }
  btVector3 low, high;
  state.shape->getAabb(btTransform::getIdentity(), low, high);
  const btVector3 size = high - low;
  state.minExtent = std::min({size.x(), size.y(), size.z()});
}

// ---------------------------------------------------------------------------------------------------------------
// Collider

void Collider::Describe(TypeInfo<Collider>& type) {
  type.Field("isTrigger", &Collider::isTrigger_).Field("material", &Collider::material_);
}

Collider::Collider() : serial_(nextSerial.fetch_add(1)), state_(std::make_unique<ColliderState>()) {}

Collider::~Collider() {
  if (physics_) physics_->impl_->RemoveCollider(*this);
}

void Collider::OnEnable() {
  if (PhysicsWorld* physics = GetWorld().Physics()) physics->impl_->AddCollider(*this);
}

void Collider::OnDisable() {
  if (physics_) physics_->impl_->RemoveCollider(*this);
}

void Collider::SetTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  if (physics_) physics_->impl_->MarkDirty(*this);
}

void Collider::SetMaterial(const PhysicsMaterial& material) {
  material_ = material;
  // The geometry stays the same, but the mark is how the physics world is told of any change to
  // the collider.
  ShapeChanged();
}

void Collider::ShapeChanged() {
  // An unregistered collider has nothing to mark: ShapeOf builds its shape from the current fields
  // on each call.
  if (physics_) physics_->impl_->MarkDirty(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
  // While registered, the body recorded in the state is the answer, even if it is null. Otherwise
  // the node is asked, and a collider without a node has no body.
  if (physics_) return state_->body;
  return GetNode() ? GetNode()->GetInParent<Rigidbody>() : nullptr;
}

namespace {

/// The collider's shape and its world transform: the simulation's own while registered, else built for the asking.
const btCollisionShape* ShapeOf(const Collider& collider, PhysicsWorld* physics, ColliderState& scratch,
                                btTransform& transform) {
  // The returned shape is borrowed, either from the simulation or from scratch, so the caller must
  // keep scratch alive while using it. Null means that there is no shape to query.
  ColliderState& state = Access::State(const_cast<Collider&>(collider));
  if (physics) {
    // Comes before the look at state.shape, since the setters only mark the collider and build
    // nothing themselves.
    Access::Impl(*physics).Prepare();
    if (state.shape) {
      transform = Access::Impl(*physics).ColliderTransform(collider);
      return state.shape.get();
    }
    return nullptr;
  }
  const Node& node = *collider.GetNode();
  const ColliderShape shape = collider.Shape();
  BuildShape(shape, node.LossyScale(), false, scratch);
  // The centre is scaled, then turned, then moved: a scaled centre of (1, 0, 0) on a node at (10,
  // 0, 0), turned 90 degrees about y, lands at (10, 0, -1).
  transform = ToBt(node.Position() + node.Rotation() * ScaledCenter(shape, node.LossyScale()), node.Rotation());
  return scratch.shape.get();
}

}  // namespace

Bounds Collider::GetBounds() const {
  ColliderState scratch;
  btTransform transform;
  const btCollisionShape* shape = ShapeOf(*this, physics_, scratch, transform);
  if (!shape) return Bounds::FromCenterExtents(GetNode()->Position(), Vec3(0));
  btVector3 low, high;
  shape->getAabb(transform, low, high);
  return {FromBt(low), FromBt(high)};
}

// Writes to hit only when the ray hits. The direction may have any length but zero, because it is
// normalised before use and distances come out in world units.
bool Collider::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance) const {
  const float directionLength = glm::length(direction);
  if (directionLength <= 0 || maxDistance <= 0) return false;
  ColliderState scratch;
  btTransform transform;
  const btCollisionShape* shape = ShapeOf(*this, physics_, scratch, transform);
  if (!shape) return false;
  // A ray that starts inside a convex shape does not hit it. The origin is tested as a sphere of
  // radius 0, and a negative distance means it lies inside. A triangle mesh is not convex and
  // skips the test.
  if (shape->isConvex()) {
    btGjkEpaSolver2::sResults inside;
    if (btGjkEpaSolver2::SignedDistance(ToBt(origin), 0, static_cast<const btConvexShape*>(shape), transform, inside) <
        0) {
      return false;
    }
  }
  const Vec3 unit = direction / directionLength;
  float length = maxDistance;
  if (!std::isfinite(length)) {
    btVector3 low, high;
    shape->getAabb(transform, low, high);
    length = glm::length(origin - FromBt((low + high) * btScalar(0.5))) + FromBt(high - low).length() + 1;
  }
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + unit * length);
  if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
    btScalar fraction = 0;
    btVector3 normal;
    if (!RayBox(transform, *static_cast<const btBoxShape*>(shape), from, to, fraction, normal)) return false;
    hit.collider = const_cast<Collider*>(this);
    hit.rigidbody = AttachedRigidbody();
    hit.distance = fraction * length;
    hit.point = origin + unit * hit.distance;
    hit.normal = glm::normalize(FromBt(normal));
    return true;
  }
  // rayTestSingle wants a collision object, so a temporary one lends it the shape and pose. Only
  // this shape is tested, so other colliders cannot block the ray.
  btCollisionObject object;
  object.setCollisionShape(const_cast<btCollisionShape*>(shape));
  object.setWorldTransform(transform);
  btCollisionWorld::ClosestRayResultCallback result(from, to);
  btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                  btTransform(btQuaternion::getIdentity(), to), &object, shape, transform, result);
  if (!result.hasHit()) return false;
  hit.collider = const_cast<Collider*>(this);
  hit.rigidbody = AttachedRigidbody();
  hit.distance = result.m_closestHitFraction * length;
  hit.point = origin + unit * hit.distance;
  hit.normal = glm::normalize(FromBt(result.m_hitNormalWorld));
  return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Shapes

void BoxCollider::Describe(TypeInfo<BoxCollider>& type) {
  type.Field("center", &BoxCollider::center_).Field("size", &BoxCollider::size_);
}
void BoxCollider::SetCenter(const Vec3& center) { center_ = center, ShapeChanged(); }
void BoxCollider::SetSize(const Vec3& size) { size_ = size, ShapeChanged(); }
ColliderShape BoxCollider::Shape() const {
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Box;
  shape.center = center_;
  shape.size = size_;
  return shape;
}

void SphereCollider::Describe(TypeInfo<SphereCollider>& type) {
  type.Field("center", &SphereCollider::center_).Field("radius", &SphereCollider::radius_);
}
void SphereCollider::SetCenter(const Vec3& center) { center_ = center, ShapeChanged(); }
void SphereCollider::SetRadius(float radius) { radius_ = radius, ShapeChanged(); }
ColliderShape SphereCollider::Shape() const {
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Sphere;
  shape.center = center_;
  shape.radius = radius_;
  return shape;
}

void CapsuleCollider::Describe(TypeInfo<CapsuleCollider>& type) {
  type.Field("center", &CapsuleCollider::center_)
      .Field("radius", &CapsuleCollider::radius_)
      .Field("height", &CapsuleCollider::height_)
      .Field("direction", &CapsuleCollider::direction_);
}
void CapsuleCollider::SetCenter(const Vec3& center) { center_ = center, ShapeChanged(); }
void CapsuleCollider::SetRadius(float radius) { radius_ = radius, ShapeChanged(); }
void CapsuleCollider::SetHeight(float height) { height_ = height, ShapeChanged(); }
// Bullet's axes are 0 for x, 1 for y and 2 for z, and a value of 5 becomes 2. BuildShape clamps
// again, because Describe exposes the field itself, which can be written without this call.
void CapsuleCollider::SetDirection(int axis) { direction_ = std::clamp(axis, 0, 2), ShapeChanged(); }
ColliderShape CapsuleCollider::Shape() const {
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Capsule;
  shape.center = center_;
  shape.radius = radius_;
  shape.height = height_;
  shape.direction = direction_;
  return shape;
}

void MeshCollider::Describe(TypeInfo<MeshCollider>& type) {
  type.Field("convex", &MeshCollider::convex_).Field("mesh", &MeshCollider::meshAsset_);
}
void MeshCollider::SetMesh(std::shared_ptr<const MeshData> mesh) { mesh_ = std::move(mesh), ShapeChanged(); }
// Copies the positions and indices and leaves the other vertex data behind, so the collider does
// not depend on the drawn mesh afterwards.
void MeshCollider::SetMesh(const engine::Mesh& drawn) {
  auto triangles = std::make_shared<MeshData>();
  triangles->positions.reserve(drawn.vertices.size());
  for (const Vertex& vertex : drawn.vertices) triangles->positions.push_back(vertex.position);
  triangles->indices = drawn.indices;
  SetMesh(std::move(triangles));
}
// A mesh that is already set wins over the described asset, and the asset is then not asked for
// its arrays at all.
void MeshCollider::OnCreate() {
  // Readable() also keeps the model's arrays from now on, for the next collider made from it.
  if (meshAsset_ && !mesh_ && meshAsset_->Readable()) SetMesh(*meshAsset_);
}
void MeshCollider::SetConvex(bool convex) { convex_ = convex, ShapeChanged(); }
// The shape carries a plain pointer and does not keep the mesh alive; mesh_ must go on holding it
// while the shape description is in use.
ColliderShape MeshCollider::Shape() const {
  ColliderShape shape;
  shape.kind = convex_ ? ColliderShape::Kind::ConvexMesh : ColliderShape::Kind::TriangleMesh;
  shape.mesh = mesh_.get();
  return shape;
}

}  // namespace engine
