/*
 * Runs a state machine described by scene data: OnBegin builds it from the configured states and
 * enters the start state, and one of three callbacks then executes the current state. Each state
 * function is a closure that sends a named message to the machine's own node. Until OnBegin has
 * run there is no machine, and the callbacks do nothing.
 */
#include "game/core/finite_state_machine.h"

#include "engine/scene/node.h"

void FiniteStateMachine::StateType::Describe(engine::TypeInfo<StateType>& type) {
  type.Field("id", &StateType::id)
      .Field("onEnterMessage", &StateType::onEnterMessage)
      .Field("onExecMessage", &StateType::onExecMessage)
      .Field("onExitMessage", &StateType::onExitMessage);
}

void FiniteStateMachine::Describe(engine::TypeInfo<FiniteStateMachine>& type) {
  type.Field("manualUpdate", &FiniteStateMachine::manualUpdate)
      .Field("updateFunction", &FiniteStateMachine::updateFunction)
      .Field("states", &FiniteStateMachine::states)
      .Field("startState", &FiniteStateMachine::startState);
}

namespace {
// An empty message gives an empty function, which the machine tests for and skips. The name is
// built once here, not at each send.
FiniteStateMachine::FSMObject::Function SendOnState(const std::string& message) {
  if (message.empty()) return nullptr;
  return [name = engine::Name(message)](FiniteStateMachine::FSMObject& machine, float time) {
    if (engine::Node* target = machine.go.Get()) target->Send(name, time, true);
  };
}
}  // namespace

void FiniteStateMachine::OnBegin() {
  fsmObject.emplace(GetNode());
  for (const StateType& entry : states) {
    fsmObject->AddState(entry.id, SendOnState(entry.onEnterMessage), SendOnState(entry.onExecMessage),
                        SendOnState(entry.onExitMessage));
  }
  // Entered only after all states are added, since an id not found leaves the machine without a
  // current state. The enter message goes out before this call returns.
  fsmObject->State(startState);
}

void FiniteStateMachine::OnFrame() {
  if (fsmObject && !manualUpdate && updateFunction == UpdateFunction::EveryFrame) fsmObject->Update();
}

void FiniteStateMachine::OnLateFrame() {
  if (fsmObject && !manualUpdate && updateFunction == UpdateFunction::AfterEveryFrame) fsmObject->Update();
}

void FiniteStateMachine::OnFixedStep() {
  if (fsmObject && !manualUpdate && updateFunction == UpdateFunction::EveryPhysicsStep) fsmObject->Update();
}

TORVANE_REGISTER(FiniteStateMachine);
