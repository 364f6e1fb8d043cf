#include "engine/render/render_system.h"

#include "engine/base/log.h"
#include "engine/render/builtin_materials.h"
#include "engine/render/camera.h"
#include "engine/render/gl.h"
#include "engine/render/graphics_context.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_cache.h"
#include "engine/render/shaders.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/node.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

struct Program {
  GLuint id = 0;
  GLint model = -1, viewProjection = -1, color = -1, uvTransform = -1, cameraPosition = -1, fog = -1, fogColor = -1;
  GLint sunDirection = -1, sunColor = -1, skyColor = -1, groundColor = -1, texture = -1;
  GLint outlineColor = -1, outline = -1;
  uint32_t cameraStamp = 0;  // the camera pass whose uniforms it holds
};

GLuint Compile(GLenum stage, const std::string& source) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    Log::Error("a shader does not compile: {}", log);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

Program Link(const char* defines, const char* vertex, const char* fragment) {
  Program program;
  const std::string header = std::string("#version 300 es\n") + defines;
  GLuint vs = Compile(GL_VERTEX_SHADER, header + vertex);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, header + fragment);
  if (!vs || !fs) return program;
  program.id = glCreateProgram();
  glAttachShader(program.id, vs);
  glAttachShader(program.id, fs);
  glLinkProgram(program.id);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program.id, sizeof log, nullptr, log);
    Log::Error("a shader program does not link: {}", log);
    glDeleteProgram(program.id);
    program.id = 0;
    return program;
  }
  auto at = [&](const char* name) { return glGetUniformLocation(program.id, name); };
  program.model = at("u_model");
  program.viewProjection = at("u_viewProjection");
  program.color = at("u_color");
  program.uvTransform = at("u_uvTransform");
  program.cameraPosition = at("u_cameraPosition");
  program.fog = at("u_fog");
  program.fogColor = at("u_fogColor");
  program.sunDirection = at("u_sunDirection");
  program.sunColor = at("u_sunColor");
  program.skyColor = at("u_skyColor");
  program.groundColor = at("u_groundColor");
  program.texture = at("u_texture");
  program.outlineColor = at("u_outlineColor");
  program.outline = at("u_outline");
  return program;
}

/// Culls boxes against the six planes of a view-projection matrix.
struct Frustum {
  std::array<Vec4, 6> planes;

  explicit Frustum(const Mat4& m) {
    const Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
  }
  bool Touches(const Bounds& box) const {
    for (const Vec4& plane : planes) {
      const Vec3 far(plane.x >= 0 ? box.max.x : box.min.x, plane.y >= 0 ? box.max.y : box.min.y,
                     plane.z >= 0 ? box.max.z : box.min.z);
      if (plane.x * far.x + plane.y * far.y + plane.z * far.z + plane.w < 0) return false;
    }
    return true;
  }
};

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

/// A coarse nearness band, so that opaque draws go roughly front to back and, within a band, by material.
int DistanceBand(float distance) {
  if (distance < 12) return 0;
  if (distance < 30) return 1;
  if (distance < 70) return 2;
  return 3;
}

Texture* TextureOf(const DrawItem& item) { return item.texture ? item.texture : item.material->texture.get(); }

/// The blend state a draw needs: 0 for none, else the BlendMode's number; a faded opaque material blends by alpha.
int BlendOf(const DrawItem& item) {
  const Material& material = *item.material;
  if (material.blend != BlendMode::Opaque) return static_cast<int>(material.blend);
  return item.tint.a < 0.999f ? static_cast<int>(BlendMode::Alpha) : 0;
}

/// Whether a draw writes depth: a faded opaque material no longer does.
bool WritesDepth(const DrawItem& item) { return item.material->depthWrite && BlendOf(item) == 0; }

/// A text's outline colour, faded with the text.
Color OutlineOf(const DrawItem& item) {
  return {item.outlineColor.r, item.outlineColor.g, item.outlineColor.b, item.outlineColor.a * item.tint.a};
}

/// Most vertices one batch gathers; larger meshes are cheaper drawn where they lie than copied each frame.
constexpr int kBatchVertexLimit = 8192;

/// Most vertices a batch of opaque draws holds. It is built once, when its draws have held still for a frame, and
/// drawn from then on while they keep still, so its size costs memory rather than time.
constexpr int kStillBatchVertexLimit = 32768;

/// Frames an opaque draw must hold still before it joins a batch: a part turned on the fixed steps holds still now
/// and then for a frame, and a batch built for it would be built again a few frames on.
constexpr uint32_t kStillFrames = 30;

/// Frames a batch is kept while nothing draws it: for the next object whose parts it holds, or for its draws to
/// stand as they stood again once the camera has shaken or they have been hidden a while.
constexpr uint64_t kBatchIdleFrames = 600;

bool FitsInVertexColours(const Color& color) {
  for (float channel : {color.r, color.g, color.b, color.a}) {
    if (channel < 0 || channel > 1) return false;
  }
  return true;
}

/// The colour an opaque draw's vertices take in a batch: its material's and its tint, so that draws of materials
/// that differ in colour alone share a call.
Color StillColourOf(const DrawItem& item) { return Multiply(item.material->color, item.tint); }

/// Whether a draw may join its neighbours in one.
/// Back to front: an unlit draw of a whole mesh no larger than a batch, whose tint fits in the vertex colours.
/// Opaque: a draw of any mesh shader that writes and tests depth, so that the picture does not depend on the order
/// of such draws, whose colour fits in the vertex colours. Lit ones join too: their normals are turned into world
/// space with their positions, and the lights are the same for every draw of a frame.
bool Batchable(const DrawItem& item, bool transparent) {
  if (transparent) {
    if (item.material->shader == ShaderKind::Lit) return false;
    const SubMesh sub = item.mesh->GetSubMesh(item.subMesh);
    if (sub.firstIndex != 0 || static_cast<int>(sub.indexCount) != item.mesh->IndexCount()) return false;
    return item.mesh->VertexCount() <= kBatchVertexLimit && FitsInVertexColours(item.tint);
  }
  const Material& material = *item.material;
  if (material.shader == ShaderKind::Text || material.shader == ShaderKind::Particle) return false;
  return WritesDepth(item) && material.depthTest && item.mesh->VertexCount() <= kStillBatchVertexLimit &&
         item.mesh->ArraysReachable() && FitsInVertexColours(material.color) && FitsInVertexColours(item.tint);
}

/// Whether two batchable draws of one pass need the same state and uniforms once their tints are in the vertices;
/// opaque ones once their materials' colours are in them too.
bool ShareADraw(const DrawItem& a, const DrawItem& b, bool transparent) {
  if (TextureOf(a) != TextureOf(b) || BlendOf(a) != BlendOf(b)) return false;
  if (!transparent) {
    const Material& ma = *a.material;
    const Material& mb = *b.material;
    // The texture's placement matters only where there is a texture (a scrolling material may have none).
    return ma.shader == mb.shader && ma.cull == mb.cull && ma.renderQueue == mb.renderQueue &&
           (!TextureOf(a) || (ma.textureOffset == mb.textureOffset && ma.textureScale == mb.textureScale));
  }
  if (a.material != b.material) return false;
  if (a.material->shader != ShaderKind::Text) return true;
  return OutlineOf(a) == OutlineOf(b) && a.outlineWidth == b.outlineWidth;
}

/// Folds `value` into a running hash.
uint64_t Mix(uint64_t hash, uint64_t value) {
  hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
  return hash;
}

uint64_t MixFloats(uint64_t hash, const float* values, int count) {
  for (int i = 0; i < count; ++i) {
    uint32_t bits;
    std::memcpy(&bits, &values[i], sizeof bits);
    hash = Mix(hash, bits);
  }
  return hash;
}

constexpr Color kWhite{1, 1, 1, 1};

/// How many draws a batch may look past for more of its kind.
constexpr size_t kBatchLookAhead = 48;

/// Where a draw may land in normalised device coordinates: the rectangle it may cover (min x, min y, max x, max y;
/// all of the screen when part of it lies behind the eye) and the range of its depth (all of it then too).
void Extent(const DrawItem& item, const Mat4& viewProjection, Vec4& span, Vec2& depth) {
  const Bounds box = item.mesh->LocalBounds().Transformed(item.model);
  if (box.Empty()) {
    span = Vec4(0, 0, -1, -1);
    depth = Vec2(1e9f, -1e9f);
    return;
  }
  span = Vec4(1e9f, 1e9f, -1e9f, -1e9f);
  depth = Vec2(1e9f, -1e9f);
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 point(corner & 1 ? box.max.x : box.min.x, corner & 2 ? box.max.y : box.min.y,
                     corner & 4 ? box.max.z : box.min.z);
    const Vec4 clip = viewProjection * Vec4(point, 1);
    if (clip.w <= 1e-5f) {
      span = Vec4(-1e9f, -1e9f, 1e9f, 1e9f);
      depth = Vec2(-1e9f, 1e9f);
      return;
    }
    const Vec3 ndc = Vec3(clip) / clip.w;
    span = Vec4(std::min(span.x, ndc.x), std::min(span.y, ndc.y), std::max(span.z, ndc.x), std::max(span.w, ndc.y));
    depth = Vec2(std::min(depth.x, ndc.z), std::max(depth.y, ndc.z));
  }
}

/// Nearest depth "none written since the buffer was clear", and "not known".
constexpr float kNothingWritten = 2;
constexpr float kDepthUnknown = -2;
/// How much nearer than everything written a draw must be to skip its depth test, for the rounding of depths.
constexpr float kDepthMargin = 1e-4f;

/// Whether two spans share a point; touching counts, as an edge's pixels may go to either.
bool Overlap(const Vec4& a, const Vec4& b) { return a.x <= b.z && b.x <= a.z && a.y <= b.w && b.y <= a.w; }

/// Where a rectangle of a mesh's xy plane lands on screen, when it stays a rectangle with its sides along the
/// screen's and every point of it maps by scale and offset per axis (no perspective): screen = local * scale + offset.
struct StraightMap {
  Vec4 rect;  // normalised device coordinates: min x, min y, max x, max y
  Vec2 scale, offset;
};

bool MapStraight(const Mat4& toClip, const Vec4& local, StraightMap& out) {
  if (!(local.x < local.z && local.y < local.w)) return false;
  Vec4 corners[4];
  for (int corner = 0; corner < 4; ++corner) {
    corners[corner] = toClip * Vec4(corner & 1 ? local.z : local.x, corner & 2 ? local.w : local.y, 0, 1);
    const Vec4& clip = corners[corner];
    if (clip.w <= 1e-5f || clip.z < -clip.w || clip.z > clip.w) return false;
  }
  constexpr float kStraight = 1e-5f;
  for (int corner = 1; corner < 4; ++corner) {
    if (std::abs(corners[corner].w - corners[0].w) > kStraight * corners[0].w) return false;
  }
  const auto at = [&](int corner) { return Vec2(corners[corner]) / corners[corner].w; };
  const Vec2 a = at(0), b = at(1), c = at(2), d = at(3);  // (x0, y0), (x1, y0), (x0, y1), (x1, y1)
  if (std::abs(a.x - c.x) > kStraight || std::abs(b.x - d.x) > kStraight || std::abs(a.y - b.y) > kStraight ||
      std::abs(c.y - d.y) > kStraight) {
    return false;
  }
  out.rect = Vec4(std::min(a.x, b.x), std::min(a.y, c.y), std::max(a.x, b.x), std::max(a.y, c.y));
  out.scale = Vec2((b.x - a.x) / (local.z - local.x), (c.y - a.y) / (local.w - local.y));
  out.offset = Vec2(a.x - out.scale.x * local.x, a.y - out.scale.y * local.y);
  return out.scale.x != 0 && out.scale.y != 0;
}

/// Whether a draw overwrites what lies under its opaque area: untinted, in plain alpha (or none), through its
/// depth test.
bool Hides(const DrawItem& item) {
  const Material& material = *item.material;
  if (material.shader == ShaderKind::Text || material.color.a * item.tint.a < 1) return false;
  const int blend = BlendOf(item);
  return blend == 0 || blend == static_cast<int>(BlendMode::Alpha);
}

