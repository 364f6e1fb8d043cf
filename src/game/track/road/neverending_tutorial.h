#pragma once

#include "engine/scene/component.h"

/// The framework's scripted start of a run: lays a fixed sequence of blocks and follows the runner through it.
///
/// TODO: the sequences, their placement and course, the stored "tutorialActive" preference and the messages; the
/// game's own tutorial does not use this component, and only the runner's view of it is here.
class NeverendingTutorial : public engine::Component {
  TORVANE_COMPONENT(NeverendingTutorial, engine::Component)

 public:
  bool IsActive() const { return isActive; }
  /// Called by the runner as it starts running.
  virtual void BeforeStartRunning() {}

 protected:
  bool isActive = true;
};
