/*
 * Drives the object with two other states' motions at once. On entry it looks up the execute
 * messages of the state being left and the one to come; at each execute step it sends both to its
 * own node, reads the pose each one leaves, and writes a mix of the two. When the weight reaches 1
 * it switches the machine to the next state.
 */
#include "game/run/player/interpolate_state.h"

#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/finite_state_machine.h"
#include "game/core/time_manager.h"

#include <algorithm>

TORVANE_REGISTER(InterpolateState);

using engine::Name;

namespace {
const KVX::Core::TimeSource* Master() {
  const TimeManager* time = TimeManager::Instance();
  return time ? time->MasterSource().get() : nullptr;
}

// An id outside the list gives an empty message, which the execute step skips, so that side of the
// blend adds no motion.
std::string ExecMessageOf(const FiniteStateMachine& fsm, int id) {
  if (id < 0 || id >= static_cast<int>(fsm.states.size())) return {};
  return fsm.states[static_cast<size_t>(id)].onExecMessage;
}
}  // namespace

void InterpolateState::Describe(engine::TypeInfo<InterpolateState>& type) {
  type.Field("nextStateId", &InterpolateState::nextStateId)
      .Field("interpolateInTime", &InterpolateState::interpolateInTime)
      .Handler("OnInterpolateStateEnter", &InterpolateState::OnInterpolateStateEnter)
      .Handler("OnInterpolateStateExec", &InterpolateState::OnInterpolateStateExec)
      .Handler("OnInterpolateStateExit", &InterpolateState::OnInterpolateStateExit);
}

void InterpolateState::OnCreate() {
  player = GetWorld().FindWithTag(Name("Player"));
  fsm = GetNode()->Get<FiniteStateMachine>();
}

bool InterpolateState::BlendFromCurrentPose() {
  FiniteStateMachine* machine = fsm.Get();
  if (!machine) return false;
  const auto& states = machine->states;
  // A state without an execute message stands for "no motion": once it is the previous state, the
  // blend's first pose is simply where the object is.
  const auto still = std::find_if(states.begin(), states.end(), [](const FiniteStateMachine::StateType& state) {
    return state.onExecMessage.empty();
  });
  const auto blend = std::find_if(states.begin(), states.end(), [](const FiniteStateMachine::StateType& state) {
    return state.onEnterMessage == "OnInterpolateStateEnter";
  });
  // Both states are looked up before the first switch, so a failed search leaves the machine as it
  // was.
  if (still == states.end() || blend == states.end()) return false;
  // The order matters: the still state has to be entered first to become the previous state that
  // the blend reads on entry.
  machine->State(still->id);
  machine->State(blend->id);
  return true;
}

void InterpolateState::OnInterpolateStateEnter(float /*time*/) {
  const FiniteStateMachine* machine = fsm.Get();
  if (!machine) return;
  prevStateExecMsg = ExecMessageOf(*machine, machine->PrevState());
  nextStateExecMsg = ExecMessageOf(*machine, nextStateId);
  lerpTime = 0;
  const KVX::Core::TimeSource* master = Master();
  // The entry time comes from the master clock, so the `time` given to the execute step has to
  // count on that same clock.
  stateEnterTime = master ? master->TotalTime() : 0;
  engine::Log::Info("interpolate state enter{}next{}", prevStateExecMsg, nextStateExecMsg);
}

void InterpolateState::OnInterpolateStateExec(float time) {
  const KVX::Core::TimeSource* master = Master();
  if (master && master->IsPaused()) return;
  FiniteStateMachine* machine = fsm.Get();
  if (!machine) return;
  // Entered at 10 s with a span of 2 s, a time of 10.5 s gives 0.25. A span of zero or less gives
  // 1 and hands over on the first step.
  lerpTime = interpolateInTime > 0 ? std::clamp((time - stateEnterTime) / interpolateInTime, 0.0f, 1.0f) : 1;
  engine::Node* node = GetNode();
  if (!prevStateExecMsg.empty()) node->Send(Name(prevStateExecMsg), time, true);
  // The first pose is copied before the next state's message goes out, because that handler moves
  // the same node.
  const engine::Vec3 p0 = node->Position();
  const engine::Quat r0 = node->Rotation();
  if (!nextStateExecMsg.empty()) node->Send(Name(nextStateExecMsg), time, true);
  const engine::Vec3 p1 = node->Position();
  const engine::Quat r1 = node->Rotation();
  node->SetPositionAndRotation(engine::Lerp(p0, p1, lerpTime), engine::Slerp(r0, r1, lerpTime));
  if (lerpTime >= 1) {
    // At weight 1 the node already has the next state's pose, so the switch causes no jump.
    machine->State(nextStateId);
    node->Send(Name("NoFirstFrame"));
  }
}
