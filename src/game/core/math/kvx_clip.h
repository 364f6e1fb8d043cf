#pragma once

#include "game/core/math/kvx_bounds.h"
#include "game/core/math/kvx_vector3.h"

#include <span>
#include <vector>

namespace KVX::Math {

/// Clips a convex polygon against planes, keeping for every output point how it blends the input vertices.
class KVXClip {
 public:
  /// A point as the weighted sum of input vertices.
  struct Vertex {
    std::vector<int> vertexIndices;
    std::vector<float> ratios;

    Vertex() = default;
    explicit Vertex(int index) : vertexIndices{index}, ratios{1} {}
    Vertex(int i, int j, float ratio) : vertexIndices{i, j}, ratios{1 - ratio, ratio} {}

    static Vertex Merge(const Vertex& p, const Vertex& q, float ratio);
    KVXVector3 Sample(std::span<const KVXVector3> buffer) const;
  };

  /// Clips the whole polygon; appends the result to `output`; true when something remains.
  static bool ClipPolygon(std::span<const KVXVector3> vertices, std::span<const KVXPlane> clipPlanes,
                          std::vector<Vertex>& output);
  /// The same for `count` vertices starting at `offset`.
  static bool ClipPolygon(std::span<const KVXVector3> vertices, std::span<const KVXPlane> clipPlanes,
                          std::vector<Vertex>& output, int offset, int count);
};

}  // namespace KVX::Math
