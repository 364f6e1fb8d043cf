#pragma once

#include "engine/base/math.h"

namespace engine {

/// An axis-aligned box by its corners. The default box is a point at the origin; `None()` is an empty box that any
/// point enlarges.
struct Bounds {
  Vec3 min{0, 0, 0};
  Vec3 max{0, 0, 0};

  static Bounds None() { return {Vec3(1e30f), Vec3(-1e30f)}; }
  static Bounds FromCenterExtents(const Vec3& center, const Vec3& extents) {
    return {center - extents, center + extents};
  }

  Vec3 Min() const { return min; }
  Vec3 Max() const { return max; }
  Vec3 Center() const { return (min + max) * 0.5f; }
  /// Half the size.
  Vec3 Extents() const { return (max - min) * 0.5f; }
  Vec3 Size() const { return max - min; }
  bool Empty() const { return min.x > max.x; }
  bool Contains(const Vec3& point) const {
    return point.x >= min.x && point.y >= min.y && point.z >= min.z && point.x <= max.x && point.y <= max.y &&
           point.z <= max.z;
  }
  bool Intersects(const Bounds& other) const {
    return !(other.min.x > max.x || other.min.y > max.y || other.min.z > max.z || other.max.x < min.x ||
             other.max.y < min.y || other.max.z < min.z);
  }
  void Encapsulate(const Vec3& point) {
    min = glm::min(min, point);
    max = glm::max(max, point);
  }
  void Encapsulate(const Bounds& other) {
    if (other.Empty()) return;
    Encapsulate(other.min);
    Encapsulate(other.max);
  }
  /// The box around this one after a transform.
  Bounds Transformed(const Mat4& matrix) const;
};

}  // namespace engine
