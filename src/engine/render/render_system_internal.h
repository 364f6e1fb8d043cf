#pragma once

// What the render system's files share: its GPU state, its kept batches and pictures, and the small rules about draws
// that more than one of them reads. Included by the render system's sources alone.

#include "engine/render/gl.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_cache.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

namespace engine {

class RenderCache;

namespace render_detail {

struct Program {
  GLuint id = 0;
  GLint model = -1, viewProjection = -1, color = -1, uvTransform = -1, cameraPosition = -1, fog = -1, fogColor = -1;
  GLint sunDirection = -1, sunColor = -1, skyColor = -1, groundColor = -1, texture = -1;
  GLint outlineColor = -1, outline = -1, lit = -1;
  uint32_t cameraStamp = 0;  // the camera pass whose uniforms it holds
  float litNow = -1;         // the value its `lit` uniform holds
};

inline Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

inline Texture* TextureOf(const DrawItem& item) { return item.texture ? item.texture : item.material->texture.get(); }

/// The blend state a draw needs: 0 for none, else the BlendMode's number; a faded opaque material blends by alpha.
inline int BlendOf(const DrawItem& item) {
  const Material& material = *item.material;
  if (material.blend != BlendMode::Opaque) return static_cast<int>(material.blend);
  return item.tint.a < 0.999f ? static_cast<int>(BlendMode::Alpha) : 0;
}

/// Whether a draw writes depth: a faded opaque material no longer does.
inline bool WritesDepth(const DrawItem& item) { return item.material->depthWrite && BlendOf(item) == 0; }

/// A text's outline colour, faded with the text.
inline Color OutlineOf(const DrawItem& item) {
  return {item.outlineColor.r, item.outlineColor.g, item.outlineColor.b, item.outlineColor.a * item.tint.a};
}

/// Frames a batch is kept while nothing draws it: for the next object whose parts it holds, or for its draws to
/// stand as they stood again once the camera has shaken or they have been hidden a while.
constexpr uint64_t kBatchIdleFrames = 600;

constexpr Color kWhite{1, 1, 1, 1};

/// Nearest depth "none written since the buffer was clear", and "not known".
constexpr float kNothingWritten = 2;
constexpr float kDepthUnknown = -2;
/// How much nearer than everything written a draw must be to skip its depth test, for the rounding of depths.
constexpr float kDepthMargin = 1e-4f;

/// Whether two spans share a point; touching counts, as an edge's pixels may go to either.
inline bool Overlap(const Vec4& a, const Vec4& b) { return a.x <= b.z && b.x <= a.z && a.y <= b.w && b.y <= a.w; }

/// Storage deleted since it was last handed back that makes the render system hand it back at the frame's end, and
/// the most times the whole target is covered to keep the software renderer busy while it does.
constexpr size_t kHandBackFromBytes = 1 << 20;
constexpr int kMostHandBackLayers = 8;
/// Frames without a draw that tests or writes depth after which an off-screen target lets go of its depth buffer
/// (two seconds at 60 a second): the menu pages draw none.
constexpr uint64_t kDepthIdleFrames = 120;

/// A copy of the view leaves out what later draws hide only where that is at least this many pixels each way.
constexpr int kLeastHidden = 32;
/// Rows of the strips that a copy of the view is laid out in beside what it leaves out.
constexpr int kCopyStrip = 64;
/// Pixels around the rectangle a copy of the view mended on the frame before within which the cameras it covers are
/// drawn on the next, for what moved there to move on a little.
constexpr int kMendMargin = 16;

/// A piece of a copy of the view: its rectangle of the target (x0, y0, x1, y1) and its corner in the copy's texture.
struct CopyPiece {
  glm::ivec4 rect;
  glm::ivec2 at;
};

/// A 64-bit FNV-1a hash of what a cached group draws.
struct Signature {
  uint64_t value = 1469598103934665603ull;
  void Add(const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 1099511628211ull;
  }
  template <class T>
  void Add(const T& value) {
    Add(&value, sizeof value);
  }
  void Add(const Color& color) {
    for (float channel : {color.r, color.g, color.b, color.a}) Add(channel);
  }
  void Add(const Vec4& v) {
    for (int i = 0; i < 4; ++i) Add(v[i]);
  }
  void Add(const Vec2& v) { Add(v.x), Add(v.y); }
  void Add(const Mat4& m) {
    for (int column = 0; column < 4; ++column) Add(m[column]);
  }
};

/// A picture's texture of `width` by `height` pixels, bound, sampled at the nearest pixel and clamped at its edges.
inline GLuint NewPictureTexture(int width, int height) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

}  // namespace render_detail

using render_detail::CopyPiece;
using render_detail::Program;

/// A RenderCache's pictures: one for each of the last two looks of its draws.
struct RenderSystem::CacheState {
  struct Picture {
    uint64_t signature = 0;
    GLuint framebuffer = 0, texture = 0;
    int width = 0, height = 0;
    // Where it lies in the target, in pixels from the bottom left, and its fully opaque rectangle (none when its
    // width is 0).
    int x = 0, y = 0;
    int coreX = 0, coreY = 0, coreWidth = 0, coreHeight = 0;
    // Its pieces in normalised device coordinates: the opaque ones (sub-mesh 0) and the translucent (1), and the
    // rectangle of each (min x, min y, max x, max y), which hold all that it does not leave clear.
    Mesh pieces;
    std::vector<Vec4> pieceRects;
    uint64_t usedFrame = 0;
    // Rectangles of the target (x0, y0, x1, y1) where it is fully opaque, in slabs of rows: what it hides of a copy
    // of the view drawn before it.
    std::vector<glm::ivec4> hides;

