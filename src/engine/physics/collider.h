#pragma once

#include "engine/physics/mesh_data.h"
#include "engine/physics/physics_types.h"
#include "engine/scene/component.h"

#include <memory>

namespace engine {

class Mesh;

class PhysicsWorld;
struct ColliderState;

/// How a surface slides and bounces. The higher value of the two touching surfaces' bounciness is used, and the
/// mean of their friction.
struct PhysicsMaterial {
  TORVANE_RECORD(PhysicsMaterial)
  static void Describe(TypeInfo<PhysicsMaterial>& type);

  float friction = 0.6f;
  float bounciness = 0;
};

/// The geometry of a collider in its object's space, before the object's scale.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, ConvexMesh, TriangleMesh };
  Kind kind = Kind::Box;
  Vec3 center{0, 0, 0};
  Vec3 size{1, 1, 1};   // box
  float radius = 0.5f;  // sphere, capsule
  float height = 2;     // capsule, end to end
  int direction = 1;    // capsule axis: 0 x, 1 y, 2 z
  const MeshData* mesh = nullptr;
};

/// A solid or trigger volume on an object. It belongs to the nearest Rigidbody on its object or an ancestor, and
/// is static without one. A trigger reports overlaps (OnTriggerEnter/Stay/Exit) and stops nothing; a solid one is
/// pushed and reports contacts (OnContactEnter/Stay/Exit). Both go to every component of the collider's object and
/// of its body's object. A disabled collider, or one on an inactive object, is out of the simulation and of queries.
class Collider : public Component {
  TORVANE_COMPONENT(Collider, Component)

 public:
  static void Describe(TypeInfo<Collider>& type);
  ~Collider() override;

  void OnEnable();
  void OnDisable();

  bool IsTrigger() const { return isTrigger_; }
  /// Switching keeps the overlaps it is in: a volume it stays inside reports neither exit nor a second enter.
  void SetTrigger(bool trigger);
  const PhysicsMaterial& Material() const { return material_; }
  void SetMaterial(const PhysicsMaterial& material);

  /// The body this collider moves with, or null.
  Rigidbody* AttachedRigidbody() const;
  /// The world box around the collider as it is now.
  Bounds GetBounds() const;
  /// A ray against this collider alone. A ray that starts inside it does not hit it.
  bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfiniteDistance) const;

  virtual ColliderShape Shape() const = 0;
  /// Creation order, which orders contact and trigger reports.
  uint64_t Serial() const { return serial_; }

 protected:
  Collider();
  /// Call after any change of the shape, so that the simulation takes it.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  friend struct PhysicsWorldAccess;
  bool isTrigger_ = false;
  PhysicsMaterial material_;
  uint64_t serial_;
  PhysicsWorld* physics_ = nullptr;  // where it is registered, while enabled and active
  std::unique_ptr<ColliderState> state_;
};

class BoxCollider final : public Collider {
  TORVANE_COMPONENT(BoxCollider, Collider)

 public:
  static void Describe(TypeInfo<BoxCollider>& type);
  Vec3 Center() const { return center_; }
  Vec3 Size() const { return size_; }
  void SetCenter(const Vec3& center);
  void SetSize(const Vec3& size);
  ColliderShape Shape() const override;

 private:
  Vec3 center_{0, 0, 0};
  Vec3 size_{1, 1, 1};
};

class SphereCollider final : public Collider {
  TORVANE_COMPONENT(SphereCollider, Collider)

 public:
  static void Describe(TypeInfo<SphereCollider>& type);
  Vec3 Center() const { return center_; }
  float Radius() const { return radius_; }
  void SetCenter(const Vec3& center);
  void SetRadius(float radius);
  ColliderShape Shape() const override;

 private:
  Vec3 center_{0, 0, 0};
  float radius_ = 0.5f;
};

/// A cylinder with round ends along one local axis; `height` is end to end, ends included.
class CapsuleCollider final : public Collider {
  TORVANE_COMPONENT(CapsuleCollider, Collider)

 public:
  static void Describe(TypeInfo<CapsuleCollider>& type);
  Vec3 Center() const { return center_; }
  float Radius() const { return radius_; }
  float Height() const { return height_; }
  int Direction() const { return direction_; }
  void SetCenter(const Vec3& center);
  void SetRadius(float radius);
  void SetHeight(float height);
  void SetDirection(int axis);
  ColliderShape Shape() const override;

 private:
  Vec3 center_{0, 0, 0};
  float radius_ = 0.5f;
  float height_ = 2;
  int direction_ = 1;
};

/// A collider made of a run-time mesh: its convex hull, or the triangles themselves. Triangles only work static;
/// on a body the hull is used.
class MeshCollider final : public Collider {
  TORVANE_COMPONENT(MeshCollider, Collider)

 public:
  static void Describe(TypeInfo<MeshCollider>& type);
  const std::shared_ptr<const MeshData>& Mesh() const { return mesh_; }
  /// Takes the mesh as it is now; call again after changing it.
  void SetMesh(std::shared_ptr<const MeshData> mesh);
  /// The triangles of a drawn mesh (every sub-mesh), as they are now: one read from a file must be Readable().
  void SetMesh(const engine::Mesh& drawn);
  /// A scene's `mesh` field (a model file's mesh) becomes the collider's triangles when it is created.
  void OnCreate();
  bool Convex() const { return convex_; }
  void SetConvex(bool convex);
  ColliderShape Shape() const override;

 private:
  std::shared_ptr<engine::Mesh> meshAsset_;
  std::shared_ptr<const MeshData> mesh_;
  bool convex_ = false;
};

}  // namespace engine
