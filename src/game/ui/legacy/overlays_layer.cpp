/*
 * Draws batches of overlays through an orthographic camera of its own, just above the interface
 * camera, and gives each named clipping rectangle a further camera whose viewport does the
 * clipping. Every clipping rectangle takes an engine layer from a limited stack, so that its
 * camera sees its own batches and no others. Rectangles are counted by use: taking and releasing
 * change the count, and the late frame first flushes changed batches, then drops rectangles nobody
 * uses. `Initialize` must run before batches or rectangles are added, as it picks the overlay
 * layer and fills the stack.
 */
#include "game/ui/legacy/overlays_layer.h"

#include "engine/base/log.h"
#include "engine/render/builtin_materials.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/asserts.h"
#include "game/ui/legacy/overlays_batch.h"

#include <bit>

using KVX::Core::Asserts;

namespace {
// Depth distance between neighbouring cameras: the overlay camera lies one step above the
// interface camera, and the rectangles' cameras lie whole steps above the overlay camera.
constexpr float kDepthStep = 0.1f;
// Pixel sizes below this count as zero, which keeps `PlaceScissorBatches` from dividing by them.
constexpr float kEpsilon = 1e-6f;

/// Ortho camera of height 1 unit at the object's origin, seeing only `mask`, from `depth` on.
void SetUpOverlayCamera(engine::Camera& camera, float depth, uint32_t mask, engine::ClearMode clear) {
  camera.clear = clear;
  camera.depth = depth;
  camera.orthographic = true;
  camera.size = 0.5f;
  // The batches put their corners at z 0.01, which has to lie between these two planes.
  camera.nearClip = 0;
  camera.farClip = 1;
  camera.cullingMask = engine::LayerMask{mask};
}
}  // namespace

void OverlaysLayer::Describe(engine::TypeInfo<OverlaysLayer>& type) {
  type.Field("baseMaterial", &OverlaysLayer::baseMaterial)
      .Field("overlaysLayerMask", &OverlaysLayer::overlaysLayerMask)
      .Handler("OnLoadNewLevel", &OverlaysLayer::OnLoadNewLevel);
}

void OverlaysLayer::Initialize(bool dontDestroyOnLoad) {
  dontDestroyOnLoad_ = dontDestroyOnLoad;
  camera_ = GetNode()->Get<engine::Camera>();
  Asserts::Assert(camera_ != nullptr, "OverlaysLayer behavior must be attached to a camera");
  Asserts::Assert(std::popcount(overlaysLayerMask.bits) == 1, "Overlays layer mask must be just one layer");
  // The mask's bit becomes a layer number: mask 8 gives layer 3. An empty mask would give 32, too
  // far for the shifts below, so layer 0 stands in.
  overlaysLayer_ = overlaysLayerMask.bits ? std::countr_zero(overlaysLayerMask.bits) : 0;
  // The interface camera stops seeing the overlay layer; otherwise the overlays would be drawn by
  // both cameras.
  if (camera_) camera_->cullingMask.bits &= ~(1u << overlaysLayer_);
  scissorRectMasks_.clear();
  // Pushed from the highest down, so the lowest layer number is at the back and is taken first.
  for (int layer = kLastScissorLayer; layer >= kFirstScissorLayer; --layer) scissorRectMasks_.push_back(layer);

  engine::World& world = GetWorld();
  // The camera object may have outlived an earlier layer, since `OnLoadNewLevel` detaches it. It
  // is looked up by name and taken over together with its batches.
  engine::Node* ortho = world.Find(kLayerCameraName);
  const bool existed = ortho != nullptr;
  if (!ortho) ortho = world.CreateNode(kLayerCameraName, GetNode());
  ortho->SetParent(GetNode(), false);
  ortho->SetLocalPosition(engine::Vec3(0));
  ortho->SetLocalRotation(engine::Quat(1, 0, 0, 0));
  ortho->SetLayer(overlaysLayer_);
  auto* camera = ortho->Get<engine::Camera>();
  if (!camera) camera = ortho->Add<engine::Camera>();
  SetUpOverlayCamera(*camera, (camera_ ? camera_->depth : 0) + kDepthStep, 1u << overlaysLayer_,
                     engine::ClearMode::Nothing);
  orthoCamera_ = ortho;
  if (existed) {
    for (int i = ortho->ChildCount() - 1; i >= 0; --i) {
      if (auto* batch = ortho->Child(i)->Get<OverlaysBatch>()) {
        // An adopted batch still points to its former layer, which it asks for the camera
        // rectangle when filling corners.
        batch->SetLayer(this);
        batches_.push_back(batch);
      }
    }
  }
}

