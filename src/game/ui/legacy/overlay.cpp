/*
 * Keeps a textured quad's state in the object and mirrors it into a slot of a batch, numbered by
 * index0_, with -1 for none. Setters store the value first and write it to the slot if there is
 * one; SetBatch replays the stored state into a new slot. Clipping moves the overlay to another
 * batch of the layer and takes a reference there, which RemoveScissorRect or Destroy gives back.
 * The animated overlay owns such an overlay and swaps its image rectangle by the clock in Update.
 */
#include "game/ui/legacy/overlay.h"

#include "game/core/time_manager.h"
#include "game/core/time_source.h"
#include "game/ui/legacy/overlays_layer.h"

#include <glm/gtc/matrix_transform.hpp>

namespace KVX::UI {

namespace {
/// A clipping rectangle (top-down pixels) as the bottom-up pixel rectangle its corners are placed against.
engine::Vec4 ClipPixels(const OverlaysBatch& batch, const Rect& rect) {
  // On a screen 640 high, a rectangle at y 100 and 50 high starts 640 - 150 = 490 pixels from the
  // bottom.
  const float height = batch.Layer() ? batch.Layer()->ScreenHeight() : 640;
  return {rect.x, height - rect.YMax(), rect.width, rect.height};
}
}  // namespace

Overlay::Overlay(OverlaysBatch* batch, const engine::Mat4& matrix, const Rect& screenRect, const Rect& imageRect,
                 const engine::Color& color)
    : transform_(matrix), scrRect_(screenRect), imgRect_(imageRect), color_(color) {
  if (batch) depth_ = batch->BaseDepth();
  SetBatch(batch);
}

Overlay::Overlay(OverlaysBatch* batch, const engine::Mat4& matrix, const Rect& screenRect, const Rect& imageRect,
                 const engine::Color& color, const std::string& scissorRectName, const Rect& scissorRect)
    : Overlay(batch, matrix, screenRect, imageRect, color) {
  if (!scissorRectName.empty()) SetScissorRect(scissorRectName, scissorRect);
}

void Overlay::SetBatch(OverlaysBatch* batch) {
  if (batch == batch_.Get() && index0_ >= 0) return;
  if (OverlaysBatch* old = batch_.Get(); old && index0_ >= 0) old->RemoveOverlay(index0_);
  index0_ = -1;
  batch_ = batch;
  if (!batch) return;
  index0_ = batch->AddOverlay(transform_, scrRect_, imgRect_, color_);
  RefillVertices();
  // A new slot is taken to be shown and at the batch's base depth, so only differences are
  // written.
  if (!visible_) batch->SetVisibility(index0_, false);
  if (depth_ != batch->BaseDepth()) batch->SetDepth(index0_, depth_);
}

void Overlay::RefillVertices() {
  OverlaysBatch* batch = batch_.Get();
  if (!batch || index0_ < 0) return;
  const engine::Vec4 pixels = !scissorRectName_.empty() ? ClipPixels(*batch, scissorRect_)
                              : batch->Layer()          ? batch->Layer()->CameraPixelRect()
                                                        : engine::Vec4(0, 0, 960, 640);
  batch->FillVertices(index0_, transform_, scrRect_, pixels);
}

void Overlay::Transform(const engine::Mat4& matrix) {
  transform_ = matrix;
  RefillVertices();
}

void Overlay::ScreenRect(const Rect& rect) {
  scrRect_ = rect;
  RefillVertices();
}

void Overlay::ImageRect(const Rect& rect) {
  imgRect_ = rect;
  if (OverlaysBatch* batch = batch_.Get(); batch && index0_ >= 0) batch->FillUVs(index0_, rect);
}

void Overlay::Color(const engine::Color& color) {
  color_ = color;
  if (OverlaysBatch* batch = batch_.Get(); batch && index0_ >= 0) batch->FillColors(index0_, color);
}

void Overlay::Visibility(bool visible) {
  visible_ = visible;
  if (OverlaysBatch* batch = batch_.Get(); batch && index0_ >= 0) batch->SetVisibility(index0_, visible);
}

void Overlay::Depth(int depth) {
  depth_ = std::max(0, depth);
  if (OverlaysBatch* batch = batch_.Get(); batch && index0_ >= 0) batch->SetDepth(index0_, depth_);
}

void Overlay::SetScissorRect(const std::string& name, const Rect& rect) {
  OverlaysBatch* batch = batch_.Get();
  OverlaysLayer* layer = batch ? batch->Layer() : nullptr;
  if (!layer) return;
  // The new reference is taken before the old one is released, so setting the same name again does
  // not leave the rectangle without a holder in between.
  OverlaysBatch* clipped = layer->AddScissorRectRef(*batch, name, rect);
  if (!clipped) return;  // no clipping layer left: it stays as it was
  // Clipped already: its old rectangle gives up this overlay's reference, or it would never be freed.
  if (!scissorRectName_.empty()) layer->ReleaseScissorRectRef(*batch, scissorRectName_);
  scissorRectName_ = name;
  scissorRect_ = rect;
  SetBatch(clipped);
  // SetBatch returns at once when the clipped batch is the current one, so a changed rectangle
  // needs this call to reach the vertices.
  RefillVertices();
}

void Overlay::SetScissorRectWithTransform(const std::string& name, const Rect& rect, const engine::Mat4& matrix) {
  transform_ = matrix;
  SetScissorRect(name, rect);
  // SetScissorRect may return early, and the new transform must reach the vertices even then.
  RefillVertices();
}

void Overlay::RemoveScissorRect() {
  OverlaysBatch* batch = batch_.Get();
  if (scissorRectName_.empty() || !batch || !batch->Layer()) return;
  OverlaysLayer* layer = batch->Layer();
  OverlaysBatch* unclipped = layer->ReleaseScissorRectRef(*batch, scissorRectName_);
  // The layer has no unclipped batch of this texture (it was made clipped from the start): make one.
  if (!unclipped) unclipped = layer->AddBatch(batch->Capacity(), batch->Image(), batch->Transform());
  // Cleared before the refill, which would otherwise measure against the old clip and not the
  // camera's pixels.
  scissorRectName_.clear();
  scissorRect_ = {};
  SetBatch(unclipped);
  RefillVertices();
}

void Overlay::Destroy() {
  // The order matters: removing the clip reaches the layer through the batch, so after
  // SetBatch(nullptr) the reference could no longer be given back. A second call changes nothing.
  RemoveScissorRect();
  SetBatch(nullptr);
}

engine::Mat4 Overlay::RotateAroundPivot(float degrees, engine::Vec2 pivot) {
  // Applied from right to left: the pivot goes to the origin, the turn is made, the pivot goes
  // back. By 90 degrees around (10, 0), the point (12, 0) becomes (2, 0), then (0, 2), then (10,
  // 2).
  engine::Mat4 m = glm::translate(engine::Mat4(1), engine::Vec3(pivot, 0));
  m = glm::rotate(m, degrees * engine::kDegToRad, engine::Vec3(0, 0, 1));
  return glm::translate(m, engine::Vec3(-pivot, 0));
}

engine::Mat4 Overlay::ScaleAroundPivot(engine::Vec2 scale, engine::Vec2 pivot) {
  engine::Mat4 m = glm::translate(engine::Mat4(1), engine::Vec3(pivot, 0));
  m = glm::scale(m, engine::Vec3(scale, 1));
  return glm::translate(m, engine::Vec3(-pivot, 0));
}

// ---- animated overlay ----

AnimatedOverlay::AnimatedOverlay(const engine::Mat4& matrix, const Rect& screenRect, const engine::Color& color,
                                 UIAnimation animation)
    : overlay_(animation.batch.Get(), matrix, screenRect, animation.frames.empty() ? Rect{} : animation.frames[0],
               color) {
  // Moved only now, because overlay_ was made from its batch and first frame.
  animations_.push_back(std::move(animation));
}

const UIAnimation* AnimatedOverlay::GetAnimation(const std::string& name) const {
  for (const auto& each : animations_) {
    if (each.name == name) return &each;
  }
  return nullptr;
}

KVX::Core::TimeSource* AnimatedOverlay::Clock() const {
  // The result may be null; PlayAnimation and Update then count no time.
  if (timeSource_) return timeSource_.get();
  const TimeManager* manager = TimeManager::Instance();
  return manager ? manager->MasterSource().get() : nullptr;
}

void AnimatedOverlay::PlayAnimation(const std::string& name, float frameRate, bool looped, Callback onFinish) {
  currentFrame_ = 0;
  frameTimer_ = 0;
  // 10 frames a second give 0.1 seconds each. A rate of 0 or less gives 0, which shows the first
  // frame and holds it; Update then does not reach the finish callback.
  delay_ = frameRate > 0 ? 1 / frameRate : 0;
  const KVX::Core::TimeSource* clock = Clock();
  playTime_ = clock ? clock->TotalTime() : 0;
  looped_ = looped;
  onFinish_ = std::move(onFinish);
  current_ = -1;
  for (size_t i = 0; i < animations_.size(); ++i) {
    if (animations_[i].name == name) {
      current_ = static_cast<int>(i);
      break;
    }
  }
  // An unknown name leaves no current animation, and the overlay keeps its batch and picture.
  if (current_ < 0) return;
  const UIAnimation& animation = animations_[current_];
  if (animation.batch.Get() && animation.batch.Get() != overlay_.Batch()) overlay_.SetBatch(animation.batch.Get());
  finished_ = delay_ <= 0;
  ShowFrame();
}

void AnimatedOverlay::CurrentFrame(int frame) {
  currentFrame_ = frame;
  ShowFrame();
}

void AnimatedOverlay::ShowFrame() {
  const UIAnimation* animation = CurrentAnimation();
  // An animation without frames has nothing to show: the overlay keeps its picture.
  if (!animation || animation->frames.empty()) return;
  currentFrame_ = std::clamp(currentFrame_, 0, static_cast<int>(animation->frames.size()) - 1);
  overlay_.ImageRect(animation->frames[currentFrame_]);
}

void AnimatedOverlay::Update() {
  const UIAnimation* animation = CurrentAnimation();
  if (animation && !paused_ && delay_ > 0 && !(finished_ && !looped_) && !animation->frames.empty()) {
    const KVX::Core::TimeSource* clock = Clock();
    frameTimer_ += clock ? clock->DeltaTime() : 0;
    // One frame at most for each Update; the rest of the time carries over. With 0.1 seconds a
    // frame and a step of 0.25, one frame passes and 0.15 stays for the next call.
    if (frameTimer_ > delay_) {
      frameTimer_ -= delay_;
      const int last = static_cast<int>(animation->frames.size()) - 1;
      if (currentFrame_ < last) ++currentFrame_;
      if (currentFrame_ >= last) {
        finished_ = true;
        if (looped_) {
          currentFrame_ = 0;
        } else if (onFinish_) {
          onFinish_(*this);
        }
      }
    }
    ShowFrame();
  }
  // Runs on each Update, even while paused or finished.
  if (onUpdate_) onUpdate_(*this);
}

void AnimatedOverlay::Destroy() {
  overlay_.Destroy();
  animations_.clear();
  current_ = -1;
}

}  // namespace KVX::UI
