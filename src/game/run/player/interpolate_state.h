#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <string>

class FiniteStateMachine;

/// A state of a scene state machine that blends its object's pose from the previous state's motion into the next
/// state's over `interpolateInTime` seconds, then hands over to the next state.
class InterpolateState : public engine::Component {
  TORVANE_COMPONENT(InterpolateState, engine::Component)

 public:
  static void Describe(engine::TypeInfo<InterpolateState>& type);
  void OnCreate();

  void OnInterpolateStateEnter(float time);
  void OnInterpolateStateExec(float time);
  void OnInterpolateStateExit(float /*time*/) {}

  /// Blends from wherever the object stands now: the machine passes through a state that moves nothing (one
  /// without an execute message) into this one. False, and nothing changes, when the machine lacks either state.
  bool BlendFromCurrentPose();

  int NextStateId() const { return nextStateId; }
  void NextStateId(int id) { nextStateId = id; }
  float InterpolateInTime() const { return interpolateInTime; }
  void InterpolateInTime(float seconds) { interpolateInTime = seconds; }
  float LerpTime() const { return lerpTime; }

  int nextStateId = 0;
  float interpolateInTime = 1;

 private:
  engine::Ref<engine::Node> player;
  engine::Ref<FiniteStateMachine> fsm;
  std::string prevStateExecMsg;
  std::string nextStateExecMsg;
  float lerpTime = 0;
  float stateEnterTime = 0;
};