    // The bytes of its texture.
    size_t bytes = 0;

    /// Lets go of its texture on the GPU, and keeps what it knows of its pixels.
    void LetGoOfTexture() {
      if (gl::HasContext()) {
        if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
        if (texture) {
          gl::CountDeleted(bytes);
          glDeleteTextures(1, &texture);
        }
      }
      framebuffer = texture = 0;
      bytes = 0;
    }
    /// Lets go of it on the GPU.
    void Drop() {
      LetGoOfTexture();
      width = height = 0;
      bytes = 0;
      signature = 0;
    }
  };

  RenderCache* component = nullptr;
  uint64_t seenFrame = 0;
  // For a picture of earlier draws: the camera whose draws hold it, and the last frame on which it stood in for
  // them all. Through the next frame the cameras before that one are not drawn, only collected and compared.
  const Camera* camera = nullptr;
  uint64_t standingFrame = 0;
  // And the last frame on which it was mended, with the rectangle (x, y, width, height of the target) drawn again.
  uint64_t mendedFrame = 0;
  glm::ivec4 mended{0};
  // A picture of earlier draws: what each of them was as it was last brought up to date, and what came before.
  std::vector<Held> held;
  uint64_t earlier = 0;
  // What its draws were in the frame before: a picture is taken once they hold still.
  uint64_t lastSignature = 0;
  Picture pictures[2];
  // Whether its pictures were let go while a copy of the view over it holds all it draws: it keeps none until that
  // copy goes, and is drawn as usual where that copy is mended.
  bool heldByCopy = false;
  // The look and the picture it showed as they were let go.
  uint64_t heldSignature = 0;
  int heldSlot = -1;
  // This camera's: the first and last sorted positions of its draws, the screen span they cover, whether they can
  // go in a picture, and the picture drawn in their place (-1 for none).
  long first = -1, last = -1;
  Vec4 span;
  bool eligible = true;
  int picture = -1;

  // Frames in a row in which its draws changed, and in which they held still: a group that keeps changing (a wheel
  // that turns) is moving, lets go of its pictures, which it will not come back to, and is taken anew once it has
  // held still for two frames.
  int changing = 0, still = 0;
  bool moving = false;
  // Those counters and the last look as the frame began: a frame drawn again whole plans from them again.
  struct Counters {
    int changing = 0, still = 0;
    bool moving = false;
    uint64_t lastSignature = 0;
  };
  Counters before;
  void KeepCounters() { before = {changing, still, moving, lastSignature}; }
  void BackToCounters() {
    changing = before.changing, still = before.still, moving = before.moving;
    lastSignature = before.lastSignature;
  }
  // A copy of the view, the picture of a group that holds earlier draws, is kept in pieces around the rectangles
  // (x0, y0, x1, y1) that later draws hide on every frame: an opaque board, another group's opaque picture. Its
  // texture is as wide as the view and `copyHeight` tall. `uncovered` counts the frames in a row in which not all of
  // them were hidden, and `hiddenHash` is what later draws hid in the frame before.
  std::vector<CopyPiece> copyPieces;
  Mesh copyMesh;
  std::vector<glm::ivec4> leftOut;
  // What it is to leave out once laid out anew from itself on this frame.
  std::vector<glm::ivec4> nextLeftOut;
  int copyHeight = 0;
  int uncovered = 0;
  uint64_t hiddenHash = 0;

