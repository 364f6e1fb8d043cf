/*
 * Turns the overlays of one texture into a mesh of quads. Callers write corners, texture
 * coordinates, colours, visibility and depth by slot into shared buffers, which flags what
 * changed; `Flush` later copies the buffers into one of two meshes and shows that one. Each mesh
 * has its own dirty flags, so a change is written by two successive flushes before the batch is
 * clean again. `Initialize` has to come first, because it makes the meshes, the renderer and
 * sub-mesh 0 that the rest relies on.
 */
#include "game/ui/legacy/overlays_batch.h"

#include "engine/base/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/ui/legacy/overlays_layer.h"

void OverlaysBatch::Describe(engine::TypeInfo<OverlaysBatch>&) {}

void OverlaysBatch::Initialize(OverlaysLayer* layer, int capacity, std::shared_ptr<engine::Material> baseMaterial,
                               std::shared_ptr<engine::Texture> image, const engine::Mat4& matrix, int baseDepth,
                               bool dontDestroyOnLoad) {
  layer_ = layer;
  baseMaterial_ = std::move(baseMaterial);
  image_ = std::move(image);
  baseTransform_ = matrix;
  baseDepth_ = baseDepth;
  mesh_ = std::make_shared<engine::Mesh>();
  mesh2_ = std::make_shared<engine::Mesh>();
  mesh_->SetDynamic(true);
  mesh2_->SetDynamic(true);
  freeIndices_.clear();
  usedIndices_.clear();
  // With the capacity back at 0, `Reserve` treats every slot as new and refills the free stack
  // cleared above.
  capacity_ = 0;
  Reserve(capacity);
  renderer_ = GetNode()->Get<engine::MeshRenderer>();
  if (!renderer_) renderer_ = GetNode()->Add<engine::MeshRenderer>();
  renderer_->mesh = mesh_;
  renderer_->materials.clear();
  materials_.clear();
  // Sub-mesh 0 belongs to the base depth. From here on `subMeshQuadsCount_` and the renderer's
  // material list must keep the same length and order, as one index serves both.
  subMeshQuadsCount_.assign(1, 0);
  auto first = MaterialForDepth(baseDepth_);
  materials_[baseDepth_] = first;
  renderer_->materials.push_back(first);
  // Nothing is drawn until a `Flush` that rebuilds the indices finds a slot in use.
  renderer_->SetEnabled(false);
  if (dontDestroyOnLoad && !GetNode()->Parent()) GetNode()->SetPersistent(true);
}

// Copies the base material, so texture and queue can be set here without touching the one other
// batches share. The depth is added to the base queue: queue 10 and depth 3201 give 3211.
std::shared_ptr<engine::Material> OverlaysBatch::MaterialForDepth(int depth) const {
  auto material = baseMaterial_ ? baseMaterial_->Copy() : std::make_shared<engine::Material>();
  material->texture = image_;
  material->renderQueue = (baseMaterial_ ? baseMaterial_->renderQueue : engine::kQueueTransparent) + depth;
  return material;
}

void OverlaysBatch::Reserve(int capacity) {
  // The batch does not shrink. Slot numbers are held by callers and index these buffers directly,
  // so existing slots must keep their place.
  if (capacity < capacity_) return;
  const int old = capacity_;
  vertexBuffer_.resize(static_cast<size_t>(capacity) * 4, engine::Vec3(0));
  uvBuffer_.resize(static_cast<size_t>(capacity) * 4, engine::Vec2(0));
  colorBuffer_.resize(static_cast<size_t>(capacity) * 4, engine::Color(1, 1, 1, 1));
  visibility_.resize(capacity, true);
  subMeshIndices_.resize(capacity, 0);
  // Pushed in increasing order onto a stack taken from its back: the highest new slot goes out first.
  std::vector<int> fresh;
  for (int slot = old; slot < capacity; ++slot) fresh.push_back(slot);
  // New slots go beneath those still free, which are therefore used up first. Growing a full batch
  // from 2 to 4 leaves the stack as 2, 3, and slot 3 is taken next.
  freeIndices_.insert(freeIndices_.begin(), fresh.begin(), fresh.end());
  capacity_ = capacity;
  MarkDirty(Vertices | UVs | Colors | Indices);
}

