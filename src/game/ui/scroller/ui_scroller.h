#pragma once

#include "engine/base/math.h"
#include "game/core/intrusive_list.h"
#include "game/core/signal.h"
#include "game/ui/layout/ui_rect.h"

/// A scrolling window of buttons and widgets, dragged by a finger. It registers with the UI manager while enabled;
/// the manager routes drags to it and steps it before the game's frame work, and its buttons cannot be hit outside
/// its `ScrollArea`.
///
/// This header holds what the UI manager and the buttons use: registration, the window, the input layer and the
/// drag flag.
// TODO: the scroller itself (offset, springs, snapping, flings, `UpdateScroller`, `onClickEvent`, the scroll bar)
// and the manager's drag routing (`scrollerUnderFinger` and its bookkeeping) come with the scroller module.
class UIScroller : public IntrusiveListNode<UIScroller> {
  TORVANE_COMPONENT(UIScroller, IntrusiveListNode<UIScroller>)

 public:
  static void Describe(engine::TypeInfo<UIScroller>& type);

  void OnEnable();
  void OnDisable();

  /// The visible window, relative to the scroller's origin, in UI units.
  const UIRect& ScrollArea() const { return mScrollArea; }
  void ScrollArea(const UIRect& area) { mScrollArea = area; }
  bool IsDragging() const { return isDragging; }
  void IsDragging(bool dragging) { isDragging = dragging; }
  bool ScrollX() const { return scrollX; }
  bool ScrollY() const { return scrollY; }

  /// Priority against the buttons under the same finger; higher wins.
  int inputLayer = 0;

 protected:
  UIRect mScrollArea = UIRect::FromPositionAndSize(0, 0, 1, 1);
  bool scrollX = true;
  bool scrollY = true;
  bool isDragging = false;
};
