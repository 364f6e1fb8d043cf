#include "engine/render/render_system.h"

#include "engine/render/render_system_internal.h"

#include "engine/render/builtin_materials.h"
#include "engine/render/camera.h"
#include "engine/render/graphics_context.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_cache.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/render/texture_residency.h"
#include "engine/scene/node.h"

#include <malloc.h>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace engine {

using namespace render_detail;

namespace {

/// A pending LetGoOfDepthAsTheNextFrameStarts.
bool depthToGo = false;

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

/// A coarse nearness band, so that opaque draws go roughly front to back and, within a band, by material.
int DistanceBand(float distance) {
  if (distance < 12) return 0;
  if (distance < 30) return 1;
  if (distance < 70) return 2;
  return 3;
}

/// The rectangle and depths that a world-space box covers in normalised device coordinates; false when part of it
/// lies behind the eye.
bool Project(const Bounds& box, const Mat4& viewProjection, Vec4& span, Vec2& depth) {
  span = Vec4(1e9f, 1e9f, -1e9f, -1e9f);
  depth = Vec2(1e9f, -1e9f);
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 point(corner & 1 ? box.max.x : box.min.x, corner & 2 ? box.max.y : box.min.y,
                     corner & 4 ? box.max.z : box.min.z);
    const Vec4 clip = viewProjection * Vec4(point, 1);
    if (clip.w <= 1e-5f) return false;
    const Vec3 ndc = Vec3(clip) / clip.w;
    span = Vec4(std::min(span.x, ndc.x), std::min(span.y, ndc.y), std::max(span.z, ndc.x), std::max(span.w, ndc.y));
    depth = Vec2(std::min(depth.x, ndc.z), std::max(depth.y, ndc.z));
  }
  return true;
}

/// Where a draw may land in normalised device coordinates: the rectangle it may cover (min x, min y, max x, max y;
/// all of the screen when part of it lies behind the eye) and the range of its depth (all of it then too).
void Extent(const DrawItem& item, const Mat4& viewProjection, Vec4& span, Vec2& depth) {
  const Bounds& local = item.mesh->LocalBounds();
  const Bounds box = local.Transformed(item.model);
  if (box.Empty()) {
    span = Vec4(0, 0, -1, -1);
    depth = Vec2(1e9f, -1e9f);
    return;
  }
  if (!Project(box, viewProjection, span, depth)) {
    span = Vec4(-1e9f, -1e9f, 1e9f, 1e9f);
    depth = Vec2(-1e9f, 1e9f);
    return;
  }
  // A turned mesh lies within the sphere of its vertices too, whose box is the smaller where it is round. The sphere
  // grows by the longest axis of a placement that turns and scales; a sheared one stretches it by no more than the
  // length of all three together.
  const Vec3 axes[3] = {Vec3(item.model[0]), Vec3(item.model[1]), Vec3(item.model[2])};
  const Vec3 lengths(glm::length(axes[0]), glm::length(axes[1]), glm::length(axes[2]));
  const auto square = [&](int a, int b) {
    return std::abs(glm::dot(axes[a], axes[b])) <= 1e-4f * lengths[a] * lengths[b];
  };
  const float scale =
      square(0, 1) && square(0, 2) && square(1, 2) ? std::max({lengths.x, lengths.y, lengths.z}) : glm::length(lengths);
  const Vec3 center(item.model * Vec4(local.Center(), 1));
  const Vec3 reach(item.mesh->LocalRadius() * scale);
  Vec4 round;
  Vec2 roundDepth;
  if (!Project(Bounds{center - reach, center + reach}, viewProjection, round, roundDepth)) return;
  span =
      Vec4(std::max(span.x, round.x), std::max(span.y, round.y), std::min(span.z, round.z), std::min(span.w, round.w));
  depth = Vec2(std::max(depth.x, roundDepth.x), std::min(depth.y, roundDepth.y));
}

}  // namespace

void LetGoOfDepthAsTheNextFrameStarts() { depthToGo = true; }

