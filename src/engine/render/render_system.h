#pragma once

#include "engine/base/math.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/scene/ref.h"
#include "engine/scene/world.h"

#include <memory>
#include <vector>

namespace engine {

class Camera;
class Component;
class GraphicsContext;
class RenderCache;
struct PictureRow;
struct StillBatch;

/// What the last frame drew, over all cameras.
struct FrameStats {
  int drawCalls = 0;
  int triangles = 0;
  int cameras = 0;
  /// Draws that a RenderCache's picture stood in for, and pictures taken or brought up to date.
  int cachedDraws = 0;
  int picturesTaken = 0;
  /// Bytes of the textures that the RenderCache groups keep their pictures and copies of the view in.
  size_t pictureBytes = 0;
  /// Soft blob shadows laid under renderers that cast one, over every camera.
  int contactShadows = 0;
  /// Cameras that a later one's copy of the view stood in for: their draws were collected and compared, not drawn.
  int camerasStoodInFor = 0;
  /// Bytes of deleted textures and buffers that the software renderer was made to let go of at the frame's end.
  size_t bytesHandedBack = 0;
  /// Cameras drawn only within the rectangle where a later one's copy of the view was mended, which covers the rest.
  int camerasDrawnWithin = 0;
};

/// Draws the world each frame: every enabled camera by depth, each seeing the active renderers whose object layer is
/// in its culling mask and whose bounds touch its view. Per camera: opaque draws nearest first, blob shadows, then
/// transparent draws, sprites, texts and particles by queue, sorting layer, sorting order and farthest first. It joins
/// draws into fewer calls, skips those that later ones hide, and draws a RenderCache's draws from the picture it keeps
/// of them while they hold still. Lighting comes from the first active Light and RenderSettings in the world. How each
/// of these is done: "The renderer" in docs/architecture.md.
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
  /// Whether opaque draws that stand still may join kept batches (on at first). A game turns it off while a whole
  /// location is in view: joining it whenever it stands still (a stopped car, a popup over it) would read each of
  /// its models again in one frame, for calls within the budget anyway.
  void JoinStillDraws(bool on) { joinStillDraws_ = on; }
  /// Joins the opaque draws of the renderers under `roots` that move, however each of them moves, into as few calls
  /// as their states allow, from a batch of world-space vertices built each frame (a car with turning wheels and
  /// the road it passes, whose parts go apart otherwise, or stand still too briefly to be kept); none stops it. Their
  /// meshes hold their arrays until it stops.
  void JoinMovingDrawsUnder(std::vector<Node*> roots);

