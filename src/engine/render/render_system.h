#pragma once

#include "engine/base/math.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/scene/world.h"

#include <memory>
#include <vector>

namespace engine {

class Camera;
class Component;
class GraphicsContext;

/// What the last frame drew, over all cameras.
struct FrameStats {
  int drawCalls = 0;
  int triangles = 0;
  int cameras = 0;
};

/// Draws the world each frame: every enabled camera by depth, each seeing the active renderers whose object layer is
/// in its culling mask and whose bounds touch its view. Per camera, in this order:
///   opaque draws (render queue < 3000, not blended), by queue, nearest first, grouped by shader and material;
///   blob shadows of renderers that cast them, on the shadow plane;
///   transparent draws, sprites, texts and particles, by queue, then sorting layer, then sorting order, then
///   farthest first.
/// Lighting comes from the first active Light and RenderSettings in the world.
///
///   auto& render = world.AddSystem(std::make_unique<RenderSystem>(world, context));
///   world.SetRender(&render);
class RenderSystem final : public WorldSystem {
 public:
  RenderSystem(World& world, GraphicsContext& context);
  ~RenderSystem() override;

  void Draw() override;
  /// Resolves the frame and shows it (a window swaps its buffers).
  void Present() override;

  /// The size drawn into, in pixels.
  IVec2 TargetSize() const;
  const FrameStats& LastFrame() const { return stats_; }
  /// The last drawn frame, top row first. Call after Draw (for instance at the end of the frame).
  Image ReadPixels();
  GraphicsContext& Context() { return context_; }

 private:
  struct Gpu;
  void DrawCamera(Camera& camera);
  void CollectRenderers();

  World& world_;
  GraphicsContext& context_;
  std::unique_ptr<Gpu> gpu_;
  FrameStats stats_;
  std::vector<Component*> found_;
  std::vector<Component*> scratch_;
  std::vector<Renderer*> renderers_;
  std::vector<Camera*> cameras_;
  DrawList list_;
  struct SortKey {
    int queue;
    bool transparent;
    float distance;
  };
  std::vector<SortKey> keys_;
  std::vector<uint32_t> order_;
};

}  // namespace engine