RenderSystem::RenderSystem(World& world, GraphicsContext& context)
    : world_(world), context_(context), gpu_(std::make_unique<Gpu>()) {
  gpu_->LinkPrograms(context_);
  gpu_->shadowQuad.AddPlane(Vec3(0), Vec2(1, 1), Color(1, 1, 1, 1));
  Mesh& whole = gpu_->wholeTarget;
  for (const Vec2 corner : {Vec2(-1, -1), Vec2(1, -1), Vec2(-1, 1), Vec2(1, 1)}) {
    Vertex& vertex = whole.vertices.emplace_back();
    vertex.position = Vec3(corner, 0);
    vertex.SetColor(kWhite);
  }
  whole.indices = {0, 1, 3, 0, 3, 2};
  whole.Changed();
}

RenderSystem::~RenderSystem() {
  caches_.clear();
  if (!gl::HasContext()) return;
  gpu_->DeletePrograms();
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
  // The renderer's batches are counted from a finished frame (a window's swap has waited for it already).
  if (context_.IsSoftware()) glFinish();
  gpu_->Finished();
  Texture::CountFrame();
  Texture::LetGoOfIdle(Texture::kIdleFramesOnGpu);
  Mesh::LetGoOfUnusedModels();
  // Handed back at once: the pages it was let go for send their pictures in this frame.
  if (std::exchange(depthToGo, false) && context_.IsSoftware() && context_.LetGoOfDepth()) HandBackDeletedStorage();
  context_.BindDrawTarget();
  if (!GatherCameras()) {
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  CollectRenderers();
  if (Texture::TakeRequestToLetGoOfWhatNothingEnabledDrawsWith()) {
    for (Renderer* renderer : renderers_) {
      if (renderer->IsActiveAndEnabled()) renderer->ForEachTexture(Texture::CountAsUsed);
    }
    Texture::LetGoOfIdle(0);
  }
  ++frame_;
  NoteCaches();
  ForgetCaches(false);
  frameSignature_ = 0;
  gpu_->batchesUsed = 0;
  std::swap(gpu_->placedBefore, gpu_->placedNow);
  gpu_->placedNow.clear();
  gpu_->nearestDepth = kDepthUnknown;
  TakeTheLightAndAir();
  PlanTheCopyThatStandsIn();
  for (auto& state : caches_) state->KeepCounters();
  DrawCameras();
  DrawAgainWhileBeneathTheCopyChanged();
  Gpu& gpu = *gpu_;
  stats_.cameras = static_cast<int>(cameras_.size());
  for (const auto& state : caches_) {
    for (const CacheState::Picture& kept : state->pictures) stats_.pictureBytes += kept.bytes;
  }
  if (frame_ - gpu.depthFrame > kDepthIdleFrames && context_.IsSoftware() && context_.HoldsDepth())
    context_.LetGoOfDepth();
  if (gl::DeletedNotHandedBack() >= kHandBackFromBytes) HandBackDeletedStorage();
  glBindVertexArray(0);
  std::erase_if(gpu.still, [&](const auto& batch) { return batch->drawnFrame + kBatchIdleFrames < frame_; });
  std::sort(gpu.placedNow.begin(), gpu.placedNow.end());
}

bool RenderSystem::GatherCameras() {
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
  return !cameras_.empty();
}

void RenderSystem::NoteCaches() {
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
}

void RenderSystem::TakeTheLightAndAir() {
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
}

void RenderSystem::PlanTheCopyThatStandsIn() {
  standIn_ = CamerasACopyMayStandInFor(false);
  mendWithin_ = earlierWithin_ = glm::ivec4(0);
  earlierBefore_ = 0;
  // A copy mended on the frame before is likely mended near there again: the cameras before its own are drawn
  // within that rectangle and a margin, as the copy covers the rest.
  if (standIn_ == 0) {
    if (const CacheState* mended = nullptr; (earlierBefore_ = CamerasACopyMayStandInFor(true, &mended)) > 0) {
      const glm::ivec4& r = mended->mended;
      const Vec4 pixels = cameras_[earlierBefore_]->PixelRect();
      const glm::ivec4 view(std::lround(pixels.x), std::lround(pixels.y), std::lround(pixels.z), std::lround(pixels.w));
      const int x0 = std::max(view.x, r.x - kMendMargin), y0 = std::max(view.y, r.y - kMendMargin);
      const int x1 = std::min(view.x + view.z, r.x + r.z + kMendMargin);
      const int y1 = std::min(view.y + view.w, r.y + r.w + kMendMargin);
      earlierWithin_ = glm::ivec4(x0, y0, x1 - x0, y1 - y0);
    }
  }
}

void RenderSystem::DrawAgainWhileBeneathTheCopyChanged() {
  Gpu& gpu = *gpu_;
  // Something beneath the copy changed after all: the frame is drawn again, and planned as it began. Where the copy
  // that was to stand in is only mended, the cameras before its own are drawn within the mended rectangle alone;
  // should the copy be planned otherwise this time, the frame is drawn once more, whole.
  for (int pass = 0; redraw_ && pass < 2; ++pass) {
    const bool within = pass == 0 && standIn_ > 0 && mendWithin_.z > 0;
    earlierBefore_ = within ? standIn_ : 0;
    earlierWithin_ = within ? mendWithin_ : glm::ivec4(0);
    standIn_ = 0;
    stats_ = {};
    frameSignature_ = 0;
    gpu.batchesUsed = 0;
    gpu.placedNow.clear();
    gpu.nearestDepth = kDepthUnknown;
    for (auto& state : caches_) state->BackToCounters();
    DrawCameras();
  }
}

void RenderSystem::HandBackDeletedStorage() {
  Gpu& gpu = *gpu_;
  if (!context_.IsSoftware()) {
    gl::HandedBack();  // a GPU's driver lets go of deleted storage by itself
    return;
  }
  Program& program = gpu.spritePlain;
  if (!program.id) return;
  // All batches idle: the first flush below takes the first of them, and each later one the next, while the first
  // is still busy filling the target.
  glFinish();
  gpu.Finished();
  context_.BindDrawTarget();
  glUseProgram(program.id);
  gpu.program = nullptr;
  program.cameraStamp = 0;  // its camera's uniforms are set again at its next use
  const Mat4 identity(1);
  glUniformMatrix4fv(program.model, 1, GL_FALSE, glm::value_ptr(identity));
  glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, glm::value_ptr(identity));
  glUniformMatrix4fv(program.uvTransform, 1, GL_FALSE, glm::value_ptr(identity));
  glUniform4f(program.color, 1, 1, 1, 1);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  // Blended to leave every pixel as it is, but shaded and blended all the same.
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_ZERO, GL_ONE, GL_ZERO, GL_ONE);
  gpu.blend = gpu.cull = gpu.depthTest = gpu.depthWrite = -1;
  const SubMesh quad = gpu.wholeTarget.GetSubMesh(0);
  const auto draw = [&] {
    gpu.wholeTarget.BindForDrawing();
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quad.indexCount), GL_UNSIGNED_INT, nullptr);
  };
  for (int layer = 0; layer < gpu.handBackLayers; ++layer) draw();
  GLsync first = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();
  // The others cover one pixel each.
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 1, 1);
  // These flushes are not counted among those of frames: they take the batches there are, and at most one more.
  for (int batch = 0; batch <= gpu.mostFlushesInFlight; ++batch) {
    draw();
    glFlush();
  }
  glDisable(GL_SCISSOR_TEST);
  const bool busyThroughout = glClientWaitSync(first, 0, 0) == GL_TIMEOUT_EXPIRED;
  glDeleteSync(first);
  if (!busyThroughout) {
    // Its work was too little to outlast the others': more of it on the next frame.
    gpu.handBackLayers = std::min(kMostHandBackLayers, gpu.handBackLayers * 2);
    return;
  }
  stats_.bytesHandedBack = gl::DeletedNotHandedBack();
  gl::HandedBack();
  // What was let go with it leaves free pages in the heap too (a run's end leaves some MiB): those go back as well.
  malloc_trim(0);
}

