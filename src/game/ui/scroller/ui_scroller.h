#pragma once

#include "engine/base/bounds.h"
#include "engine/base/enum_names.h"
#include "engine/base/math.h"
#include "engine/scene/ref.h"
#include "game/core/intrusive_list.h"
#include "game/core/signal.h"
#include "game/ui/layout/ui_rect.h"

#include <array>
#include <span>
#include <utility>
#include <vector>

namespace engine {
class BoxCollider2D;
class Camera;
class Node;
}  // namespace engine

class UIButton;
class UINineSlice;

/// A scrolling window onto a larger set of elements (cards, rows, a long text). The elements live under a child
/// named "offsetNode", which the scroller moves; the scroller itself stays put. It does no touch handling: the UI
/// manager routes each finger's drag to it and calls `UpdateScroller` every frame, and the scroller turns that into
/// offset, momentum, springs at the ends and, on a `Snap` axis, settling on evenly spaced positions. While a drag is
/// under way the buttons inside it take no input. Its object carries a 2D box collider kept equal to the window.
///
/// Units are the scroller's own (the UI's divided by its scale), x right and y up. Content that is shorter than the
/// window rests on the window's top edge, narrower content on its left edge. Scrollers do not clip.
///
/// The `UIManager` may be missing (docs/architecture.md, "Collaborators"): a scroller made outside the interface's
/// tree, in a widget's own tests, is not registered with it and moves only by what it is told.
class UIScroller : public IntrusiveListNode<UIScroller> {
  TORVANE_COMPONENT(UIScroller, IntrusiveListNode<UIScroller>)

 public:
  enum class DragActions { Free = 0, Locked = 1, Snap = 2 };
  friend constexpr std::span<const engine::EnumEntry<DragActions>> EnumNamesOf(DragActions) { return kDragNames; }

  static constexpr float fixedDt = 0.02f;

  static void Describe(engine::TypeInfo<UIScroller>& type);

  void OnCreate();
  void OnEnable();
  void OnDisable();

  /// The visible window, relative to the scroller's origin.
  const UIRect& ScrollArea() const { return mScrollArea; }
  void ScrollArea(const UIRect& area);
  /// The content's box at offset 0.
  const UIRect& TotalArea() const { return mTotalArea; }
  void TotalArea(const UIRect& area);
  const UIRect& OffsetRect() const { return mOffsetRect; }
  const UIRect& OffsetRectExtra() const { return mOffsetRectExtra; }
  engine::Vec2 Offset() const { return offset; }
  /// Kept inside the rubber-band range; stops any ease and updates the snap indices (which may signal).
  void Offset(const engine::Vec2& value);
  engine::Vec2 OffsetVelocity() const { return offsetVelocity; }
  /// Each component is kept within `maxSpeed`.
  void OffsetVelocity(const engine::Vec2& value);
  bool IsDragging() const { return isDragging; }
  /// Starting a drag softens the springs and takes the buttons inside out of input; ending it gives them back.
  void IsDragging(bool dragging);
  float Damping() const { return damping; }
  void Damping(float value);
  int InputLayer() const { return inputLayer; }
  void InputLayer(int value) { inputLayer = value; }
  int StartInputLayer() const { return startInputLayer; }
  bool ScrollX() const { return scrollX; }
  bool ScrollY() const { return scrollY; }
  void ScrollX(bool value) { scrollX = value; }
  void ScrollY(bool value) { scrollY = value; }
  int NumberOfElements() const { return elementCount; }
  bool IsEasing() const { return mIsEasingOnX || mIsEasingOnY; }
  engine::Vec2 snapSpace() const { return mSnapSpace; }
  void snapSpace(const engine::Vec2& value) { mSnapSpace = value; }
  int snapX() const { return mSnapIndices.first; }
  int snapY() const { return mSnapIndices.second; }
  /// Jumps to that snap position at once, without a signal.
  void snapX(int index);
  void snapY(int index);
  /// On a `Snap` axis, lets the springs carry the content to that snap position.
  void easeToSnapX(int index);
  void easeToSnapY(int index);
  engine::Node* OffsetNode() const { return offsetNode.Get(); }
  /// The buttons inside and the input layer each of them has of its own, in the same order.
  const std::vector<engine::Ref<UIButton>>& Buttons() const { return scrButtonsList; }
  const std::vector<int>& ButtonLayers() const { return scrButtonsInputLayers; }

  /// Filling: open, add elements (they move under the offset node), close. A page that wants a fresh list destroys
  /// the old elements first.
  void BeginAddElements();
  void AddElement(engine::Node* element, const engine::Vec3& elementLocalScale);
  void AddElement(engine::Node* element);
  void EndAddElements();

  /// The frame step (the manager calls it); pages call it with (0, false) after clearing the content.
  void UpdateScroller(float dt, bool isMovingUnderMouse);

  /// World position of a scroll bar's left end (x) or bottom end (y) for the current offset, and back.
  engine::Vec2 GetScrollerX() const;
  engine::Vec2 GetScrollerY() const;
  float GetOffsetXFromPosition(const engine::Vec3& worldPos) const;
  float GetOffsetYFromPosition(const engine::Vec3& worldPos) const;