// The fallback is made once and shared by the layers without a material of their own. That works
// because a batch copies its base material for each depth.
std::shared_ptr<engine::Material> OverlaysLayer::BaseMaterial() const {
  if (baseMaterial) return baseMaterial;
  // An unlit, blended, unsorted-by-depth quad: the order comes from the render queue alone.
  static const std::shared_ptr<engine::Material> fallback = [] {
    auto made = engine::DefaultSpriteMaterial()->Copy();
    made->depthTest = false;
    made->depthWrite = false;
    made->cull = false;
    return made;
  }();
  return fallback;
}

// Makes the batch but enters it in no list; the caller does that. `engineLayer` decides which
// camera sees it. Batches of clipping rectangles hang under the overlay camera's object too, not
// under the rectangle's own.
OverlaysBatch* OverlaysLayer::MakeBatch(int capacity, std::shared_ptr<engine::Texture> image,
                                        const engine::Mat4& matrix, int baseDepth, int engineLayer) {
  engine::Node* parent = orthoCamera_.Get() ? orthoCamera_.Get() : GetNode();
  engine::Node* node = GetWorld().CreateNode("OverlaysBatch", parent);
  node->SetLayer(engineLayer);
  node->SetLocalPosition(engine::Vec3(0));
  auto* batch = node->Add<OverlaysBatch>();
  batch->Initialize(this, capacity, BaseMaterial(), std::move(image), matrix, baseDepth, dontDestroyOnLoad_);
  return batch;
}

OverlaysBatch* OverlaysLayer::AddBatch(int capacity, std::shared_ptr<engine::Texture> image,
                                       const engine::Mat4& matrix) {
  // The first three batches get depths 3200, 3100 and 3000, which leaves room between them for the
  // depths of single overlays and for `InsertBatch`.
  const int depth = OverlaysBatch::kFirstBaseDepth - OverlaysBatch::kBaseDepthStep * static_cast<int>(batches_.size());
  OverlaysBatch* batch = MakeBatch(capacity, std::move(image), matrix, depth, overlaysLayer_);
  batches_.push_back(batch);
  return batch;
}

OverlaysBatch* OverlaysLayer::InsertBatch(int capacity, std::shared_ptr<engine::Texture> image,
                                          const engine::Mat4& matrix, int index) {
  const int count = static_cast<int>(batches_.size());
  index = std::clamp(index, 0, count);
  // Nothing sits after the end to take a mean with: there the batch is simply appended.
  if (index == count) return AddBatch(capacity, std::move(image), matrix);
  // Between two neighbours the new batch takes their whole-number mean: 3200 and 3100 give 3150.
  // The neighbours keep their depths.
  const int depth = index == 0 ? batches_[0]->BaseDepth() - OverlaysBatch::kBaseDepthStep
                               : (batches_[index - 1]->BaseDepth() + batches_[index]->BaseDepth()) / 2;
  OverlaysBatch* batch = MakeBatch(capacity, std::move(image), matrix, depth, overlaysLayer_);
  batches_.insert(batches_.begin() + index, batch);
  return batch;
}