/// Whether a draw is a single untextured sprite quad of one colour, whose rectangle of its mesh's xy plane (set in
/// `local`) can be cut into smaller ones that draw the same pixels.
bool PlainQuad(const DrawItem& item, Vec4& local) {
  const Material& material = *item.material;
  if (material.shader != ShaderKind::Sprite || material.cull || TextureOf(item)) return false;
  Mesh& mesh = *item.mesh;
  const SubMesh sub = mesh.GetSubMesh(item.subMesh);
  if (mesh.VertexCount() != 4 || mesh.IndexCount() != 6 || sub.firstIndex != 0 || sub.indexCount != 6 ||
      !mesh.Readable()) {
    return false;
  }
  const Vertex& first = mesh.vertices[0];
  local = Vec4(first.position.x, first.position.y, first.position.x, first.position.y);
  for (const Vertex& vertex : mesh.vertices) {
    if (vertex.position.z != first.position.z || std::memcmp(vertex.color, first.color, 4) != 0) return false;
    local = Vec4(std::min(local.x, vertex.position.x), std::min(local.y, vertex.position.y),
                 std::max(local.z, vertex.position.x), std::max(local.w, vertex.position.y));
  }
  // Its corners are the rectangle's and its two triangles fill it.
  float area = 0;
  for (const Vertex& vertex : mesh.vertices) {
    if ((vertex.position.x != local.x && vertex.position.x != local.z) ||
        (vertex.position.y != local.y && vertex.position.y != local.w)) {
      return false;
    }
  }
  for (int triangle = 0; triangle < 2; ++triangle) {
    const Vec3& p = mesh.vertices[mesh.indices[triangle * 3]].position;
    const Vec3& q = mesh.vertices[mesh.indices[triangle * 3 + 1]].position;
    const Vec3& r = mesh.vertices[mesh.indices[triangle * 3 + 2]].position;
    area += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
  }
  return area > 0 && std::abs(area - (local.z - local.x) * (local.w - local.y)) <= 1e-4f * area;
}

bool Inside(const Vec4& span, const Vec4& rect) {
  return span.x <= span.z && span.x >= rect.x && span.y >= rect.y && span.z <= rect.z && span.w <= rect.w;
}

float OverlapArea(const Vec4& a, const Vec4& b) {
  return std::max(0.0f, std::min(a.z, b.z) - std::max(a.x, b.x)) *
         std::max(0.0f, std::min(a.w, b.w) - std::max(a.y, b.y));
}

/// Sorts a handful of values in place (std::sort's unrolled start trips the compiler's bounds check on tiny arrays).
template <class T, class Less>
void InsertionSort(T* values, int count, Less less) {
  for (int i = 1; i < count; ++i) {
    for (int j = i; j > 0 && less(values[j], values[j - 1]); --j) std::swap(values[j], values[j - 1]);
  }
}

/// The blend state of a picture's translucent pieces, which hold their colours multiplied by their alpha.
constexpr int kPremultipliedBlend = 100;
/// Rows of a picture's pieces around its opaque rectangle: fewer rows follow its outline closer, with more pieces.
constexpr int kPictureBand = 16;
/// Rows of a cached picture read back at a time.
constexpr int kReadBackRows = 32;
/// A picture's corner lies on this grid of the target's pixels: the software renderer's tiles.
constexpr int kPictureGrid = 64;
/// A copy of the view leaves out what later draws hide only where that is at least this many pixels each way.
constexpr int kLeastHidden = 32;
/// Rows of the strips that a copy of the view is laid out in beside what it leaves out.
constexpr int kCopyStrip = 64;

/// A piece of a copy of the view: its rectangle of the target (x0, y0, x1, y1) and its corner in the copy's texture.
struct CopyPiece {
  glm::ivec4 rect;
  glm::ivec2 at;
};

/// Lays out the rectangle `view` (x0, y0, x1, y1) less the rectangles `hidden` in a texture as wide as the view:
/// rows that span the view whole as they are, the rest cut into strips of at most kCopyStrip rows laid side by side,
/// the tallest first, a strip going on in the next row of strips where it reaches the edge. Returns the texture's
/// height. `edges`, `spans` and `strips` are scratch.
int LayOutCopy(const glm::ivec4& view, const std::vector<glm::ivec4>& hidden, std::vector<CopyPiece>& pieces,
               std::vector<int>& edges, std::vector<glm::ivec2>& spans, std::vector<glm::ivec4>& strips) {
  pieces.clear();
  strips.clear();
  edges.assign({view.y, view.w});
  for (const glm::ivec4& rect : hidden) {
    edges.push_back(std::clamp(rect.y, view.y, view.w));
    edges.push_back(std::clamp(rect.w, view.y, view.w));
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  const int width = view.z - view.x;
  int height = 0;
  for (size_t band = 0; band + 1 < edges.size(); ++band) {
    const int y0 = edges[band], y1 = edges[band + 1];
    // What of these rows no hidden rectangle covers.
    spans.clear();
    spans.emplace_back(view.x, view.z);
    for (const glm::ivec4& rect : hidden) {
      if (rect.y > y0 || rect.w < y1) continue;
      for (size_t i = spans.size(); i-- > 0;) {
        const glm::ivec2 span = spans[i];
        if (rect.z <= span.x || rect.x >= span.y) continue;
        spans.erase(spans.begin() + static_cast<long>(i));
        if (span.x < rect.x) spans.emplace_back(span.x, rect.x);
        if (rect.z < span.y) spans.emplace_back(rect.z, span.y);
      }
    }
    if (spans.size() == 1 && spans[0].x == view.x && spans[0].y == view.z) {
      pieces.push_back({glm::ivec4(view.x, y0, view.z, y1), glm::ivec2(0, height)});
      height += y1 - y0;
      continue;
    }
    for (const glm::ivec2& span : spans) {
      for (int y = y0; y < y1; y += kCopyStrip) strips.emplace_back(span.x, y, span.y, std::min(y1, y + kCopyStrip));
    }
  }
  std::sort(strips.begin(), strips.end(), [](const glm::ivec4& a, const glm::ivec4& b) {
    if (a.w - a.y != b.w - b.y) return a.w - a.y > b.w - b.y;
    return a.y != b.y ? a.y < b.y : a.x < b.x;
  });
  int column = 0, shelf = 0;
  for (const glm::ivec4& strip : strips) {
    for (int x = strip.x; x < strip.z;) {
      if (column == width) height += shelf, column = 0;
      if (column == 0) shelf = strip.w - strip.y;
      const int take = std::min(width - column, strip.z - x);
      pieces.push_back({glm::ivec4(x, strip.y, x + take, strip.w), glm::ivec2(column, height)});
      column += take;
      x += take;
    }
  }
  return height + (column > 0 ? shelf : 0);
}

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

}  // namespace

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
    // Its pieces in normalised device coordinates: the opaque ones (sub-mesh 0) and the translucent (1).
    Mesh pieces;
    uint64_t usedFrame = 0;
    // Rectangles of the target (x0, y0, x1, y1) where it is fully opaque, in slabs of rows: what it hides of a copy
    // of the view drawn before it.
    std::vector<glm::ivec4> hides;

    /// Lets go of it on the GPU.
    void Drop() {
      if (gl::HasContext()) {
        if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
        if (texture) glDeleteTextures(1, &texture);
      }
      framebuffer = texture = 0;
      width = height = 0;
      signature = 0;
    }
  };

  RenderCache* component = nullptr;
  uint64_t seenFrame = 0;
  // A picture of earlier draws: what each of them was as it was last brought up to date, and what came before.
  std::vector<Held> held;
  uint64_t earlier = 0;
  // What its draws were in the frame before: a picture is taken once they hold still.
  uint64_t lastSignature = 0;
  Picture pictures[2];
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
  // A copy of the view, the picture of a group that holds earlier draws, is kept in pieces around the rectangles
  // (x0, y0, x1, y1) that later draws hide on every frame: an opaque board, another group's opaque picture. Its
  // texture is as wide as the view and `copyHeight` tall. `uncovered` counts the frames in a row in which not all of
  // them were hidden, and `hiddenHash` is what later draws hid in the frame before.
  std::vector<CopyPiece> copyPieces;
  std::vector<glm::ivec4> leftOut;
  int copyHeight = 0;
  int uncovered = 0;
  uint64_t hiddenHash = 0;

  ~CacheState() {
    for (Picture& picture : pictures) picture.Drop();
  }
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

struct RenderSystem::Gpu {
  // Each mesh shader comes with and without its texture: most meshes take their colour from the vertices alone,
  // and a software renderer pays for every sample. Sprites have no fog, and shaders of their own without it.
  Program lit, unlit, litPlain, unlitPlain, sprite, spritePlain, text;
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
  float nearestDepth = kDepthUnknown;
  GLuint texture = ~0u;
  // Vertex buffers of the frame's batches, kept from frame to frame so that a steady frame allocates nothing.
  std::vector<std::unique_ptr<Mesh>> batches;
  size_t batchesUsed = 0;
  // Batches of opaque draws that hold still, drawn from frame to frame until one of their draws changes; and where
  // each opaque draw of the last frame and of this one stood, by renderer, sorted by renderer when the frame ends.
  std::vector<std::unique_ptr<StillBatch>> still;
  std::vector<Placement> placedBefore, placedNow;

  /// Makes `program` current, with this camera's uniforms.
  void Use(Program& program, const Mat4& viewProjection, const Vec3& eye) {
    if (this->program == &program) return;
    glUseProgram(program.id);
    this->program = &program;
    if (program.cameraStamp == cameraStamp) return;
    program.cameraStamp = cameraStamp;
    glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(program.cameraPosition, 1, glm::value_ptr(eye));
    glUniform3f(program.sunDirection, sunDirection.x, sunDirection.y, sunDirection.z);
    glUniform3f(program.sunColor, sunColor.r, sunColor.g, sunColor.b);
    glUniform3f(program.skyColor, skyColor.r, skyColor.g, skyColor.b);
    glUniform3f(program.groundColor, groundColor.r, groundColor.g, groundColor.b);
    glUniform1i(program.texture, 0);
  }

  Program& For(ShaderKind shader, bool textured) {
    switch (shader) {
      case ShaderKind::Lit: return textured ? lit : litPlain;
      case ShaderKind::Text: return text;
      case ShaderKind::Sprite: return textured ? sprite : spritePlain;
      default: return textured ? unlit : unlitPlain;
    }
  }
};

RenderSystem::RenderSystem(World& world, GraphicsContext& context)
    : world_(world), context_(context), gpu_(std::make_unique<Gpu>()) {
  gpu_->lit = Link("#define LIT\n#define TEXTURED\n#define FOG\n", shaders::kMeshVertex, shaders::kMeshFragment);
  gpu_->unlit = Link("#define TEXTURED\n#define FOG\n", shaders::kMeshVertex, shaders::kMeshFragment);
  gpu_->litPlain = Link("#define LIT\n#define FOG\n", shaders::kMeshVertex, shaders::kMeshFragment);
  gpu_->unlitPlain = Link("#define FOG\n", shaders::kMeshVertex, shaders::kMeshFragment);
  gpu_->sprite = Link("#define TEXTURED\n", shaders::kMeshVertex, shaders::kMeshFragment);
  gpu_->spritePlain = Link("", shaders::kMeshVertex, shaders::kMeshFragment);
  gpu_->text = Link("", shaders::kMeshVertex, shaders::kTextFragment);
  gpu_->shadowQuad.AddPlane(Vec3(0), Vec2(1, 1), Color(1, 1, 1, 1));
}

RenderSystem::~RenderSystem() {
  caches_.clear();
  if (!gl::HasContext()) return;
  for (Program* program :
       {&gpu_->lit, &gpu_->unlit, &gpu_->litPlain, &gpu_->unlitPlain, &gpu_->sprite, &gpu_->spritePlain, &gpu_->text}) {
    if (program->id) glDeleteProgram(program->id);
  }
}