int OverlaysBatch::AddOverlay(const engine::Mat4& matrix, const KVX::UI::Rect& screenRect,
                              const KVX::UI::Rect& imageRect, const engine::Color& color) {
  if (freeIndices_.empty()) {
    // Named by its texture; a texture made in code has no file, and the batch's object names it instead.
    const std::string texture = image_ && !image_->Path().empty() ? image_->Path() : GetNode()->GetName();
    engine::Log::Info("capacity <<= 1 for batch {}", texture);
    // A batch made with no room would never grow by doubling: it starts again from one slot.
    Reserve(std::max(1, capacity_ * 2));
  }
  const int slot = freeIndices_.back();
  freeIndices_.pop_back();
  usedIndices_.push_back(slot);
  // The slot may have had an earlier owner, so its visibility and sub-mesh are reset. A new
  // overlay starts at the base depth until `SetDepth` moves it.
  visibility_[slot] = true;
  subMeshIndices_[slot] = 0;
  ++subMeshQuadsCount_[0];
  FillVertices(slot, matrix, screenRect, layer_ ? layer_->CameraPixelRect() : engine::Vec4(0, 0, 960, 640));
  FillUVs(slot, imageRect);
  FillColors(slot, color);
  MarkDirty(Indices);
  return slot;
}

// Applies the matrix in pixels, then maps to a view of height 1 with y pointing up. For a pixel
// rectangle of 960 by 640 filling the screen, the aspect is 1.5: pixel (0, 0) becomes (-0.75, 0.5)
// and pixel (960, 640) becomes (0.75, -0.5). The matrix has no say in the final z, which is fixed.
void OverlaysBatch::FillVertices(int slot, const engine::Mat4& matrix, const KVX::UI::Rect& r,
                                 const engine::Vec4& pixelRect) {
  const float h = pixelRect.w > 0 ? pixelRect.w : 1;
  const float aspect = pixelRect.z / h;
  // pixelRect is bottom-up, as cameras count; its top edge in the toolkit's top-down pixels:
  const float top = layer_ ? layer_->ScreenHeight() - (pixelRect.y + pixelRect.w) : 0;
  const engine::Vec2 corners[4] = {
      {r.XMin(), r.YMin()}, {r.XMax(), r.YMin()}, {r.XMax(), r.YMax()}, {r.XMin(), r.YMax()}};
  for (int i = 0; i < 4; ++i) {
    const engine::Vec3 p = engine::TransformPoint(matrix, engine::Vec3(corners[i], 0));
    vertexBuffer_[slot * 4 + i] = engine::Vec3((p.x - pixelRect.x) / h - aspect / 2, 0.5f - (p.y - top) / h, 0.01f);
  }
  MarkDirty(Vertices);
}

// For a texture 64 wide and a cut from x 0 to 32, u runs from 0.5/64 to 31.5/64. Without an image
// the scale is 1.
void OverlaysBatch::FillUVs(int slot, const KVX::UI::Rect& r) {
  const float tw = image_ && image_->Width() > 0 ? 1.0f / image_->Width() : 1;
  const float th = image_ && image_->Height() > 0 ? 1.0f / image_->Height() : 1;
  // Inset by half a texel so that filtering stays inside the cut. The engine's coordinates run top-down.
  const float u0 = tw * r.XMin() + tw / 2, u1 = tw * r.XMax() - tw / 2;
  const float v0 = th * r.YMin() + th / 2, v1 = th * r.YMax() - th / 2;
  uvBuffer_[slot * 4 + 0] = {u0, v0};
  uvBuffer_[slot * 4 + 1] = {u1, v0};
  uvBuffer_[slot * 4 + 2] = {u1, v1};
  uvBuffer_[slot * 4 + 3] = {u0, v1};
  MarkDirty(UVs);
}

void OverlaysBatch::FillColors(int slot, const engine::Color& color) {
  for (int i = 0; i < 4; ++i) colorBuffer_[slot * 4 + i] = color;
  MarkDirty(Colors);
}

// A hidden slot stays in use and stays counted in its sub-mesh; `Flush` just skips its indices, so
// showing it again needs no new vertices.
void OverlaysBatch::SetVisibility(int slot, bool visible) {
  visibility_[slot] = visible;
  MarkDirty(Indices);
}

// The slot must be in use, since the count of its old sub-mesh drops by one. `Flush` sizes the
// index ranges from these counts, so they have to match the used slots of each sub-mesh.
void OverlaysBatch::SetDepth(int slot, int depth) {
  --subMeshQuadsCount_[subMeshIndices_[slot]];
  const int subMesh = GetSubMeshIndex(depth);
  subMeshIndices_[slot] = subMesh;
  ++subMeshQuadsCount_[subMesh];
  MarkDirty(Indices);
}