  /// Whether one of its pictures stood in for its draws on the frame before this one.
  bool ShownLastFrame(uint64_t frame) const {
    return std::any_of(std::begin(pictures), std::end(pictures),
                       [&](const Picture& kept) { return kept.texture && kept.usedFrame + 1 == frame; });
  }
  /// How many pictures it keeps: one for each look its component keeps, one or two.
  int Looks() const { return component && component->looks < 2 ? 1 : 2; }
  /// The picture a new look of its draws goes in: an empty one, else the one shown least lately.
  int SlotToTake() const {
    if (Looks() < 2) return 0;
    return !pictures[0].texture ? 0 : !pictures[1].texture ? 1 : pictures[0].usedFrame <= pictures[1].usedFrame ? 0 : 1;
  }

  ~CacheState() {
    for (Picture& picture : pictures) picture.Drop();
  }
};

/// What a cached group does with its picture on this frame, decided before any of it is done.
struct RenderSystem::GroupPlan {
  enum class Step {
    Apart,     // its draws cannot go in a picture now: drawn as usual, and its last look forgotten
    Changed,   // its draws changed since the frame before: drawn as usual until they hold still
    Settling,  // it has stopped moving, but not for long enough yet
    Take,      // its draws held still: a picture of them is taken, then drawn in their place
    Show,      // a kept picture of its draws as they are now is drawn in their place
  };
  Step step = Step::Apart;
  // The pixels of the target the picture covers (x0, y0, x1, y1), what its draws look like, and the picture
  // shown or taken into.
  glm::ivec4 rect{0};
  uint64_t signature = 0;
  int slot = -1;
  // For Changed: it has changed on two frames in a row now, and lets go of its pictures.
  bool startsMoving = false;
  // For Take: its draws changed since the frame before, which showed its picture.
  bool firstChange = false;
};

/// What a group whose picture holds all drawn before it does on this frame, decided before any of it is done.
struct RenderSystem::BackdropPlan {
  // What came before this camera's draws, and what later draws hide now.
  uint64_t earlier = 0;
  uint64_t hidden = 0;
  // Frames in a row in which not all that the copy leaves out was hidden.
  int uncovered = 0;
  // Whether the copy is laid out anew, and then whether it leaves out what later draws hide now.
  bool layOut = false, leaveOut = false;
  // Whether the copy laid out anew leaves out all it left out and more, and nothing beneath changed: it stands in as
  // it is, and the new one is copied from the view it drew.
  bool fromItself = false;
  Backdrop::Mode mode = Backdrop::Mode::Take;
  // For Mend: the rectangle drawn again (x, y, width, height of the target).
  glm::ivec4 mend{0};
};

/// One draw of a batch that holds still, as it was when the batch was built.
struct StillDraw {
  const Mesh* mesh;
  uint32_t meshVersion;
  int subMesh;
  const Material* material;
  Color materialColor;
  Mat4 model;
  Color tint;

