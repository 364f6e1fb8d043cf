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
///   farthest first. Draws of this pass that share a material, texture, blend and outline and light nothing go
///   in one call, from a buffer built each frame with their placement and tint in the vertices; a draw joins an
///   earlier one only over draws it does not overlap on screen, so the picture is that of the sorted order.
///   Where a draw of this pass is opaque over a screen rectangle (DrawItem::opaqueArea), the earlier draws that lie
///   wholly inside it are skipped, and an earlier plain quad (a flat sprite, such as a popup's shade) is drawn
///   around it: only pixels that stay on screen are filled.
/// A draw that writes no depth skips the depth test when it lies wholly nearer than all that was drawn with depth
/// since the depth buffer was cleared, or since a camera that does not test earlier depth began.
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
  /// Fills `batch_` with the sorted draw at `first` and the later ones not yet drawn that can go in one call with
  /// it, and marks them taken.
  void GatherBatch(size_t first);
  /// The draws of `batch_` in one mesh of world-space vertices with their tints in the vertex colours.
  Mesh& BuildBatch();
  /// Sets the GL state and uniforms to draw `item` with `tint` and `model` in place of its own; false when its
  /// shader is missing.
  /// `depth` is the range of normalised device depths the draw may cover.
  bool Bind(const DrawItem& item, const Color& tint, const Mat4& model, const Mat4& viewProjection, const Vec3& eye,
            const Vec2& depth);
  /// Marks the sorted draws that later ones hide wholly as taken, and sets the holes of those hidden in part.
  /// `pixel` is the size of a pixel in normalised device coordinates.
  void Occlude(const Mat4& viewProjection, const Vec2& pixel);
  /// A plain quad's draw without `hole` (normalised device coordinates), in its own units.
  Mesh& BuildCut(const DrawItem& item, const Vec4& hole, const Mat4& viewProjection);
  /// A vertex buffer of this frame's, emptied.
  Mesh& ScratchMesh();
  void Submit(Mesh& mesh, const SubMesh& sub);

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
  // Batching: each draw's screen span and depth range, which sorted draws are drawn, the draws of one batch, and the
  // spans a batch has passed over.
  std::vector<Vec4> spans_;
  std::vector<Vec2> depths_;
  std::vector<uint8_t> taken_;
  std::vector<uint32_t> batch_;
  std::vector<Vec4> passed_;
  // Occlusion: the draws that hide a screen rectangle, by sorted position, and per sorted position the rectangle a
  // plain quad is drawn around (empty for none).
  struct Occluder {
    size_t position;
    Vec4 rect;
  };
  std::vector<Occluder> occluders_;
  std::vector<Vec4> holes_;
};

}  // namespace engine