void OverlaysBatch::RemoveOverlay(int slot) {
  auto used = std::find(usedIndices_.begin(), usedIndices_.end(), slot);
  // A slot that is not in use is ignored, so a second removal neither lowers the count again nor
  // puts the slot on the free stack twice.
  if (used == usedIndices_.end()) return;
  usedIndices_.erase(used);
  freeIndices_.push_back(slot);
  --subMeshQuadsCount_[subMeshIndices_[slot]];
  MarkDirty(Indices);
}

// The map tells whether the depth has a material; its position in the renderer's list is the
// sub-mesh index. Sub-meshes stand in order of first use, not of depth, and an emptied one stays
// for reuse.
int OverlaysBatch::GetSubMeshIndex(int depth) {
  auto found = materials_.find(depth);
  if (found != materials_.end()) {
    for (size_t i = 0; i < renderer_->materials.size(); ++i) {
      if (renderer_->materials[i] == found->second) return static_cast<int>(i);
    }
  }
  auto material = MaterialForDepth(depth);
  materials_[depth] = material;
  renderer_->materials.push_back(material);
  subMeshQuadsCount_.push_back(0);
  return static_cast<int>(renderer_->materials.size()) - 1;
}

void OverlaysBatch::MarkDirty(int flags) {
  dirtyFlags_ |= flags;
  dirtyFlags2_ |= flags;
}

void OverlaysBatch::Flush() {
  engine::Mesh& mesh = meshSwap_ ? *mesh_ : *mesh2_;
  int& flags = meshSwap_ ? dirtyFlags_ : dirtyFlags2_;
  const bool toMesh = meshSwap_;
  // Swapped after the target and its flags are chosen. The first flush writes `mesh2_`, the next
  // one `mesh_`.
  meshSwap_ = !meshSwap_;
  // One flag of the three rewrites the whole vertex array, and so does a size that no longer
  // matches after `Reserve`.
  if (flags & (Vertices | UVs | Colors) || mesh.vertices.size() != vertexBuffer_.size()) {
    mesh.vertices.resize(vertexBuffer_.size());
    for (size_t i = 0; i < vertexBuffer_.size(); ++i) {
      engine::Vertex& v = mesh.vertices[i];
      v.position = vertexBuffer_[i];
      v.normal = engine::Vec3(0, 0, -1);
      v.uv = uvBuffer_[i];
      v.SetColor(colorBuffer_[i]);
    }
  }
  if (flags & Indices) {
    const size_t subMeshes = subMeshQuadsCount_.size();
    std::vector<uint32_t> starts(subMeshes, 0), next(subMeshes, 0);
    uint32_t total = 0;
    // Lays the sub-meshes end to end, six indices a quad. Counts of 2 and 1 give starts 0 and 12
    // and a total of 18; `next` is the write position within each range.
    for (size_t s = 0; s < subMeshes; ++s) {
      starts[s] = total;
      next[s] = total;
      total += 6 * static_cast<uint32_t>(std::max(0, subMeshQuadsCount_[s]));
    }
    mesh.indices.assign(total, 0);  // entries left over by hidden slots stay 0 and draw nothing
    // Slots are visited in the order they were taken, so within one depth a later overlay is drawn
    // over an earlier one. Slot 3 has base 12 and writes 12, 13, 14, 14, 15, 12.
    for (int slot : usedIndices_) {
      if (!visibility_[slot]) continue;
      const size_t s = subMeshIndices_[slot];
      const auto base = static_cast<uint32_t>(slot * 4);
      for (uint32_t corner : {0u, 1u, 2u, 2u, 3u, 0u}) mesh.indices[next[s]++] = base + corner;
    }
    mesh.subMeshes.resize(subMeshes);
    for (size_t s = 0; s < subMeshes; ++s) {
      mesh.subMeshes[s] = {starts[s], 6 * static_cast<uint32_t>(std::max(0, subMeshQuadsCount_[s]))};
    }
    renderer_->SetEnabled(!usedIndices_.empty());
  }
  mesh.Changed();
  renderer_->mesh = toMesh ? mesh_ : mesh2_;
  // Clears the flags of the mesh just written; the other mesh keeps its own until its turn.
  flags = None;
}

void OverlaysBatch::Destroy() {
  if (renderer_) {
    renderer_->materials.clear();
    renderer_->mesh.reset();
  }
  materials_.clear();
  mesh_.reset();
  mesh2_.reset();
  GetWorld().Destroy(GetNode());
}

bool OverlaysBatch::RendererEnabled() const { return renderer_ && renderer_->Enabled(); }

const engine::Mesh* OverlaysBatch::ShownMesh() const { return renderer_ ? renderer_->mesh.get() : nullptr; }

TORVANE_REGISTER(OverlaysBatch);