 private:
  struct Gpu;
  struct CacheState;
  struct GroupPlan;
  struct BackdropPlan;
  /// The enabled cameras, by depth, into `cameras_`; false when there are none.
  bool GatherCameras();
  /// Notes this frame's enabled `RenderCache` components, a state kept for each; `hashFrame_` when one keeps a copy.
  void NoteCaches();
  /// The sun, the ambient colours and the fog of this frame, from the scene's light and render settings.
  void TakeTheLightAndAir();
  /// Which cameras a copy of the view stands in for on this frame (`standIn_`), or else within which rectangle the
  /// cameras before a copy mended on the frame before are drawn (`earlierBefore_`, `earlierWithin_`).
  void PlanTheCopyThatStandsIn();
  /// Draws the frame again while something beneath a copy that was to stand in changed after all (at most twice).
  void DrawAgainWhileBeneathTheCopyChanged();
  /// Draws every camera in turn, but for those before `standIn_`; sets `redraw_` and stops when a copy of the view
  /// could not stand in for them after all.
  void DrawCameras();
  /// Draws one camera; or, when not `drawn`, only collects its draws and adds them to what the frame drew.
  void DrawCamera(Camera& camera, bool drawn);
  /// The number of cameras, from the first, that the copy of the view of a later one may stand in for on this frame:
  /// it stood in for all they drew on the frame before (or, when `mended`, it was mended on the frame before, and
  /// `found` is set to it), and they draw within its view. 0 for none.
  size_t CamerasACopyMayStandInFor(bool mended, const CacheState** found = nullptr) const;
  /// For a camera not drawn: marks what its draws use as used, and hashes them into what the frame drew.
  void LeaveToTheCopy(const Mat4& viewProjection);
  /// Sets the camera's viewport (x, y, width, height in pixels) and clears what it clears; only notes the clearing
  /// when not `drawn`.
  void ClearView(const Camera& camera, const glm::ivec4& viewport, bool drawn = true);
  /// Fills `list_` with what the camera sees, and `ownerOf_` and `cacheOf_` with where each draw comes from.
  void CollectDraws(const Camera& camera, const ViewInfo& view, const Mat4& viewProjection);
  void KeepRoomForDraws();
  /// Sorts the draws into `order_`, and marks those that stand still.
  void SortDraws(const Camera& camera, const ViewInfo& view, const Mat4& viewProjection);
  void CollectRenderers();
  /// Fills `batch_` with the sorted draw at `first` and the later ones not yet drawn that can go in one call with
  /// it, and marks them taken.
  void GatherBatch(size_t first);
  /// Writes into `out` the draws of `batch_` in world-space vertices, their tints in the vertex colours, and their
  /// materials' colours too when `materialColours`; or in their mesh's own space when `ownSpace`, with their
  /// materials' colours alone. False when a mesh's arrays cannot be had, or `out` has less room than `BatchNeed`.
  bool FillBatch(Mesh::Writing& out, bool materialColours, bool ownSpace);
  /// Draws the opaque draws of `batch_` in one call from a batch kept while they hold still, or else apart.
  void DrawOpaqueBatch(const Mat4& viewProjection, const Vec3& eye, const Vec2& depth);
  /// Marks the opaque draws that may join a batch and have stood still on screen (they and the camera) for
  /// kStillFrames frames, and notes where they all stand now.
  void MarkStillDraws(const Mat4& viewProjection);
  /// Whether the draw comes from a renderer under a root given to `JoinMovingDrawsUnder`.
  bool JoinedWhileMoving(uint32_t index) const;
  /// Whether the join of moving draws holds the mesh's arrays until it stops; and holding them so.
  bool HeldForTheJoin(const Mesh* mesh) const;
  void HoldForTheJoin(Mesh* mesh);
  /// A hash of the parts that the draws of `batch_` draw: their meshes, sub-meshes and materials.
  uint64_t HashBatch() const;
  /// The kept batch of exactly the draws of `batch_` as they are now, or null; then `outdated` is one of the same
  /// parts drawn otherwise when it was built, if any.
  StillBatch* FindStillBatch(uint64_t hash, StillBatch*& outdated);
  /// Builds and keeps a batch of the draws of `batch_`; null when a mesh's arrays cannot be had.
  StillBatch* BuildStillBatch(uint64_t hash);
  /// The build itself, once every mesh of `batch_` holds its arrays.
  StillBatch* BuildStillBatchFromArrays(uint64_t hash);
  /// Sets the GL state and uniforms to draw `item` with `tint` and `model` in place of its own; false when its
  /// shader is missing. `tint` is the whole colour when `colourInVertices` (the material's is in the vertices).
  /// `depth` is the range of normalised device depths the draw may cover.
  bool Bind(const DrawItem& item, const Color& tint, const Mat4& model, const Mat4& viewProjection, const Vec3& eye,
            const Vec2& depth, bool colourInVertices = false);
  /// Marks the sorted draws that later ones hide wholly as taken, and sets the holes of those hidden in part.
  /// `pixel` is the size of a pixel in normalised device coordinates.
  void Occlude(const Mat4& viewProjection, const Vec2& pixel);
  /// A vertex buffer of this frame's whose GPU copy is opened in `writing` with room for `vertices` and `indices`:
  /// write it, and finish writing (`Mesh::FinishWriting`) before anything is drawn.
  Mesh& ScratchMesh(size_t vertices, size_t indices, Mesh::Writing& writing);
  /// The vertices and indices that the draws of `batch_` take in a batch.
  void BatchNeed(size_t& vertices, size_t& indices) const;
  void Submit(Mesh& mesh, const SubMesh& sub);
  /// Draws the sorted draw at `position`, with the later ones that join its batch, unless taken.
  void DrawSorted(size_t position, const Mat4& viewProjection, const Vec3& eye);
  /// Decides, for each cached group in view, whether its picture stands in for its draws this frame, takes the
  /// picture where it is due, and lets the opaque part of each picture drawn hide what lies under it.
  void PlanCaches(Camera& camera, const Mat4& viewProjection, const Vec3& eye, const Vec2& pixel);
  /// Sets each group's sorted range, screen span and whether its draws can go in a picture.
  void MeasureGroups();
  /// What `group` does with its picture on this frame; `view` is the camera's (x, y, width, height in pixels).
  GroupPlan PlanGroup(size_t group, const glm::ivec4& view, const Mat4& viewProjection) const;
  /// Whether a draw of another comes between the draws of `group` and overlaps them.
  bool CrossedByOthers(size_t group) const;
  void CarryOut(size_t group, const GroupPlan& plan, const glm::ivec4& view, const Mat4& viewProjection,
                const Vec3& eye, const Vec2& pixel);
  /// Readies the picture the plan takes and takes it; false when it cannot be drawn into.
  bool TakeInto(size_t group, const GroupPlan& plan, const Mat4& viewProjection, const Vec3& eye);
  /// Lets the group's picture stand in for its draws, and its opaque rectangle hide what lies under it.
  void ShowPicture(size_t group, const GroupPlan& plan, const glm::ivec4& view, const Vec2& pixel);
  /// Draws the sorted draws of `group` into a picture of its own.
  void TakePicture(size_t group, const Mat4& viewProjection, const Vec3& eye);
  /// Reads the picture just drawn back for its fully opaque rectangle (x, y, width, height within it) and what it
  /// hides.
  glm::ivec4 ReadBackPicture(size_t group);
  /// Cuts the picture into the pieces it is drawn from, in normalised device coordinates of `viewport`.
  void CutIntoPieces(size_t group, const glm::ivec4& core, const glm::ivec4& viewport);
  void DrawPicture(size_t group, const Mat4& viewProjection, const Vec3& eye);
  /// The pieces of a plain quad left around `holes_[position]`.
  Mesh& BuildCut(const DrawItem& item, size_t position, const Mat4& viewProjection);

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
  // spans and the cached groups' pictures a batch has passed over.
  std::vector<Vec4> spans_;
  std::vector<Vec2> depths_;
  std::vector<uint8_t> taken_;
  std::vector<uint32_t> batch_;
  std::vector<Vec4> passed_;
  std::vector<size_t> passedPictures_;
  // Per draw of this camera: the renderer that gave it, and whether it stands as it did in the last frame.
  std::vector<const Renderer*> ownerOf_;
  std::vector<uint8_t> still_;
  bool joinStillDraws_ = true;
  // Whether `batch_` holds parts of one moving object's mesh, rather than draws that stand still; and whether it
  // holds the moving draws under `joinMovingUnder_`, drawn from a batch built for this frame alone, and the meshes
  // that have held their arrays for it.
  bool batchMoving_ = false;
  bool batchJoined_ = false;
  std::vector<Ref<Node>> joinMovingUnder_;
  std::vector<Mesh*> joinedMeshes_;
  // Occlusion: the draws that hide a screen rectangle, by sorted position, and per sorted position the rectangles a
  // plain quad is drawn around (none for most). An occluder hides nothing beneath a shade that keeps a copy of the
  // view (`floor`, the last such shade's sorted position before it, or -1): what lies there is the copy's, which
  // holds still while a popup opens and closes over the shade.
  struct Occluder {
    size_t position;
    Vec4 rect;
    long floor = -1;
  };
  /// The sorted position of the last draw before `position` of a group that keeps a copy of the view, or -1.
  long ShadeBelow(size_t position) const;
  static constexpr int kMostHoles = 3;
  struct Holes {
    Vec4 rects[kMostHoles];
    int count = 0;
  };
  std::vector<Occluder> occluders_;
  std::vector<Holes> holes_;
  /// Gives the plain quads that an occluder hides in part a hole, and takes the draws it hides wholly.
  void ApplyOccluders(size_t fromOccluder);
  // Cached groups: the RenderCache each draw of this camera belongs to (an index into `caches_`, or -1), each
  // group's kept pictures, and per sorted position the group whose picture is drawn there (-1 for none).
  std::vector<int> cacheOf_;
  std::vector<std::unique_ptr<CacheState>> caches_;
  std::vector<int> pictureAt_;
  std::vector<uint8_t> savedTaken_;
  // Scratch of a cached picture's read-back, kept for the next: a band of its pixels and what each row holds.
  std::vector<uint8_t> readBand_;
  std::vector<PictureRow> pictureRows_;
  std::vector<int> rowsLeft_, rowsRight_;
  std::vector<uint32_t> translucent_;
  uint64_t frame_ = 0;
  void ForgetCaches(bool all);
  /// Makes the software renderer let go of the storage of textures and buffers that GL has deleted. It holds each
  /// for as long as one of its batches of work drew with it, and lets go of a batch's only as the batch is taken for
  /// new work: always the first one idle, so that those made while the first ones were busy (a frame of many
  /// flushes, as a popup takes its pictures) may hold a closed popup's atlas for good. So every batch it may have is
  /// taken in turn here: a flush of work that keeps the first busy, then one more flush than the most that have
  /// been in flight at once, each drawing nothing that shows. Left for the next frame when the first finished too
  /// soon.
  void HandBackDeletedStorage();
  /// Hands deleted storage back before a picture or a copy of the view is made, so that what went and what comes
  /// are never held at once; the scissor is left as it was.
  void HandBackBeforeMaking();
  /// What the cameras drawn so far this frame drew, hashed when a picture holds earlier draws; and for this camera,
  /// the sorted position after which no draw may join a batch from before it (-1 for none).
  bool hashFrame_ = false;
  uint64_t frameSignature_ = 0;
  long batchBarrier_ = -1;
  // This camera's use of a picture of earlier draws: standing in for them all, drawn with the rectangle where
  // they changed drawn again (and the picture mended there), or drawn as usual and copied whole.
  struct Backdrop {
    enum class Mode { None, Use, Mend, Take };
    Mode mode = Mode::None;
    int group = -1;
    long last = -1;
    glm::ivec4 rect{0};
    // For Use: the copy stands in as it is, then is laid out anew and copied from the view it drew.
    bool layOutAnew = false;
  };
  Backdrop backdrop_;
  // Whether a copy stands in for all that this camera drew before its shade on this frame: one beneath a higher
  // shade (a popup over a popup) covers what the higher one's cameras and draws before its own left undrawn.
  bool copyStandsIn_ = false;
  // The cameras, from the first, that are collected but not drawn on this frame, and whether a copy of the view
  // could not stand in for them after all, so that the frame is drawn again whole.
  size_t standIn_ = 0;
  bool redraw_ = false;
  // The rectangle (x, y, width, height of the target) that the copy chose to mend when it was to stand in. The
  // cameras before `earlierBefore_` are drawn within `earlierWithin_` alone when that is set: the copy mended there,
  // which covers the rest; `drawnWithin_` is set while one of them is drawn.
  glm::ivec4 mendWithin_{0}, earlierWithin_{0};
  size_t earlierBefore_ = 0;
  const glm::ivec4* drawnWithin_ = nullptr;
  // Whether the copy that covers the rest of what they draw was planned to stand in or mend within the rectangle.
  bool withinCovered_ = false;
  struct Held {
    uint64_t hash;
    Vec4 span;
  };
  std::vector<Held> heldNow_;
  // Scratch of a copy of the view: what later draws hide, and the rows and spans it is laid out by.
  std::vector<glm::ivec4> hiddenNow_;
  std::vector<int> copyEdges_;
  std::vector<glm::ivec2> copySpans_;
  std::vector<glm::ivec4> copyStrips_;
  void FinishBackdrop(const Mat4& viewProjection, const Vec3& eye);
  /// Copies the picture of earlier draws over the view, but for `hole` (pixels of the target) when given.
  void DrawBackdrop(size_t group, const glm::ivec4* hole, const Mat4& viewProjection, const Vec3& eye);
  /// Readies the sprite program to copy a kept picture's pieces, given in normalised device coordinates, unblended
  /// and without depth. False when the program cannot be had.
  bool UsePicture(uint32_t texture, const Mat4& viewProjection, const Vec3& eye);
  /// Hashes the sorted draws in [first, last] with their occlusion, and the camera's mapping.
  uint64_t HashDraws(uint64_t seed, long first, long last, const Mat4& viewProjection, int group) const;
  /// Plans a group whose picture holds all that was drawn before it.
  void PlanWithEarlier(size_t group, Camera& camera, const Vec4& view, const Mat4& viewProjection);
  /// The plan itself; true when the copy stands in for all beneath it on this frame.
  bool PlanCopy(size_t group, Camera& camera, const Vec4& view, const Mat4& viewProjection);
  /// Lets a copy whose texture went beneath a higher copy stand in as it would, drawing nothing.
  void StandInWithoutPixels(size_t group, const BackdropPlan& plan, Camera& camera);
  /// Marks the draws up to the group's last as drawn from its copy.
  void StandIn(const CacheState& state);
  /// Whether a picture of all that was drawn before can stand in for it: no later draw needs the depth it wrote.
  bool BackdropFits(const CacheState& state, const Camera& camera) const;
  /// What the group does with its copy of the view on this frame; fills `heldNow_` and `hiddenNow_`.
  BackdropPlan PlanBackdrop(size_t group, const Vec4& view, const Mat4& viewProjection);
  /// Fills `hiddenNow_` with what later draws of this camera hide on this frame, in whole pixels.
  void FindHiddenNow(const CacheState& state, const Vec4& view);
  /// Whether the copy stands in for the draws, is mended where they changed, or is taken whole; `bare` is what the
  /// copy leaves out that nothing hides now.
  void ChooseBackdropMode(const CacheState& state, const Vec4& view, const Vec4& bare, BackdropPlan& plan) const;
  void CarryOut(size_t group, const BackdropPlan& plan, const Vec4& view);
  /// Whether a copy of the view over the group (a later shade in this camera's order) is kept, which holds all
  /// that the group draws.
  bool CopyKeptOver(const CacheState& state) const;
  /// Lets go of the pictures and copies of the groups that the copy of `group`, just brought up to date, holds.
  void LetGoOfWhatTheCopyHolds(size_t group);
};

}  // namespace engine
