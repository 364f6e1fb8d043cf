#pragma once

#include "game/core/math/kvx_quaternion.h"
#include "game/core/math/kvx_vector3.h"

namespace KVX::Math {

/// A 4x4 matrix of column vectors stored axis by axis: (m00, m01, m02) is the image of x, (m10, m11, m12) of y,
/// (m20, m21, m22) of z and (m30, m31, m32) the translation. The product m1·m0 applies m0 first. Same memory order as
/// the engine's matrix.
struct KVXMatrix4x4 {
  float m00 = 1, m01 = 0, m02 = 0, m03 = 0;
  float m10 = 0, m11 = 1, m12 = 0, m13 = 0;
  float m20 = 0, m21 = 0, m22 = 1, m23 = 0;
  float m30 = 0, m31 = 0, m32 = 0, m33 = 1;

  KVXMatrix4x4() = default;
  KVXMatrix4x4(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13, float m20,
               float m21, float m22, float m23, float m30, float m31, float m32, float m33);
  KVXMatrix4x4(const engine::Mat4& m);  // NOLINT: converts at the boundary
  operator engine::Mat4() const;        // NOLINT

  static const KVXMatrix4x4 identity;

  KVXVector3 xAxis() const { return {m00, m01, m02}; }
  KVXVector3 yAxis() const { return {m10, m11, m12}; }
  KVXVector3 zAxis() const { return {m20, m21, m22}; }
  KVXVector3 position() const { return {m30, m31, m32}; }
  void xAxis(KVXVector3 v) { m00 = v.x, m01 = v.y, m02 = v.z; }
  void yAxis(KVXVector3 v) { m10 = v.x, m11 = v.y, m12 = v.z; }
  void zAxis(KVXVector3 v) { m20 = v.x, m21 = v.y, m22 = v.z; }
  void position(KVXVector3 v) { m30 = v.x, m31 = v.y, m32 = v.z; }

  KVXVector3 scale() const { return {xAxis().magnitude(), yAxis().magnitude(), zAxis().magnitude()}; }
  void scale(KVXVector3 s) { SetTRS(position(), rotation(), s); }
  KVXQuaternion rotation() const;
  void rotation(const KVXQuaternion& q) { SetTRS(position(), q, scale()); }
  KVXAngleAxis angleAxis() const { return rotation().angleAxis(); }
  void angleAxis(const KVXAngleAxis& value) { rotation(KVXQuaternion::AngleAxis(value.angle, value.axis)); }
  void SetTRS(KVXVector3 t, const KVXQuaternion& q, KVXVector3 s) { *this = TRS(t, q, s); }

  static KVXMatrix4x4 TRS(KVXVector3 t, const KVXQuaternion& q, KVXVector3 s);
  static KVXMatrix4x4 TRS(KVXVector3 t, const KVXAngleAxis& angleAxis, KVXVector3 s) {
    return TRS(t, KVXQuaternion::AngleAxis(angleAxis.angle, angleAxis.axis), s);
  }
  /// Object to world: z toward the target, x = up × z.
  static KVXMatrix4x4 LookAt(KVXVector3 eye, KVXVector3 target, KVXVector3 up);

  friend KVXMatrix4x4 operator*(const KVXMatrix4x4& m1, const KVXMatrix4x4& m0);
  friend KVXVector3 operator*(const KVXMatrix4x4& m, KVXVector3 v) { return m.MultiplyPoint(v); }

  KVXVector3 MultiplyPoint(KVXVector3 v) const;
  KVXVector3 MultiplyPoint3x4(KVXVector3 v) const { return xAxis() * v.x + yAxis() * v.y + zAxis() * v.z + position(); }
  KVXVector3 MultiplyVector(KVXVector3 v) const { return xAxis() * v.x + yAxis() * v.y + zAxis() * v.z; }
  void MultiplyPoint(KVXVector3 v, KVXVector3& out) const { out = MultiplyPoint(v); }
  void MultiplyPoint3x4(KVXVector3 v, KVXVector3& out) const { out = MultiplyPoint3x4(v); }
  void MultiplyVector(KVXVector3 v, KVXVector3& out) const { out = MultiplyVector(v); }
  KVXVector3 MultiplyPoint3x4(float x, float y, float z) const { return MultiplyPoint3x4({x, y, z}); }
  KVXVector3 MultiplyVector(float x, float y, float z) const { return MultiplyVector({x, y, z}); }

  /// this := this·m0
  void Append(const KVXMatrix4x4& m0) { *this = *this * m0; }
  /// this := m1·this
  void Prepend(const KVXMatrix4x4& m1) { *this = m1 * *this; }
  KVXMatrix4x4 transposed() const;
  void Transpose() { *this = transposed(); }
  float determinant() const;
  KVXMatrix4x4 inverse() const;
  /// False, and the matrix is unchanged, when |determinant| is below Epsilon.
  bool Invert();
  /// The inverse taken as affine.
  KVXMatrix4x4 inverseFast() const;
  bool InvertFast();
};

}  // namespace KVX::Math
