#include "engine/render/render_system_internal.h"

#include "engine/base/log.h"
#include "engine/render/camera.h"
#include "engine/render/graphics_context.h"
#include "engine/render/render_cache.h"
#include "engine/render/texture_residency.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

using namespace render_detail;

namespace {

/// The blend state of a picture's translucent pieces, which hold their colours multiplied by their alpha.
constexpr int kPremultipliedBlend = 100;
/// Rows of a picture's pieces around its opaque rectangle: fewer rows follow its outline closer, with more pieces.
constexpr int kPictureBand = 16;
/// Rows of a cached picture read back at a time.
constexpr int kReadBackRows = 32;
/// A picture's corner lies on this grid of the target's pixels: the software renderer's tiles.
constexpr int kPictureGrid = 64;
/// Frames after a group with pictures stops being drawn (its popup closed) within which a texture read from a file
/// must be used again to keep its place on the GPU: half a second at 60 a second.
constexpr uint64_t kClosedPicturesLeaveAfterFrames = 30;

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

/// The pixels of the target that a picture of draws over `span` covers (x0, y0, x1, y1), with two to spare for the
/// rasteriser's rounding, within the camera's `view` (x, y, width, height). Its corner stays on the target's grid of
/// tiles, so that the picture's pixels are rasterised and shaded as the screen's are: a shader's derivatives are
/// taken over blocks of pixels, and the edges of texts depend on them.
glm::ivec4 PictureRect(const Vec4& span, const glm::ivec4& view) {
  const int viewX = view.x, viewY = view.y, viewWidth = view.z, viewHeight = view.w;
  const auto onGrid = [](int value) { return value - (value % kPictureGrid + kPictureGrid) % kPictureGrid; };
  const int x0 =
      std::max(onGrid(viewX), onGrid(static_cast<int>(std::floor(viewX + (span.x + 1) * 0.5f * viewWidth)) - 2));
  const int y0 =
      std::max(onGrid(viewY), onGrid(static_cast<int>(std::floor(viewY + (span.y + 1) * 0.5f * viewHeight)) - 2));
  const int x1 = std::min(viewX + viewWidth, static_cast<int>(std::ceil(viewX + (span.z + 1) * 0.5f * viewWidth)) + 2);
  const int y1 =
      std::min(viewY + viewHeight, static_cast<int>(std::ceil(viewY + (span.w + 1) * 0.5f * viewHeight)) + 2);
  return glm::ivec4(x0, y0, x1, y1);
}

}  // namespace

void RenderSystem::ForgetCaches(bool all) {
  // The pictures of a group no longer drawn (its popup closed) leave the GPU at once, and the popup's own textures
  // (the wheel's atlas) once the next frames have not drawn them, rather than a minute later. The page beneath,
  // drawn from a copy meanwhile, keeps its textures as it is drawn again.
  const size_t before = caches_.size();
  std::erase_if(caches_, [&](const auto& state) { return all || state->seenFrame != frame_; });
  if (all || caches_.size() == before) return;
  LetGoOfTexturesUnusedInNext(kClosedPicturesLeaveAfterFrames);
  // What the closed popup's copy held takes its pictures again on this frame. With nothing held (a page left for the
  // run), what was let go is handed back as the frame ends: handed back here, before the frame has drawn, the run's
  // first frame stood some MiB higher for seconds.
  if (std::any_of(caches_.begin(), caches_.end(), [](const auto& state) { return state->heldByCopy; }))
    HandBackBeforeMaking();
}

void RenderSystem::HandBackBeforeMaking() {
  if (gl::DeletedNotHandedBack() < kHandBackFromBytes) return;
  const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  GLint box[4];
  glGetIntegerv(GL_SCISSOR_BOX, box);
  // Tried again at once where the renderer finished too soon, which each try gives more work.
  for (int tries = 0; tries < 3 && gl::DeletedNotHandedBack() >= kHandBackFromBytes; ++tries) HandBackDeletedStorage();
  if (scissor) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(box[0], box[1], box[2], box[3]);
  }
}

bool RenderSystem::CopyKeptOver(const CacheState& state) const {
  return std::any_of(caches_.begin(), caches_.end(), [&](const auto& other) {
    return other->component->withEarlier && other->first > state.last && other->pictures[0].texture;
  });
}

