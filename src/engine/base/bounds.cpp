#include "engine/base/bounds.h"

namespace engine {

Bounds Bounds::Transformed(const Mat4& matrix) const {
  if (Empty()) return *this;
  // The box of a transformed box: centre moved, extents through the absolute matrix.
  const Vec3 center = TransformPoint(matrix, Center());
  const Vec3 half = Size() * 0.5f;
  Vec3 extent{0, 0, 0};
  for (int axis = 0; axis < 3; ++axis) extent += glm::abs(Vec3(matrix[axis])) * half[axis];
  return {center - extent, center + extent};
}

}  // namespace engine