void RenderSystem::DrawCameras() {
  redraw_ = false;
  withinCovered_ = false;
  // A pass given up while a camera was drawn within a rectangle leaves no scissor to the next.
  glDisable(GL_SCISSOR_TEST);
  for (size_t i = 0; i < cameras_.size() && !redraw_; ++i) {
    drawnWithin_ = earlierWithin_.z > 0 && i < earlierBefore_ ? &earlierWithin_ : nullptr;
    DrawCamera(*cameras_[i], i >= standIn_);
  }
  drawnWithin_ = nullptr;
  // The copy that was to cover what those cameras left undrawn was not drawn (its draws out of view): all again.
  if (earlierWithin_.z > 0 && !withinCovered_) redraw_ = true;
}

size_t RenderSystem::CamerasACopyMayStandInFor(bool mended, const CacheState** found) const {
  const auto pixels = [](const Camera& camera) {
    const Vec4 rect = camera.PixelRect();
    return glm::ivec4(std::lround(rect.x), std::lround(rect.y), std::lround(rect.x + rect.z),
                      std::lround(rect.y + rect.w));
  };
  for (const auto& state : caches_) {
    if (!state->component->withEarlier || (mended ? state->mendedFrame : state->standingFrame) + 1 != frame_) continue;
    const auto at = std::find(cameras_.begin(), cameras_.end(), state->camera);
    // Its camera clears the depth the cameras before it would have left, which no later draw needs (the copy
    // stood in on the frame before); and the copy covers all that they draw.
    if (at == cameras_.end() || at == cameras_.begin() || (*at)->clear == ClearMode::Nothing) continue;
    const glm::ivec4 over = pixels(**at);
    if (std::all_of(cameras_.begin(), at, [&](const Camera* earlier) {
          const glm::ivec4 rect = pixels(*earlier);
          return over.x <= rect.x && over.y <= rect.y && rect.z <= over.z && rect.w <= over.w;
        })) {
      if (found) *found = state.get();
      return static_cast<size_t>(at - cameras_.begin());
    }
  }
  return 0;
}

