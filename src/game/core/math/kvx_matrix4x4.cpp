/*
 * Builds, splits, multiplies and inverts 4x4 transforms stored as four consecutive columns.
 * Construction goes through the axis and position setters, while the product and the transpose
 * reach elements by row and column through At. The determinant and the inverse are left to glm by
 * converting to the engine's matrix and back. All of this rests on the sixteen floats keeping
 * their declared order.
 */
#include "game/core/math/kvx_matrix4x4.h"

#include <cstring>

namespace KVX::Math {

const KVXMatrix4x4 KVXMatrix4x4::identity{};

KVXMatrix4x4::KVXMatrix4x4(float a00, float a01, float a02, float a03, float a10, float a11, float a12, float a13,
                           float a20, float a21, float a22, float a23, float a30, float a31, float a32, float a33)
    : m00(a00),
      m01(a01),
      m02(a02),
      m03(a03),
      m10(a10),
      m11(a11),
      m12(a12),
      m13(a13),
      m20(a20),
      m21(a21),
      m22(a22),
      m23(a23),
      m30(a30),
      m31(a31),
      m32(a32),
      m33(a33) {}

// Copies all sixteen floats in one go from m00 on, so the fields must stay contiguous and in the
// engine's column order. Reordering them or putting a field between them would break both
// conversions.
KVXMatrix4x4::KVXMatrix4x4(const engine::Mat4& m) { std::memcpy(&m00, &m[0][0], sizeof(float) * 16); }

KVXMatrix4x4::operator engine::Mat4() const {
  engine::Mat4 m;
  std::memcpy(&m[0][0], &m00, sizeof(float) * 16);
  return m;
}

namespace {
// Element (row r, column c) of the matrix of column vectors: the field m c r.
float At(const KVXMatrix4x4& m, int row, int column) { return (&m.m00)[column * 4 + row]; }
float& At(KVXMatrix4x4& m, int row, int column) { return (&m.m00)[column * 4 + row]; }
}  // namespace

// Each element is row of m1 times column of m0. The sum goes into a separate matrix, so the result
// may be assigned to either operand, as Append and Prepend do.
KVXMatrix4x4 operator*(const KVXMatrix4x4& m1, const KVXMatrix4x4& m0) {
  KVXMatrix4x4 product;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += At(m1, row, k) * At(m0, k, column);
      At(product, row, column) = sum;
    }
  }
  return product;
}

// The axes must be perpendicular and of length 1. Each branch takes one component from the
// diagonal and divides by s, four times that component, which keeps the divisor away from zero. A
// quarter turn about y has m20 = 1, m02 = -1 and trace 1, so s is about 2.83 and y and w both come
// to 0.707.
KVXQuaternion KVXMatrix4x4::rotation() const {
  // The standard extraction from an orthonormal basis, by the largest diagonal term.
  const float trace = m00 + m11 + m22;
  KVXQuaternion q;
  if (trace > 0) {
    const float s = std::sqrt(trace + 1) * 2;
    q = {(m12 - m21) / s, (m20 - m02) / s, (m01 - m10) / s, s / 4};
  } else if (m00 > m11 && m00 > m22) {
    // A half turn about x has diagonal 1, -1, -1: s is 4 and the result is (1, 0, 0, 0). With
    // trace -1, the first branch would have divided by zero.
    const float s = std::sqrt(1 + m00 - m11 - m22) * 2;
    q = {s / 4, (m10 + m01) / s, (m20 + m02) / s, (m12 - m21) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1 + m11 - m00 - m22) * 2;
    q = {(m10 + m01) / s, s / 4, (m21 + m12) / s, (m20 - m02) / s};
  } else {
    const float s = std::sqrt(1 + m22 - m00 - m11) * 2;
    q = {(m20 + m02) / s, (m21 + m12) / s, s / 4, (m01 - m10) / s};
  }
  return q.normalized();
}

// Each column is a rotated unit axis times its scale, so a point is scaled first, then rotated,
// then moved. q should have length 1, or its length leaks into the scale.
KVXMatrix4x4 KVXMatrix4x4::TRS(KVXVector3 t, const KVXQuaternion& q, KVXVector3 s) {
  KVXMatrix4x4 m;
  m.xAxis(q * KVXVector3::right * s.x);
  m.yAxis(q * KVXVector3::up * s.y);
  m.zAxis(q * KVXVector3::forward * s.z);
  m.position(t);
  return m;
}

// up need not be perpendicular to the view direction, since y is rebuilt from z and x. It must not
// be parallel to it, and eye and target must differ, or the cross product gives no usable x axis.
KVXMatrix4x4 KVXMatrix4x4::LookAt(KVXVector3 eye, KVXVector3 target, KVXVector3 up) {
  const KVXVector3 z = (target - eye).normalized();
  const KVXVector3 x = KVXVector3::Cross(up, z).normalized();
  const KVXVector3 y = KVXVector3::Cross(z, x);
  KVXMatrix4x4 m;
  m.xAxis(x);
  m.yAxis(y);
  m.zAxis(z);
  m.position(eye);
  return m;
}

// Divides by w for projective matrices. With an affine matrix w is 1 and the result equals
// MultiplyPoint3x4; a point for which w is 0 has no finite image.
KVXVector3 KVXMatrix4x4::MultiplyPoint(KVXVector3 v) const {
  const float w = v.x * m03 + v.y * m13 + v.z * m23 + m33;
  return MultiplyPoint3x4(v) / w;
}

KVXMatrix4x4 KVXMatrix4x4::transposed() const {
  KVXMatrix4x4 t;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) At(t, row, column) = At(*this, column, row);
  }
  return t;
}

float KVXMatrix4x4::determinant() const { return glm::determinant(static_cast<engine::Mat4>(*this)); }

// Needs a determinant other than zero; Invert makes that test before calling this.
KVXMatrix4x4 KVXMatrix4x4::inverse() const { return KVXMatrix4x4(glm::inverse(static_cast<engine::Mat4>(*this))); }

bool KVXMatrix4x4::Invert() {
  // The determinant scales with the cube of a uniform scale, so a scale of 0.02 (determinant
  // 0.000008) is already refused.
  if (std::fabs(determinant()) < KVXMath::Epsilon) return false;
  *this = inverse();
  return true;
}

KVXMatrix4x4 KVXMatrix4x4::inverseFast() const {
  KVXMatrix4x4 affine = *this;
  // Resets the projective terms to those of an affine matrix, so whatever they held has no effect
  // on the result.
  affine.m03 = affine.m13 = affine.m23 = 0;
  affine.m33 = 1;
  return affine.inverse();
}

bool KVXMatrix4x4::InvertFast() {
  KVXMatrix4x4 affine = *this;
  affine.m03 = affine.m13 = affine.m23 = 0;
  affine.m33 = 1;
  // Tests the affine copy, not the matrix itself, and returns before the assignment, so a refused
  // matrix keeps its projective terms too.
  if (std::fabs(affine.determinant()) < KVXMath::Epsilon) return false;
  *this = affine.inverse();
  return true;
}

}  // namespace KVX::Math
