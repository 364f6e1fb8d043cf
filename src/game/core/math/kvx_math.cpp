/*
 * Classifies b against a; containment is tested first, because a contained box would otherwise
 * count as merely overlapping.
 */
#include "game/core/math/kvx_math.h"

#include "game/core/math/kvx_bounds.h"

namespace KVX::Math {

KVXMath::ClipStatus KVXMath::GetClipStatus(const KVXBounds& a, const KVXBounds& b) {
  if (a.Contains(b)) return ClipStatus::Inside;
  return a.Intersect(b) ? ClipStatus::Overlapping : ClipStatus::Outside;
}

}  // namespace KVX::Math