  // ---- scene settings ----
  int inputLayer = 0;
  float mSpringK = 50;
  float mSpringBounce = 0;
  float mSpringRebound = 15;
  float mDamping = 0.6f;
  DragActions xDragSets = DragActions::Snap;
  DragActions yDragSets = DragActions::Snap;
  int snapStartXInterval = 0;
  int snapEndXInterval = 0;
  int snapStartYInterval = 0;
  int snapEndYInterval = 0;
  float dampTime = 0.4f;
  float maxSpeed = 32;
  float inputVelMult = 1;
  bool textfieldBoundsControl = false;
  /// Fired with the scroller when a snap index changes (once per axis that changed).
  KVX::Core::Signal onSnapDataChangedEvent = KVX::Core::Signal::Create<UIScroller>();
  /// Fired by the manager with the release's screen position when a touch ends without having dragged.
  KVX::Core::Signal onClickEvent = KVX::Core::Signal::Create<UIScroller>("Vec2");

 private:
  static constexpr std::array<engine::EnumEntry<DragActions>, 3> kDragNames{
      {{DragActions::Free, "Free"}, {DragActions::Locked, "Locked"}, {DragActions::Snap, "Snap"}}};

  static UIRect EmptyArea();
  void EnsureOffsetNode();
  /// Counts the offset node's children again when they changed, collecting the buttons anew.
  void RecountIfChanged();
  /// Collects every button under the scroller, each keeping the layer it had of its own when first met.
  void CollectButtons();
  /// Records a button's own layer once and raises it by `startInputLayer` (or keeps it out of input while
  /// dragging).
  void AdoptButton(UIButton* button, bool raise);
  void RebuildContentArea();
  void AddToContentArea(const engine::Node* element);
  void Encapsulate(const engine::Bounds& world);
  void ComputeOffsetRect(bool clampOffset);
  void UpdateSnapData();
  void SyncBox();
  engine::Vec2 ScrollBarEnds() const;

  engine::Ref<engine::Node> offsetNode;
  bool isDragging = false;
  engine::Vec2 offset{0, 0};
  engine::Vec2 offsetVelocity{0, 0};
  UIRect mOffsetRect;
  UIRect mOffsetRectExtra;
  UIRect mScrollArea = UIRect::FromPositionAndSize(0, 0, 1, 1);
  UIRect mTotalArea;
  engine::Vec2 mSnapSpace{0, 0};
  std::pair<int, int> mSnapIndices{0, 0};
  bool mIsEasingOnX = false;
  bool mIsEasingOnY = false;
  engine::Vec2 mSnapTargets{0, 0};
  float damping = 0.8f;
  engine::Vec2 prevSpringForce{0, 0};
  bool scrollX = true;
  bool scrollY = true;
  int startInputLayer = 0;
  std::vector<engine::Ref<UIButton>> scrButtonsList;
  std::vector<int> scrButtonsInputLayers;
  int elementCount = 0;
  engine::Ref<engine::BoxCollider2D> box;
  bool isAddingElements = false;
  float mActiveSpringK = 0, mActiveSpringKVel = 0;
  float mActiveSpringBounce = 0, mActiveSpringBounceVel = 0;
  float mActiveSpringRebound = 0, mActiveSpringReboundVel = 0;
  // Reused buffers of the recount.
  std::vector<UIButton*> foundButtons;
  std::vector<engine::Ref<UIButton>> previousButtons;
  std::vector<int> previousLayers;
};

/// A bar that shows which part of a scroller's content is in view, drawn by the nine-slice panel on its object, and
/// that can be dragged to scroll when `draggable`. It sets itself up at its first frame and again whenever the
/// scroller's window changes.
class UIScrollBar final : public engine::Component {
  TORVANE_COMPONENT(UIScrollBar, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UIScrollBar>& type);

  void OnCreate();
  void OnFrame();

  void Signal_OnScrollbarPressed(UIButton* button);
  void Signal_OnScrollbarRelease(UIButton* button);

  engine::Ref<UIScroller> scroller;
  float minWidth = 0;
  float minHeight = 0;
  bool draggable = false;
  engine::Ref<UINineSlice> bg;

  bool IsDragging() const { return isDragging; }
  UIButton* BarButton() const { return barButton.Get(); }

 private:
  void SetUp();
  void LayOut();
  engine::Vec3 PointerWorld() const;

  int inputLayer = 0;
  engine::Ref<engine::Camera> uiCamera;
  engine::Ref<UINineSlice> barNineSlice;
  engine::Ref<UIButton> barButton;
  engine::Ref<engine::BoxCollider2D> collider;
  bool isDragging = false;
  bool setUpDone = false;
  engine::Vec3 lastInputPosition{0};
  engine::Vec3 inputOffset{0};
  float maxWidth = 0;
  float maxHeight = 0;
  engine::Vec2 scrOffset{0, 0};
  UIRect scrScrollArea;
};
