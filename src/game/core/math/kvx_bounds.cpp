/*
 * Grows boxes point by point and rescales planes. Transform starts from the inverted box that
 * Reset leaves and encloses the corners it has moved.
 */
#include "game/core/math/kvx_bounds.h"

#include <algorithm>

namespace KVX::Math {

// With min above max on each axis, the first point added becomes both corners.
void KVXBounds::Reset() {
  constexpr float kHuge = 3.4028235e38f;
  min = {kHuge, kHuge, kHuge};
  max = {-kHuge, -kHuge, -kHuge};
}

void KVXBounds::Encapsulate(const KVXBounds& bounds) {
  Encapsulate(bounds.min);
  Encapsulate(bounds.max);
}

void KVXBounds::Encapsulate(KVXVector3 point) {
  min = {std::min(min.x, point.x), std::min(min.y, point.y), std::min(min.z, point.z)};
  max = {std::max(max.x, point.x), std::max(max.y, point.y), std::max(max.z, point.z)};
}

std::array<KVXVector3, 8> KVXBounds::GetVertices() const {
  return {KVXVector3(min.x, min.y, min.z), KVXVector3(max.x, min.y, min.z), KVXVector3(max.x, max.y, min.z),
          KVXVector3(min.x, max.y, min.z), KVXVector3(min.x, min.y, max.z), KVXVector3(max.x, min.y, max.z),
          KVXVector3(max.x, max.y, max.z), KVXVector3(min.x, max.y, max.z)};
}

// The result encloses the turned box, so it can be larger: a unit square turned 45 degrees gives
// sides of about 1.41.
KVXBounds KVXBounds::Transform(const KVXMatrix4x4& matrix) const {
  KVXBounds result;
  result.Reset();
  for (const KVXVector3& corner : GetVertices()) result.Encapsulate(matrix.MultiplyPoint3x4(corner));
  return result;
}

// Dividing both parts keeps the same plane: normal (0, 2, 0) with distance -6 becomes (0, 1, 0)
// with -3. A normal shorter than Epsilon is left unchanged.
void KVXPlane::Normalize() {
  const float length = normal.magnitude();
  if (length < KVXMath::Epsilon) return;
  normal = normal / length;
  distance /= length;
}

}  // namespace KVX::Math