void RenderSystem::LeaveToTheCopy(const Mat4& viewProjection) {
  const std::vector<DrawItem>& items = list_.Items();
  // A cached group of its own would be planned and drawn here: then the frame is drawn whole.
  if (std::any_of(cacheOf_.begin(), cacheOf_.end(), [](int group) { return group >= 0; })) {
    redraw_ = true;
    return;
  }
  // Its pictures count as drawn, so that they stay on the GPU for as long as the copy stands in for them.
  for (const DrawItem& item : items) {
    if (Texture* texture = TextureOf(item)) (void)texture->GpuHandle();
  }
  // Hashed as a drawn camera's are once drawn: all of them taken.
  std::fill(taken_.begin(), taken_.end(), uint8_t{1});
  frameSignature_ = HashDraws(frameSignature_, 0, static_cast<long>(order_.size()) - 1, viewProjection, -2);
  ++stats_.camerasStoodInFor;
}

void RenderSystem::DrawCamera(Camera& camera, bool drawn) {
  Gpu& gpu = *gpu_;
  ++gpu.cameraStamp;
  const Vec4 rect = camera.PixelRect();
  const auto x = static_cast<GLint>(std::lround(rect.x)), y = static_cast<GLint>(std::lround(rect.y));
  const auto w = static_cast<GLsizei>(std::lround(rect.z)), h = static_cast<GLsizei>(std::lround(rect.w));
  if (w <= 0 || h <= 0) return;
  ClearView(camera, glm::ivec4(x, y, w, h), drawn);

  const Mat4 viewProjection = camera.ViewProjection();
  const Node& eye = *camera.GetNode();
  ViewInfo view;
  view.position = eye.Position();
  const Quat rotation = eye.Rotation();
  view.forward = rotation * kForward;
  view.right = rotation * kRight;
  view.up = rotation * kUp;
  view.orthographic = camera.orthographic;
  CollectDraws(camera, view, viewProjection);
  KeepRoomForDraws();
  SortDraws(camera, view, viewProjection);

  glFrontFace(GL_CW);
  gpu.program = nullptr;
  gpu.blend = gpu.cull = gpu.depthTest = -1;
  gpu.texture = ~0u;
  glActiveTexture(GL_TEXTURE0);
  // Where each back-to-front draw lands on screen, so that a draw may join an earlier one's batch when it covers
  // nothing it would move ahead of.
  const std::vector<DrawItem>& items = list_.Items();
  spans_.resize(items.size());
  depths_.resize(items.size());
  for (uint32_t i = 0; i < items.size(); ++i) Extent(items[i], viewProjection, spans_[i], depths_[i]);
  taken_.assign(order_.size(), 0);
  const Vec2 pixel(2.0f / static_cast<float>(w), 2.0f / static_cast<float>(h));
  cacheOf_.resize(items.size(), -1);
  Occlude(viewProjection, pixel);
  if (!drawn) {
    LeaveToTheCopy(viewProjection);
    return;
  }
  PlanCaches(camera, viewProjection, view.position, pixel);
  // The camera whose copy was to stand in for the cameras before it cannot use it as it stands: drawn again whole.
  if (standIn_ > 0 && &camera == cameras_[standIn_] && !copyStandsIn_) redraw_ = true;
  if (redraw_) {
    backdrop_ = Backdrop{};
    return;
  }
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
  if (drawnWithin_) glDisable(GL_SCISSOR_TEST);
  gpu.Flush();
}

