/*
 * Cuts a convex polygon by one plane after another, keeping the side where the distance is zero or
 * more. Corners are held as weighted indices into the input, so positions are sampled afresh for
 * each plane and the same weights can blend another buffer with the same indexing.
 */
#include "game/core/math/kvx_clip.h"

namespace KVX::Math {

// Weights p by 1 - ratio and q by ratio, so weights that sum to 1 still do. The shortcut for two
// single-index points takes their own ratios to be 1. An index present in both is listed twice,
// and Sample adds up its shares.
KVXClip::Vertex KVXClip::Vertex::Merge(const Vertex& p, const Vertex& q, float ratio) {
  if (p.vertexIndices.size() == 1 && q.vertexIndices.size() == 1) {
    return Vertex(p.vertexIndices[0], q.vertexIndices[0], ratio);
  }
  Vertex merged;
  for (size_t k = 0; k < p.vertexIndices.size(); ++k) {
    merged.vertexIndices.push_back(p.vertexIndices[k]);
    merged.ratios.push_back(p.ratios[k] * (1 - ratio));
  }
  for (size_t k = 0; k < q.vertexIndices.size(); ++k) {
    merged.vertexIndices.push_back(q.vertexIndices[k]);
    merged.ratios.push_back(q.ratios[k] * ratio);
  }
  return merged;
}

KVXVector3 KVXClip::Vertex::Sample(std::span<const KVXVector3> buffer) const {
  KVXVector3 sum;
  for (size_t k = 0; k < vertexIndices.size(); ++k) sum = sum + buffer[vertexIndices[k]] * ratios[k];
  return sum;
}

bool KVXClip::ClipPolygon(std::span<const KVXVector3> vertices, std::span<const KVXPlane> clipPlanes,
                          std::vector<Vertex>& output) {
  return ClipPolygon(vertices, clipPlanes, output, 0, static_cast<int>(vertices.size()));
}

bool KVXClip::ClipPolygon(std::span<const KVXVector3> vertices, std::span<const KVXPlane> clipPlanes,
                          std::vector<Vertex>& output, int offset, int count) {
  std::vector<Vertex> working;
  for (int i = 0; i < count; ++i) working.emplace_back(offset + i);
  std::vector<float> distances;
  for (const KVXPlane& plane : clipPlanes) {
    distances.clear();
    size_t inside = 0;
    for (const Vertex& vertex : working) {
      distances.push_back(plane.GetDistanceToPoint(vertex.Sample(vertices)));
      if (distances.back() >= 0) ++inside;
    }
    if (inside == 0) {
      working.clear();
      break;
    }
    // No corner is outside this plane, so the polygon passes on unchanged.
    if (inside == working.size()) continue;
    std::vector<Vertex> clipped;
    for (size_t i = 0; i < working.size(); ++i) {
      const size_t next = (i + 1) % working.size();
      const float di = distances[i];
      const float dn = distances[next];
      if (di >= 0) clipped.push_back(working[i]);
      // An edge that changes side adds its crossing point: distances 3 and -1 give ratio 3 / 4.
      // Because the sides differ, di - dn cannot be zero.
      if ((di >= 0) != (dn >= 0)) clipped.push_back(Vertex::Merge(working[i], working[next], di / (di - dn)));
    }
    working = std::move(clipped);
  }
  output.insert(output.end(), working.begin(), working.end());
  return !working.empty();
}

}  // namespace KVX::Math