  explicit StillDraw(const DrawItem& item)
      : mesh(item.mesh),
        meshVersion(item.mesh->Version()),
        subMesh(item.subMesh),
        material(item.material),
        materialColor(item.material->color),
        model(item.model),
        tint(item.tint) {}
  /// Whether `item` draws the same part of the same mesh with the same material.
  bool SamePart(const DrawItem& item) const {
    return mesh == item.mesh && subMesh == item.subMesh && material == item.material;
  }
  /// Whether `item` draws as this did; wherever it is placed and however tinted, for a batch in the mesh's own
  /// space.
  bool Same(const DrawItem& item, bool anyPlace) const {
    return SamePart(item) && meshVersion == item.mesh->Version() && materialColor == item.material->color &&
           (anyPlace || (model == item.model && tint == item.tint));
  }
};

/// Where an opaque draw stood in a frame: a hash of the renderer and part drawn, one of all that places and colours
/// it, and for how many frames before it stood so.
struct Placement {
  uint64_t draw;
  uint64_t place;
  uint32_t stillFrames;
  bool operator<(const Placement& other) const { return draw < other.draw; }
};

/// A batch of opaque draws in one mesh of world-space vertices, kept while they hold still; or of the parts of one
/// mesh that a moving object draws, in the mesh's own space, kept while objects draw them.
struct StillBatch {
  uint64_t hash = 0;
  bool moving = false;
  std::vector<StillDraw> draws;
  Mesh mesh;
  uint64_t drawnFrame = 0;
  uint64_t builtFrame = 0;
  uint32_t generation = 0;
};

/// What cutting a cached picture into pieces needs of one of its rows, in pixel columns: where it is not clear, its
/// longest fully opaque run and the opaque run through its middle column (a run is empty where its ends are equal).
struct PictureRow {
  int seen0 = 0, seen1 = 0;
  int run0 = 0, run1 = 0;
  int middle0 = 0, middle1 = 0;
};

struct RenderSystem::Gpu {
  // Each shader comes with and without its texture: most meshes take their colour from the vertices alone, and a
  // software renderer pays for every sample. The world's lit and unlit draws share one, lit or not by a uniform
  // (the lights cost only at the vertices, and each program linked holds about a MiB of the renderer's memory).
  // Sprites have no fog, and shaders of their own without it.
  Program world, worldPlain, sprite, spritePlain, text;
  Mesh shadowQuad;
  uint32_t cameraStamp = 0;
  // The pass's light and air.
  Vec3 sunDirection{0, -1, 0};
  Color sunColor, skyColor, groundColor, fogColor;
  Vec3 fog{0, 0, 0};
  const RenderSettings* settings = nullptr;
  // GL state as last set, to skip redundant calls.
  const Program* program = nullptr;
  int blend = -1, cull = -1, depthWrite = -1, depthTest = -1;
  // The nearest depth (normalised device z) in the buffer that this camera's draws test against: what they wrote
  // since it was cleared or, for a camera that does not test earlier depth, since it began. A draw that writes none
  // and lies wholly nearer passes the depth test everywhere, and skips it.
  float nearestDepth = render_detail::kDepthUnknown;
  GLuint texture = ~0u;
  // Batches of work the software renderer may hold at once: the flushes made since it last finished all it was given
  // (with a draw since the one before), and the most there have been. It makes a batch whenever all it has are busy.
  bool drawnSinceFlush = false;
  int flushesInFlight = 0, mostFlushesInFlight = 0;
  // A quad over the whole target, in normalised device coordinates, for handing back deleted storage, and how many
  // times it is drawn over the target to keep the renderer's first batch busy meanwhile.
  Mesh wholeTarget;
  int handBackLayers = 1;
  // The last frame on which a draw tested or wrote depth.
  uint64_t depthFrame = 0;
  // Vertex buffers of the frame's batches, kept from frame to frame so that a steady frame allocates nothing. Each is
  // written straight into its GPU copy, and holds no arrays.
  std::vector<std::unique_ptr<Mesh>> batches;
  size_t batchesUsed = 0;
  // Batches of opaque draws that hold still, drawn from frame to frame until one of their draws changes; and where
  // each opaque draw of the last frame and of this one stood, by renderer, sorted by renderer when the frame ends.
  std::vector<std::unique_ptr<StillBatch>> still;
  std::vector<Placement> placedBefore, placedNow;

  /// Builds the shader programs, and lets go of them.
  void LinkPrograms(GraphicsContext& context);
  void DeletePrograms();
  /// Flushes the work given so far, counting it as a batch of its own when something was drawn since the last.
  void Flush();
  /// Notes a switch of the framebuffer drawn into, which flushes as Flush does.
  void SwitchedTarget();
  /// Notes that the renderer has finished all it was given: a read of pixels or a copy waits for it.
  void Finished() { flushesInFlight = 0, drawnSinceFlush = false; }
  /// Makes `program` current, with this camera's uniforms.
  void Use(Program& program, const Mat4& viewProjection, const Vec3& eye);
  Program& For(ShaderKind shader, bool textured);
};

}  // namespace engine
