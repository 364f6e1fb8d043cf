#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "game/ui/legacy/legacy_rect.h"

#include <map>
#include <memory>
#include <vector>

namespace engine {
class Material;
class Mesh;
class MeshRenderer;
class Texture;
}  // namespace engine

class OverlaysLayer;

/// All the overlays of one texture: a slot of four corners per overlay in one run-time mesh, with a sub-mesh (and a
/// material) per depth, so that a texture costs one draw per depth in use. Slots are handed out from the top down,
/// and a full batch doubles. Changes are flagged and written by `Flush`, into the one of two meshes that was not
/// drawn last.
///
/// Corners are placed in the overlay camera's units: a pixel rectangle P (the interface camera's, or a clipping
/// rectangle's) maps to a viewport of height 1 centred on the camera.
class OverlaysBatch final : public engine::Component {
  TORVANE_COMPONENT(OverlaysBatch, engine::Component)

 public:
  enum DirtyFlags : int { None = 0, Indices = 1, Vertices = 2, UVs = 4, Colors = 8 };
  /// The depth of sub-mesh 0 of the first batch of a layer; each later one sits 100 below.
  static constexpr int kFirstBaseDepth = 3200;
  static constexpr int kBaseDepthStep = 100;

  static void Describe(engine::TypeInfo<OverlaysBatch>& type);

  void Initialize(OverlaysLayer* layer, int capacity, std::shared_ptr<engine::Material> baseMaterial,
                  std::shared_ptr<engine::Texture> image, const engine::Mat4& matrix, int baseDepth,
                  bool dontDestroyOnLoad);
  /// Grows to `capacity` slots; the new slots go on the free stack so that the highest is handed out first.
  void Reserve(int capacity);
  /// Takes a slot (doubling a full batch) and fills it; answers the slot.
  int AddOverlay(const engine::Mat4& matrix, const KVX::UI::Rect& screenRect, const KVX::UI::Rect& imageRect,
                 const engine::Color& color);
  /// `pixelRect` is the rectangle the corners are placed against, bottom-up pixels as a camera's.
  void FillVertices(int slot, const engine::Mat4& matrix, const KVX::UI::Rect& screenRect,
                    const engine::Vec4& pixelRect);
  void FillUVs(int slot, const KVX::UI::Rect& imageRect);
  void FillColors(int slot, const engine::Color& color);
  void SetVisibility(int slot, bool visible);
  void SetDepth(int slot, int depth);
  void RemoveOverlay(int slot);
  /// The sub-mesh that draws `depth`, made with its own material when new.
  int GetSubMeshIndex(int depth);
  void Flush();
  /// Drops the materials and meshes and the batch's object.
  void Destroy();

  OverlaysLayer* Layer() const { return layer_; }
  void SetLayer(OverlaysLayer* layer) { layer_ = layer; }
  int BaseDepth() const { return baseDepth_; }
  bool IsDirty() const { return (meshSwap_ ? dirtyFlags_ : dirtyFlags2_) != None; }
  const std::shared_ptr<engine::Texture>& Image() const { return image_; }
  const engine::Mat4& Transform() const { return baseTransform_; }
  int Capacity() const { return capacity_; }

  // Read by tests and the driver's counts.
  int UsedCount() const { return static_cast<int>(usedIndices_.size()); }
  int SubMeshCount() const { return static_cast<int>(subMeshQuadsCount_.size()); }
  bool RendererEnabled() const;
  const engine::Mesh* ShownMesh() const;
  engine::Vec3 Corner(int slot, int corner) const { return vertexBuffer_[slot * 4 + corner]; }
  engine::Vec2 CornerUV(int slot, int corner) const { return uvBuffer_[slot * 4 + corner]; }

 private:
  void MarkDirty(int flags);
  std::shared_ptr<engine::Material> MaterialForDepth(int depth) const;

  OverlaysLayer* layer_ = nullptr;
  int capacity_ = 0;
  std::shared_ptr<engine::Material> baseMaterial_;
  std::shared_ptr<engine::Texture> image_;
  engine::Mat4 baseTransform_{1};
  std::map<int, std::shared_ptr<engine::Material>> materials_;
  int baseDepth_ = 0;
  std::shared_ptr<engine::Mesh> mesh_;
  std::shared_ptr<engine::Mesh> mesh2_;
  bool meshSwap_ = false;
  std::vector<engine::Vec3> vertexBuffer_;
  std::vector<engine::Vec2> uvBuffer_;
  std::vector<engine::Color> colorBuffer_;
  std::vector<bool> visibility_;
  std::vector<int> subMeshIndices_;
  std::vector<int> subMeshQuadsCount_;
  std::vector<int> freeIndices_;  // a stack: the back is handed out next
  std::vector<int> usedIndices_;  // in the order they were taken
  int dirtyFlags_ = None;
  int dirtyFlags2_ = None;
  engine::MeshRenderer* renderer_ = nullptr;
};