// Covers the layer's ordinary batches; those of clipping rectangles are dropped by
// `ClearScissorRects`. The remaining batches keep their depths.
void OverlaysLayer::RemoveBatch(OverlaysBatch* batch) {
  if (!batch) return;
  std::erase_if(batches_, [batch](const engine::Ref<OverlaysBatch>& each) { return each.Get() == batch; });
  batch->Destroy();
}

engine::Camera* OverlaysLayer::LayerCamera() const {
  return orthoCamera_.Get() ? orthoCamera_->Get<engine::Camera>() : nullptr;
}

engine::Vec4 OverlaysLayer::CameraPixelRect() const {
  return camera_ ? camera_->PixelRect() : engine::Vec4(0, 0, 960, 640);
}

float OverlaysLayer::ScreenHeight() const { return camera_ ? static_cast<float>(camera_->ScreenSize().y) : 640; }

// Finds or makes the rectangle, then answers its batch for the source's texture, making one with
// the source's capacity and transform if needed. Null means that no engine layer was left. The
// first taker is not counted here; later ones raise `refCount`.
OverlaysBatch* OverlaysLayer::AddScissorRectRef(const OverlaysBatch& source, const std::string& name,
                                                const KVX::UI::Rect& rect) {
  auto found = scissorRectLayers_.find(name);
  if (found == scissorRectLayers_.end()) {
    Asserts::Assert(!scissorRectMasks_.empty(), "no free layer for a clipping rectangle");
    if (scissorRectMasks_.empty()) {
      engine::Log::Error("OverlaysLayer: no free layer for the clipping rectangle {}", name);
      return nullptr;
    }
    ScissorRectLayer made;
    made.layer = scissorRectMasks_.back();
    scissorRectMasks_.pop_back();
    engine::Node* node = GetWorld().CreateNode("__SR_" + name, GetNode());
    node->SetLocalPosition(engine::Vec3(0));
    node->SetLayer(made.layer);
    auto* camera = node->Add<engine::Camera>();
    const engine::Camera* overlay = LayerCamera();
    // The lower the layer number, the higher the camera: layer 31 lies 0.1 above the overlay
    // camera, layer 30 lies 0.2 above it.
    SetUpOverlayCamera(*camera, (overlay ? overlay->depth : 0) + (32 - made.layer) * kDepthStep, 1u << made.layer,
                       engine::ClearMode::Depth);
    made.go = node;
    made.camera = camera;
    found = scissorRectLayers_.emplace(name, std::move(made)).first;
  } else {
    ++found->second.refCount;
  }
  ScissorRectLayer& layer = found->second;
  // The name is shared, so the latest caller's rectangle applies to everyone using it.
  layer.rect = rect;
  if (engine::Camera* camera = layer.camera.Get()) {
    const engine::Vec2 screen(camera->ScreenSize());
    // The toolkit counts y from the top, the viewport from the bottom. On a screen of 960 by 640,
    // a rectangle at (100, 50) of 200 by 100 has yMin 490 and yMax 590, and its viewport starts at
    // about (0.104, 0.766).
    const float yMin = screen.y - rect.YMax(), yMax = screen.y - rect.YMin();
    camera->viewport = engine::Vec4(rect.x / screen.x, yMin / screen.y, rect.width / screen.x, rect.height / screen.y);
    // The screen cuts the viewport; shrinking the view in proportion keeps the content's scale.
    float f = 1;
    // A rectangle of height 100 whose top is at 600 on a 640 screen has yMin -60 and yMax 40. That
    // leaves f at 0.4 and the camera size at 0.2. A height of zero skips the division.
    if (rect.height > 0 && yMin < 0)
      f = yMax / rect.height;
    else if (rect.height > 0 && yMax > screen.y)
      f = (screen.y - yMin) / rect.height;
    camera->size = 0.5f * f;
  }
  // One batch per texture within a rectangle; references whose batch is gone are passed over.
  for (const auto& batch : layer.batches) {
    if (batch.Get() && batch->Image() == source.Image()) return batch.Get();
  }
  // Depths start again from 3200 in each rectangle, as its batches are drawn by a separate camera.
  const int depth =
      OverlaysBatch::kFirstBaseDepth - OverlaysBatch::kBaseDepthStep * static_cast<int>(layer.batches.size());
  OverlaysBatch* batch = MakeBatch(source.Capacity(), source.Image(), source.Transform(), depth, layer.layer);
  layer.batches.push_back(batch);
  // An offset or scale set earlier for this rectangle must reach the new batch too.
  PlaceScissorBatches(layer);
  return batch;
}

