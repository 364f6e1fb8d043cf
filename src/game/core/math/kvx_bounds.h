#pragma once

#include "engine/base/bounds.h"
#include "game/core/math/kvx_matrix4x4.h"
#include "game/core/math/kvx_vector3.h"

#include <array>

namespace KVX::Math {

/// An axis-aligned box by its corners.
struct KVXBounds {
  KVXVector3 min;
  KVXVector3 max;

  KVXBounds() = default;
  KVXBounds(KVXVector3 center, KVXVector3 size) : min(center - size / 2), max(center + size / 2) {}
  KVXBounds(const engine::Bounds& box) : min(box.min), max(box.max) {}  // NOLINT: converts at the boundary
  operator engine::Bounds() const { return {min, max}; }                // NOLINT

  KVXVector3 center() const { return (min + max) / 2; }
  KVXVector3 extents() const { return (max - min) / 2; }
  KVXVector3 size() const { return max - min; }
  /// An empty box that any point enlarges.
  void Reset();
  void Encapsulate(const KVXBounds& bounds);
  void Encapsulate(KVXVector3 point);
  void Encapsulate(float x, float y, float z) { Encapsulate(KVXVector3(x, y, z)); }
  std::array<KVXVector3, 8> GetVertices() const;
  KVXBounds Transform(const KVXMatrix4x4& matrix) const;
  /// Strict on the minimum side: a box does not contain itself.
  bool Contains(const KVXBounds& other) const {
    return KVXVector3::LessAll(min, other.min) && KVXVector3::GreaterEqualAll(max, other.max);
  }
  /// Touching boxes intersect.
  bool Intersect(const KVXBounds& other) const {
    return !KVXVector3::LessAny(max, other.min) && !KVXVector3::GreaterAny(min, other.max);
  }
};

/// The plane of points p with normal·p + distance = 0.
struct KVXPlane {
  KVXVector3 normal;
  float distance = 0;

  KVXPlane() = default;
  KVXPlane(KVXVector3 normal, float distance) : normal(normal), distance(distance) {}
  KVXPlane(KVXVector3 normal, KVXVector3 point) { SetNormalAndPoint(normal, point); }
  KVXPlane(KVXVector3 p0, KVXVector3 p1, KVXVector3 p2) { Set3Points(p0, p1, p2); }

  void SetNormalAndPoint(KVXVector3 n, KVXVector3 point) {
    normal = n;
    distance = -KVXVector3::Dot(n, point);
  }
  /// The normal is not normalised.
  void Set3Points(KVXVector3 p0, KVXVector3 p1, KVXVector3 p2) {
    normal = KVXVector3::Cross(p1 - p0, p2 - p0);
    distance = -KVXVector3::Dot(normal, p0);
  }
  float GetDistanceToPoint(KVXVector3 p) const { return KVXVector3::Dot(normal, p) + distance; }
  KVXVector3 ReflectPoint(KVXVector3 p) const { return p - 2 * GetDistanceToPoint(p) * normal; }
  KVXVector3 ReflectVector(KVXVector3 v) const { return v - 2 * KVXVector3::Dot(normal, v) * normal; }
  KVXVector3 ProjectPoint(KVXVector3 p) const { return p - GetDistanceToPoint(p) * normal; }
  KVXVector3 ProjectVector(KVXVector3 v) const { return v - KVXVector3::Dot(normal, v) * normal; }
  void Normalize();
};

}  // namespace KVX::Math
