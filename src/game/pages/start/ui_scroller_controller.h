#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

class UIManager;
class UIScroller;

/// Makes a vertical list on the same object drift upward by itself, half a unit a second of UI time, and start over
/// from its beginning at its end, as long as the player neither holds it nor has just flung it.
///
/// Collaborators (docs/architecture.md, "Collaborators"). Required, from its creation: the `UIManager`, whose clock and
/// touches it follows; without it the list stands still.
class UIScrollerController : public engine::Component {
  TORVANE_COMPONENT(UIScrollerController, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UIScrollerController>& type);

  static constexpr float kSpeed = 0.5f;

  void OnCreate();
  void OnFrame();
  /// One frame's work with the hold state and delta given; the frame step reads both from the engine.
  void Step(bool held, float dt);

 private:
  engine::Ref<UIScroller> scr;
  engine::Ref<UIManager> uiManager;
  bool isMovingUnderMouse = false;
};