IVec2 RenderSystem::TargetSize() const { return context_.Size(); }

void RenderSystem::CollectRenderers() {
  renderers_.clear();
  for (const TypeInfoBase* type :
       {&TypeOf<MeshRenderer>(), &TypeOf<SpriteRenderer>(), &TypeOf<TextMesh>(), &TypeOf<ParticleSystem>()}) {
    scratch_.clear();
    world_.FindAll(*type, scratch_);
    for (Component* component : scratch_) renderers_.push_back(static_cast<Renderer*>(component));
  }
}

void RenderSystem::Draw() {
  stats_ = {};
  Texture::CountFrame();
  Texture::LetGoOfIdle(Texture::kIdleFramesOnGpu);
  context_.BindDrawTarget();
  found_.clear();
  world_.FindAll(TypeOf<Camera>(), found_);
  cameras_.clear();
  for (Component* component : found_) {
    if (component->IsActiveAndEnabled()) cameras_.push_back(static_cast<Camera*>(component));
  }
  // By depth, equal depths in creation order. There are few cameras: an insertion sort, which unlike stable_sort
  // takes no buffer from the heap each frame.
  for (size_t i = 1; i < cameras_.size(); ++i) {
    for (size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j)
      std::swap(cameras_[j], cameras_[j - 1]);
  }
  if (cameras_.empty()) {
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  CollectRenderers();
  ++frame_;
  found_.clear();
  world_.FindAll(TypeOf<RenderCache>(), found_);
  hashFrame_ = false;
  for (Component* component : found_) {
    if (!component->IsActiveAndEnabled()) continue;
    auto* cache = static_cast<RenderCache*>(component);
    auto known =
        std::find_if(caches_.begin(), caches_.end(), [&](const auto& state) { return state->component == cache; });
    if (known == caches_.end()) {
      caches_.push_back(std::make_unique<CacheState>());
      caches_.back()->component = cache;
      known = caches_.end() - 1;
    }
    (*known)->seenFrame = frame_;
    if (cache->withEarlier) hashFrame_ = true;
  }
  ForgetCaches(false);
  frameSignature_ = 0;
  gpu_->batchesUsed = 0;
  std::swap(gpu_->placedBefore, gpu_->placedNow);
  gpu_->placedNow.clear();
  gpu_->nearestDepth = kDepthUnknown;

  // The light and air of this frame.
  Gpu& gpu = *gpu_;
  static const RenderSettings kDefaults;
  const RenderSettings* settings = world_.FindFirst<RenderSettings>();
  gpu.settings = settings ? settings : &kDefaults;
  if (const Light* sun = world_.FindFirst<Light>()) {
    gpu.sunDirection = glm::normalize(sun->GetNode()->Forward());
    gpu.sunColor = Color(sun->color.r * sun->intensity, sun->color.g * sun->intensity, sun->color.b * sun->intensity);
  } else {
    gpu.sunDirection = glm::normalize(Vec3(0.4f, -0.8f, 0.45f));
    gpu.sunColor = Light().color;
  }
  gpu.skyColor = gpu.settings->ambientSky;
  gpu.groundColor = gpu.settings->ambientGround;
  gpu.fogColor = gpu.settings->fogColor;
  const float fogSpan = std::max(0.001f, gpu.settings->fogEnd - gpu.settings->fogStart);
  gpu.fog = Vec3(gpu.settings->fogStart, 1.0f / fogSpan, gpu.settings->fog ? 1.0f : 0.0f);

  for (Camera* camera : cameras_) DrawCamera(*camera);
  stats_.cameras = static_cast<int>(cameras_.size());
  glBindVertexArray(0);
  std::erase_if(gpu.still, [&](const auto& batch) { return batch->drawnFrame + kBatchIdleFrames < frame_; });
  std::sort(gpu.placedNow.begin(), gpu.placedNow.end());
}

void RenderSystem::ForgetCaches(bool all) {
  // The pictures of a group no longer drawn (its popup closed) leave the GPU at once.
  std::erase_if(caches_, [&](const auto& state) { return all || state->seenFrame != frame_; });
}

void RenderSystem::DrawCamera(Camera& camera) {
  Gpu& gpu = *gpu_;
  ++gpu.cameraStamp;
  const Vec4 rect = camera.PixelRect();
  const auto x = static_cast<GLint>(std::lround(rect.x)), y = static_cast<GLint>(std::lround(rect.y));
  const auto w = static_cast<GLsizei>(std::lround(rect.z)), h = static_cast<GLsizei>(std::lround(rect.w));
  if (w <= 0 || h <= 0) return;
  glViewport(x, y, w, h);
  if (camera.clear != ClearMode::Nothing) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glDepthMask(GL_TRUE);
    gpu.depthWrite = 1;
    GLbitfield bits = GL_DEPTH_BUFFER_BIT;
    if (camera.clear == ClearMode::Color) {
      glClearColor(camera.background.r, camera.background.g, camera.background.b, camera.background.a);
      bits |= GL_COLOR_BUFFER_BIT;
    }
    glClear(bits);
    glDisable(GL_SCISSOR_TEST);
  }
  if (camera.clear != ClearMode::Nothing || !camera.testsEarlierDepth) gpu.nearestDepth = kNothingWritten;
  if (hashFrame_) {
    Signature clearing;
    clearing.value = frameSignature_;
    for (int number : {x, y, static_cast<int>(w), static_cast<int>(h), static_cast<int>(camera.clear)})
      clearing.Add(number);
    clearing.Add(camera.background);
    frameSignature_ = clearing.value;
  }

  const Mat4 viewProjection = camera.ViewProjection();
  const Frustum frustum(viewProjection);
  const Node& eye = *camera.GetNode();
  ViewInfo view;
  view.position = eye.Position();
  const Quat rotation = eye.Rotation();
  view.forward = rotation * kForward;
  view.right = rotation * kRight;
  view.up = rotation * kUp;
  view.orthographic = camera.orthographic;

  // What this camera sees.
  list_.Clear();
  cacheOf_.clear();
  ownerOf_.clear();
  const RenderSettings& settings = *gpu.settings;
  for (Renderer* renderer : renderers_) {
    if (!renderer->IsActiveAndEnabled() || !camera.cullingMask.Contains(renderer->GetNode()->Layer())) continue;
    const Bounds bounds = renderer->WorldBounds();
    if (bounds.Empty() || !frustum.Touches(bounds)) continue;
    const size_t before = list_.Items().size();
    renderer->Collect(list_, view);
    ownerOf_.resize(list_.Items().size(), renderer);
    if (!caches_.empty()) {
      // Which cached group its draws belong to: the nearest RenderCache above it, up to its sorting order.
      cacheOf_.resize(before, -1);
      int group = -1;
      if (const RenderCache* cache = renderer->GetNode()->GetInParent<RenderCache>()) {
        for (size_t i = 0; i < caches_.size(); ++i) {
          if (caches_[i]->component == cache) group = static_cast<int>(i);
        }
      }
      for (size_t i = before; i < list_.Items().size(); ++i) {
        const bool held = group >= 0 && list_.Items()[i].sortingOrder <= caches_[group]->component->throughOrder;
        cacheOf_.push_back(held ? group : -1);
      }
    }
    if (renderer->CastsContactShadow()) {
      const float height = bounds.min.y - settings.shadowPlane;
      const float fade = 1 - Clamp01(height / std::max(0.01f, settings.shadowFadeHeight));
      if (fade <= 0) continue;
      const Vec3 size = bounds.Size();
      DrawItem shadow;
      shadow.mesh = &gpu.shadowQuad;
      shadow.material = ShadowMaterial().get();
      shadow.model = Compose(Vec3(bounds.Center().x, settings.shadowPlane + 0.02f, bounds.Center().z), Quat(1, 0, 0, 0),
                             Vec3(size.x * 1.8f, 1, size.z * 1.4f));
      shadow.tint = Color(1, 1, 1, settings.shadowStrength * fade * renderer->color.a);
      shadow.sortPoint = Vec3(bounds.Center().x, settings.shadowPlane, bounds.Center().z);
      list_.Add(shadow);
      ownerOf_.push_back(renderer);
      ++stats_.contactShadows;
    }
  }

  // Order: queue first; opaque near to far in coarse bands, grouped by shader and material; the rest far to near
  // after sorting layer and order.
  std::vector<DrawItem>& items = list_.Items();
  keys_.resize(items.size());
  order_.resize(items.size());
  // A batch may hold every draw: sized with the list, so that no batch grows it in a steady frame.
  batch_.reserve(order_.capacity());
  for (uint32_t i = 0; i < items.size(); ++i) {
    const DrawItem& item = items[i];
    SortKey& key = keys_[i];
    key.queue = item.material->renderQueue;
    key.transparent = item.material->IsTransparent() || item.tint.a < 0.999f;
    key.distance = camera.orthographic ? glm::dot(item.sortPoint - view.position, view.forward)
                                       : glm::length(item.sortPoint - view.position);
    order_[i] = i;
  }
  MarkStillDraws(viewProjection);
  std::sort(order_.begin(), order_.end(), [&](uint32_t ia, uint32_t ib) {
    const DrawItem& a = items[ia];
    const DrawItem& b = items[ib];
    const SortKey& ka = keys_[ia];
    const SortKey& kb = keys_[ib];
    if (ka.transparent != kb.transparent) return !ka.transparent;
    if (ka.queue != kb.queue) return ka.queue < kb.queue;
    if (!ka.transparent) {
      const int bandA = DistanceBand(ka.distance), bandB = DistanceBand(kb.distance);
      if (bandA != bandB) return bandA < bandB;
      if (a.material->shader != b.material->shader) return a.material->shader < b.material->shader;
      if (a.material->BatchId() != b.material->BatchId()) return a.material->BatchId() < b.material->BatchId();
      if (a.mesh != b.mesh) return a.mesh < b.mesh;
      if (ka.distance != kb.distance) return ka.distance < kb.distance;
      return ia < ib;
    }
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (ka.distance != kb.distance) return ka.distance > kb.distance;
    return ia < ib;
  });

  glFrontFace(GL_CW);
  gpu.program = nullptr;
  gpu.blend = gpu.cull = gpu.depthTest = -1;
  gpu.texture = ~0u;
  glActiveTexture(GL_TEXTURE0);
  // Where each back-to-front draw lands on screen, so that a draw may join an earlier one's batch when it covers
  // nothing it would move ahead of.
  spans_.resize(items.size());
  depths_.resize(items.size());
  for (uint32_t i = 0; i < items.size(); ++i) Extent(items[i], viewProjection, spans_[i], depths_[i]);
  taken_.assign(order_.size(), 0);
  const Vec2 pixel(2.0f / static_cast<float>(w), 2.0f / static_cast<float>(h));
  Occlude(viewProjection, pixel);
  cacheOf_.resize(items.size(), -1);
  PlanCaches(camera, viewProjection, view.position, pixel);
  if (backdrop_.mode == Backdrop::Mode::Mend) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(backdrop_.rect.x, backdrop_.rect.y, backdrop_.rect.z, backdrop_.rect.w);
  }
  for (size_t first = 0; first < order_.size(); ++first) {
    if (pictureAt_[first] >= 0) DrawPicture(static_cast<size_t>(pictureAt_[first]), viewProjection, view.position);
    DrawSorted(first, viewProjection, view.position);
    if (backdrop_.group >= 0 && static_cast<long>(first) == backdrop_.last)
      FinishBackdrop(viewProjection, view.position);
  }
  if (hashFrame_)
    frameSignature_ = HashDraws(frameSignature_, 0, static_cast<long>(order_.size()) - 1, viewProjection, -2);
  glFlush();
}

