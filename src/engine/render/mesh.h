#pragma once

#include "engine/assets/asset.h"
#include "engine/base/bounds.h"
#include "engine/base/math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

/// A vertex as drawn: position, normal, colour (linear, 8 bits a channel) and texture coordinate.
struct Vertex {
  Vec3 position{0, 0, 0};
  Vec3 normal{0, 1, 0};
  uint8_t color[4] = {255, 255, 255, 255};
  Vec2 uv{0, 0};

  void SetColor(const Color& c);
};

/// A range of a mesh's indices drawn with one material: the renderer's material of the same number.
struct SubMesh {
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

/// Triangles with per-vertex colour, from a model file (.glb) or built in code. Edit the arrays, then call
/// `Changed()`: the GPU copy is refreshed on the next draw, and only then.
class Mesh final : public Asset {
 public:
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  /// Empty means one sub-mesh of all indices.
  std::vector<SubMesh> subMeshes;

  Mesh() = default;
  ~Mesh() override;

  /// Recomputes the bounds and marks the GPU copy stale.
  void Changed();
  /// Smooth normals from the triangles (flat where vertices are not shared).
  void RecalculateNormals();
  const Bounds& LocalBounds() const { return bounds_; }
  int SubMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
  SubMesh GetSubMesh(int index) const;
  int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
  /// Grows with every Changed().
  uint32_t Version() const { return version_; }

  /// Appends a box of `size` centred on `center`, each face its own four vertices.
  void AddBox(const Vec3& center, const Vec3& size, const Color& color);
  /// Appends a flat rectangle in the xz plane facing +y, with texture coordinates 0..`uvScale`.
  void AddPlane(const Vec3& center, const Vec2& size, const Color& color, const Vec2& uvScale = {1, 1});

  /// Binds the vertex array for drawing, uploading first when needed. Needs a current context.
  void BindForDrawing();
  /// Marks that the next upload may be streamed often (particles, text).
  void SetDynamic(bool dynamic) { dynamic_ = dynamic; }

 private:
  Bounds bounds_ = Bounds::None();
  uint32_t vertexArray_ = 0;
  uint32_t buffers_[2] = {0, 0};
  size_t vertexCapacity_ = 0;
  size_t indexCapacity_ = 0;
  uint32_t generation_ = 0;
  uint32_t version_ = 0;
  bool uploaded_ = false;
  bool dynamic_ = false;
};

}  // namespace engine