void RenderSystem::ClearView(const Camera& camera, const glm::ivec4& viewport, bool drawn) {
  Gpu& gpu = *gpu_;
  const GLint x = viewport.x, y = viewport.y;
  const GLsizei w = viewport.z, h = viewport.w;
  if (drawn) glViewport(x, y, w, h);
  // Within the rectangle a copy of the view lacks, when the copy covers the rest.
  glm::ivec4 cleared(x, y, w, h);
  if (drawnWithin_) {
    const glm::ivec4& within = *drawnWithin_;
    const int x0 = std::max(x, within.x), y0 = std::max(y, within.y);
    const int x1 = std::min(x + w, within.x + within.z), y1 = std::min(y + h, within.y + within.w);
    cleared = glm::ivec4(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
  }
  if (drawn && camera.clear != ClearMode::Nothing) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(cleared.x, cleared.y, cleared.z, cleared.w);
    glDepthMask(GL_TRUE);
    gpu.depthWrite = 1;
    GLbitfield bits = GL_DEPTH_BUFFER_BIT;
    if (camera.clear == ClearMode::Color) {
      glClearColor(camera.background.r, camera.background.g, camera.background.b, camera.background.a);
      bits |= GL_COLOR_BUFFER_BIT;
    }
    glClear(bits);
    gpu.drawnSinceFlush = true;
    glDisable(GL_SCISSOR_TEST);
  }
  if (drawn && drawnWithin_) {
    ++stats_.camerasDrawnWithin;
    glEnable(GL_SCISSOR_TEST);
    glScissor(cleared.x, cleared.y, cleared.z, cleared.w);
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
}

void RenderSystem::KeepRoomForDraws() {
  // Every array kept for each draw has room for as many as the list has: a frame with a draw more than any before
  // (a light that blinks on) then takes nothing from the heap. They grow with the list, which grows by doubling.
  const size_t room = list_.Items().capacity();
  keys_.reserve(room);
  order_.reserve(room);
  batch_.reserve(room);
  spans_.reserve(room);
  depths_.reserve(room);
  taken_.reserve(room);
  savedTaken_.reserve(room);
  still_.reserve(room);
  holes_.reserve(room);
  occluders_.reserve(room);
  pictureAt_.reserve(room);
  ownerOf_.reserve(room);
  cacheOf_.reserve(room);
  gpu_->placedBefore.reserve(room);
  gpu_->placedNow.reserve(room);
}

void RenderSystem::CollectDraws(const Camera& camera, const ViewInfo& view, const Mat4& viewProjection) {
  Gpu& gpu = *gpu_;
  const Frustum frustum(viewProjection);
  list_.Clear();
  cacheOf_.clear();
  ownerOf_.clear();
  // Collected draw by draw: as much room as the list, for the same reason.
  cacheOf_.reserve(list_.Items().capacity());
  ownerOf_.reserve(list_.Items().capacity());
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
}

void RenderSystem::SortDraws(const Camera& camera, const ViewInfo& view, const Mat4& viewProjection) {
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
    size_t vertices = 0, indices = 0;
    BatchNeed(vertices, indices);
    Mesh::Writing writing;
    Mesh& batch = ScratchMesh(vertices, indices, writing);
    if (!FillBatch(writing, false, false)) writing.vertexCount = writing.indexCount = 0;
    batch.FinishWriting(writing);
    Submit(batch, batch.GetSubMesh(0));
  }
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
