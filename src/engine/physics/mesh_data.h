#pragma once

#include "engine/base/math.h"

#include <cstdint>
#include <vector>

namespace engine {

/// Triangles for a mesh collider: positions, and three indices per triangle.
// TODO: take the render module's run-time Mesh here once it exists, so that a drawn mesh can be its own collider.
struct MeshData {
  std::vector<Vec3> positions;
  std::vector<uint32_t> indices;
};

}  // namespace engine
