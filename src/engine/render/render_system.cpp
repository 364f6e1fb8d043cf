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

/// Whether a draw may join its neighbours in one: a back-to-front draw of an unlit shader, whole mesh, whose tint
/// fits in the vertex colours.
bool Batchable(const DrawItem& item, bool transparent) {
  if (!transparent || item.material->shader == ShaderKind::Lit) return false;
  const SubMesh sub = item.mesh->GetSubMesh(item.subMesh);
  if (sub.firstIndex != 0 || sub.indexCount != item.mesh->indices.size()) return false;
  if (static_cast<int>(item.mesh->vertices.size()) > kBatchVertexLimit) return false;
  for (float channel : {item.tint.r, item.tint.g, item.tint.b, item.tint.a}) {
    if (channel < 0 || channel > 1) return false;
  }
  return true;
}

/// Whether two batchable draws need the same state and uniforms once their tints are in the vertices.
bool ShareADraw(const DrawItem& a, const DrawItem& b) {
  if (a.material != b.material || TextureOf(a) != TextureOf(b) || BlendOf(a) != BlendOf(b)) return false;
  if (a.material->shader != ShaderKind::Text) return true;
  return OutlineOf(a) == OutlineOf(b) && a.outlineWidth == b.outlineWidth;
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
  const Mesh& mesh = *item.mesh;
  const SubMesh sub = mesh.GetSubMesh(item.subMesh);
  if (mesh.vertices.size() != 4 || mesh.indices.size() != 6 || sub.firstIndex != 0 || sub.indexCount != 6) {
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

constexpr Vec4 kNoRect{0, 0, -1, -1};

}  // namespace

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
  gpu_->batchesUsed = 0;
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
  const RenderSettings& settings = *gpu.settings;
  for (Renderer* renderer : renderers_) {
    if (!renderer->IsActiveAndEnabled() || !camera.cullingMask.Contains(renderer->GetNode()->Layer())) continue;
    const Bounds bounds = renderer->WorldBounds();
    if (bounds.Empty() || !frustum.Touches(bounds)) continue;
    renderer->Collect(list_, view);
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
    }
  }

  // Order: queue first; opaque near to far in coarse bands, grouped by shader and material; the rest far to near
  // after sorting layer and order.
  std::vector<DrawItem>& items = list_.Items();
  keys_.resize(items.size());
  order_.resize(items.size());
  for (uint32_t i = 0; i < items.size(); ++i) {
    const DrawItem& item = items[i];
    SortKey& key = keys_[i];
    key.queue = item.material->renderQueue;
    key.transparent = item.material->IsTransparent() || item.tint.a < 0.999f;
    key.distance = camera.orthographic ? glm::dot(item.sortPoint - view.position, view.forward)
                                       : glm::length(item.sortPoint - view.position);
    order_[i] = i;
  }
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
  Occlude(viewProjection, Vec2(2.0f / static_cast<float>(w), 2.0f / static_cast<float>(h)));
  for (size_t first = 0; first < order_.size(); ++first) {
    if (taken_[first]) continue;
    const DrawItem& item = items[order_[first]];
    if (holes_[first].x <= holes_[first].z) {
      taken_[first] = 1;
      if (Bind(item, item.tint, item.model, viewProjection, view.position, depths_[order_[first]])) {
        Mesh& cut = BuildCut(item, holes_[first], viewProjection);
        Submit(cut, cut.GetSubMesh(0));
      }
      continue;
    }
    GatherBatch(first);
    Vec2 depth(1e9f, -1e9f);
    for (uint32_t index : batch_)
      depth = Vec2(std::min(depth.x, depths_[index].x), std::max(depth.y, depths_[index].y));
    if (batch_.size() == 1) {
      if (Bind(item, item.tint, item.model, viewProjection, view.position, depth))
        Submit(*item.mesh, item.mesh->GetSubMesh(item.subMesh));
    } else if (Bind(item, kWhite, Mat4(1), viewProjection, view.position, depth)) {
      Mesh& batch = BuildBatch();
      Submit(batch, batch.GetSubMesh(0));
    }
  }
  glFlush();
}

