#pragma once

#include "engine/scene/ref.h"
#include "game/ui/legacy/overlays_batch.h"
#include "game/ui/legacy/ui_element.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace KVX::Core {
class TimeSource;
}

namespace KVX::UI {

/// A textured, coloured quad of a batch: its screen rectangle (through `transform`) shows the texture rectangle
/// of the batch's texture. Every setter updates the batch at once.
class Overlay final : public UIElement {
 public:
  Overlay(OverlaysBatch* batch, const engine::Mat4& matrix, const Rect& screenRect, const Rect& imageRect,
          const engine::Color& color);
  Overlay(OverlaysBatch* batch, const engine::Mat4& matrix, const Rect& screenRect, const Rect& imageRect,
          const engine::Color& color, const std::string& scissorRectName, const Rect& scissorRect);
  ~Overlay() override = default;

  OverlaysBatch* Batch() const override { return batch_.Get(); }
  /// Leaves the old batch and takes a slot in `batch`, keeping visibility and depth; null leaves every batch.
  void SetBatch(OverlaysBatch* batch);
  engine::Mat4 Transform() const override { return transform_; }
  void Transform(const engine::Mat4& matrix) override;
  Rect ScreenRect() const override { return scrRect_; }
  void ScreenRect(const Rect& rect) override;
  Rect ImageRect() const { return imgRect_; }
  void ImageRect(const Rect& rect);
  engine::Color Color() const override { return color_; }
  void Color(const engine::Color& color) override;
  bool Visibility() const override { return visible_; }
  void Visibility(bool visible) override;
  int Depth() const override { return depth_; }
  void Depth(int depth) override;
  void SetScissorRect(const std::string& name, const Rect& rect) override;
  void SetScissorRectWithTransform(const std::string& name, const Rect& rect, const engine::Mat4& matrix) override;
  void RemoveScissorRect() override;
  std::string GetScissorRectName() const override { return scissorRectName_; }
  void Destroy() override;
  /// The slot in the batch, −1 when none.
  int Slot() const { return index0_; }

  /// The matrix that turns by `degrees` about the viewing axis around `pivot` (pixels).
  static engine::Mat4 RotateAroundPivot(float degrees, engine::Vec2 pivot);
  static engine::Mat4 ScaleAroundPivot(engine::Vec2 scale, engine::Vec2 pivot);

 private:
  void RefillVertices();

  engine::Ref<OverlaysBatch> batch_;
  int index0_ = -1;
  engine::Mat4 transform_{1};
  Rect scrRect_;
  Rect imgRect_;
  engine::Color color_{1, 1, 1, 1};
  bool visible_ = true;
  int depth_ = 0;
  std::string scissorRectName_;
  Rect scissorRect_;
};

/// The texture rectangles of a frame animation, on one batch.
class UIAnimation {
 public:
  UIAnimation() = default;
  UIAnimation(std::string name, OverlaysBatch* batch, std::vector<Rect> frames)
      : name(std::move(name)), batch(batch), frames(std::move(frames)) {}

  std::string name;
  engine::Ref<OverlaysBatch> batch;
  std::vector<Rect> frames;
};

/// An overlay that plays frame animations on its time source (the master source when none is set).
class AnimatedOverlay final : public UIElement {
 public:
  using Callback = std::function<void(AnimatedOverlay&)>;

  AnimatedOverlay(const engine::Mat4& matrix, const Rect& screenRect, const engine::Color& color,
                  UIAnimation animation);

  OverlaysBatch* Batch() const override { return overlay_.Batch(); }
  engine::Mat4 Transform() const override { return overlay_.Transform(); }
  void Transform(const engine::Mat4& matrix) override { overlay_.Transform(matrix); }
  Rect ScreenRect() const override { return overlay_.ScreenRect(); }
  void ScreenRect(const Rect& rect) override { overlay_.ScreenRect(rect); }
  engine::Color Color() const override { return overlay_.Color(); }
  void Color(const engine::Color& color) override { overlay_.Color(color); }
  bool Visibility() const override { return overlay_.Visibility(); }
  void Visibility(bool visible) override { overlay_.Visibility(visible); }
  int Depth() const override { return overlay_.Depth(); }
  void Depth(int depth) override { overlay_.Depth(depth); }
  void SetScissorRect(const std::string& name, const Rect& rect) override { overlay_.SetScissorRect(name, rect); }
  void SetScissorRectWithTransform(const std::string& name, const Rect& rect, const engine::Mat4& matrix) override {
    overlay_.SetScissorRectWithTransform(name, rect, matrix);
  }
  void RemoveScissorRect() override { overlay_.RemoveScissorRect(); }
  std::string GetScissorRectName() const override { return overlay_.GetScissorRectName(); }
  void Destroy() override;

  void AddAnimation(UIAnimation animation) { animations_.push_back(std::move(animation)); }
  const UIAnimation* GetAnimation(const std::string& name) const;
  const UIAnimation* CurrentAnimation() const { return current_ < 0 ? nullptr : &animations_[current_]; }
  int CurrentFrame() const { return currentFrame_; }
  /// Shows that frame of the current animation.
  void CurrentFrame(int frame);
  bool Finished() const { return finished_; }
  bool Paused() const { return paused_; }
  float PlayTime() const { return playTime_; }
  const std::vector<UIAnimation>& Animations() const { return animations_; }
  void OnUpdate(Callback callback) { onUpdate_ = std::move(callback); }
  void SetTimeSource(std::shared_ptr<KVX::Core::TimeSource> source) { timeSource_ = std::move(source); }
  const Overlay& GetOverlay() const { return overlay_; }

  /// Plays the first animation of that name from frame 0, at `frameRate` frames a second (0: holds the first).
  void PlayAnimation(const std::string& name, float frameRate, bool looped, Callback onFinish = {});
  void Pause() { paused_ = true; }
  void Play() { paused_ = false; }
  void Stop() { current_ = -1; }
  /// Advances at most one frame; the toolkit calls it once a frame.
  void Update();

 private:
  KVX::Core::TimeSource* Clock() const;
  void ShowFrame();

  Overlay overlay_;
  std::vector<UIAnimation> animations_;
  int current_ = -1;
  float frameTimer_ = 0;
  int currentFrame_ = 0;
  bool looped_ = true;
  bool paused_ = false;
  float delay_ = 0;
  float playTime_ = 0;
  bool finished_ = false;
  Callback onUpdate_;
  Callback onFinish_;
  std::shared_ptr<KVX::Core::TimeSource> timeSource_;
};

}  // namespace KVX::UI