void RenderSystem::DrawSorted(size_t first, const Mat4& viewProjection, const Vec3& eye) {
  if (taken_[first]) return;
  const std::vector<DrawItem>& items = list_.Items();
  const DrawItem& item = items[order_[first]];
  if (holes_[first].count > 0) {
    taken_[first] = 1;
    if (Bind(item, item.tint, item.model, viewProjection, eye, depths_[order_[first]])) {
      Mesh& cut = BuildCut(item, first, viewProjection);
      Submit(cut, cut.GetSubMesh(0));
    }
    return;
  }
  GatherBatch(first);
  Vec2 depth(1e9f, -1e9f);
  for (uint32_t index : batch_) depth = Vec2(std::min(depth.x, depths_[index].x), std::max(depth.y, depths_[index].y));
  if (batch_.size() == 1) {
    if (Bind(item, item.tint, item.model, viewProjection, eye, depth))
      Submit(*item.mesh, item.mesh->GetSubMesh(item.subMesh));
  } else if (!keys_[order_[first]].transparent) {
    DrawOpaqueBatch(viewProjection, eye, depth);
  } else if (Bind(item, kWhite, Mat4(1), viewProjection, eye, depth)) {
    Mesh& batch = ScratchMesh();
    FillBatch(batch, false, false);
    Submit(batch, batch.GetSubMesh(0));
  }
}

void RenderSystem::Occlude(const Mat4& viewProjection, const Vec2& pixel) {
  const std::vector<DrawItem>& items = list_.Items();
  occluders_.clear();
  holes_.assign(order_.size(), Holes{});
  // The draws that hide a rectangle of the screen: those sure to pass their depth test, as they lie nearer than all
  // that was written before them, or have none.
  float nearest = gpu_->nearestDepth;
  for (size_t position = 0; position < order_.size(); ++position) {
    const uint32_t index = order_[position];
    const DrawItem& item = items[index];
    StraightMap screen;
    const bool passes = depths_[index].y < nearest - kDepthMargin || !item.material->depthTest;
    if (keys_[index].transparent && passes && Hides(item) &&
        MapStraight(viewProjection * item.model, item.opaqueArea, screen)) {
      // A pixel and a half in from its edges, so that no pixel the rasteriser might give to either side counts in.
      const Vec4 inner(screen.rect.x + 1.5f * pixel.x, screen.rect.y + 1.5f * pixel.y, screen.rect.z - 1.5f * pixel.x,
                       screen.rect.w - 1.5f * pixel.y);
      if (inner.x < inner.z && inner.y < inner.w) occluders_.push_back({position, inner});
    }
    if (WritesDepth(item)) nearest = std::min(nearest, depths_[index].x);
  }
  ApplyOccluders(0);
}

void RenderSystem::ApplyOccluders(size_t fromOccluder) {
  if (occluders_.size() <= fromOccluder) return;
  const std::vector<DrawItem>& items = list_.Items();
  // A draw that writes no depth and that a later one hides wholly is not drawn; a plain quad that later ones hide
  // in part is drawn around the largest such parts. What is drawn between them there does not matter: the later one
  // covers it all.
  for (size_t position = 0; position < order_.size(); ++position) {
    const uint32_t index = order_[position];
    if (taken_[position] || !keys_[index].transparent || WritesDepth(items[index])) continue;
    for (size_t o = fromOccluder; o < occluders_.size(); ++o) {
      if (occluders_[o].position > position && Inside(spans_[index], occluders_[o].rect)) {
        taken_[position] = 1;
        holes_[position].count = 0;
        break;
      }
    }
  }
  for (size_t position = 0; position < order_.size(); ++position) {
    const uint32_t index = order_[position];
    const DrawItem& item = items[index];
    if (taken_[position] || !keys_[index].transparent || WritesDepth(item)) continue;
    const Vec4& span = spans_[index];
    Holes& holes = holes_[position];
    bool plain = false, known = false;
    for (size_t o = fromOccluder; o < occluders_.size(); ++o) {
      const Occluder& occluder = occluders_[o];
      // An occluder that is itself hidden is not drawn, and its rectangle lies in the one that hides it.
      if (occluder.position <= position || taken_[occluder.position]) continue;
      const float area = OverlapArea(span, occluder.rect);
      if (area <= 0) continue;
      if (!known) {
        Vec4 local;
        plain = PlainQuad(item, local);
        known = true;
      }
      if (!plain) break;
      // Keep the largest few.
      if (holes.count < kMostHoles) {
        holes.rects[holes.count++] = occluder.rect;
        continue;
      }
      int smallest = 0;
      for (int h = 1; h < holes.count; ++h) {
        if (OverlapArea(span, holes.rects[h]) < OverlapArea(span, holes.rects[smallest])) smallest = h;
      }
      if (OverlapArea(span, holes.rects[smallest]) < area) holes.rects[smallest] = occluder.rect;
    }
  }
}

