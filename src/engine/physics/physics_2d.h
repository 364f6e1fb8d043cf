#pragma once

#include "engine/physics/physics_types.h"
#include "engine/scene/component.h"
#include "engine/scene/world.h"

#include <vector>

namespace engine {

class Rigidbody2D;

/// A flat area in its object's x-y plane, for touch tests and, on hinged bodies, for pushing.
class Collider2D : public Component {
  TORVANE_COMPONENT(Collider2D, Component)

 public:
  static void Describe(TypeInfo<Collider2D>& type);
  ~Collider2D() override;
  void OnEnable();
  void OnDisable();

  Vec2 Offset() const { return offset_; }
  void SetOffset(const Vec2& offset) { offset_ = offset; }
  /// Whether a world point lies inside, by the object's transform as it is now.
  virtual bool OverlapPoint(const Vec2& worldPoint) const = 0;
  /// The body that carries it: on its object or an ancestor; null when static.
  Rigidbody2D* AttachedRigidbody() const;
  uint64_t Serial() const { return serial_; }

 protected:
  Collider2D();
  /// A world point in the object's own space (x and y; z is ignored).
  Vec2 ToLocal(const Vec2& worldPoint) const;

 private:
  friend class Physics2D;
  Vec2 offset_{0, 0};
  uint64_t serial_;
  Physics2D* physics_ = nullptr;
};

class BoxCollider2D final : public Collider2D {
  TORVANE_COMPONENT(BoxCollider2D, Collider2D)

 public:
  static void Describe(TypeInfo<BoxCollider2D>& type);
  Vec2 Size() const { return size_; }
  void SetSize(const Vec2& size) { size_ = size; }
  bool OverlapPoint(const Vec2& worldPoint) const override;

 private:
  Vec2 size_{1, 1};
};

class CircleCollider2D final : public Collider2D {
  TORVANE_COMPONENT(CircleCollider2D, Collider2D)

 public:
  static void Describe(TypeInfo<CircleCollider2D>& type);
  float Radius() const { return radius_; }
  void SetRadius(float radius) { radius_ = radius; }
  /// The radius in world units, by the larger of the object's x and y scale.
  float WorldRadius() const;
  Vec2 WorldCenter() const;
  bool OverlapPoint(const Vec2& worldPoint) const override;

 private:
  float radius_ = 0.5f;
};

/// A body that turns in the x-y plane about its HingeJoint2D. It has no linear motion: it is for wheels, arrows and
/// flaps. Angles and angular velocities are in degrees; positive turns counter-clockwise on screen (x right, y up).
class Rigidbody2D final : public Component {
  TORVANE_COMPONENT(Rigidbody2D, Component)

 public:
  static void Describe(TypeInfo<Rigidbody2D>& type);
  ~Rigidbody2D() override;
  void OnEnable();
  void OnDisable();

  /// A kinematic body turns at its own angular velocity, which motors, springs and pushes leave alone.
  bool IsKinematic() const { return isKinematic_; }
  void SetKinematic(bool kinematic) { isKinematic_ = kinematic; }
  float AngularVelocity() const { return angularVelocity_; }
  void SetAngularVelocity(float degreesPerSecond) { angularVelocity_ = degreesPerSecond; }
  /// The object's angle about z, in [0, 360).
  float Rotation() const;
  void SetRotation(float degrees);
  /// Resistance to turning, in mass x units²; pushes share their effect by it.
  float Inertia() const { return inertia_; }
  void SetInertia(float inertia) { inertia_ = inertia > 0 ? inertia : 1e-6f; }
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag) { angularDrag_ = drag < 0 ? 0 : drag; }
  /// A torque for the next step, in inertia x degrees per second².
  void AddTorque(float torque) { torque_ += torque; }

 private:
  friend class Physics2D;
  bool isKinematic_ = false;
  float angularVelocity_ = 0;
  float inertia_ = 1;
  float angularDrag_ = 0.05f;
  float torque_ = 0;
  Physics2D* physics_ = nullptr;
};