void RenderSystem::LetGoOfWhatTheCopyHolds(size_t group) {
  const CacheState& copy = *caches_[group];
  for (auto& other : caches_) {
    if (other.get() == &copy || other->first < 0 || other->last >= copy.first) continue;
    if (other->component->withEarlier) {
      if (!other->pictures[0].texture) continue;
      // Its layout stays, for the frames it stands in beneath the copy without pixels of its own.
      other->pictures[0].LetGoOfTexture();
    } else {
      if (other->picture < 0 || !other->pictures[other->picture].texture) continue;
      other->heldSignature = other->pictures[other->picture].signature;
      other->heldSlot = other->picture;
      // What the shown one knows of its pixels stays: while it looks the same, it hides what it hid.
      for (CacheState::Picture& kept : other->pictures) kept.LetGoOfTexture();
    }
    other->heldByCopy = true;
  }
}

void RenderSystem::PlanCaches(Camera& camera, const Mat4& viewProjection, const Vec3& eye, const Vec2& pixel) {
  pictureAt_.assign(order_.size(), -1);
  batchBarrier_ = -1;
  backdrop_ = Backdrop{};
  copyStandsIn_ = false;
  if (caches_.empty()) return;
  MeasureGroups();
  const Vec4 rect = camera.PixelRect();
  const glm::ivec4 view(static_cast<int>(std::lround(rect.x)), static_cast<int>(std::lround(rect.y)),
                        static_cast<int>(std::lround(rect.z)), static_cast<int>(std::lround(rect.w)));
  const size_t firstCore = occluders_.size();
  for (size_t group = 0; group < caches_.size(); ++group) {
    CacheState& state = *caches_[group];
    if (state.first < 0 || state.component->withEarlier) continue;
    GroupPlan plan = PlanGroup(group, view, viewProjection);
    // Its picture let go beneath a copy that holds it: while it looks as it did, its draws count as drawn from the
    // picture, for what the copy compares, but nothing is drawn, as the copy stands in for it all (or the frame is
    // drawn again with it drawn). Once it looks otherwise, or the copy goes, it keeps pictures again.
    if (state.heldByCopy && plan.signature != 0 && plan.signature == state.heldSignature && CopyKeptOver(state)) {
      plan.slot = state.heldSlot;
      ShowPicture(group, plan, view, pixel);
      pictureAt_[static_cast<size_t>(state.last)] = -1;
      continue;
    }
    state.heldByCopy = false;
    CarryOut(group, plan, view, viewProjection, eye, pixel);
  }
  ApplyOccluders(firstCore);
  // After the others, whose pictures hide what lies under them; and in the sorted order, the lower shade first (a
  // popup over a popup), as a higher one's copy holds the lower one's.
  for (long after = -1;;) {
    size_t next = caches_.size();
    for (size_t group = 0; group < caches_.size(); ++group) {
      const CacheState& state = *caches_[group];
      if (state.component->withEarlier && state.first > after &&
          (next == caches_.size() || state.first < caches_[next]->first))
        next = group;
    }
    if (next == caches_.size()) break;
    after = caches_[next]->first;
    PlanWithEarlier(next, camera, Vec4(view.x, view.y, view.z, view.w), viewProjection);
  }
}

void RenderSystem::MeasureGroups() {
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
}

RenderSystem::GroupPlan RenderSystem::PlanGroup(size_t group, const glm::ivec4& view,
                                                const Mat4& viewProjection) const {
  const CacheState& state = *caches_[group];
  GroupPlan plan;
  const Vec4& span = state.span;
  if (!state.eligible || !(span.x <= span.z) || span.x < -1e8f || span.z > 1e8f) return plan;
  plan.rect = PictureRect(span, view);
  if (CrossedByOthers(group) || plan.rect.z <= plan.rect.x || plan.rect.w <= plan.rect.y) return plan;
  Signature signature;
  signature.value = HashDraws(Signature{}.value, state.first, state.last, viewProjection, static_cast<int>(group));
  for (int number : {plan.rect.x, plan.rect.y, plan.rect.z, plan.rect.w, view.x, view.y, view.z, view.w})
    signature.Add(number);
  plan.signature = signature.value;
  for (int slot = 0; slot < state.Looks(); ++slot) {
    if (state.pictures[slot].texture && state.pictures[slot].signature == plan.signature) plan.slot = slot;
  }
  if (plan.slot >= 0) {
    plan.step = GroupPlan::Step::Show;
  } else if (plan.signature != state.lastSignature && !state.moving && state.changing == 0 &&
             state.ShownLastFrame(frame_)) {
    // A new look of a group at rest (a light blinks): its picture is taken at once, rather than drawn as usual for a
    // frame and taken on the next. It counts as a change, so that a second change in a row still means it moves.
    plan.step = GroupPlan::Step::Take;
    plan.slot = state.SlotToTake();
    plan.firstChange = true;
  } else if (plan.signature != state.lastSignature) {
    plan.step = GroupPlan::Step::Changed;
    plan.startsMoving = state.changing + 1 >= 2 && !state.moving;
  } else if (state.moving && state.still + 1 < 2) {
    // After moving, two frames: a frame of a turning wheel that its physics did not step is no rest.
    plan.step = GroupPlan::Step::Settling;
  } else {
    plan.step = GroupPlan::Step::Take;
    plan.slot = state.SlotToTake();
  }
  return plan;
}

