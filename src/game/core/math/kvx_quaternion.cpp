/*
 * Turns angles, axes and directions into quaternions and back, and blends or advances rotations.
 * LookRotation goes through a matrix, and vectors are rotated by the quaternion product. Most
 * results rely on unit length, which normalized restores.
 */
#include "game/core/math/kvx_quaternion.h"

#include "game/core/math/kvx_matrix4x4.h"

#include <fmt/format.h>

namespace KVX::Math {

std::string KVXAngleAxis::ToString() const { return fmt::format("({}, {}, {}, {})", axis.x, axis.y, axis.z, angle); }

// The axis may have any length but zero. 90 degrees about up gives half = 0.785 radians and (0,
// 0.707, 0, 0.707).
KVXQuaternion KVXQuaternion::AngleAxis(float angle, KVXVector3 axis) {
  const KVXVector3 unit = axis.normalized();
  const float half = KVXMath::ToRadians * angle / 2;
  const float s = std::sin(half);
  return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}

KVXVector3 operator*(const KVXQuaternion& q, KVXVector3 v) {
  // inverse only negates the vector part, so q must have length 1; a q of length 2 would stretch v
  // by 4.
  const KVXQuaternion rotated = q * KVXQuaternion(v.x, v.y, v.z, 0) * q.inverse();
  return {rotated.x, rotated.y, rotated.z};
}

KVXQuaternion KVXQuaternion::normalized() const {
  const float squared = x * x + y * y + z * z + w * w;
  // Too short to hold a direction: the answer is no rotation, and the division by almost zero is
  // avoided.
  if (squared < KVXMath::SqrEpsilon) return identity;
  return *this * (1.0f / std::sqrt(squared));
}

KVXAngleAxis KVXQuaternion::angleAxis() const {
  KVXQuaternion q = *this;
  // Rounding can push w just above 1, where acos gives NaN.
  if (q.w > 1) q.Normalize();
  const float angle = 2 * std::acos(q.w) * KVXMath::ToDegrees;
  const float s = std::sqrt(1 - q.w * q.w);
  // Near no rotation the axis is undefined and s would be a divisor near zero, so the raw vector
  // part is returned, not a unit axis.
  if (s < KVXMath::Epsilon) return {angle, KVXVector3(q.x, q.y, q.z)};
  return {angle, KVXVector3(q.x / s, q.y / s, q.z / s)};
}

KVXQuaternion KVXQuaternion::LookRotation(KVXVector3 forward, KVXVector3 up) {
  return KVXMatrix4x4::LookAt(KVXVector3::zero, forward, up).rotation();
}

KVXQuaternion KVXQuaternion::Slerp(const KVXQuaternion& q0, const KVXQuaternion& q1In, float t) {
  KVXQuaternion q1 = q1In;
  float dot = q0.x * q1.x + q0.y * q1.y + q0.z * q1.z + q0.w * q1.w;
  // q and -q are the same rotation; flipping one makes the blend take the shorter way round.
  if (dot < 0) {
    q1 = -q1;
    dot = -dot;
  }
  // Close rotations are blended linearly and normalised, because sine nears 0 as dot nears 1 and
  // the divisions below would lose precision.
  if (dot >= 0.95f) return (q0 * (1 - t) + q1 * t).normalized();
  const float theta = std::acos(dot);
  const float sine = std::sin(theta);
  return q0 * (std::sin((1 - t) * theta) / sine) + q1 * (std::sin(t * theta) / sine);
}

// One first-order step. spin stands on the left, so the velocity is in the outer frame, not the
// rotating body's. From identity, 1 radian per second about y over 0.1 s adds 0.05 to y;
// normalising then removes the growth in length.
KVXQuaternion KVXQuaternion::Integrate(const KVXQuaternion& rotation, KVXVector3 angularVelocity, float dt) {
  const KVXQuaternion spin(angularVelocity.x, angularVelocity.y, angularVelocity.z, 0);
  return (rotation + (spin * rotation) * (dt / 2)).normalized();
}

std::string KVXQuaternion::ToString() const { return fmt::format("({}, {}, {}, {})", x, y, z, w); }

}  // namespace KVX::Math
