#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace com::pellora {

class StateMachine;

class IState {
 public:
  virtual ~IState() = default;
  virtual const std::string& Id() const = 0;
  virtual void Enter() = 0;
  virtual void Update() = 0;
  virtual void Exit() = 0;
};

class IStateable {
 public:
  virtual ~IStateable() = default;
  virtual com::pellora::StateMachine& StateMachine() = 0;
};

/// A state that does nothing on entry, update or exit unless a subclass says otherwise.
class State : public IState {
 public:
  State(std::string id, com::pellora::StateMachine& machine) : _id(std::move(id)), _stateMachine(machine) {}
  const std::string& Id() const override { return _id; }
  void Enter() override {}
  void Update() override {}
  void Exit() override {}

 protected:
  std::string _id;
  com::pellora::StateMachine& _stateMachine;
};

/// The portal's small machine: states registered by id, one current, and the id of the one before it. A change to
/// the current id is a no-op that succeeds; a change to an unknown id fails and changes nothing.
class StateMachine {
 public:
  virtual ~StateMachine() = default;

  /// Registers a state under its id; the machine owns it. An id is registered once.
  IState& AddState(std::unique_ptr<IState> state);
  /// Makes a registered state current without entering it.
  void SetStartState(std::string_view stateId);
  bool ChangeState(std::string_view stateId);
  /// Leaves the current state and enters `state`; false for none. With no current state it is simply entered.
  bool ChangeState(IState* state);
  bool RevertToPreviousState();
  virtual void Update();

  IState* CurrentState() const { return _currentState; }

 private:
  IState* _currentState = nullptr;
  std::optional<std::string> _prevStateId;
  std::map<std::string, std::unique_ptr<IState>, std::less<>> _states;
};

/// Waits a time of game seconds, then changes to the next state: strictly after the time, so a wait of 0 needs a
/// frame that took some time.
class WaitState : public State {
 public:
  WaitState(std::string id, com::pellora::StateMachine& machine, float waitTime, std::string nextStateId);
  void Enter() override { _timeRemaining = _waitTime; }
  void Update() override;

 private:
  float _waitTime;
  float _timeRemaining = 0;
  std::string _nextStateId;
};

}  // namespace com::pellora