/// Pins its object's Rigidbody2D to the world at an anchor, about which it turns, with an optional motor, angle
/// limits and a spring back to the angle it started at.
class HingeJoint2D final : public Component {
  TORVANE_COMPONENT(HingeJoint2D, Component)

 public:
  static void Describe(TypeInfo<HingeJoint2D>& type);
  void OnEnable();

  /// The pivot in the object's space.
  Vec2 Anchor() const { return anchor_; }
  void SetAnchor(const Vec2& anchor) { anchor_ = anchor; }

  bool UseMotor() const { return useMotor_; }
  void SetUseMotor(bool use) { useMotor_ = use; }
  /// Degrees per second; positive turns clockwise. Speed 0 brakes.
  float MotorSpeed() const { return motorSpeed_; }
  void SetMotorSpeed(float degreesPerSecond) { motorSpeed_ = degreesPerSecond; }
  /// The most torque the motor gives, in inertia x degrees per second².
  float MaxMotorTorque() const { return maxMotorTorque_; }
  void SetMaxMotorTorque(float torque) { maxMotorTorque_ = torque; }

  bool UseLimits() const { return useLimits_; }
  /// Limits of the joint angle, in degrees from the angle at which the joint was enabled.
  void SetLimits(float lower, float upper) { useLimits_ = true, lowerAngle_ = lower, upperAngle_ = upper; }
  void SetUseLimits(bool use) { useLimits_ = use; }

  bool UseSpring() const { return useSpring_; }
  /// A spring toward the rest angle: `stiffness` is angular acceleration per degree away (1/s²), `damping` per
  /// second.
  void SetSpring(float stiffness, float damping) {
    useSpring_ = true, springStiffness_ = stiffness, springDamping_ = damping;
  }
  void SetUseSpring(bool use) { useSpring_ = use; }

  /// The angle from the rest angle, in (-180, 180].
  float JointAngle() const;
  /// The pivot in the world, wherever the object has been moved.
  Vec2 WorldAnchor() const;

 private:
  friend class Physics2D;

  Vec2 anchor_{0, 0};
  bool useMotor_ = false;
  float motorSpeed_ = 0;
  float maxMotorTorque_ = 10000;
  bool useLimits_ = false;
  float lowerAngle_ = 0;
  float upperAngle_ = 0;
  bool useSpring_ = false;
  float springStiffness_ = 0;
  float springDamping_ = 0;
  bool rested_ = false;
  float restAngle_ = 0;  // the object's own angle about z when first enabled
};

/// The 2D world: touch areas and hinged bodies. Whoever builds the World adds it:
///   world.SetPhysics2D(&world.AddSystem(std::make_unique<Physics2D>(world)));
/// Point tests read the transforms as they are at the call, so they work while the time scale is 0.
class Physics2D final : public WorldSystem {
 public:
  explicit Physics2D(World& world);
  ~Physics2D() override;

  /// The first collider that holds the point, in creation order; null when none.
  Collider2D* OverlapPoint(const Vec2& point, uint32_t layerMask = kAllLayers) const;
  /// All of them, in creation order; returns their number.
  int OverlapPointAll(const Vec2& point, std::vector<Collider2D*>& out, uint32_t layerMask = kAllLayers) const;

  /// Turns the bodies: torques, motors, springs and drag, then pushes between colliders of two different bodies
  /// (circles against boxes and circles; a collider with no body pushes nothing), then limits.
  void FixedStep(float seconds) override;

 private:
  friend class Collider2D;
  friend class Rigidbody2D;
  void Turn(Rigidbody2D& body, float degrees);
  void Push(float seconds);

  World& world_;
  std::vector<Collider2D*> colliders_;  // by serial
  std::vector<Rigidbody2D*> bodies_;
};

}  // namespace engine