void RenderSystem::PlanCaches(Camera& camera, const Mat4& viewProjection, const Vec3& eye, const Vec2& pixel) {
  pictureAt_.assign(order_.size(), -1);
  batchBarrier_ = -1;
  backdrop_ = Backdrop{};
  if (caches_.empty()) return;
  const std::vector<DrawItem>& items = list_.Items();
  for (auto& state : caches_) {
    state->first = state->last = -1;
    state->span = Vec4(1e9f, 1e9f, -1e9f, -1e9f);
    state->eligible = true;
    state->picture = -1;
  }
  // Each group's sorted range, the span of its draws, and whether they can go in a picture: drawn back to front,
  // needing no depth test, blended by alpha or added.
  float nearest = gpu_->nearestDepth;
  for (size_t position = 0; position < order_.size(); ++position) {
    const uint32_t index = order_[position];
    const DrawItem& item = items[index];
    if (const int group = cacheOf_[index]; group >= 0) {
      CacheState& state = *caches_[static_cast<size_t>(group)];
      if (state.first < 0) state.first = static_cast<long>(position);
      state.last = static_cast<long>(position);
      const Vec4& span = spans_[index];
      if (span.x <= span.z) {
        state.span = Vec4(std::min(state.span.x, span.x), std::min(state.span.y, span.y),
                          std::max(state.span.z, span.z), std::max(state.span.w, span.w));
      }
      const int blend = BlendOf(item);
      const bool tested = item.material->depthTest && !(depths_[index].y < nearest - kDepthMargin);
      if (!keys_[index].transparent || WritesDepth(item) || tested ||
          (blend != static_cast<int>(BlendMode::Alpha) && blend != static_cast<int>(BlendMode::Additive))) {
        state.eligible = false;
      }
    }
    if (WritesDepth(item)) nearest = std::min(nearest, depths_[index].x);
  }
  const Vec4 rect = camera.PixelRect();
  const int viewX = static_cast<int>(std::lround(rect.x)), viewY = static_cast<int>(std::lround(rect.y));
  const int viewWidth = static_cast<int>(std::lround(rect.z)), viewHeight = static_cast<int>(std::lround(rect.w));
  const size_t firstCore = occluders_.size();
  for (size_t group = 0; group < caches_.size(); ++group) {
    CacheState& state = *caches_[group];
    if (state.first < 0 || state.component->withEarlier) continue;
    const Vec4& span = state.span;
    if (!state.eligible || !(span.x <= span.z) || span.x < -1e8f || span.z > 1e8f) {
      state.lastSignature = 0;
      continue;
    }
    // A draw of another that comes between its draws and overlaps them would move under the picture.
    bool between = false;
    for (long position = state.first; position <= state.last && !between; ++position) {
      const uint32_t index = order_[static_cast<size_t>(position)];
      between = cacheOf_[index] != static_cast<int>(group) && !taken_[static_cast<size_t>(position)] &&
                Overlap(spans_[index], span);
    }
    // The pixels it covers, with two to spare for the rasteriser's rounding, within the camera's. Its corner stays
    // on the target's grid of tiles, so that the picture's pixels are rasterised and shaded as the screen's are:
    // a shader's derivatives are taken over blocks of pixels, and the edges of texts depend on them.
    const auto onGrid = [](int value) { return value - (value % kPictureGrid + kPictureGrid) % kPictureGrid; };
    const int x0 =
        std::max(onGrid(viewX), onGrid(static_cast<int>(std::floor(viewX + (span.x + 1) * 0.5f * viewWidth)) - 2));
    const int y0 =
        std::max(onGrid(viewY), onGrid(static_cast<int>(std::floor(viewY + (span.y + 1) * 0.5f * viewHeight)) - 2));
    const int x1 =
        std::min(viewX + viewWidth, static_cast<int>(std::ceil(viewX + (span.z + 1) * 0.5f * viewWidth)) + 2);
    const int y1 =
        std::min(viewY + viewHeight, static_cast<int>(std::ceil(viewY + (span.w + 1) * 0.5f * viewHeight)) + 2);
    if (between || x1 <= x0 || y1 <= y0) {
      state.lastSignature = 0;
      continue;
    }
    Signature signature;
    signature.value = HashDraws(Signature{}.value, state.first, state.last, viewProjection, static_cast<int>(group));
    for (int number : {x0, y0, x1, y1, viewX, viewY, viewWidth, viewHeight}) signature.Add(number);
    int picture = -1;
    for (int slot = 0; slot < 2; ++slot) {
      if (state.pictures[slot].texture && state.pictures[slot].signature == signature.value) picture = slot;
    }
    if (picture < 0) {
      // Changed since the frame before: drawn as usual until it holds still.
      if (signature.value != state.lastSignature) {
        state.lastSignature = signature.value;
        state.still = 0;
        if (++state.changing >= 2 && !state.moving) {
          state.moving = true;
          for (CacheState::Picture& kept : state.pictures) kept.Drop();
        }
        continue;
      }
      // After moving, two frames: a frame of a turning wheel that its physics did not step is no rest.
      state.changing = 0;
      if (state.moving && ++state.still < 2) continue;
      picture = !state.pictures[0].texture                                   ? 0
                : !state.pictures[1].texture                                 ? 1
                : state.pictures[0].usedFrame <= state.pictures[1].usedFrame ? 0
                                                                             : 1;
      CacheState::Picture& slot = state.pictures[picture];
      // A picture of another size lets go of the old one first, so that the two are never held at once.
      if (slot.width != x1 - x0 || slot.height != y1 - y0) slot.Drop();
      slot.signature = signature.value;
      slot.x = x0;
      slot.y = y0;
      if (!slot.texture) {
        slot.width = x1 - x0;
        slot.height = y1 - y0;
        glGenTextures(1, &slot.texture);
        glBindTexture(GL_TEXTURE_2D, slot.texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, slot.width, slot.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gpu_->texture = slot.texture;
        glGenFramebuffers(1, &slot.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, slot.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, slot.texture, 0);
      }
      state.picture = picture;
      TakePicture(group, viewProjection, eye);
      if (state.picture < 0) continue;
    }
    state.lastSignature = signature.value;
    state.changing = 0;
    state.moving = false;
    state.picture = picture;
    CacheState::Picture& shown = state.pictures[picture];
    shown.usedFrame = frame_;
    for (long position = state.first; position <= state.last; ++position) {
      if (cacheOf_[order_[static_cast<size_t>(position)]] != static_cast<int>(group)) continue;
      stats_.cachedDraws += !taken_[static_cast<size_t>(position)];
      taken_[static_cast<size_t>(position)] = 1;
    }
    pictureAt_[static_cast<size_t>(state.last)] = static_cast<int>(group);
    // Its opaque rectangle hides the earlier draws beneath it, a pixel and a half in from its edges.
    if (shown.coreWidth > 0 && shown.coreHeight > 0) {
      const auto ndcX = [&](int x) { return (static_cast<float>(x - viewX) / static_cast<float>(viewWidth)) * 2 - 1; };
      const auto ndcY = [&](int y) { return (static_cast<float>(y - viewY) / static_cast<float>(viewHeight)) * 2 - 1; };
      const Vec4 inner(ndcX(shown.coreX) + 1.5f * pixel.x, ndcY(shown.coreY) + 1.5f * pixel.y,
                       ndcX(shown.coreX + shown.coreWidth) - 1.5f * pixel.x,
                       ndcY(shown.coreY + shown.coreHeight) - 1.5f * pixel.y);
      if (inner.x < inner.z && inner.y < inner.w) occluders_.push_back({static_cast<size_t>(state.first), inner});
    }
  }
  ApplyOccluders(firstCore);
  // After the others, whose pictures hide what lies under them.
  for (size_t group = 0; group < caches_.size(); ++group) {
    if (caches_[group]->first >= 0 && caches_[group]->component->withEarlier)
      PlanWithEarlier(group, camera, Vec4(viewX, viewY, viewWidth, viewHeight), viewProjection);
  }
}

uint64_t RenderSystem::HashDraws(uint64_t seed, long first, long last, const Mat4& viewProjection, int group) const {
  const std::vector<DrawItem>& items = list_.Items();
  Signature signature;
  signature.value = seed;
  signature.Add(viewProjection);
  for (long position = first; position <= last; ++position) {
    const uint32_t index = order_[static_cast<size_t>(position)];
    if (group >= 0 && cacheOf_[index] != group) continue;
    const DrawItem& item = items[index];
    const Material& material = *item.material;
    signature.Add(item.mesh);
    signature.Add(item.mesh->Version());
    signature.Add(item.subMesh);
    signature.Add(item.material);
    signature.Add(material.shader);
    signature.Add(material.color);
    signature.Add(material.blend);
    signature.Add(material.textureOffset);
    signature.Add(material.textureScale);
    const Texture* texture = TextureOf(item);
    signature.Add(texture);
    if (texture) signature.Add(IVec2(texture->Width(), texture->Height()));
    signature.Add(item.model);
    signature.Add(item.tint);
    signature.Add(item.outlineColor);
    signature.Add(item.outlineWidth);
    signature.Add(taken_[static_cast<size_t>(position)]);
    const Holes& holes = holes_[static_cast<size_t>(position)];
    signature.Add(holes.count);
    for (int h = 0; h < holes.count; ++h) signature.Add(holes.rects[h]);
  }
  return signature.value;
}

void RenderSystem::PlanWithEarlier(size_t group, Camera& camera, const Vec4& view, const Mat4& viewProjection) {
  CacheState& state = *caches_[group];
  const std::vector<DrawItem>& items = list_.Items();
  // Nothing after it may test or write depth, here or in a later camera that keeps this one's depth, as the
  // depth the earlier draws wrote is not there when the picture stands in for them.
  bool eligible = context_.Samples() == 1;
  float nearest = gpu_->nearestDepth;
  for (size_t position = 0; position < order_.size() && eligible; ++position) {
    const uint32_t index = order_[position];
    const DrawItem& item = items[index];
    if (static_cast<long>(position) > state.last && !taken_[position]) {
      const bool tested = item.material->depthTest && !(depths_[index].y < nearest - kDepthMargin);
      if (WritesDepth(item) || tested) eligible = false;
    }
    if (WritesDepth(item)) nearest = std::min(nearest, depths_[index].x);
  }
  bool later = false;
  for (const Camera* other : cameras_) {
    if (other == &camera) {
      later = true;
    } else if (later && other->clear == ClearMode::Nothing) {
      eligible = false;
    }
  }
  CacheState::Picture& picture = state.pictures[0];
  if (!eligible) {
    state.held.clear();
    return;
  }
  // What each draw up to its last is now, and where it lies; and what came before this camera's draws.
  Signature earlier;
  earlier.value = frameSignature_;
  for (float number : {view.x, view.y, view.z, view.w}) earlier.Add(number);
  earlier.Add(viewProjection);
  heldNow_.clear();
  for (long position = 0; position <= state.last; ++position) {
    heldNow_.push_back(
        {HashDraws(0, position, position, viewProjection, -1), spans_[order_[static_cast<size_t>(position)]]});
  }
  const auto x = static_cast<int>(view.x), y = static_cast<int>(view.y);
  const auto width = static_cast<int>(view.z), height = static_cast<int>(view.w);
  // What later draws of this camera hide on this frame, in whole pixels: the copy need not hold it while they do.
  hiddenNow_.clear();
  const auto pixelX = [&](float ndc) { return view.x + (ndc + 1) * 0.5f * view.z; };
  const auto pixelY = [&](float ndc) { return view.y + (ndc + 1) * 0.5f * view.w; };
  for (const Occluder& occluder : occluders_) {
    if (static_cast<long>(occluder.position) <= state.last) continue;
    const glm::ivec4 rect(std::max(x, static_cast<int>(std::ceil(pixelX(occluder.rect.x)))),
                          std::max(y, static_cast<int>(std::ceil(pixelY(occluder.rect.y)))),
                          std::min(x + width, static_cast<int>(std::floor(pixelX(occluder.rect.z)))),
                          std::min(y + height, static_cast<int>(std::floor(pixelY(occluder.rect.w)))));
    if (rect.z - rect.x >= kLeastHidden && rect.w - rect.y >= kLeastHidden) hiddenNow_.push_back(rect);
  }
  // And where the pictures of later groups drawn on this frame are opaque.
  for (const auto& other : caches_) {
    if (other->picture < 0 || other->first <= state.last || other->component->withEarlier) continue;
    for (const glm::ivec4& rect : other->pictures[other->picture].hides) {
      hiddenNow_.emplace_back(std::max(x, rect.x), std::max(y, rect.y), std::min(x + width, rect.z),
                              std::min(y + height, rect.w));
    }
  }
  const auto contains = [](const glm::ivec4& outer, const glm::ivec4& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && inner.z <= outer.z && inner.w <= outer.w;
  };
  // Those that lie in another add nothing.
  for (size_t i = hiddenNow_.size(); i-- > 0;) {
    for (size_t j = 0; j < hiddenNow_.size(); ++j) {
      if (j != i && contains(hiddenNow_[j], hiddenNow_[i]) && (hiddenNow_[j] != hiddenNow_[i] || j < i)) {
        hiddenNow_.erase(hiddenNow_.begin() + static_cast<long>(i));
        break;
      }
    }
  }
  Signature hidden;
  for (const glm::ivec4& rect : hiddenNow_) {
    for (int i = 0; i < 4; ++i) hidden.Add(rect[i]);
  }
  const bool steady = hidden.value == state.hiddenHash;
  state.hiddenHash = hidden.value;
  // What the copy leaves out that no later draw hides now: drawn as usual, with what changed.
  bool covered = true;
  Vec4 bare(1e9f, 1e9f, -1e9f, -1e9f);
  for (const glm::ivec4& out : state.leftOut) {
    if (std::any_of(hiddenNow_.begin(), hiddenNow_.end(), [&](const glm::ivec4& rect) { return contains(rect, out); }))
      continue;
    covered = false;
    bare =
        Vec4(std::min(bare.x, (out.x - view.x) / view.z * 2 - 1), std::min(bare.y, (out.y - view.y) / view.w * 2 - 1),
             std::max(bare.z, (out.z - view.x) / view.z * 2 - 1), std::max(bare.w, (out.w - view.y) / view.w * 2 - 1));
  }
  state.uncovered = covered ? 0 : state.uncovered + 1;
  // Laid out anew: at first, or at another size, holding all of the view once what it leaves out is no longer
  // hidden for two frames (a wheel that turns), and leaving out what later draws hide once that holds for two frames.
  bool layOut = picture.width != width || picture.height != height || !picture.texture;
  bool leaveOut = steady;
  if (state.uncovered >= 2) {
    layOut = true;
    leaveOut = false;
  } else if (covered && steady && state.leftOut != hiddenNow_) {
    // What is left out still hidden: laid out anew only to leave out a good deal more.
    const auto area = [](const std::vector<glm::ivec4>& rects) {
      long sum = 0;
      for (const glm::ivec4& rect : rects) sum += static_cast<long>(rect.z - rect.x) * (rect.w - rect.y);
      return sum;
    };
    layOut = area(hiddenNow_) > area(state.leftOut) + static_cast<long>(width) * height / 32;
  }
  if (layOut) {
    state.held.clear();
    state.uncovered = 0;
    state.leftOut.clear();
    if (leaveOut) state.leftOut = hiddenNow_;
    state.copyHeight = std::max(1, LayOutCopy(glm::ivec4(x, y, x + width, y + height), state.leftOut, state.copyPieces,
                                              copyEdges_, copySpans_, copyStrips_));
    // The old copy goes first, so that the two are never held at once.
    picture.Drop();
    picture.width = width;
    picture.height = height;
    glGenTextures(1, &picture.texture);
    glBindTexture(GL_TEXTURE_2D, picture.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, state.copyHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gpu_->texture = picture.texture;
  }
  picture.x = x;
  picture.y = y;
  picture.usedFrame = frame_;
  state.picture = 0;
  backdrop_ = Backdrop{};
  backdrop_.group = static_cast<int>(group);
  backdrop_.last = state.last;
  batchBarrier_ = state.last;
  // Where the draws changed since the picture was taken: the old and new places of each that did, and what the copy
  // lacks there.
  bool whole = state.held.size() != heldNow_.size() || state.earlier != earlier.value;
  Vec4 changed = bare;
  for (size_t q = 0; q < heldNow_.size() && !whole; ++q) {
    if (heldNow_[q].hash == state.held[q].hash) continue;
    for (const Vec4& span : {state.held[q].span, heldNow_[q].span}) {
      if (!(span.x <= span.z)) continue;
      changed = Vec4(std::min(changed.x, span.x), std::min(changed.y, span.y), std::max(changed.z, span.z),
                     std::max(changed.w, span.w));
    }
  }
  state.held.swap(heldNow_);
  state.earlier = earlier.value;
  const auto use = [&] {
    // Nothing changed on screen: the picture stands in for it all.
    for (long position = 0; position <= state.last; ++position) {
      stats_.cachedDraws += !taken_[static_cast<size_t>(position)];
      taken_[static_cast<size_t>(position)] = 1;
      pictureAt_[static_cast<size_t>(position)] = -1;
    }
    pictureAt_[0] = static_cast<int>(group);
    backdrop_.mode = Backdrop::Mode::Use;
  };
  if (!whole && !(changed.x <= changed.z)) {
    use();
    return;
  }
  if (!whole) {
    // Only that rectangle is drawn again, the picture around it, and the picture brought up to date there.
    const int x0 = std::max(x, static_cast<int>(std::floor(x + (changed.x + 1) * 0.5f * width)) - 2);
    const int y0 = std::max(y, static_cast<int>(std::floor(y + (changed.y + 1) * 0.5f * height)) - 2);
    const int x1 = std::min(x + width, static_cast<int>(std::ceil(x + (changed.z + 1) * 0.5f * width)) + 2);
    const int y1 = std::min(y + height, static_cast<int>(std::ceil(y + (changed.w + 1) * 0.5f * height)) + 2);
    if (x1 <= x0 || y1 <= y0) {
      use();
      return;
    }
    // Below two thirds of the view, drawing that again costs less than drawing it all and copying it whole.
    if (static_cast<long>(x1 - x0) * (y1 - y0) * 3 < static_cast<long>(width) * height * 2) {
      backdrop_.mode = Backdrop::Mode::Mend;
      backdrop_.rect = glm::ivec4(x0, y0, x1 - x0, y1 - y0);
      // Draws wholly outside it are the picture's.
      const float ndcX0 = (static_cast<float>(x0 - x) / static_cast<float>(width)) * 2 - 1;
      const float ndcY0 = (static_cast<float>(y0 - y) / static_cast<float>(height)) * 2 - 1;
      const float ndcX1 = (static_cast<float>(x1 - x) / static_cast<float>(width)) * 2 - 1;
      const float ndcY1 = (static_cast<float>(y1 - y) / static_cast<float>(height)) * 2 - 1;
      const Vec4 mended(ndcX0, ndcY0, ndcX1, ndcY1);
      for (long position = 0; position <= state.last; ++position) {
        if (!taken_[static_cast<size_t>(position)] && !Overlap(spans_[order_[static_cast<size_t>(position)]], mended)) {
          ++stats_.cachedDraws;
          taken_[static_cast<size_t>(position)] = 1;
        }
        pictureAt_[static_cast<size_t>(position)] = -1;
      }
      ++stats_.picturesTaken;
      return;
    }
  }
  // Drawn as usual, and the whole view copied.
  backdrop_.mode = Backdrop::Mode::Take;
  ++stats_.picturesTaken;
}

void RenderSystem::FinishBackdrop(const Mat4& viewProjection, const Vec3& eye) {
  CacheState& state = *caches_[static_cast<size_t>(backdrop_.group)];
  CacheState::Picture& picture = state.pictures[0];
  // Copies the target's pixels in `rect` (x0, y0, x1, y1) to the pieces of the copy that hold them.
  const auto copy = [&](const glm::ivec4& rect) {
    glBindTexture(GL_TEXTURE_2D, picture.texture);
    gpu_->texture = picture.texture;
    for (const CopyPiece& piece : state.copyPieces) {
      const int x0 = std::max(rect.x, piece.rect.x), y0 = std::max(rect.y, piece.rect.y);
      const int x1 = std::min(rect.z, piece.rect.z), y1 = std::min(rect.w, piece.rect.w);
      if (x1 <= x0 || y1 <= y0) continue;
      glCopyTexSubImage2D(GL_TEXTURE_2D, 0, piece.at.x + x0 - piece.rect.x, piece.at.y + y0 - piece.rect.y, x0, y0,
                          x1 - x0, y1 - y0);
    }
  };
  if (backdrop_.mode == Backdrop::Mode::Mend) {
    glDisable(GL_SCISSOR_TEST);
    DrawBackdrop(static_cast<size_t>(backdrop_.group), &backdrop_.rect, viewProjection, eye);
    const glm::ivec4& r = backdrop_.rect;
    copy(glm::ivec4(r.x, r.y, r.x + r.z, r.y + r.w));
  } else if (backdrop_.mode == Backdrop::Mode::Take) {
    copy(glm::ivec4(picture.x, picture.y, picture.x + picture.width, picture.y + picture.height));
  }
  backdrop_ = Backdrop{};
}

bool RenderSystem::UsePicture(uint32_t texture, const Mat4& viewProjection, const Vec3& eye) {
  Gpu& gpu = *gpu_;
  Program& program = gpu.For(ShaderKind::Sprite, true);
  if (!program.id) return false;
  gpu.Use(program, viewProjection, eye);
  if (gpu.texture != texture) {
    gpu.texture = texture;
    glBindTexture(GL_TEXTURE_2D, texture);
  }
  // The pieces are in normalised device coordinates: undo the camera's mapping.
  const Mat4 model = glm::inverse(viewProjection);
  glUniformMatrix4fv(program.model, 1, GL_FALSE, glm::value_ptr(model));
  glUniform4f(program.color, 1, 1, 1, 1);
  glUniform4f(program.uvTransform, 0, 0, 1, 1);
  if (gpu.cull != 0) gpu.cull = 0, glDisable(GL_CULL_FACE);
  if (gpu.depthTest != 0) gpu.depthTest = 0, glDisable(GL_DEPTH_TEST);
  if (gpu.depthWrite != 0) gpu.depthWrite = 0, glDepthMask(GL_FALSE);
  if (gpu.blend != 0) gpu.blend = 0, glDisable(GL_BLEND);
  return true;
}

void RenderSystem::DrawBackdrop(size_t group, const glm::ivec4* hole, const Mat4& viewProjection, const Vec3& eye) {
  const CacheState& state = *caches_[group];
  const CacheState::Picture& picture = state.pictures[0];
  if (!UsePicture(picture.texture, viewProjection, eye)) return;
  // Each piece of the copy, around the hole when there is one (x, y, width, height of the target).
  Mesh& mesh = ScratchMesh();
  const auto quad = [&](const CopyPiece& piece, int x0, int y0, int x1, int y1) {
    if (x1 <= x0 || y1 <= y0) return;
    const auto base = static_cast<uint32_t>(mesh.vertices.size());
    for (int corner = 0; corner < 4; ++corner) {
      const int x = corner & 1 ? x1 : x0, y = corner & 2 ? y1 : y0;
      Vertex& vertex = mesh.vertices.emplace_back();
      vertex.position = Vec3(static_cast<float>(x - picture.x) / static_cast<float>(picture.width) * 2 - 1,
                             static_cast<float>(y - picture.y) / static_cast<float>(picture.height) * 2 - 1, 0);
      vertex.uv = Vec2(static_cast<float>(piece.at.x + x - piece.rect.x) / static_cast<float>(picture.width),
                       static_cast<float>(piece.at.y + y - piece.rect.y) / static_cast<float>(state.copyHeight));
    }
    for (uint32_t index : {0u, 2u, 3u, 0u, 3u, 1u}) mesh.indices.push_back(base + index);
  };
  for (const CopyPiece& piece : state.copyPieces) {
    const glm::ivec4& r = piece.rect;
    if (!hole) {
      quad(piece, r.x, r.y, r.z, r.w);
      continue;
    }
    const int hx0 = hole->x, hy0 = hole->y, hx1 = hole->x + hole->z, hy1 = hole->y + hole->w;
    if (hx1 <= r.x || hx0 >= r.z || hy1 <= r.y || hy0 >= r.w) {
      quad(piece, r.x, r.y, r.z, r.w);
      continue;
    }
    quad(piece, r.x, r.y, r.z, std::min(r.w, hy0));
    quad(piece, r.x, std::max(r.y, hy1), r.z, r.w);
    quad(piece, r.x, std::max(r.y, hy0), std::min(r.z, hx0), std::min(r.w, hy1));
    quad(piece, std::max(r.x, hx1), std::max(r.y, hy0), r.z, std::min(r.w, hy1));
  }
  mesh.Changed();
  Submit(mesh, mesh.GetSubMesh(0));
}

namespace {}  // namespace

/// What cutting a cached picture into pieces needs of one of its rows, in pixel columns: where it is not clear, its
/// longest fully opaque run and the opaque run through its middle column (a run is empty where its ends are equal).
struct PictureRow {
  int seen0 = 0, seen1 = 0;
  int run0 = 0, run1 = 0;
  int middle0 = 0, middle1 = 0;
};

namespace {

/// Reads a row of an RGBA picture for what cutting the picture into pieces needs of it.
PictureRow MeasureRow(const uint8_t* rgba, int width) {
  const auto alpha = [&](int x) { return rgba[static_cast<size_t>(x) * 4 + 3]; };
  // Clear: nothing at all, as added light leaves colour where it leaves no alpha.
  const auto clear = [&](int x) {
    const uint8_t* texel = rgba + static_cast<size_t>(x) * 4;
    return (texel[0] | texel[1] | texel[2] | texel[3]) == 0;
  };
  PictureRow row;
  int a = 0, b = width;
  while (a < b && clear(a)) ++a;
  while (b > a && clear(b - 1)) --b;
  row.seen0 = a;
  row.seen1 = b;
  // The longest opaque run, and the one through the middle column.
  const int middleX = width / 2;
  for (int x = a; x < b;) {
    if (alpha(x) != 255) {
      ++x;
      continue;
    }
    int end = x;
    while (end < b && alpha(end) == 255) ++end;
    if (end - x > row.run1 - row.run0) row.run0 = x, row.run1 = end;
    if (x <= middleX && middleX < end) row.middle0 = x, row.middle1 = end;
    x = end;
  }
  return row;
}

/// The largest rectangle of fully opaque pixels around the middle of a picture measured by rows (bottom up): x, y,
/// width, height, or a width of 0 when its middle is not opaque. `left` and `right` are scratch rows.
glm::ivec4 OpaqueCore(const std::vector<PictureRow>& rows, int width, std::vector<int>& left, std::vector<int>& right) {
  const int height = static_cast<int>(rows.size());
  const auto opaqueMiddle = [&](int y) {
    const PictureRow& row = rows[static_cast<size_t>(y)];
    return row.middle1 > row.middle0;
  };
  const int middleY = height / 2;
  if (width == 0 || height == 0 || !opaqueMiddle(middleY)) return glm::ivec4(0);
  // Per row, the opaque run through the middle column, narrowed to those of all rows between it and the middle.
  left.assign(static_cast<size_t>(height), 0);
  right.assign(static_cast<size_t>(height), 0);
  int bottom = middleY, top = middleY;
  for (int step : {-1, 1}) {
    int l = 0, r = width;
    for (int y = middleY; y >= 0 && y < height && opaqueMiddle(y); y += step) {
      l = std::max(l, rows[static_cast<size_t>(y)].middle0);
      r = std::min(r, rows[static_cast<size_t>(y)].middle1);
      left[static_cast<size_t>(y)] = l;
      right[static_cast<size_t>(y)] = r;
      (step < 0 ? bottom : top) = y;
    }
  }
  glm::ivec4 best(0);
  long bestArea = 0;
  for (int y0 = middleY; y0 >= bottom; --y0) {
    for (int y1 = middleY; y1 <= top; ++y1) {
      const int l = std::max(left[static_cast<size_t>(y0)], left[static_cast<size_t>(y1)]);
      const int r = std::min(right[static_cast<size_t>(y0)], right[static_cast<size_t>(y1)]);
      const long area = static_cast<long>(r - l) * (y1 - y0 + 1);
      if (area > bestArea) {
        bestArea = area;
        best = glm::ivec4(l, y0, r - l, y1 - y0 + 1);
      }
    }
  }
  return best;
}

}  // namespace

void RenderSystem::TakePicture(size_t group, const Mat4& viewProjection, const Vec3& eye) {
  ++stats_.picturesTaken;
  CacheState& state = *caches_[group];
  CacheState::Picture& picture = state.pictures[state.picture];
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  glBindFramebuffer(GL_FRAMEBUFFER, picture.framebuffer);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Warning("a cached group's picture cannot be drawn into; its draws are drawn as usual");
    picture.Drop();
    state.picture = -1;
    context_.BindDrawTarget();
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    return;
  }
  // The camera's own mapping, moved so that the picture's pixels are the target's.
  glViewport(viewport[0] - picture.x, viewport[1] - picture.y, viewport[2], viewport[3]);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  // Its draws alone, in their order, each as it would be drawn on screen.
  savedTaken_ = taken_;
  for (size_t position = 0; position < order_.size(); ++position) {
    if (cacheOf_[order_[position]] != static_cast<int>(group)) taken_[position] = 1;
  }
  for (auto position = static_cast<size_t>(state.first); position <= static_cast<size_t>(state.last); ++position)
    DrawSorted(position, viewProjection, eye);
  taken_.swap(savedTaken_);

  // Read back a band of rows at a time: only what each row holds is kept, in buffers that later pictures reuse.
  const auto width = static_cast<size_t>(picture.width);
  pictureRows_.resize(static_cast<size_t>(picture.height));
  readBand_.resize(width * kReadBackRows * 4);
  for (int y = 0; y < picture.height; y += kReadBackRows) {
    const int rows = std::min(kReadBackRows, picture.height - y);
    glReadPixels(0, y, picture.width, rows, GL_RGBA, GL_UNSIGNED_BYTE, readBand_.data());
    for (int row = 0; row < rows; ++row)
      pictureRows_[static_cast<size_t>(y + row)] = MeasureRow(readBand_.data() + width * 4 * row, picture.width);
  }
  const glm::ivec4 core = OpaqueCore(pictureRows_, picture.width, rowsLeft_, rowsRight_);
  picture.coreX = picture.x + core.x;
  picture.coreY = picture.y + core.y;
  picture.coreWidth = core.z;
  picture.coreHeight = core.w;
  // Where each slab of rows is opaque all across: the longest opaque run that all its rows share.
  picture.hides.clear();
  for (int y0 = 0; y0 < picture.height; y0 += kCopyStrip) {
    const int y1 = std::min(picture.height, y0 + kCopyStrip);
    int solid0 = 0, solid1 = picture.width;
    for (int y = y0; y < y1; ++y) {
      solid0 = std::max(solid0, pictureRows_[static_cast<size_t>(y)].run0);
      solid1 = std::min(solid1, pictureRows_[static_cast<size_t>(y)].run1);
    }
    if (solid1 - solid0 >= kLeastHidden && y1 - y0 >= kLeastHidden)
      picture.hides.emplace_back(picture.x + solid0, picture.y + y0, picture.x + solid1, picture.y + y1);
  }
  if (core.z > 0)
    picture.hides.emplace_back(picture.coreX, picture.coreY, picture.coreX + core.z, picture.coreY + core.w);
  context_.BindDrawTarget();
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);

  // Its pieces: the opaque rectangle, then bands of rows around it, each cut to where the picture is not clear and
  // split where it is opaque, so that clear pixels are not filled and opaque ones are copied without blending.
  const auto ndc = [&](int x, int y) {
    return Vec3((static_cast<float>(x - viewport[0]) / static_cast<float>(viewport[2])) * 2 - 1,
                (static_cast<float>(y - viewport[1]) / static_cast<float>(viewport[3])) * 2 - 1, 0);
  };
  Mesh& mesh = picture.pieces;
  mesh.vertices.clear();
  mesh.indices.clear();
  translucent_.clear();
  const auto piece = [&](int x0, int y0, int x1, int y1, bool opaque) {
    if (x1 <= x0 || y1 <= y0) return;
    const auto base = static_cast<uint32_t>(mesh.vertices.size());
    for (int corner = 0; corner < 4; ++corner) {
      const int x = corner & 1 ? x1 : x0, y = corner & 2 ? y1 : y0;
      Vertex& vertex = mesh.vertices.emplace_back();
      vertex.position = ndc(picture.x + x, picture.y + y);
      vertex.uv = Vec2(static_cast<float>(x) / static_cast<float>(picture.width),
                       static_cast<float>(y) / static_cast<float>(picture.height));
    }
    std::vector<uint32_t>& out = opaque ? mesh.indices : translucent_;
    for (uint32_t index : {0u, 2u, 3u, 0u, 3u, 1u}) out.push_back(base + index);
  };
  piece(core.x, core.y, core.x + core.z, core.y + core.w, true);
  const int coreTop = core.y + core.w;
  for (int y0 = 0; y0 < picture.height;) {
    // Bands end at the core's edges.
    int y1 = std::min(picture.height, y0 + kPictureBand);
    if (core.z > 0 && y0 < core.y) y1 = std::min(y1, core.y);
    if (core.z > 0 && y0 < coreTop && y1 > coreTop) y1 = coreTop;
    const bool besideCore = core.z > 0 && y0 >= core.y && y0 < coreTop;
    // Where any row of the band is not clear, and where all of them are opaque.
    int seen0 = picture.width, seen1 = 0, solid0 = 0, solid1 = picture.width;
    for (int y = y0; y < y1; ++y) {
      const PictureRow& row = pictureRows_[static_cast<size_t>(y)];
      seen0 = std::min(seen0, row.seen0);
      seen1 = std::max(seen1, row.seen1);
      solid0 = std::max(solid0, row.run0);
      solid1 = std::min(solid1, row.run1);
    }
    if (seen0 < seen1) {
      if (solid1 - solid0 < 8) solid0 = solid1 = seen1;
      // Left to right: translucent, opaque, translucent, less the core beside which the band lies.
      const int stops[4] = {seen0, solid0, solid1, seen1};
      for (int part = 0; part < 3; ++part) {
        int a = stops[part], b = stops[part + 1];
        const bool opaque = part == 1;
        if (besideCore) {
          piece(a, y0, std::min(b, core.x), y1, opaque);
          piece(std::max(a, core.x + core.z), y0, b, y1, opaque);
        } else {
          piece(a, y0, b, y1, opaque);
        }
      }
    }
    y0 = y1;
  }
  const auto opaqueCount = static_cast<uint32_t>(mesh.indices.size());
  mesh.indices.insert(mesh.indices.end(), translucent_.begin(), translucent_.end());
  mesh.subMeshes = {SubMesh{0, opaqueCount},
                    SubMesh{opaqueCount, static_cast<uint32_t>(mesh.indices.size()) - opaqueCount}};
  mesh.Changed();
}