void RenderSystem::Occlude(const Mat4& viewProjection, const Vec2& pixel) {
  const std::vector<DrawItem>& items = list_.Items();
  occluders_.clear();
  holes_.assign(order_.size(), kNoRect);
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
  if (occluders_.empty()) return;
  // A draw that writes no depth and that a later one hides wholly is not drawn; a plain quad that a later one hides
  // in part is drawn around the largest such part. What is drawn between them there does not matter: the later one
  // covers it all.
  for (size_t position = 0; position < order_.size(); ++position) {
    const uint32_t index = order_[position];
    const DrawItem& item = items[index];
    if (!keys_[index].transparent || WritesDepth(item)) continue;
    const Vec4& span = spans_[index];
    const Vec4* largest = nullptr;
    float largestArea = 0;
    for (const Occluder& occluder : occluders_) {
      if (occluder.position <= position) continue;
      if (Inside(span, occluder.rect)) {
        taken_[position] = 1;
        break;
      }
      if (const float area = OverlapArea(span, occluder.rect); area > largestArea) {
        largestArea = area;
        largest = &occluder.rect;
      }
    }
    Vec4 local;
    if (!taken_[position] && largest && PlainQuad(item, local)) holes_[position] = *largest;
  }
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

Mesh& RenderSystem::BuildCut(const DrawItem& item, const Vec4& hole, const Mat4& viewProjection) {
  Vec4 local;
  StraightMap screen;
  PlainQuad(item, local);
  MapStraight(viewProjection * item.model, local, screen);
  // The hole in the quad's own units, inside it; the outer edges keep the quad's own numbers, so that they give the
  // same pixels as the whole quad does.
  const auto back = [&](float a, float b, int axis) {
    const float u = (a - screen.offset[axis]) / screen.scale[axis], v = (b - screen.offset[axis]) / screen.scale[axis];
    const float low = axis == 0 ? local.x : local.y, high = axis == 0 ? local.z : local.w;
    return Vec2(std::clamp(std::min(u, v), low, high), std::clamp(std::max(u, v), low, high));
  };
  const Vec2 holeX = back(hole.x, hole.z, 0), holeY = back(hole.y, hole.w, 1);
  const Vec4 pieces[4] = {{local.x, local.y, local.z, holeY.x},
                          {local.x, holeY.y, local.z, local.w},
                          {local.x, holeY.x, holeX.x, holeY.y},
                          {holeX.y, holeY.x, local.z, holeY.y}};
  Mesh& cut = ScratchMesh();
  const Vertex& model = item.mesh->vertices[0];
  for (const Vec4& piece : pieces) {
    if (!(piece.x < piece.z && piece.y < piece.w)) continue;
    const auto base = static_cast<uint32_t>(cut.vertices.size());
    for (int corner = 0; corner < 4; ++corner) {
      Vertex& vertex = cut.vertices.emplace_back(model);
      vertex.position = Vec3(corner & 1 ? piece.z : piece.x, corner & 2 ? piece.w : piece.y, model.position.z);
    }
    for (uint32_t index : {0u, 2u, 3u, 0u, 3u, 1u}) cut.indices.push_back(base + index);
  }
  cut.Changed();
  return cut;
}

void RenderSystem::GatherBatch(size_t first) {
  const std::vector<DrawItem>& items = list_.Items();
  const uint32_t head = order_[first];
  batch_.assign(1, head);
  taken_[first] = 1;
  if (!Batchable(items[head], keys_[head].transparent)) return;
  // Later draws join while they are alike and overlap none of the draws they pass, which keeps the picture of the
  // sorted order exactly. The look-ahead is bounded, to keep the search linear.
  passed_.clear();
  auto vertices = static_cast<int>(items[head].mesh->vertices.size());
  for (size_t next = first + 1; next < order_.size() && passed_.size() < kBatchLookAhead; ++next) {
    if (taken_[next]) continue;
    const uint32_t index = order_[next];
    const DrawItem& item = items[index];
    const Vec4& span = spans_[index];
    const bool joins =
        Batchable(item, keys_[index].transparent) && ShareADraw(items[head], item) &&
        vertices + static_cast<int>(item.mesh->vertices.size()) <= kBatchVertexLimit &&
        std::none_of(passed_.begin(), passed_.end(), [&](const Vec4& other) { return Overlap(span, other); });
    if (!joins) {
      passed_.push_back(span);
      continue;
    }
    vertices += static_cast<int>(item.mesh->vertices.size());
    batch_.push_back(index);
    taken_[next] = 1;
  }
}

Mesh& RenderSystem::BuildBatch() {
  Mesh& batch = ScratchMesh();
  const std::vector<DrawItem>& items = list_.Items();
  for (uint32_t index : batch_) {
    const DrawItem& item = items[index];
    const auto base = static_cast<uint32_t>(batch.vertices.size());
    // The tint goes into the vertex colours and the placement into the positions; normals are left alone, as no
    // batched shader lights.
    const float tint[4] = {item.tint.r, item.tint.g, item.tint.b, item.tint.a};
    for (const Vertex& source : item.mesh->vertices) {
      Vertex& vertex = batch.vertices.emplace_back(source);
      vertex.position = TransformPoint(item.model, source.position);
      for (int c = 0; c < 4; ++c)
        vertex.color[c] = static_cast<uint8_t>(std::lround(static_cast<float>(source.color[c]) * tint[c]));
    }
    for (uint32_t index : item.mesh->indices) batch.indices.push_back(base + index);
  }
  batch.Changed();
  return batch;
}

bool RenderSystem::Bind(const DrawItem& item, const Color& tint, const Mat4& model, const Mat4& viewProjection,
                        const Vec3& eye, const Vec2& depth) {
  Gpu& gpu = *gpu_;
  const Material& material = *item.material;
  Texture* texture = TextureOf(item);
  Program& program = gpu.For(material.shader, texture != nullptr);
  if (!program.id) return false;
  if (gpu.program != &program) {
    glUseProgram(program.id);
    gpu.program = &program;
    if (program.cameraStamp != gpu.cameraStamp) {
      program.cameraStamp = gpu.cameraStamp;
      glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
      glUniform3fv(program.cameraPosition, 1, glm::value_ptr(eye));
      glUniform3f(program.sunDirection, gpu.sunDirection.x, gpu.sunDirection.y, gpu.sunDirection.z);
      glUniform3f(program.sunColor, gpu.sunColor.r, gpu.sunColor.g, gpu.sunColor.b);
      glUniform3f(program.skyColor, gpu.skyColor.r, gpu.skyColor.g, gpu.skyColor.b);
      glUniform3f(program.groundColor, gpu.groundColor.r, gpu.groundColor.g, gpu.groundColor.b);
      glUniform1i(program.texture, 0);
    }
  }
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
  const Color color = Multiply(material.color, tint);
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