// Lowers the count and answers the ordinary batch with the same texture, for the overlay to go
// back to. Null means an unknown name or no such batch; in the second case the count has still
// dropped. The rectangle itself stays until `ClearScissorRects`, so taking it again before then
// reuses its camera and layer.
OverlaysBatch* OverlaysLayer::ReleaseScissorRectRef(const OverlaysBatch& source, const std::string& name) {
  auto found = scissorRectLayers_.find(name);
  if (found == scissorRectLayers_.end()) return nullptr;
  Asserts::Assert(found->second.refCount > 0, "a clipping rectangle released more often than taken");
  if (found->second.refCount > 0) --found->second.refCount;
  for (const auto& batch : batches_) {
    if (batch.Get() && batch->Image() == source.Image()) return batch.Get();
  }
  return nullptr;
}

void OverlaysLayer::ClearScissorRects() {
  for (auto it = scissorRectLayers_.begin(); it != scissorRectLayers_.end();) {
    if (it->second.refCount > 0) {
      ++it;
      continue;
    }
    // These batches are not children of the rectangle's object, so destroying that object below
    // would leave them behind.
    for (auto& batch : it->second.batches) {
      if (batch.Get()) batch->Destroy();
    }
    // The layer number goes back on the stack and is the next to be handed out.
    scissorRectMasks_.push_back(it->second.layer);
    if (it->second.go.Get()) GetWorld().Destroy(it->second.go.Get());
    it = scissorRectLayers_.erase(it);
  }
}

// The answer points into the map, so it must not be kept past a `ClearScissorRects`.
const OverlaysLayer::ScissorRectLayer* OverlaysLayer::FindScissorRect(const std::string& name) const {
  auto found = scissorRectLayers_.find(name);
  return found == scissorRectLayers_.end() ? nullptr : &found->second;
}

bool OverlaysLayer::GetScissorRect(const std::string& name, KVX::UI::Rect& out) const {
  const ScissorRectLayer* layer = FindScissorRect(name);
  if (!layer) return false;
  out = layer->rect;
  return true;
}

// The layer as a mask bit: layer 5 gives 32. An unknown name gives -1.
int OverlaysLayer::GetScissorRectFlag(const std::string& name) const {
  const ScissorRectLayer* layer = FindScissorRect(name);
  return layer ? static_cast<int>(1u << layer->layer) : -1;
}

// Measured from the overlay camera. Zero also stands for an unknown name or a missing camera.
float OverlaysLayer::GetScissorRectDepthOffset(const std::string& name) const {
  const ScissorRectLayer* layer = FindScissorRect(name);
  const engine::Camera* overlay = LayerCamera();
  if (!layer || !layer->camera.Get() || !overlay) return 0;
  return layer->camera->depth - overlay->depth;
}

// Replaces the offset given when the rectangle was made; it does not add to it.
void OverlaysLayer::SetScissorRectDepthOffset(const std::string& name, float offset) {
  auto found = scissorRectLayers_.find(name);
  const engine::Camera* overlay = LayerCamera();
  if (found == scissorRectLayers_.end() || !found->second.camera.Get() || !overlay) return;
  found->second.camera->depth = overlay->depth + offset;
}

