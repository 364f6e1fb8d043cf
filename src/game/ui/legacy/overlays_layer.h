#pragma once

#include "engine/base/math.h"
#include "engine/render/layer_mask.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/ui/legacy/legacy_rect.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Camera;
class Material;
class Node;
class Texture;
}  // namespace engine

class OverlaysBatch;

/// The legacy toolkit's drawing: on the object of the interface camera, it owns a second, orthographic camera
/// ("__OverlaysLayer") that sees only the overlays' engine layer, and the batches under it, one per texture.
/// A clipping rectangle is a further camera ("__SR_" + name) whose viewport is the rectangle, on an engine layer of
/// its own taken from 17..31, with batches of its own; overlays clipped by it move into those batches. Clipping
/// rectangles are counted by reference and removed at the end of the frame in which nobody holds them.
class OverlaysLayer final : public engine::Component {
  TORVANE_COMPONENT(OverlaysLayer, engine::Component)

 public:
  /// One named clipping rectangle.
  struct ScissorRectLayer {
    engine::Ref<engine::Node> go;
    engine::Ref<engine::Camera> camera;
    KVX::UI::Rect rect;
    engine::Vec2 offset{0, 0};
    engine::Vec2 scale{1, 1};
    int layer = 0;
    int refCount = 1;
    std::vector<engine::Ref<OverlaysBatch>> batches;
  };

  static constexpr int kFirstScissorLayer = 17;
  static constexpr int kLastScissorLayer = 31;
  static constexpr const char* kLayerCameraName = "__OverlaysLayer";

  static void Describe(engine::TypeInfo<OverlaysLayer>& type);

  void Initialize(bool dontDestroyOnLoad);
  OverlaysBatch* AddBatch(int capacity, std::shared_ptr<engine::Texture> image, const engine::Mat4& matrix);
  /// Between the batches at `index` − 1 and `index`; at the end of the list (or on an empty one) it appends.
  OverlaysBatch* InsertBatch(int capacity, std::shared_ptr<engine::Texture> image, const engine::Mat4& matrix,
                             int index);
  void RemoveBatch(OverlaysBatch* batch);

  /// Takes a reference on the rectangle `name` (made when new), sets its rectangle and answers its batch for the
  /// texture of `source`. Null, and an error logged, when no clipping layer is free.
  OverlaysBatch* AddScissorRectRef(const OverlaysBatch& source, const std::string& name, const KVX::UI::Rect& rect);
  /// Drops a reference and answers the unclipped batch with the texture of `source` (null when there is none).
  OverlaysBatch* ReleaseScissorRectRef(const OverlaysBatch& source, const std::string& name);
  /// Removes the rectangles that nobody holds.
  void ClearScissorRects();
  bool GetScissorRect(const std::string& name, KVX::UI::Rect& out) const;
  /// The rectangle camera's layer bit; −1 for an unknown name.
  int GetScissorRectFlag(const std::string& name) const;
  float GetScissorRectDepthOffset(const std::string& name) const;
  void SetScissorRectDepthOffset(const std::string& name, float offset);
  /// Moves the rectangle's content by `offset` pixels (x right, y up) without refilling it.
  void SetScissorRectOffset(const std::string& name, engine::Vec2 offset);
  bool GetScissorRectOffset(const std::string& name, engine::Vec2& out) const;
  void SetScissorRectScale(const std::string& name, engine::Vec2 scale);
  void SetScissorRectActive(const std::string& name, bool active);
  int FreeScissorLayers() const { return static_cast<int>(scissorRectMasks_.size()); }
  const ScissorRectLayer* FindScissorRect(const std::string& name) const;

  /// The interface camera, and the overlay camera.
  engine::Camera* Camera() const { return camera_; }
  engine::Camera* LayerCamera() const;
  const std::vector<engine::Ref<OverlaysBatch>>& Batches() const { return batches_; }
  /// The interface camera's pixel rectangle, bottom-up.
  engine::Vec4 CameraPixelRect() const;
  /// The screen's height in pixels.
  float ScreenHeight() const;

  /// Writes every batch that has changes; runs each frame, and again after the toolkit's own frame step.
  void FlushAll();
  void OnLateFrame();
  void OnDestroy();
  void OnLoadNewLevel();

  std::shared_ptr<engine::Material> baseMaterial;
  engine::LayerMask overlaysLayerMask{0};

 private:
  OverlaysBatch* MakeBatch(int capacity, std::shared_ptr<engine::Texture> image, const engine::Mat4& matrix,
                           int baseDepth, int engineLayer);
  void PlaceScissorBatches(const ScissorRectLayer& layer);
  std::shared_ptr<engine::Material> BaseMaterial() const;

  engine::Camera* camera_ = nullptr;
  int overlaysLayer_ = -1;
  std::vector<engine::Ref<OverlaysBatch>> batches_;
  engine::Ref<engine::Node> orthoCamera_;
  std::map<std::string, ScissorRectLayer> scissorRectLayers_;
  std::vector<int> scissorRectMasks_;  // a stack: the back is taken next
  bool dontDestroyOnLoad_ = true;
};
