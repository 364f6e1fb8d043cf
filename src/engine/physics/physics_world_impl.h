#pragma once
// Private to the physics module: the simulation state behind PhysicsWorld.

#include "engine/physics/bullet_state.h"
#include "engine/scene/ref.h"

#include <vector>

namespace engine {

/// Decides which pairs of objects the broadphase passes on: by layer, never two parts of one body, never two
/// static objects, and never two solids of which none is dynamic.
struct PairFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

/// Two colliders touching in the last step, the lower creation serial first, as that one sees the touch.
struct PairEntry {
  Ref<Collider> a, b;
  uint64_t serialA = 0, serialB = 0;
  bool trigger = false;
  int substep = 0;
  Contact contact;  // for `a`: normal from b into a
};

enum class ReportPhase { Enter, Stay, Exit };

struct ReportEvent {
  ReportPhase phase;
  PairEntry pair;
};

struct PhysicsWorld::Impl {
  /// Contact pools of the size the game needs, reserved up front for the process's life (Bullet's default is 4 MiB).
  /// Counted over every driver script and 30 seeded runs through traffic, a run holds at most 14 contact manifolds and
  /// 14 pair algorithms at once, and the four-car test circuit 35 and 58. 128 of each leaves room for twice that
  /// circuit in 134 KiB (880 and 192 bytes an entry); a pool that runs out only falls back to the heap.
  static constexpr int kContactPoolSize = 128;
  static btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = kContactPoolSize;
    info.m_defaultMaxCollisionAlgorithmPoolSize = kContactPoolSize;
    return info;
  }

  explicit Impl(PhysicsWorld& owner);
  ~Impl();

  PhysicsWorld& owner;
  btDefaultCollisionConfiguration configuration{PoolSizes()};
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  PairFilter filter;

  std::vector<Collider*> colliders;  // registered, by serial
  std::vector<Rigidbody*> bodies;    // registered, by registration
  bool structureDirty = false;
  float minExtent = 1;  // the smallest collider side, for sub-stepping

  std::vector<PairEntry> pairs;    // touching after the last step, sorted
  std::vector<PairEntry> current;  // being gathered
  std::vector<ReportEvent> events;
  std::vector<Ref<Component>> receivers;
  std::vector<Collider*> subtreeColliders;  // MarkSubtreeDirty's list, kept so that a steady frame allocates nothing

  // ---- membership ----
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  void MarkDirty(Collider& collider);
  void MarkDirty(Rigidbody& body);
  void MarkSubtreeDirty(Node& node);
  bool IsRegistered(const Collider* collider) const;
  void Release(Collider& collider);
  void Release(Rigidbody& body);

  // ---- building ----
  /// Builds what changed and takes poses written to objects since; queries and steps start here.
  void Prepare();
  void RebuildCollider(Collider& collider);
  void RebuildBody(Rigidbody& body);
  /// Places the body's solids in its compound around their centre of mass.
  void AssembleCompound(Rigidbody& body, BodyState& state);
  /// The solver's body, of the mass and inertia it simulates, at the body's pose and velocity.
  void CreateSolverBody(Rigidbody& body, BodyState& state, btCollisionShape& shape);
  void DetachBody(Rigidbody& body);
  void RemoveObject(ColliderState& state);
  void InsertObject(btCollisionObject& object, int layer, bool isBody, bool collides);
  Rigidbody* FindBodyFor(Collider& collider) const;
  void RecomputeMinExtent();

  // ---- poses ----
  /// Takes the object's pose as a teleport if game code wrote it since the engine last did.
  void SyncBodyFromNode(Rigidbody& body);
  void SyncCollider(Collider& collider);
  void WriteBodyToNode(Rigidbody& body, const Vec3& position, const Quat& rotation);
  btTransform BodyTransform(const BodyState& state) const;
  /// The pose of a collider's shape in its body's frame (before the centre-of-mass shift).
  btTransform InBody(const Collider& collider, const Rigidbody& body) const;
  /// The world transform of a collider's shape.
  btTransform ColliderTransform(const Collider& collider) const;

  // ---- stepping ----
  void Step(float seconds);
  int SubStepsFor(float seconds) const;
  /// Takes the teleports, wake-ups and sleep requests made since the last step, and keeps where each body starts.
  void StartStep();
  /// Gives the solver one sub-step's forces and velocities, and the kinematic bodies' poses `progress` of the way.
  void HandToSolver(float dt, int substep, float progress);
  void SweepKinematic(BodyState& state, float progress);
  /// Reads the solver's velocities and poses back, keeping what frozen axes hold back.
  void TakeFromSolver();
  /// Clears what was added for the step and writes the poses to the nodes.
  void FinishStep();
  void PlaceColliderObjects();
  void ApplyForces(Rigidbody& body, float seconds, bool first);
  void GatherContacts(int substep);
  void BuildEvents();
  void Deliver();
  void DeliverSide(Collider& self, Collider& other, const PairEntry& pair, ReportPhase phase, bool isA);

  // ---- queries ----
  float FarDistance(const Vec3& origin) const;
  bool ContainsPoint(const Collider& collider, const Vec3& point) const;
};

}  // namespace engine
