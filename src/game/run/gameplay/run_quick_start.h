#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <string>
#include <string_view>

class TorvaneGameplay;
class UIFlyer;
class UIManager;

/// Starts a run without the menus, as the garage's immediate start does, for test and debug scenes. It sits on the
/// object named "UI" and plays the UI root's part of the ready sequence: the ready flyer's end shows "go", and the
/// go flyer's end sends "RaceStarted" to the car and the run manager; a checkpoint's trigger reaches its checkpoint
/// step. It also steps the run's shared data, as the in-run page does.
///
/// With the shell's UI root in the scene, the root plays the ready sequence, the checkpoints and the time-out, and
/// the in-run page starts the clock and steps the shared data: this component then only starts the run.
///
/// Collaborators (docs/architecture.md, "Collaborators"), resolved as it begins: required, the `UIManager` and the
/// run's `TorvaneGameplay`, all or none (a scene without them reports it and no run starts); may be missing, the
/// shell's `UIRoot` (then this plays its part, above), the in-run page and the sounds (silent).
class RunQuickStart : public engine::Component {
  TORVANE_COMPONENT(RunQuickStart, engine::Component)

 public:
  static void Describe(engine::TypeInfo<RunQuickStart>& type);

  engine::Routine OnBegin();
  void OnReadyEnded(UIFlyer* flyer);
  void OnGoEnded(UIFlyer* flyer);
  void OnCheckpointEnter();
  void OnCheckpointEnded(UIFlyer* flyer);
  void OnFrame();
  /// The car has come to rest at the time-out: the time-out sign, then the run ends as a declined save-me does.
  void LaunchTimeOutFlyer();
  void OnTimeOutEnded(UIFlyer* flyer);
  bool Ended() const { return ended; }
  /// The shell's UI root is in the scene and plays its part of the run.
  bool RootPlaysItsPart() const;

  /// Starts the run this many seconds after the scene begins, so that the location has settled.
  float startDelay = 0.1f;
  int carIndex = 0;
  /// The flyer that says ready, go and the checkpoints; registered as "SimpleFlyer" when the UI has none.
  engine::Ref<UIFlyer> simpleFlyer;

 private:
  /// Plays a "SimpleFlyer" that says `text` and calls `method` on the object "UI" at its end.
  void PlaySimpleFlyer(const std::string& text, std::string_view method);

  engine::Ref<UIManager> ui;
  engine::Ref<TorvaneGameplay> gameplay;
  bool ended = false;
};
