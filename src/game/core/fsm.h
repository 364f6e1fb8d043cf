#pragma once

#include "game/core/time_manager.h"
#include "game/core/time_source.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace KVX::Core {

/// Groups the plain state machine's types.
class FSM {
 public:
  template <class T, class K>
  class Object;

  /// One state: its key and its enter, execute and exit functions.
  template <class T, class K>
  struct State {
    using Function = std::function<void(T&, float)>;
    K key{};
    Function onEnter;
    Function onExec;
    Function onExit;
  };
};

/// A state machine of states keyed by K, each with enter, execute and exit functions that receive the machine (as its
/// concrete type T, which derives from this) and the total time of its clock. Transitions run synchronously, also
/// from inside a state function.
template <class T, class K>
class FSM::Object {
 public:
  using Function = typename FSM::State<T, K>::Function;

  /// On the master time source of the moment.
  Object() : timeSource(TimeManager::Instance() ? TimeManager::Instance()->MasterSource() : nullptr) {}
  explicit Object(std::shared_ptr<KVX::Core::TimeSource> source) : timeSource(std::move(source)) {}
  virtual ~Object() = default;

  /// Adds a state; a key added twice keeps its first state.
  void AddState(K key, Function onEnter, Function onExec, Function onExit) {
    states.emplace(key, FSM::State<T, K>{key, std::move(onEnter), std::move(onExec), std::move(onExit)});
  }

  /// The current state's key; a default key when there is none (before the first transition, or after one to an
  /// unknown key).
  K State() const { return state ? state->key : K{}; }
  bool HasState() const { return state.has_value(); }
  /// Exit of the current state, then enter of `key`; an unknown key leaves no current state.
  void State(K key) {
    prevState = state;
    if (state && state->onExit) state->onExit(Self(), Now());
    auto found = states.find(key);
    if (found == states.end()) {
      state.reset();
      return;
    }
    state = found->second;
    if (state->onEnter) state->onEnter(Self(), Now());
  }
  /// The key that was current before the last transition; a default key when there was none.
  K PrevState() const { return prevState ? prevState->key : K{}; }
  bool HasPrevState() const { return prevState.has_value(); }
  const std::shared_ptr<KVX::Core::TimeSource>& TimeSource() const { return timeSource; }
  void TimeSource(std::shared_ptr<KVX::Core::TimeSource> source) { timeSource = std::move(source); }

  /// Executes the current state, if any.
  void Update() {
    if (state && state->onExec) {
      const auto current = state->onExec;  // the function may switch state, replacing `state`
      current(Self(), Now());
    }
  }

 private:
  T& Self() { return static_cast<T&>(*this); }
  float Now() const { return timeSource ? timeSource->TotalTime() : 0.0f; }

  std::shared_ptr<KVX::Core::TimeSource> timeSource;
  std::map<K, FSM::State<T, K>> states;
  std::optional<FSM::State<T, K>> state;
  std::optional<FSM::State<T, K>> prevState;
};

}  // namespace KVX::Core
