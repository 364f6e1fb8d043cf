#pragma once

#include "engine/base/math.h"

#include <cstdint>
#include <vector>

namespace engine {

/// Triangles for a mesh collider: positions, and three indices per triangle. A drawn mesh gives its own with
/// MeshCollider::SetMesh.
struct MeshData {
  std::vector<Vec3> positions;
  std::vector<uint32_t> indices;
};

}  // namespace engine
