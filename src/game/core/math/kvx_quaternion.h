/*
 * Defines rotations as quaternions, with an angle and axis form for input and output. Operators
 * build new values, and the named mutators assign such a result back to the object. Rotating a
 * vector and inverting assume unit length, but sums, differences and scaling do not keep it, so
 * code that uses them must normalise before rotating anything.
 */
#pragma once

#include "game/core/math/kvx_vector3.h"

#include <string>

namespace KVX::Math {

/// An angle in degrees about an axis.
struct KVXAngleAxis {
  // Degrees here; conversion to radians happens inside AngleAxis and angleAxis of the quaternion.
  float angle = 0;
  KVXVector3 axis;
  KVXAngleAxis() = default;
  KVXAngleAxis(float angle, float x, float y, float z) : angle(angle), axis(x, y, z) {}
  KVXAngleAxis(float angle, KVXVector3 axis) : angle(angle), axis(axis) {}
  std::string ToString() const;
};

/// A rotation as a quaternion, vector part first. The product q0·q1 applies q1 first.
struct KVXQuaternion {
  // The defaults are the identity, so a default quaternion rotates nothing.
  float x = 0, y = 0, z = 0, w = 1;

  constexpr KVXQuaternion() = default;
  constexpr KVXQuaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
  KVXQuaternion(const engine::Quat& q) : x(q.x), y(q.y), z(q.z), w(q.w) {}  // NOLINT: converts at the boundary
  // The engine's constructor takes w first, while this type stores it last. Passing the fields in
  // stored order would compile and give a different rotation.
  operator engine::Quat() const { return engine::Quat(w, x, y, z); }        // NOLINT

  static const KVXQuaternion identity;

  void Set(float newX, float newY, float newZ, float newW) { x = newX, y = newY, z = newZ, w = newW; }
  static KVXQuaternion AngleAxis(float angle, KVXVector3 axis);
  // The conjugate, which equals the inverse only at length 1; no division by the squared length
  // takes place.
  KVXQuaternion inverse() const { return {-x, -y, -z, w}; }
  void Invert() { *this = inverse(); }
  KVXQuaternion normalized() const;
  void Normalize() { *this = normalized(); }
  KVXAngleAxis angleAxis() const;
  void angleAxis(const KVXAngleAxis& value) { *this = AngleAxis(value.angle, value.axis); }
  void SetAngleAxis(float angle, KVXVector3 axis) { *this = AngleAxis(angle, axis); }

  // Turns the z axis toward forward. forward must not be zero or parallel to up.
  static KVXQuaternion LookRotation(KVXVector3 forward, KVXVector3 up = KVXVector3::up);
  // t is not clamped: 0 gives q0, and 1 gives q1 or its negative, which is the same rotation.
  static KVXQuaternion Slerp(const KVXQuaternion& q0, const KVXQuaternion& q1, float t);
  static void Slerp(const KVXQuaternion& q0, const KVXQuaternion& q1, float t, KVXQuaternion& out) {
    out = Slerp(q0, q1, t);
  }
  /// `rotation` advanced by an angular velocity (radians per second) over dt, normalised.
  static KVXQuaternion Integrate(const KVXQuaternion& rotation, KVXVector3 angularVelocity, float dt);

  void Rotate(KVXVector3 v, KVXVector3& out) const { out = *this * v; }
  void ScaleBy(float s) { *this = *this * s; }
  void IncrementBy(const KVXQuaternion& q) { *this = *this + q; }
  void DecrementBy(const KVXQuaternion& q) { *this = *this - q; }
  void Negate() { *this = -*this; }

  // Order matters, as with matrices. Two unit quaternions give a unit product, up to rounding that
  // builds up over long chains.
  friend KVXQuaternion operator*(const KVXQuaternion& a, const KVXQuaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
  }
  friend KVXVector3 operator*(const KVXQuaternion& q, KVXVector3 v);
  // Adds component by component. This does not combine two rotations, which is the product's task;
  // it serves blending and integration.
  friend KVXQuaternion operator+(const KVXQuaternion& a, const KVXQuaternion& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
  }
  friend KVXQuaternion operator-(const KVXQuaternion& a, const KVXQuaternion& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
  }
  // Negates all four components and so keeps the rotation, unlike inverse, which keeps w.
  friend KVXQuaternion operator-(const KVXQuaternion& a) { return {-a.x, -a.y, -a.z, -a.w}; }
  friend KVXQuaternion operator*(const KVXQuaternion& a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
  friend KVXQuaternion operator*(float s, const KVXQuaternion& a) { return a * s; }
  friend KVXQuaternion operator/(const KVXQuaternion& a, float s) { return a * (1.0f / s); }

  std::string ToString() const;
};

// Defined after the class because a constexpr object needs its type to be complete; inline lets
// several sources include the header.
inline constexpr KVXQuaternion KVXQuaternion::identity{0, 0, 0, 1};

}  // namespace KVX::Math
