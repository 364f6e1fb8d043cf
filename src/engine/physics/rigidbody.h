#pragma once

#include "engine/physics/physics_types.h"
#include "engine/scene/component.h"

#include <memory>

namespace engine {

class PhysicsWorld;
struct BodyState;

/// Bits of Rigidbody::Constraints: axes that the solver, forces and gravity leave alone.
enum RigidbodyConstraints : uint32_t {
  kFreezeNone = 0,
  kFreezePositionX = 2,
  kFreezePositionY = 4,
  kFreezePositionZ = 8,
  kFreezeRotationX = 16,
  kFreezeRotationY = 32,
  kFreezeRotationZ = 64,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

/// Makes its object move under forces, gravity and contacts. Its colliders are those on its object and on
/// descendants without a body of their own.
///
/// The body's pose is its object's pose. Writing the object's position or rotation moves the body there before the
/// next step and keeps its velocity, frozen axes or not: a frozen axis binds only the solver, forces and gravity. A
/// velocity set on a frozen axis is kept and takes effect once the axis is released. With `interpolate`, the object
/// is drawn between the last two steps, while the Rigidbody reads the simulated pose.
///
/// Mass may be huge or infinite: such a body stays dynamic, keeps its velocity through contacts, and pushes others.
class Rigidbody final : public Component {
  TORVANE_COMPONENT(Rigidbody, Component)

 public:
  static void Describe(TypeInfo<Rigidbody>& type);
  Rigidbody();
  ~Rigidbody() override;

  void OnEnable();
  void OnDisable();

  // ---- settings ----
  float Mass() const { return mass_; }
  void SetMass(float mass);
  /// Linear drag per second: each step divides the velocity by 1 + drag x step.
  float Drag() const { return drag_; }
  void SetDrag(float drag) { drag_ = drag < 0 ? 0 : drag; }
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag) { angularDrag_ = drag < 0 ? 0 : drag; }
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool use) { useGravity_ = use; }
  /// A kinematic body follows its object (or MovePosition) and pushes dynamic ones, unmoved by them.
  bool IsKinematic() const { return isKinematic_; }
  void SetKinematic(bool kinematic);
  bool Interpolate() const { return interpolate_; }
  void SetInterpolate(bool interpolate) { interpolate_ = interpolate; }
  uint32_t Constraints() const { return constraints_; }
  void SetConstraints(uint32_t constraints);
  /// The cap on angular speed, in radians per second (7 unless set).
  float MaxAngularVelocity() const { return maxAngularVelocity_; }
  void SetMaxAngularVelocity(float radiansPerSecond) { maxAngularVelocity_ = radiansPerSecond; }
  /// Below this speed (units per second) a body at rest may sleep; 0 keeps it awake always.
  float SleepThreshold() const { return sleepThreshold_; }
  void SetSleepThreshold(float speed);

  // ---- state; each write reads back at once ----
  Vec3 Velocity() const;
  void SetVelocity(const Vec3& velocity);
  /// Radians per second about each world axis.
  Vec3 AngularVelocity() const;
  void SetAngularVelocity(const Vec3& velocity);
  /// The simulated pose (not the drawn one of an interpolated body).
  Vec3 Position() const;
  Quat Rotation() const;
  /// Moves body and object at once, as a teleport.
  void SetPosition(const Vec3& position);
  void SetRotation(const Quat& rotation);
  /// Moves there during the next step: a kinematic body sweeps and pushes, a dynamic one is placed.
  void MovePosition(const Vec3& position);
  void MoveRotation(const Quat& rotation);
  /// The velocity of a world point carried by the body.
  Vec3 GetPointVelocity(const Vec3& worldPoint) const;

  /// In the object's space; by default the volume centre of its solid colliders.
  Vec3 CenterOfMass() const;
  void SetCenterOfMass(const Vec3& local);
  void ResetCenterOfMass();
  Vec3 WorldCenterOfMass() const;
  /// The diagonal inertia tensor in the object's axes; by default from the colliders' bounding box and the mass.
  Vec3 InertiaTensor() const;
  void SetInertiaTensor(const Vec3& diagonal);
  void ResetInertiaTensor();

  // ---- forces: gathered, then applied at the next step ----
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vec3& localTorque, ForceMode mode = ForceMode::Force);
  /// A force at a world point: the force at the centre of mass plus the torque of its arm.
  void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
  /// A push away from `center`, whose strength falls linearly to 0 at `radius`, measured to the body's nearest
  /// point. It acts at the centre of mass, directed from `center` lowered by `upwardsModifier`, which lifts the
  /// body as it pushes.
  void AddExplosionForce(float force, const Vec3& center, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

 private:
  friend class PhysicsWorld;
  friend struct PhysicsWorldAccess;
  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool interpolate_ = false;
  uint32_t constraints_ = 0;
  float maxAngularVelocity_ = 7;
  float sleepThreshold_ = 0.005f;
  Vec3 centerOfMass_{0, 0, 0};
  Vec3 inertia_{0, 0, 0};
  bool customCenterOfMass_ = false;
  bool customInertia_ = false;
  PhysicsWorld* physics_ = nullptr;
  std::unique_ptr<BodyState> state_;
};

}  // namespace engine