// Turns the pixel offset and the scale into a placement in view units, holding the top left corner
// still while scaling. With a camera of 200 by 100 pixels the aspect is 2, and an offset of (50,
// 25) moves by (0.5, 0.25). A scale of 0.5 alone moves by (-0.5, 0.25): the left edge at -1
// shrinks to -0.5 and is moved back to -1, and the top stays at 0.5.
void OverlaysLayer::PlaceScissorBatches(const ScissorRectLayer& layer) {
  const engine::Camera* camera = layer.camera.Get();
  if (!camera) return;
  const engine::Vec4 pixels = camera->PixelRect();
  // In floats: a whole-number aspect would move x by the wrong amount, and by nothing in a tall window.
  const float aspect = pixels.w >= kEpsilon ? pixels.z / pixels.w : 0;
  const float x = (pixels.z >= kEpsilon ? layer.offset.x / pixels.z * aspect : 0) - 0.5f * aspect * (1 - layer.scale.x);
  const float y = (pixels.w >= kEpsilon ? layer.offset.y / pixels.w : 0) + 0.5f * (1 - layer.scale.y);
  for (const auto& batch : layer.batches) {
    if (!batch.Get()) continue;
    engine::Node* node = batch->GetNode();
    node->SetLocalPosition(engine::Vec3(x, y, node->LocalPosition().z));
    node->SetLocalScale(engine::Vec3(layer.scale.x, layer.scale.y, 1));
  }
}

void OverlaysLayer::SetScissorRectOffset(const std::string& name, engine::Vec2 offset) {
  auto found = scissorRectLayers_.find(name);
  if (found == scissorRectLayers_.end()) return;
  // Stored as well as applied, so that batches added to the rectangle later get it too.
  found->second.offset = offset;
  PlaceScissorBatches(found->second);
}

bool OverlaysLayer::GetScissorRectOffset(const std::string& name, engine::Vec2& out) const {
  const ScissorRectLayer* layer = FindScissorRect(name);
  if (!layer) return false;
  out = layer->offset;
  return true;
}

void OverlaysLayer::SetScissorRectScale(const std::string& name, engine::Vec2 scale) {
  auto found = scissorRectLayers_.find(name);
  if (found == scissorRectLayers_.end()) return;
  found->second.scale = scale;
  PlaceScissorBatches(found->second);
}

// Switches the camera alone; the rectangle keeps its batches, count and layer, and its batches are
// still flushed.
void OverlaysLayer::SetScissorRectActive(const std::string& name, bool active) {
  auto found = scissorRectLayers_.find(name);
  if (found != scissorRectLayers_.end() && found->second.camera.Get()) found->second.camera->SetEnabled(active);
}

void OverlaysLayer::FlushAll() {
  for (const auto& batch : batches_) {
    // `IsDirty` looks at the mesh due to be written next, so one change leads to a flush in two
    // successive passes and then none.
    if (batch.Get() && batch->IsDirty()) batch->Flush();
  }
  for (auto& [name, layer] : scissorRectLayers_) {
    for (const auto& batch : layer.batches) {
      if (batch.Get() && batch->IsDirty()) batch->Flush();
    }
  }
}

void OverlaysLayer::OnLateFrame() {
  // Flushing comes first, so an overlay that left a rectangle is already in its new batch's mesh
  // when the old one is dropped.
  FlushAll();
  ClearScissorRects();
}

void OverlaysLayer::OnDestroy() { scissorRectLayers_.clear(); }

void OverlaysLayer::OnLoadNewLevel() {
  // Without a parent, the camera object and its batches do not go down with this layer's object,
  // and a later `Initialize` can find them by name.
  if (orthoCamera_.Get()) orthoCamera_->SetParent(nullptr, true);
  // Zeroing the counts makes the call below drop every rectangle, including those still in use.
  for (auto& [name, layer] : scissorRectLayers_) layer.refCount = 0;
  ClearScissorRects();
}

TORVANE_REGISTER(OverlaysLayer);
