#pragma once

#include "engine/base/enum_names.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/core/fsm.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

/// A state machine set up in the scene: each state's enter, execute and exit send a message by name, with the
/// machine's current total time as a float, to the machine's own object (a receiver is required).
class FiniteStateMachine : public engine::Component {
  TORVANE_COMPONENT(FiniteStateMachine, engine::Component)

 public:
  enum class UpdateFunction { EveryFrame = 0, AfterEveryFrame = 1, EveryPhysicsStep = 2 };

  struct StateType {
    TORVANE_RECORD(StateType)
    static void Describe(engine::TypeInfo<StateType>& type);
    int id = 0;
    std::string onEnterMessage;
    std::string onExecMessage;
    std::string onExitMessage;
  };

  class FSMObject : public KVX::Core::FSM::Object<FSMObject, int> {
   public:
    explicit FSMObject(engine::Node* go) : go(go) {}
    engine::Ref<engine::Node> go;
  };

  static void Describe(engine::TypeInfo<FiniteStateMachine>& type);

  /// The current state's id, or kNoState without one (before the first frame, or after a transition to an
  /// unknown id).
  int State() const { return fsmObject && fsmObject->HasState() ? fsmObject->State() : kNoState; }
  /// A transition; before the first frame, when the machine does not exist yet, nothing happens.
  void State(int id) {
    if (fsmObject) fsmObject->State(id);
  }
  /// The id current before the last transition, or kNoState.
  int PrevState() const { return fsmObject && fsmObject->HasPrevState() ? fsmObject->PrevState() : kNoState; }
  /// The machine's clock; none before the first frame.
  std::shared_ptr<KVX::Core::TimeSource> TimeSource() const { return fsmObject ? fsmObject->TimeSource() : nullptr; }
  void TimeSource(std::shared_ptr<KVX::Core::TimeSource> source) {
    if (fsmObject) fsmObject->TimeSource(std::move(source));
  }
  /// Executes the current state once, whatever the update settings say; nothing without one.
  void ForceUpdate() {
    if (fsmObject) fsmObject->Update();
  }

  static constexpr int kNoState = -1;

  void OnBegin();
  void OnFrame();
  void OnLateFrame();
  void OnFixedStep();

  bool manualUpdate = false;
  UpdateFunction updateFunction = UpdateFunction::EveryFrame;
  std::vector<StateType> states;
  int startState = 0;

 private:
  std::optional<FSMObject> fsmObject;
};

constexpr engine::EnumEntry<FiniteStateMachine::UpdateFunction> kUpdateFunctionNames[] = {
    {FiniteStateMachine::UpdateFunction::EveryFrame, "EveryFrame"},
    {FiniteStateMachine::UpdateFunction::AfterEveryFrame, "AfterEveryFrame"},
    {FiniteStateMachine::UpdateFunction::EveryPhysicsStep, "EveryPhysicsStep"},
};
constexpr std::span<const engine::EnumEntry<FiniteStateMachine::UpdateFunction>> EnumNamesOf(
    FiniteStateMachine::UpdateFunction) {
  return kUpdateFunctionNames;
}
