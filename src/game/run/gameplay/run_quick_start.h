#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

class UIFlyer;

/// Starts a run without the menus, as the garage's immediate start does, for test and debug scenes. It sits on the
/// object named "UI" and plays the UI root's part of the ready sequence: the ready flyer's end shows "go", and the
/// go flyer's end sends "RaceStarted" to the car and the run manager; a checkpoint's trigger reaches its checkpoint
/// step. It also steps the run's shared data, as the in-run page does.
///
/// With the shell's UI root in the scene, the root plays the ready sequence, the checkpoints and the time-out, and
/// the in-run page starts the clock and steps the shared data: this component then only starts the run.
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
  bool ended = false;
};