bool RenderSystem::CrossedByOthers(size_t group) const {
  // A draw of another that comes between its draws and overlaps them would move under the picture.
  const CacheState& state = *caches_[group];
  for (long position = state.first; position <= state.last; ++position) {
    const uint32_t index = order_[static_cast<size_t>(position)];
    if (cacheOf_[index] != static_cast<int>(group) && !taken_[static_cast<size_t>(position)] &&
        Overlap(spans_[index], state.span)) {
      return true;
    }
  }
  return false;
}

void RenderSystem::CarryOut(size_t group, const GroupPlan& plan, const glm::ivec4& view, const Mat4& viewProjection,
                            const Vec3& eye, const Vec2& pixel) {
  CacheState& state = *caches_[group];
  switch (plan.step) {
    case GroupPlan::Step::Apart: state.lastSignature = 0; return;
    case GroupPlan::Step::Changed:
      state.lastSignature = plan.signature;
      state.still = 0;
      ++state.changing;
      if (plan.startsMoving) {
        state.moving = true;
        for (CacheState::Picture& kept : state.pictures) kept.Drop();
      }
      return;
    case GroupPlan::Step::Settling:
      state.changing = 0;
      ++state.still;
      return;
    case GroupPlan::Step::Take:
      state.changing = 0;
      if (state.moving) ++state.still;
      if (!TakeInto(group, plan, viewProjection, eye)) return;
      break;
    case GroupPlan::Step::Show: break;
  }
  ShowPicture(group, plan, view, pixel);
  if (plan.firstChange) state.changing = 1;
}

bool RenderSystem::TakeInto(size_t group, const GroupPlan& plan, const Mat4& viewProjection, const Vec3& eye) {
  CacheState& state = *caches_[group];
  CacheState::Picture& slot = state.pictures[plan.slot];
  const int width = plan.rect.z - plan.rect.x, height = plan.rect.w - plan.rect.y;
  // A picture of another size lets go of the old one first, so that the two are never held at once.
  if (slot.width != width || slot.height != height) slot.Drop();
  slot.signature = plan.signature;
  slot.x = plan.rect.x;
  slot.y = plan.rect.y;
  if (!slot.texture) {
    HandBackBeforeMaking();
    slot.width = width;
    slot.height = height;
    slot.texture = NewPictureTexture(slot.width, slot.height);
    slot.bytes = static_cast<size_t>(slot.width) * static_cast<size_t>(slot.height) * 4;
    gpu_->texture = slot.texture;
    glGenFramebuffers(1, &slot.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, slot.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, slot.texture, 0);
  }
  state.picture = plan.slot;
  TakePicture(group, viewProjection, eye);
  return state.picture >= 0;
}

