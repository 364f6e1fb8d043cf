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

/// The rectangle a draw may cover in normalised device coordinates (min x, min y, max x, max y); all of the screen
/// when part of it lies behind the eye.
Vec4 ScreenSpan(const DrawItem& item, const Mat4& viewProjection) {
  const Bounds box = item.mesh->LocalBounds().Transformed(item.model);
  if (box.Empty()) return {0, 0, -1, -1};
  Vec4 span(1e9f, 1e9f, -1e9f, -1e9f);
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 point(corner & 1 ? box.max.x : box.min.x, corner & 2 ? box.max.y : box.min.y,
                     corner & 4 ? box.max.z : box.min.z);
    const Vec4 clip = viewProjection * Vec4(point, 1);
    if (clip.w <= 1e-5f) return {-1e9f, -1e9f, 1e9f, 1e9f};
    span = Vec4(std::min(span.x, clip.x / clip.w), std::min(span.y, clip.y / clip.w), std::max(span.z, clip.x / clip.w),
                std::max(span.w, clip.y / clip.w));
  }
  return span;
}

/// Whether two spans share a point; touching counts, as an edge's pixels may go to either.
bool Overlap(const Vec4& a, const Vec4& b) { return a.x <= b.z && b.x <= a.z && a.y <= b.w && b.y <= a.w; }

}  // namespace

struct RenderSystem::Gpu {
  // Each mesh shader comes with and without its texture: most meshes take their colour from the vertices alone,
  // and a software renderer pays for every sample.
  Program lit, unlit, litPlain, unlitPlain, text;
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
  GLuint texture = ~0u;
  // Vertex buffers of the frame's batches, kept from frame to frame so that a steady frame allocates nothing.
  std::vector<std::unique_ptr<Mesh>> batches;
  size_t batchesUsed = 0;

  Program& For(ShaderKind shader, bool textured) {
    switch (shader) {
      case ShaderKind::Lit: return textured ? lit : litPlain;
      case ShaderKind::Text: return text;
      default: return textured ? unlit : unlitPlain;
    }
  }
};

RenderSystem::RenderSystem(World& world, GraphicsContext& context)
    : world_(world), context_(context), gpu_(std::make_unique<Gpu>()) {
  gpu_->lit = Link("#define LIT\n#define TEXTURED\n", shaders::kMeshVertex, shaders::kMeshFragment);
  gpu_->unlit = Link("#define TEXTURED\n", shaders::kMeshVertex, shaders::kMeshFragment);
  gpu_->litPlain = Link("#define LIT\n", shaders::kMeshVertex, shaders::kMeshFragment);
  gpu_->unlitPlain = Link("", shaders::kMeshVertex, shaders::kMeshFragment);
  gpu_->text = Link("", shaders::kMeshVertex, shaders::kTextFragment);
  gpu_->shadowQuad.AddPlane(Vec3(0), Vec2(1, 1), Color(1, 1, 1, 1));
}

RenderSystem::~RenderSystem() {
  if (!gl::HasContext()) return;
  for (Program* program : {&gpu_->lit, &gpu_->unlit, &gpu_->litPlain, &gpu_->unlitPlain, &gpu_->text}) {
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
  for (uint32_t i = 0; i < items.size(); ++i) {
    if (keys_[i].transparent) spans_[i] = ScreenSpan(items[i], viewProjection);
  }
  taken_.assign(order_.size(), 0);
  for (size_t first = 0; first < order_.size(); ++first) {
    if (taken_[first]) continue;
    GatherBatch(first);
    const DrawItem& item = items[order_[first]];
    if (batch_.size() == 1) {
      if (Bind(item, item.tint, item.model, viewProjection, view.position))
        Submit(*item.mesh, item.mesh->GetSubMesh(item.subMesh));
    } else if (Bind(item, kWhite, Mat4(1), viewProjection, view.position)) {
      Mesh& batch = BuildBatch();
      Submit(batch, batch.GetSubMesh(0));
    }
  }
  glFlush();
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
  Gpu& gpu = *gpu_;
  if (gpu.batchesUsed == gpu.batches.size()) {
    gpu.batches.push_back(std::make_unique<Mesh>());
    gpu.batches.back()->SetDynamic(true);
  }
  Mesh& batch = *gpu.batches[gpu.batchesUsed++];
  batch.vertices.clear();
  batch.indices.clear();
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
                        const Vec3& eye) {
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
  // Fog: none on sprites and text; additive glows fade to nothing instead of to the fog's colour.
  const bool fogged = material.shader != ShaderKind::Sprite && material.shader != ShaderKind::Text;
  glUniform3f(program.fog, gpu.fog.x, gpu.fog.y, fogged ? gpu.fog.z : 0.0f);
  if (material.blend == BlendMode::Additive) {
    glUniform3f(program.fogColor, 0, 0, 0);
  } else {
    glUniform3f(program.fogColor, gpu.fogColor.r, gpu.fogColor.g, gpu.fogColor.b);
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
  const int depthTest = material.depthTest ? 1 : 0;
  if (depthTest != gpu.depthTest) {
    gpu.depthTest = depthTest;
    depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
  }
  // A faded opaque object no longer hides what is behind it.
  const int depthWrite = material.depthWrite && blend == 0 ? 1 : 0;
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