void RenderSystem::DrawPicture(size_t group, const Mat4& viewProjection, const Vec3& eye) {
  if (caches_[group]->component->withEarlier) {
    DrawBackdrop(group, nullptr, viewProjection, eye);
    return;
  }
  Gpu& gpu = *gpu_;
  CacheState::Picture& picture = caches_[group]->pictures[caches_[group]->picture];
  if (!UsePicture(picture.texture, viewProjection, eye)) return;
  Submit(picture.pieces, picture.pieces.GetSubMesh(0));
  // The rest holds colours already multiplied by their alpha, as blending into a clear picture leaves them.
  gpu.blend = kPremultipliedBlend;
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  Submit(picture.pieces, picture.pieces.GetSubMesh(1));
}

Mesh& RenderSystem::ScratchMesh() {
  Gpu& gpu = *gpu_;
  if (gpu.batchesUsed == gpu.batches.size()) {
    gpu.batches.push_back(std::make_unique<Mesh>());
    gpu.batches.back()->SetDynamic(true);
  }
  Mesh& mesh = *gpu.batches[gpu.batchesUsed++];
  mesh.vertices.clear();
  mesh.indices.clear();
  return mesh;
}

Mesh& RenderSystem::BuildCut(const DrawItem& item, size_t position, const Mat4& viewProjection) {
  Vec4 local;
  StraightMap screen;
  PlainQuad(item, local);
  MapStraight(viewProjection * item.model, local, screen);
  // The holes in the quad's own units, inside it; the outer edges keep the quad's own numbers, so that they give the
  // same pixels as the whole quad does.
  const auto back = [&](float a, float b, int axis) {
    const float u = (a - screen.offset[axis]) / screen.scale[axis], v = (b - screen.offset[axis]) / screen.scale[axis];
    const float low = axis == 0 ? local.x : local.y, high = axis == 0 ? local.z : local.w;
    return Vec2(std::clamp(std::min(u, v), low, high), std::clamp(std::max(u, v), low, high));
  };
  const Holes& holes = holes_[position];
  Vec4 cuts[kMostHoles];
  int cutCount = 0;
  float rows[2 + 2 * kMostHoles] = {local.y, local.w};
  int rowCount = 2;
  for (int h = 0; h < holes.count; ++h) {
    const Vec2 x = back(holes.rects[h].x, holes.rects[h].z, 0), y = back(holes.rects[h].y, holes.rects[h].w, 1);
    if (!(x.x < x.y && y.x < y.y)) continue;
    cuts[cutCount++] = Vec4(x.x, y.x, x.y, y.y);
    rows[rowCount++] = y.x;
    rows[rowCount++] = y.y;
  }
  InsertionSort(rows, rowCount, [](float a, float b) { return a < b; });
  rowCount = static_cast<int>(std::unique(rows, rows + rowCount) - rows);
  Mesh& cut = ScratchMesh();
  const Vertex& model = item.mesh->vertices[0];
  const auto piece = [&](float x0, float y0, float x1, float y1) {
    const auto base = static_cast<uint32_t>(cut.vertices.size());
    for (int corner = 0; corner < 4; ++corner) {
      Vertex& vertex = cut.vertices.emplace_back(model);
      vertex.position = Vec3(corner & 1 ? x1 : x0, corner & 2 ? y1 : y0, model.position.z);
    }
    for (uint32_t index : {0u, 2u, 3u, 0u, 3u, 1u}) cut.indices.push_back(base + index);
  };
  // In each band between the holes' edges, the quad's width less the holes across it, left to right.
  for (int row = 0; row + 1 < rowCount; ++row) {
    const float y0 = rows[row], y1 = rows[row + 1];
    Vec2 across[kMostHoles];
    int acrossCount = 0;
    for (int c = 0; c < cutCount; ++c) {
      if (cuts[c].y <= y0 && cuts[c].w >= y1) across[acrossCount++] = Vec2(cuts[c].x, cuts[c].z);
    }
    InsertionSort(across, acrossCount, [](const Vec2& a, const Vec2& b) { return a.x < b.x; });
    float x = local.x;
    for (int a = 0; a < acrossCount; ++a) {
      if (across[a].x > x) piece(x, y0, across[a].x, y1);
      x = std::max(x, across[a].y);
    }
    if (x < local.z) piece(x, y0, local.z, y1);
  }
  cut.Changed();
  return cut;
}

