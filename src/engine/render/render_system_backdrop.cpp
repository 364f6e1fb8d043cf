#include "engine/render/render_system_internal.h"

#include "engine/render/camera.h"
#include "engine/render/graphics_context.h"
#include "engine/render/render_cache.h"

#include <algorithm>
#include <cmath>

namespace engine {

using namespace render_detail;

namespace {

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

/// Whether `outer` holds all of `inner` (x0, y0, x1, y1).
bool Contains(const glm::ivec4& outer, const glm::ivec4& inner) {
  return outer.x <= inner.x && outer.y <= inner.y && inner.z <= outer.z && inner.w <= outer.w;
}

/// The pixels of a list of rectangles (x0, y0, x1, y1), counted again where they overlap.
long Area(const std::vector<glm::ivec4>& rects) {
  long sum = 0;
  for (const glm::ivec4& rect : rects) sum += static_cast<long>(rect.z - rect.x) * (rect.w - rect.y);
  return sum;
}

}  // namespace

void RenderSystem::PlanWithEarlier(size_t group, Camera& camera, const Vec4& view, const Mat4& viewProjection) {
  CacheState& state = *caches_[group];
  // The groups beneath whose pictures this copy holds count on it to stand in for them: when it does not, they keep
  // pictures again and the frame is drawn again, with them.
  const auto keepBeneath = [&] {
    for (auto& other : caches_) {
      if (!other->heldByCopy || other->first < 0 || other->last >= state.first) continue;
      other->heldByCopy = false;
      redraw_ = true;
    }
  };
  if (!PlanCopy(group, camera, view, viewProjection)) keepBeneath();
}

bool RenderSystem::PlanCopy(size_t group, Camera& camera, const Vec4& view, const Mat4& viewProjection) {
  CacheState& state = *caches_[group];
  // A lower shade's copy that stands in for all before it covers what the cameras before this one left undrawn,
  // whatever this one does.
  const bool standingIn = standIn_ > 0 && &camera == cameras_[standIn_] && !copyStandsIn_;
  const bool drawnWithin =
      earlierBefore_ > 0 && earlierWithin_.z > 0 && &camera == cameras_[earlierBefore_] && !copyStandsIn_;
  // A lower shade's copy taken or mended on this frame: this one waits for the next, as a camera finishes one copy,
  // and then takes its own whole.
  if (backdrop_.group >= 0 && (backdrop_.mode != Backdrop::Mode::Use || backdrop_.layOutAnew)) {
    state.held.clear();
    return false;
  }
  if (!BackdropFits(state, camera)) {
    state.held.clear();
    redraw_ = redraw_ || standingIn || drawnWithin;
    return false;
  }
  BackdropPlan plan = PlanBackdrop(group, view, viewProjection);
  if (state.heldByCopy) {
    // Its texture let go beneath a higher copy: while nothing beneath changed and that copy is kept, it stands in
    // as ever, but draws nothing, the higher copy standing in for it; else it is laid out and taken anew.
    if (plan.mode == Backdrop::Mode::Use && CopyKeptOver(state)) {
      StandInWithoutPixels(group, plan, camera);
      return true;
    }
    state.heldByCopy = false;
    plan = PlanBackdrop(group, view, viewProjection);
  }
  // The cameras before this one were not drawn: only a copy that stands in for it all as it is will do, and
  // otherwise the frame is drawn again whole before anything of the copy changes.
  if (standingIn && plan.mode != Backdrop::Mode::Use) {
    if (plan.mode == Backdrop::Mode::Mend) mendWithin_ = plan.mend;
    redraw_ = true;
    return false;
  }
  // The cameras before this one were drawn within a rectangle alone: the copy must stand in for all, or mend within
  // that rectangle.
  const glm::ivec4 within(earlierWithin_.x, earlierWithin_.y, earlierWithin_.x + earlierWithin_.z,
                          earlierWithin_.y + earlierWithin_.w);
  const glm::ivec4 mend(plan.mend.x, plan.mend.y, plan.mend.x + plan.mend.z, plan.mend.y + plan.mend.w);
  if (drawnWithin && plan.mode != Backdrop::Mode::Use &&
      (plan.mode != Backdrop::Mode::Mend || !Contains(within, mend))) {
    redraw_ = true;
    return false;
  }
  withinCovered_ = withinCovered_ || drawnWithin;
  state.camera = &camera;
  CarryOut(group, plan, view);
  return plan.mode == Backdrop::Mode::Use;
}

void RenderSystem::StandInWithoutPixels(size_t group, const BackdropPlan& plan, Camera& camera) {
  CacheState& state = *caches_[group];
  state.camera = &camera;
  state.hiddenHash = plan.hidden;
  state.uncovered = plan.uncovered;
  state.held.swap(heldNow_);
  state.earlier = plan.earlier;
  state.picture = 0;
  withinCovered_ = withinCovered_ || (earlierBefore_ > 0 && earlierWithin_.z > 0);
  backdrop_ = Backdrop{};
  backdrop_.group = static_cast<int>(group);
  backdrop_.last = state.last;
  backdrop_.mode = Backdrop::Mode::Use;
  batchBarrier_ = state.last;
  copyStandsIn_ = true;
  StandIn(state);
}

void RenderSystem::StandIn(const CacheState& state) {
  const std::vector<DrawItem>& items = list_.Items();
  for (long position = 0; position <= state.last; ++position) {
    const auto at = static_cast<size_t>(position);
    stats_.cachedDraws += !taken_[at];
    taken_[at] = 1;
    pictureAt_[at] = -1;
    // What it stands in for keeps the pictures it has on the GPU, to be drawn again as the popup closes; one that
    // went is sent again by the draw that next uses it.
    if (Texture* texture = TextureOf(items[order_[at]])) Texture::CountAsUsed(*texture);
  }
}

bool RenderSystem::BackdropFits(const CacheState& state, const Camera& camera) const {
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
  return eligible;
}

RenderSystem::BackdropPlan RenderSystem::PlanBackdrop(size_t group, const Vec4& view, const Mat4& viewProjection) {
  const CacheState& state = *caches_[group];
  const CacheState::Picture& picture = state.pictures[0];
  BackdropPlan plan;
  // What each draw up to its last is now, and where it lies; and what came before this camera's draws.
  Signature earlier;
  earlier.value = frameSignature_;
  for (float number : {view.x, view.y, view.z, view.w}) earlier.Add(number);
  earlier.Add(viewProjection);
  plan.earlier = earlier.value;
  heldNow_.clear();
  for (long position = 0; position <= state.last; ++position) {
    heldNow_.push_back(
        {HashDraws(0, position, position, viewProjection, -1), spans_[order_[static_cast<size_t>(position)]]});
  }
  FindHiddenNow(state, view);
  Signature hidden;
  for (const glm::ivec4& rect : hiddenNow_) {
    for (int i = 0; i < 4; ++i) hidden.Add(rect[i]);
  }
  plan.hidden = hidden.value;
  const bool steady = plan.hidden == state.hiddenHash;
  // What the copy leaves out that no later draw hides now: drawn as usual, with what changed.
  bool covered = true;
  Vec4 bare(1e9f, 1e9f, -1e9f, -1e9f);
  for (const glm::ivec4& out : state.leftOut) {
    if (std::any_of(hiddenNow_.begin(), hiddenNow_.end(), [&](const glm::ivec4& rect) { return Contains(rect, out); }))
      continue;
    covered = false;
    bare =
        Vec4(std::min(bare.x, (out.x - view.x) / view.z * 2 - 1), std::min(bare.y, (out.y - view.y) / view.w * 2 - 1),
             std::max(bare.z, (out.z - view.x) / view.z * 2 - 1), std::max(bare.w, (out.w - view.y) / view.w * 2 - 1));
  }
  plan.uncovered = covered ? 0 : state.uncovered + 1;
  // Laid out anew: at first, or at another size, holding all of the view once what it leaves out is no longer
  // hidden for two frames (a wheel that turns), and leaving out what later draws hide once that holds for two frames.
  const auto width = static_cast<int>(view.z), height = static_cast<int>(view.w);
  plan.layOut = picture.width != width || picture.height != height || (!picture.texture && !state.heldByCopy);
  plan.leaveOut = steady;
  if (plan.uncovered >= 2) {
    plan.layOut = true;
    plan.leaveOut = false;
  } else if (!plan.layOut && covered && steady && state.leftOut != hiddenNow_) {
    // What is left out still hidden: laid out anew only to leave out a good deal more.
    plan.layOut = Area(hiddenNow_) > Area(state.leftOut) + static_cast<long>(width) * height / 32;
    plan.fromItself = plan.layOut && picture.texture;
  }
  ChooseBackdropMode(state, view, bare, plan);
  return plan;
}

void RenderSystem::FindHiddenNow(const CacheState& state, const Vec4& view) {
  const auto x = static_cast<int>(view.x), y = static_cast<int>(view.y);
  const auto width = static_cast<int>(view.z), height = static_cast<int>(view.w);
  // What later draws of this camera hide on this frame, in whole pixels: the copy need not hold it while they do.
  hiddenNow_.clear();
  const auto pixelX = [&](float ndc) { return view.x + (ndc + 1) * 0.5f * view.z; };
  const auto pixelY = [&](float ndc) { return view.y + (ndc + 1) * 0.5f * view.w; };
  // Up to the next shade that keeps a copy: what lies over that one is its copy's to leave out.
  for (const Occluder& occluder : occluders_) {
    if (static_cast<long>(occluder.position) <= state.last || occluder.floor > state.last) continue;
    const glm::ivec4 rect(std::max(x, static_cast<int>(std::ceil(pixelX(occluder.rect.x)))),
                          std::max(y, static_cast<int>(std::ceil(pixelY(occluder.rect.y)))),
                          std::min(x + width, static_cast<int>(std::floor(pixelX(occluder.rect.z)))),
                          std::min(y + height, static_cast<int>(std::floor(pixelY(occluder.rect.w)))));
    if (rect.z - rect.x >= kLeastHidden && rect.w - rect.y >= kLeastHidden) hiddenNow_.push_back(rect);
  }
  // And where the pictures of later groups drawn on this frame are opaque.
  for (const auto& other : caches_) {
    if (other->picture < 0 || other->first <= state.last || other->component->withEarlier ||
        ShadeBelow(static_cast<size_t>(other->first)) > state.last)
      continue;
    for (const glm::ivec4& rect : other->pictures[other->picture].hides) {
      hiddenNow_.emplace_back(std::max(x, rect.x), std::max(y, rect.y), std::min(x + width, rect.z),
                              std::min(y + height, rect.w));
    }
  }
  // Those that lie in another add nothing.
  for (size_t i = hiddenNow_.size(); i-- > 0;) {
    for (size_t j = 0; j < hiddenNow_.size(); ++j) {
      if (j != i && Contains(hiddenNow_[j], hiddenNow_[i]) && (hiddenNow_[j] != hiddenNow_[i] || j < i)) {
        hiddenNow_.erase(hiddenNow_.begin() + static_cast<long>(i));
        break;
      }
    }
  }
}

void RenderSystem::ChooseBackdropMode(const CacheState& state, const Vec4& view, const Vec4& bare,
                                      BackdropPlan& plan) const {
  const auto x = static_cast<int>(view.x), y = static_cast<int>(view.y);
  const auto width = static_cast<int>(view.z), height = static_cast<int>(view.w);
  // Where the draws changed since the frame before: the old and new places of each that did.
  const bool comparable = state.held.size() == heldNow_.size() && state.earlier == plan.earlier;
  Vec4 moved(1e9f, 1e9f, -1e9f, -1e9f);
  for (size_t q = 0; comparable && q < heldNow_.size(); ++q) {
    if (heldNow_[q].hash == state.held[q].hash) continue;
    for (const Vec4& span : {state.held[q].span, heldNow_[q].span}) {
      if (!(span.x <= span.z)) continue;
      moved = Vec4(std::min(moved.x, span.x), std::min(moved.y, span.y), std::max(moved.z, span.z),
                   std::max(moved.w, span.w));
    }
  }
  // That rectangle in whole pixels and two to spare (x0, y0, x1, y1), and whether it is most of the view: below two
  // thirds of it, drawing it again costs less than drawing it all and copying it whole. Coordinates far outside the
  // view (an empty rectangle is one of a billion) are brought in first: they land outside it all the same.
  const auto pixels = [&](const Vec4& rect) {
    const Vec4 ndc = glm::clamp(rect, Vec4(-4), Vec4(4));
    return glm::ivec4(std::max(x, static_cast<int>(std::floor(x + (ndc.x + 1) * 0.5f * width)) - 2),
                      std::max(y, static_cast<int>(std::floor(y + (ndc.y + 1) * 0.5f * height)) - 2),
                      std::min(x + width, static_cast<int>(std::ceil(x + (ndc.z + 1) * 0.5f * width)) + 2),
                      std::min(y + height, static_cast<int>(std::ceil(y + (ndc.w + 1) * 0.5f * height)) + 2));
  };
  const auto most = [&](const glm::ivec4& r) {
    return r.z > r.x && r.w > r.y &&
           static_cast<long>(r.z - r.x) * (r.w - r.y) * 3 >= static_cast<long>(width) * height * 2;
  };
  // A copy yet to be laid out waits while most of the view changes from one frame to the next (a shade that fades
  // in), and a first one until what later draws hide holds still: it would be taken whole on each of those frames,
  // and laid out again once they hold, a texture of the view's size after another. Meanwhile all is drawn as usual.
  const bool steady = plan.hidden == state.hiddenHash;
  if (plan.layOut && (!comparable || most(pixels(moved)) || (!state.pictures[0].texture && !steady))) {
    plan.mode = Backdrop::Mode::None;
    return;
  }
  // A copy laid out anew holds nothing yet, unless it is laid out from itself while nothing beneath changed.
  plan.mode = Backdrop::Mode::Take;
  if (plan.layOut || !comparable) {
    plan.fromItself = plan.fromItself && comparable && !(moved.x <= moved.z);
    if (plan.fromItself) plan.mode = Backdrop::Mode::Use;
    return;
  }
  // What changed, and what the copy lacks there.
  const Vec4 changed(std::min(bare.x, moved.x), std::min(bare.y, moved.y), std::max(bare.z, moved.z),
                     std::max(bare.w, moved.w));
  // Nothing changed on screen: the picture stands in for it all.
  plan.mode = Backdrop::Mode::Use;
  if (!(changed.x <= changed.z)) return;
  // Only that rectangle is drawn again, the picture around it, and the picture brought up to date there.
  const glm::ivec4 rect = pixels(changed);
  if (rect.z <= rect.x || rect.w <= rect.y) return;
  plan.mode = Backdrop::Mode::Take;
  if (!most(rect)) {
    plan.mode = Backdrop::Mode::Mend;
    plan.mend = glm::ivec4(rect.x, rect.y, rect.z - rect.x, rect.w - rect.y);
  }
}

void RenderSystem::CarryOut(size_t group, const BackdropPlan& plan, const Vec4& view) {
  CacheState& state = *caches_[group];
  CacheState::Picture& picture = state.pictures[0];
  const auto x = static_cast<int>(view.x), y = static_cast<int>(view.y);
  const auto width = static_cast<int>(view.z), height = static_cast<int>(view.w);
  state.hiddenHash = plan.hidden;
  state.uncovered = plan.uncovered;
  if (plan.mode == Backdrop::Mode::None) {
    // Drawn as usual, and noted, so that the next frame tells what changed since.
    picture.Drop();
    state.leftOut.clear();
    state.uncovered = 0;
    state.held.swap(heldNow_);
    state.earlier = plan.earlier;
    return;
  }
  if (plan.layOut && !plan.fromItself) {
    state.held.clear();
    state.uncovered = 0;
    state.leftOut.clear();
    if (plan.leaveOut) state.leftOut = hiddenNow_;
    state.copyHeight = std::max(1, LayOutCopy(glm::ivec4(x, y, x + width, y + height), state.leftOut, state.copyPieces,
                                              copyEdges_, copySpans_, copyStrips_));
    // The old copy goes first, and the new one is made as it is taken, so that the two are never held at once.
    picture.Drop();
    picture.width = width;
    picture.height = height;
  }
  picture.x = x;
  picture.y = y;
  picture.usedFrame = frame_;
  state.picture = 0;
  backdrop_ = Backdrop{};
  backdrop_.group = static_cast<int>(group);
  backdrop_.last = state.last;
  batchBarrier_ = state.last;
  state.held.swap(heldNow_);
  state.earlier = plan.earlier;
  backdrop_.mode = plan.mode;
  if (plan.mode == Backdrop::Mode::Use) {
    if (plan.fromItself) {
      backdrop_.layOutAnew = true;
      state.nextLeftOut = hiddenNow_;
      ++stats_.picturesTaken;
    }
    copyStandsIn_ = true;
    state.standingFrame = frame_;
    StandIn(state);
    pictureAt_[0] = static_cast<int>(group);
    return;
  }
  ++stats_.picturesTaken;
  if (plan.mode == Backdrop::Mode::Take) {
    // Taken whole, it holds all that the earlier draws make now: on the next frame it may stand in for them as after
    // a frame it stood in, the cameras before its own collected and compared rather than drawn.
    state.standingFrame = frame_;
    return;
  }
  backdrop_.rect = plan.mend;
  state.mendedFrame = frame_;
  state.mended = plan.mend;
  // Draws wholly outside the rectangle drawn again are the picture's.
  const int x0 = plan.mend.x, y0 = plan.mend.y, x1 = plan.mend.x + plan.mend.z, y1 = plan.mend.y + plan.mend.w;
  const float ndcX0 = (static_cast<float>(x0 - x) / static_cast<float>(width)) * 2 - 1;
  const float ndcY0 = (static_cast<float>(y0 - y) / static_cast<float>(height)) * 2 - 1;
  const float ndcX1 = (static_cast<float>(x1 - x) / static_cast<float>(width)) * 2 - 1;
  const float ndcY1 = (static_cast<float>(y1 - y) / static_cast<float>(height)) * 2 - 1;
  const Vec4 mended(ndcX0, ndcY0, ndcX1, ndcY1);
  // The pictures beneath it that reach into the rectangle are drawn there as ever (a lower shade's copy, a turning
  // wheel's picture): their draws are theirs.
  for (long position = 0; position <= state.last; ++position) {
    const auto at = static_cast<size_t>(position);
    if (!taken_[at] && !Overlap(spans_[order_[at]], mended)) {
      ++stats_.cachedDraws;
      taken_[at] = 1;
    }
    if (const int below = pictureAt_[at]; below >= 0 && !caches_[static_cast<size_t>(below)]->component->withEarlier &&
                                          !Overlap(caches_[static_cast<size_t>(below)]->span, mended))
      pictureAt_[at] = -1;
  }
}

void RenderSystem::FinishBackdrop(const Mat4& viewProjection, const Vec3& eye) {
  CacheState& state = *caches_[static_cast<size_t>(backdrop_.group)];
  CacheState::Picture& picture = state.pictures[0];
  // Copies the target's pixels in `rect` (x0, y0, x1, y1) to the pieces of the copy that hold them.
  const auto copy = [&](const glm::ivec4& rect) {
    gpu_->SwitchedTarget();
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
  // It holds what the groups beneath it drew now, their pictures and copies too, which it stands in for from now on.
  if (backdrop_.mode != Backdrop::Mode::Use || backdrop_.layOutAnew)
    LetGoOfWhatTheCopyHolds(static_cast<size_t>(backdrop_.group));
  if (backdrop_.layOutAnew) {
    // Drawn as it was, it goes before the new one is made, which the view it drew fills.
    picture.LetGoOfTexture();
    state.leftOut.swap(state.nextLeftOut);
    state.copyHeight =
        std::max(1, LayOutCopy(glm::ivec4(picture.x, picture.y, picture.x + picture.width, picture.y + picture.height),
                               state.leftOut, state.copyPieces, copyEdges_, copySpans_, copyStrips_));
    backdrop_.mode = Backdrop::Mode::Take;
  }
  if (backdrop_.mode == Backdrop::Mode::Take) {
    // The copy stands in for everything drawn so far, in depth or not, from the next frame on: the depth buffer goes
    // before the copy's pixels are written, so that the two are never held at once (a frame that draws in depth
    // again, over it or as it is mended, makes a new one).
    if (context_.IsSoftware() && context_.LetGoOfDepth()) HandBackDeletedStorage();
    if (!picture.texture) {
      HandBackBeforeMaking();
      picture.texture = NewPictureTexture(picture.width, state.copyHeight);
      picture.bytes = static_cast<size_t>(picture.width) * static_cast<size_t>(state.copyHeight) * 4;
    }
  }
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

void RenderSystem::DrawBackdrop(size_t group, const glm::ivec4* hole, const Mat4& viewProjection, const Vec3& eye) {
  CacheState& state = *caches_[group];
  const CacheState::Picture& picture = state.pictures[0];
  if (!UsePicture(picture.texture, viewProjection, eye)) return;
  // Each piece of the copy, around the hole when there is one (x, y, width, height of the target), in a mesh of
  // the copy's own with room for four quads a piece: the first frame drawn around a hole takes nothing from the heap.
  Mesh& mesh = state.copyMesh;
  const size_t quads = state.copyPieces.size() * 4;
  mesh.SetDynamic(true);
  mesh.vertices.clear();
  mesh.indices.clear();
  mesh.vertices.reserve(4 * quads);
  mesh.indices.reserve(6 * quads);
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

}  // namespace engine
