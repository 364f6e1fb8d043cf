#pragma once

#include "game/ui/legacy/ui_collection.h"

#include <limits>
#include <string>

namespace KVX::UI {

/// A named scroll window of the legacy toolkit: its content is clipped by the clipping rectangle of its name and
/// moved by an offset that follows the finger, coasts, and springs back once dragged past the content's edges.
/// The content moves with its clipping rectangle's batches; its vertices stay as they are.
class Scroller : public UICollection {
 public:
  /// Per axis: how hard the offset is pulled back into range, and how much of the velocity the spring damps.
  static constexpr float kSpringStiffness = 50;
  static constexpr float kSpringDamping = -15;
  static constexpr float kMaxVelocity = 1000;

  Scroller(std::string name, const Rect& scrollArea);

  bool isDragging = false;

  const std::string& Name() const { return name_; }
  void Name(const std::string& name);
  bool Active() const { return active_; }
  void Active(bool active);
  const Rect& ScrollArea() const { return scrollArea_; }
  void ScrollArea(const Rect& area);
  float DepthOffset() const;
  void DepthOffset(float offset);
  /// Edges of the visible content; xMin above xMax while there is none.
  engine::Vec4 TotalArea() const { return totalArea_; }
  engine::Vec4 OffsetRect() const { return offsetRect_; }
  engine::Vec4 OffsetRectExtra() const { return offsetRectExtra_; }
  engine::Vec2 Offset() const { return offset_; }
  /// Clamped to the rubber-band range, not rounded.
  void Offset(engine::Vec2 offset);
  engine::Vec2 OffsetVelocity() const { return offsetVel_; }
  void OffsetVelocity(engine::Vec2 velocity);
  bool ScrollX() const { return scrollX_; }
  void ScrollX(bool on) { scrollX_ = on; }
  bool ScrollY() const { return scrollY_; }
  void ScrollY(bool on) { scrollY_ = on; }
  float Damping() const { return damping_; }
  void Damping(float damping);
  bool IsVisible() const { return visible_; }
  int InputLayer() const { return inputLayer_; }
  void InputLayer(int layer) { inputLayer_ = layer; }
  engine::Vec2 PrevSpringForce() const { return prevSpringForce_; }

  bool AddElement(const std::string& name, std::shared_ptr<UIElement> element) override;
  bool AddButton(const std::string& name, std::shared_ptr<Button> button) override;
  void SetTransform(const engine::Mat4& matrix) override;
  void SetVisibility(bool visible) override;
  /// One frame: measures the content, moves by the velocity, damps it and springs back into range.
  void Update(float dt, bool isMovingUnderMouse);

 private:
  /// The scroll area moved by the scroller's translation: the clipping rectangle.
  Rect ClipRect() const;
  void Grow(const Rect& rect);
  void ComputeOffsetRanges();
  void ClampOffset(bool round);

  std::string name_;
  Rect scrollArea_;
  engine::Vec4 totalArea_;  // xMin, yMin, xMax, yMax
  engine::Vec4 offsetRect_{0, 0, 0, 0};
  engine::Vec4 offsetRectExtra_{0, 0, 0, 0};
  engine::Vec2 offset_{0, 0};
  engine::Vec2 offsetVel_{0, 0};
  bool scrollX_ = true;
  bool scrollY_ = true;
  bool visible_ = true;
  int inputLayer_ = 0;
  float damping_ = 0.8f;
  bool active_ = true;
  engine::Vec2 prevSpringForce_{0, 0};
  engine::Mat4 matrix_{1};
};

}  // namespace KVX::UI