void RenderSystem::GatherBatch(size_t first) {
  const std::vector<DrawItem>& items = list_.Items();
  const uint32_t head = order_[first];
  batch_.assign(1, head);
  taken_[first] = 1;
  const bool transparent = keys_[head].transparent;
  batchMoving_ = false;
  if (!Batchable(items[head], transparent)) return;
  // An opaque draw that has not stood still is joined only by the other parts of its mesh that its object draws.
  const DrawItem& headItem = items[head];
  batchMoving_ = !transparent && !still_[head];
  // A blended draw that may be batched keeps its mesh's arrays, which batches are built from, even while drawn
  // alone. An opaque one asks for them only once a batch of it is built.
  if (transparent && !items[head].mesh->Readable()) return;
  // Later draws join while they are alike and, back to front, overlap none of the draws they pass, which keeps the
  // picture of the sorted order exactly; opaque draws that write and test depth draw the same picture in any order.
  // The look-ahead is bounded, to keep the search linear.
  passed_.clear();
  const int limit = transparent ? kBatchVertexLimit : kStillBatchVertexLimit;
  int vertices = items[head].mesh->VertexCount();
  for (size_t next = first + 1; next < order_.size() && passed_.size() < kBatchLookAhead; ++next) {
    if (static_cast<long>(first) <= batchBarrier_ && static_cast<long>(next) > batchBarrier_) break;
    if (taken_[next]) {
      // A picture drawn there: later draws over it keep their place after it.
      if (pictureAt_[next] >= 0) passed_.push_back(caches_[static_cast<size_t>(pictureAt_[next])]->span);
      continue;
    }
    const uint32_t index = order_[next];
    const DrawItem& item = items[index];
    const Vec4& span = spans_[index];
    const bool joins = keys_[index].transparent == transparent && (transparent || still_[index] != batchMoving_) &&
                       (!batchMoving_ || (ownerOf_[index] == ownerOf_[head] && item.mesh == headItem.mesh &&
                                          item.model == headItem.model && item.tint == headItem.tint)) &&
                       Batchable(item, transparent) && ShareADraw(items[head], item, transparent) &&
                       vertices + item.mesh->VertexCount() <= limit &&
                       (!transparent || (std::none_of(passed_.begin(), passed_.end(),
                                                      [&](const Vec4& other) { return Overlap(span, other); }) &&
                                         item.mesh->Readable()));
    if (!joins) {
      passed_.push_back(span);
      continue;
    }
    vertices += item.mesh->VertexCount();
    batch_.push_back(index);
    taken_[next] = 1;
  }
}

