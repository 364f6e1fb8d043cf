/*
 * Runs one active state at a time out of a map keyed by id. Both forms of ChangeState end in the
 * pointer overload, which exits the old state, records its id and then enters the new one; Update
 * forwards to whichever state is current. WaitState uses the same path, asking its machine for the
 * change from inside its own Update.
 */
#include "game/portal/state_machine.h"

#include "engine/base/log.h"
#include "engine/scene/world.h"

namespace com::pellora {

IState& StateMachine::AddState(std::unique_ptr<IState> state) {
  engine::Log::Info("-> StateMachine::AddState() - state ID: {}", state->Id());
  IState& added = *state;
  _states.insert_or_assign(state->Id(), std::move(state));
  return added;
}

void StateMachine::SetStartState(std::string_view stateId) {
  if (const auto found = _states.find(stateId); found != _states.end()) _currentState = found->second.get();
}

bool StateMachine::ChangeState(std::string_view stateId) {
  if (_currentState && _currentState->Id() == stateId) return true;
  const auto found = _states.find(stateId);
  return ChangeState(found == _states.end() ? nullptr : found->second.get());
}

bool StateMachine::ChangeState(IState* state) {
  if (!state) return false;
  if (_currentState) {
    _currentState->Exit();
    _prevStateId = _currentState->Id();
  }
  // Set before Enter runs, so a state that changes state again from its Enter leaves from itself.
  _currentState = state;
  _currentState->Enter();
  return true;
}

// The revert is an ordinary change that records the state it leaves: after A to B, one revert
// gives A and a second gives B again.
bool StateMachine::RevertToPreviousState() { return _prevStateId && ChangeState(std::string(*_prevStateId)); }

void StateMachine::Update() {
  if (_currentState) _currentState->Update();
}

WaitState::WaitState(std::string id, com::pellora::StateMachine& machine, float waitTime, std::string nextStateId)
    : State(std::move(id), machine), _waitTime(waitTime), _nextStateId(std::move(nextStateId)) {}

void WaitState::Update() {
  const engine::World* world = engine::World::Current();
  _timeRemaining -= world ? world->Time().Delta() : 0.0f;
  if (_timeRemaining < 0) _stateMachine.ChangeState(_nextStateId);
}

}  // namespace com::pellora