void RenderSystem::ShowPicture(size_t group, const GroupPlan& plan, const glm::ivec4& view, const Vec2& pixel) {
  CacheState& state = *caches_[group];
  state.lastSignature = plan.signature;
  state.changing = 0;
  state.moving = false;
  state.picture = plan.slot;
  CacheState::Picture& shown = state.pictures[plan.slot];
  shown.usedFrame = frame_;
  for (long position = state.first; position <= state.last; ++position) {
    if (cacheOf_[order_[static_cast<size_t>(position)]] != static_cast<int>(group)) continue;
    stats_.cachedDraws += !taken_[static_cast<size_t>(position)];
    taken_[static_cast<size_t>(position)] = 1;
  }
  pictureAt_[static_cast<size_t>(state.last)] = static_cast<int>(group);
  // Its opaque rectangle hides the earlier draws beneath it, a pixel and a half in from its edges.
  if (shown.coreWidth > 0 && shown.coreHeight > 0) {
    const auto ndcX = [&](int x) { return (static_cast<float>(x - view.x) / static_cast<float>(view.z)) * 2 - 1; };
    const auto ndcY = [&](int y) { return (static_cast<float>(y - view.y) / static_cast<float>(view.w)) * 2 - 1; };
    const Vec4 inner(ndcX(shown.coreX) + 1.5f * pixel.x, ndcY(shown.coreY) + 1.5f * pixel.y,
                     ndcX(shown.coreX + shown.coreWidth) - 1.5f * pixel.x,
                     ndcY(shown.coreY + shown.coreHeight) - 1.5f * pixel.y);
    if (inner.x < inner.z && inner.y < inner.w)
      occluders_.push_back({static_cast<size_t>(state.first), inner, ShadeBelow(static_cast<size_t>(state.first))});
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
    // What they look like: a text laid again in its grown atlas looks as it did.
    signature.Add(item.mesh->LookVersion());
    signature.Add(item.subMesh);
    signature.Add(item.material);
    signature.Add(material.shader);
    signature.Add(material.color);
    signature.Add(material.blend);
    signature.Add(material.DrawnUvTransform());
    const Texture* texture = TextureOf(item);
    signature.Add(texture ? texture->Look() : 0);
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
  const Mat4 identity(1);
  glUniformMatrix4fv(program.uvTransform, 1, GL_FALSE, glm::value_ptr(identity));
  if (gpu.cull != 0) gpu.cull = 0, glDisable(GL_CULL_FACE);
  if (gpu.depthTest != 0) gpu.depthTest = 0, glDisable(GL_DEPTH_TEST);
  if (gpu.depthWrite != 0) gpu.depthWrite = 0, glDepthMask(GL_FALSE);
  if (gpu.blend != 0) gpu.blend = 0, glDisable(GL_BLEND);
  return true;
}

void RenderSystem::TakePicture(size_t group, const Mat4& viewProjection, const Vec3& eye) {
  ++stats_.picturesTaken;
  CacheState& state = *caches_[group];
  CacheState::Picture& picture = state.pictures[state.picture];
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  gpu_->SwitchedTarget();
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
  gpu_->drawnSinceFlush = true;
  // Its draws alone, in their order, each as it would be drawn on screen.
  savedTaken_ = taken_;
  for (size_t position = 0; position < order_.size(); ++position) {
    if (cacheOf_[order_[position]] != static_cast<int>(group)) taken_[position] = 1;
  }
  for (auto position = static_cast<size_t>(state.first); position <= static_cast<size_t>(state.last); ++position)
    DrawSorted(position, viewProjection, eye);
  taken_.swap(savedTaken_);
  const glm::ivec4 core = ReadBackPicture(group);
  context_.BindDrawTarget();
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  CutIntoPieces(group, core, glm::ivec4(viewport[0], viewport[1], viewport[2], viewport[3]));
}

glm::ivec4 RenderSystem::ReadBackPicture(size_t group) {
  CacheState& state = *caches_[group];
  CacheState::Picture& picture = state.pictures[state.picture];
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
  gpu_->Finished();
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
  return core;
}

void RenderSystem::CutIntoPieces(size_t group, const glm::ivec4& core, const glm::ivec4& viewport) {
  CacheState& state = *caches_[group];
  CacheState::Picture& picture = state.pictures[state.picture];
  // Its pieces: the opaque rectangle, then bands of rows around it, each cut to where the picture is not clear and
  // split where it is opaque, so that clear pixels are not filled and opaque ones are copied without blending.
  const auto ndc = [&](int x, int y) {
    return Vec3((static_cast<float>(x - viewport[0]) / static_cast<float>(viewport[2])) * 2 - 1,
                (static_cast<float>(y - viewport[1]) / static_cast<float>(viewport[3])) * 2 - 1, 0);
  };
  Mesh& mesh = picture.pieces;
  mesh.vertices.clear();
  mesh.indices.clear();
  picture.pieceRects.clear();
  translucent_.clear();
  const auto piece = [&](int x0, int y0, int x1, int y1, bool opaque) {
    if (x1 <= x0 || y1 <= y0) return;
    const Vec3 low = ndc(picture.x + x0, picture.y + y0), high = ndc(picture.x + x1, picture.y + y1);
    picture.pieceRects.emplace_back(low.x, low.y, high.x, high.y);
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

}  // namespace engine