bool RenderSystem::FillBatch(Mesh& batch, bool materialColours, bool ownSpace) {
  const std::vector<DrawItem>& items = list_.Items();
  size_t vertexNeed = 0, indexNeed = 0;
  for (uint32_t index : batch_) {
    vertexNeed += static_cast<size_t>(items[index].mesh->VertexCount());
    indexNeed += items[index].mesh->GetSubMesh(items[index].subMesh).indexCount;
  }
  if (materialColours) {
    batch.vertices.reserve(vertexNeed);
    batch.indices.reserve(indexNeed);
  } else {
    // Room to spare, as the scratch meshes are handed out in order and the next frame's batch here may be larger.
    if (batch.vertices.capacity() < vertexNeed)
      batch.vertices.reserve(std::min<size_t>(2 * vertexNeed, kBatchVertexLimit));
    if (batch.indices.capacity() < indexNeed) batch.indices.reserve(2 * indexNeed);
  }
  for (uint32_t index : batch_) {
    const DrawItem& item = items[index];
    const Mesh& mesh = *item.mesh;
    const SubMesh sub = item.mesh->GetSubMesh(item.subMesh);
    if (mesh.indices.size() < static_cast<size_t>(sub.firstIndex) + sub.indexCount) return false;
    const uint32_t* first = mesh.indices.data() + sub.firstIndex;
    const uint32_t* last = first + sub.indexCount;
    if (first == last) continue;
    // Only the vertices the sub-mesh's triangles use, which lie in one range for a model's parts.
    uint32_t low = *first, high = *first;
    for (const uint32_t* at = first; at != last; ++at) {
      low = std::min(low, *at);
      high = std::max(high, *at);
    }
    if (high >= mesh.vertices.size()) return false;
    // The tint (and the material's colour, where draws of several share the batch) goes into the vertex colours
    // and the placement into the positions and normals, the normals turned as the lit shader turns them, so that
    // they light as they would drawn apart.
    const auto base = static_cast<uint32_t>(batch.vertices.size());
    const Color colour = !materialColours ? item.tint : ownSpace ? item.material->color : StillColourOf(item);
    const float tint[4] = {colour.r, colour.g, colour.b, colour.a};
    const glm::mat3 turn(item.model);
    for (uint32_t v = low; v <= high; ++v) {
      const Vertex& source = mesh.vertices[v];
      Vertex& vertex = batch.vertices.emplace_back(source);
      if (!ownSpace) {
        vertex.position = TransformPoint(item.model, source.position);
        const Vec3 normal = turn * source.normal;
        const float length = glm::length(normal);
        if (length > 0) vertex.normal = normal / length;
      }
      for (int c = 0; c < 4; ++c)
        vertex.color[c] = static_cast<uint8_t>(std::lround(static_cast<float>(source.color[c]) * tint[c]));
    }
    for (const uint32_t* at = first; at != last; ++at) batch.indices.push_back(base + (*at - low));
  }
  batch.Changed();
  return true;
}

void RenderSystem::MarkStillDraws(const Mat4& viewProjection) {
  const std::vector<DrawItem>& items = list_.Items();
  still_.assign(items.size(), 0);
  // Nothing counts as still while the world's time stands (a paused run): a whole location joined into batches for
  // a pause would read every model of it again and hold their copies, for a picture in the run's budget anyway.
  if (!joinStillDraws_ || world_.Time().TimeScale() <= 0) return;
  const auto& before = gpu_->placedBefore;
  auto& now = gpu_->placedNow;
  for (uint32_t i = 0; i < items.size(); ++i) {
    const DrawItem& item = items[i];
    if (keys_[i].transparent || !Batchable(item, false)) continue;
    Placement placement;
    placement.draw = Mix(Mix(reinterpret_cast<uintptr_t>(ownerOf_[i]), reinterpret_cast<uintptr_t>(item.mesh)),
                         static_cast<uint64_t>(item.subMesh));
    // Still on screen: scenery that a moving camera passes changes what a batch would hold from frame to frame.
    uint64_t place = Mix(reinterpret_cast<uintptr_t>(item.material), item.mesh->Version());
    place = MixFloats(place, glm::value_ptr(viewProjection), 16);
    place = MixFloats(place, glm::value_ptr(item.model), 16);
    place = MixFloats(place, &item.tint.r, 4);
    placement.place = MixFloats(place, &item.material->color.r, 4);
    placement.stillFrames = 0;
    auto at = std::lower_bound(before.begin(), before.end(), placement);
    for (; at != before.end() && at->draw == placement.draw; ++at) {
      if (at->place == placement.place) placement.stillFrames = std::min(at->stillFrames + 1, kStillFrames);
    }
    still_[i] = placement.stillFrames >= kStillFrames ? 1 : 0;
    now.push_back(placement);
  }
}

uint64_t RenderSystem::HashBatch() const {
  const std::vector<DrawItem>& items = list_.Items();
  uint64_t hash = batch_.size();
  for (uint32_t index : batch_) {
    const DrawItem& item = items[index];
    hash = Mix(hash, reinterpret_cast<uintptr_t>(item.mesh));
    hash = Mix(hash, static_cast<uint64_t>(item.subMesh));
    hash = Mix(hash, reinterpret_cast<uintptr_t>(item.material));
  }
  return Mix(hash, batchMoving_ ? 1 : 0);
}

StillBatch* RenderSystem::FindStillBatch(uint64_t hash, StillBatch*& outdated) {
  const std::vector<DrawItem>& items = list_.Items();
  auto& still = gpu_->still;
  outdated = nullptr;
  for (auto at = still.begin(); at != still.end(); ++at) {
    StillBatch& batch = **at;
    if (batch.hash != hash || batch.moving != batchMoving_ || batch.draws.size() != batch_.size()) continue;
    bool part = true, same = true;
    for (size_t i = 0; i < batch_.size() && part; ++i) {
      part = batch.draws[i].SamePart(items[batch_[i]]);
      same = same && part && batch.draws[i].Same(items[batch_[i]], batch.moving);
    }
    if (part && !same) outdated = &batch;
    if (!same) continue;
    // Made under a context that is gone, its arrays with it: built again.
    if (batch.generation != gl::Generation()) {
      still.erase(at);
      return nullptr;
    }
    return &batch;
  }
  return nullptr;
}

StillBatch* RenderSystem::BuildStillBatch(uint64_t hash) {
  const std::vector<DrawItem>& items = list_.Items();
  // Each mesh's arrays, read again for this build alone where the mesh had let them go: a mesh drawn in a batch
  // holds no arrays afterwards. One that cannot be read gives up reading (Batchable then leaves it apart).
  bool readable = true;
  for (uint32_t index : batch_) readable = items[index].mesh->Readable(Mesh::Hold::kAWhile) && readable;
  StillBatch* built = readable ? BuildStillBatchFromArrays(hash) : nullptr;
  for (uint32_t index : batch_) items[index].mesh->LetGoOfArraysAgain();
  return built;
}

StillBatch* RenderSystem::BuildStillBatchFromArrays(uint64_t hash) {
  const std::vector<DrawItem>& items = list_.Items();
  auto batch = std::make_unique<StillBatch>();
  batch->hash = hash;
  batch->moving = batchMoving_;
  batch->builtFrame = frame_;
  batch->generation = gl::Generation();
  batch->draws.reserve(batch_.size());
  for (uint32_t index : batch_) batch->draws.emplace_back(items[index]);
  if (!FillBatch(batch->mesh, true, batchMoving_)) return nullptr;
  // Drawn from the GPU's copy from then on: the arrays would only double what the batch holds.
  batch->mesh.LetGoOfArraysOnceUploaded([](Mesh&) { return false; });
  gpu_->still.push_back(std::move(batch));
  return gpu_->still.back().get();
}

void RenderSystem::DrawOpaqueBatch(const Mat4& viewProjection, const Vec3& eye, const Vec2& depth) {
  const std::vector<DrawItem>& items = list_.Items();
  // Its draws have stood still a while: built once, and kept while they stand. The parts of a moving object's mesh
  // are built once in its own space, for every object that draws them so, and placed as the object is.
  const uint64_t hash = HashBatch();
  StillBatch* outdated = nullptr;
  StillBatch* batch = FindStillBatch(hash, outdated);
  // One of the same parts drawn otherwise since (moved, edited or recoloured: a flash) is built again in its place,
  // at most once in kStillFrames frames; its draws are drawn apart in between.
  if (!batch && !(outdated && outdated->builtFrame + kStillFrames > frame_)) {
    if (outdated) std::erase_if(gpu_->still, [&](const auto& kept) { return kept.get() == outdated; });
    batch = BuildStillBatch(hash);
  }
  if (batch) {
    batch->drawnFrame = frame_;
    const DrawItem& head = items[batch_[0]];
    const bool placed = batch->moving;
    if (Bind(head, placed ? head.tint : kWhite, placed ? head.model : Mat4(1), viewProjection, eye, depth, true))
      Submit(batch->mesh, batch->mesh.GetSubMesh(0));
    return;
  }
  for (uint32_t index : batch_) {
    const DrawItem& item = items[index];
    if (Bind(item, item.tint, item.model, viewProjection, eye, depths_[index]))
      Submit(*item.mesh, item.mesh->GetSubMesh(item.subMesh));
  }
}

bool RenderSystem::Bind(const DrawItem& item, const Color& tint, const Mat4& model, const Mat4& viewProjection,
                        const Vec3& eye, const Vec2& depth, bool colourInVertices) {
  Gpu& gpu = *gpu_;
  const Material& material = *item.material;
  Texture* texture = TextureOf(item);
  Program& program = gpu.For(material.shader, texture != nullptr);
  if (!program.id) return false;
  gpu.Use(program, viewProjection, eye);
  // Fog (sprites and text have none): additive glows fade to nothing instead of to the fog's colour.
  if (program.fog >= 0) {
    glUniform3f(program.fog, gpu.fog.x, gpu.fog.y, gpu.fog.z);
    if (material.blend == BlendMode::Additive) {
      glUniform3f(program.fogColor, 0, 0, 0);
    } else {
      glUniform3f(program.fogColor, gpu.fogColor.r, gpu.fogColor.g, gpu.fogColor.b);
    }
  }

  const int blend = BlendOf(item);
  if (blend != gpu.blend) {
    gpu.blend = blend;
    if (blend == 0) {
      glDisable(GL_BLEND);
    } else {
      glEnable(GL_BLEND);
      if (blend == static_cast<int>(BlendMode::Additive)) {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      } else if (blend == static_cast<int>(BlendMode::Multiply)) {
        glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
      } else {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      }
    }
  }
  const int cull = material.cull ? 1 : 0;
  if (cull != gpu.cull) {
    gpu.cull = cull;
    cull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
  }
  // A faded opaque object no longer hides what is behind it.
  const int depthWrite = WritesDepth(item) ? 1 : 0;
  // A draw that writes depth keeps its test even over a clear buffer, as its own triangles hide one another.
  const bool passes = !depthWrite && depth.y < gpu.nearestDepth - kDepthMargin;
  const int depthTest = material.depthTest && !passes ? 1 : 0;
  if (depthWrite) gpu.nearestDepth = std::min(gpu.nearestDepth, depth.x);
  if (depthTest != gpu.depthTest) {
    gpu.depthTest = depthTest;
    depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
  }
  if (depthWrite != gpu.depthWrite) {
    gpu.depthWrite = depthWrite;
    glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
  }

  if (texture && texture->GpuHandle() != gpu.texture) {
    gpu.texture = texture->GpuHandle();
    glBindTexture(GL_TEXTURE_2D, gpu.texture);
  }
  const Color color = colourInVertices ? tint : Multiply(material.color, tint);
  glUniform4f(program.color, color.r, color.g, color.b, color.a);
  glUniform4f(program.uvTransform, material.textureOffset.x, material.textureOffset.y, material.textureScale.x,
              material.textureScale.y);
  glUniformMatrix4fv(program.model, 1, GL_FALSE, glm::value_ptr(model));
  if (material.shader == ShaderKind::Text) {
    const Color outline = OutlineOf(item);
    glUniform4f(program.outlineColor, outline.r, outline.g, outline.b, outline.a);
    glUniform1f(program.outline, std::min(0.45f, std::max(0.0f, item.outlineWidth) / Font::DistanceRange()));
  }
  return true;
}

void RenderSystem::Submit(Mesh& mesh, const SubMesh& sub) {
  if (sub.indexCount == 0) return;
  mesh.BindForDrawing();
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(static_cast<uintptr_t>(sub.firstIndex) * sizeof(uint32_t)));
  ++stats_.drawCalls;
  stats_.triangles += static_cast<int>(sub.indexCount / 3);
  if (stats_.drawCalls % 16 == 0) glFlush();
}

void RenderSystem::Present() {
  context_.Resolve();
  context_.Swap();
}

Image RenderSystem::ReadPixels() {
  const IVec2 size = TargetSize();
  Image image(size.x, size.y);
  context_.ReadPixels(size.x, size.y, image.rgba.data());
  return image;
}

}  // namespace engine
