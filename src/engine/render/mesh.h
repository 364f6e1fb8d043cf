#pragma once

#include "engine/assets/asset.h"
#include "engine/base/bounds.h"
#include "engine/base/math.h"

#include <cstdint>
#include <functional>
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
///
/// A mesh read from a file holds its arrays only while it goes to the GPU, unless something has asked to read them
/// (`Readable()`: batching, colliders), which reads them again from the file if they are gone and keeps them from
/// then on. Its counts, sub-meshes and bounds stay either way.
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
  /// The farthest any vertex lies from the centre of the bounds: turned, a round mesh (a wheel's rim) reaches no
  /// farther than this, where its turned box would.
  float LocalRadius() const { return radius_; }
  int SubMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
  SubMesh GetSubMesh(int index) const;
  int TriangleCount() const { return IndexCount() / 3; }
  /// The arrays' lengths, also once they have been let go.
  int VertexCount() const { return arraysGone_ ? vertexCount_ : static_cast<int>(vertices.size()); }
  int IndexCount() const { return arraysGone_ ? indexCount_ : static_cast<int>(indices.size()); }
  /// Grows with every Changed().
  uint32_t Version() const { return version_; }
  /// Grows with every Changed() but those of `ChangedKeepingLook`: what the mesh looks like drawn.
  uint32_t LookVersion() const { return lookVersion_; }
  /// As Changed(), for arrays that draw the same pixels as before with the textures they draw with now: a text's
  /// quads laid again at the coordinates of its grown glyph atlas.
  void ChangedKeepingLook();

  /// Appends a box of `size` centred on `center`, each face its own four vertices.
  void AddBox(const Vec3& center, const Vec3& size, const Color& color);
  /// Appends a flat rectangle in the xz plane facing +y, with texture coordinates 0..`uvScale`.
  void AddPlane(const Vec3& center, const Vec2& size, const Color& color, const Vec2& uvScale = {1, 1});

  /// Binds the vertex array for drawing, uploading first when needed. Needs a current context.
  void BindForDrawing();
  /// Sends the mesh to the GPU now, outside drawing, if it is not there; a mesh read from a file reads it first.
  /// Does nothing without a context.
  void Prepare();
  /// Marks that the next upload may be streamed often (particles, text): the GPU's copy then keeps room to grow into,
  /// a quarter more than it was sent with as it last grew.
  void SetDynamic(bool dynamic) { dynamic_ = dynamic; }
  /// The vertices and indices that the GPU's copy has room for now.
  size_t VertexRoom() const { return vertexCapacity_ / sizeof(Vertex); }
  size_t IndexRoom() const { return indexCapacity_ / sizeof(uint32_t); }

  /// Room for vertices and indices, and how many have been written there.
  struct Writing {
    Vertex* vertices = nullptr;
    uint32_t* indices = nullptr;
    size_t vertexRoom = 0, indexRoom = 0;
    size_t vertexCount = 0, indexCount = 0;
  };
  /// For a mesh filled anew on every frame (a batch): room for `vertices` and `indices` in its GPU copy, which grows
  /// with a quarter to spare, mapped to be written straight, so that the mesh holds no arrays. `FinishWriting` hands
  /// it back, and the mesh draws what was written, as its one sub-mesh, until it is next written. Needs a current
  /// context; draw nothing in between.
  Writing StartWriting(size_t vertices, size_t indices);
  void FinishWriting(const Writing& written);

  /// Fills `mesh`'s arrays from the mesh's source again; false when it cannot.
  using Reread = std::function<bool(Mesh& mesh)>;
  /// Lets the arrays go after each upload: `reread` brings them back when they are asked for.
  void LetGoOfArraysOnceUploaded(Reread reread);
  /// Lets the arrays go now as well: `reread` brings them back as the mesh first goes to the GPU, or when they are
  /// asked for. A model that a scene loads but does not draw yet then holds only its counts, sub-meshes and bounds.
  void LetGoOfArraysUntilDrawn(Reread reread);
  /// How long arrays read again by `Readable()` stay.
  enum class Hold {
    kFromNowOn,
    /// Until `LetGoOfArraysAgain()`: what is built from them once (a batch) keeps no copy in the mesh.
    kAWhile,
  };
  /// Makes sure `vertices` and `indices` hold the mesh, reading them again if they were let go, and keeps them from
  /// now on (or a while). False (and the arrays empty) when they cannot be read again: the mesh then gives up reading
  /// and stays drawn from its GPU copy, if it has one.
  bool Readable(Hold hold = Hold::kFromNowOn);
  /// Lets go again of arrays read to be held a while; nothing for a mesh that keeps its arrays.
  void LetGoOfArraysAgain() {
    heldAWhile_ = false;
    LetGoOfArrays();
  }
  /// Whether the arrays are held now.
  bool HoldsArrays() const { return !arraysGone_; }
  /// Whether the arrays are held or can be read again.
  bool ArraysReachable() const { return !arraysGone_ || reread_ != nullptr; }
  /// Whether the mesh has a copy on the GPU of the current context.
  bool OnGpu() const;

  /// Carries out a pending LetGoOfUnusedModelsAfter once its frames have been drawn (the textures' frame count); the
  /// render system calls it as each frame starts. Does nothing without a context.
  static void LetGoOfUnusedModels();

 private:
  friend void LetGoOfUnusedModelsAfter(uint64_t frames);
  void LetGoOfArrays();
  bool ReadArraysAgain();
  /// Binds the vertex array, made first if it is new or was made under a context that is gone.
  void BindVertexArray();
  void DeleteGpuCopy();
  void Unlist();

  Reread reread_;
  int vertexCount_ = 0;
  int indexCount_ = 0;
  bool arraysGone_ = false;
  bool heldAWhile_ = false;
  Bounds bounds_ = Bounds::None();
  float radius_ = 0;
  uint32_t vertexArray_ = 0;
  uint32_t buffers_[2] = {0, 0};
  size_t vertexCapacity_ = 0;
  size_t indexCapacity_ = 0;
  uint32_t generation_ = 0;
  uint32_t version_ = 0;
  uint32_t lookVersion_ = 0;
  bool uploaded_ = false;
  bool dynamic_ = false;
  /// The textures' frame count as the mesh was last drawn or prepared.
  uint64_t lastUsedFrame_ = 0;
  /// The mesh's place among those read from a file with a GPU copy (-1: not among them).
  int listed_ = -1;
};

/// Asks that, once `frames` more frames have been drawn, every model read from a file that no draw has used in them
/// and nothing has prepared leave the GPU, keeping its counts, sub-meshes and bounds: the run's road, traffic and
/// scenery as the game turns to pages that draw none of them. One that leaves is read from its file again and sent
/// back as it is next prepared or drawn. A later request replaces one not yet carried out; meshes built or edited in
/// code keep their place.
void LetGoOfUnusedModelsAfter(uint64_t frames);

}  // namespace engine
