/*
 * Drives two state machines through their transitions: one keyed by integers whose states are
 * callbacks on a `Door`, and a scene component that sends its states' messages to a listener on
 * its node. Both are judged by a log the callbacks append to, so an expectation covers the order
 * of enter, execute and exit as well as their number. The door moves by direct calls; the
 * component moves with the world's frames, or by `ForceUpdate` once `manualUpdate` is set.
 */
#include "engine/scene/node.h"
#include "game/core/finite_state_machine.h"
#include "game/core/fsm.h"
#include "support/test_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>

namespace {

using engine::testing::TestWorld;
using ::testing::ElementsAre;

struct Door : KVX::Core::FSM::Object<Door, int> {
  Door() : Object(std::make_shared<KVX::Core::TimeSource>()) {
    for (int key : {0, 1}) {
      // The callbacks hold `key` by value, because they run after the loop variable is gone.
      AddState(
          key, [key](Door& door, float) { door.log.push_back("enter " + std::to_string(key)); },
          [key](Door& door, float) {
            door.log.push_back("exec " + std::to_string(key));
            // State 0 asks for 1 and state 1 for 0. The line logged next reads the state again,
            // which shows whether the change was complete when the call returned.
            if (door.switchOnExec) door.State(1 - key);
            door.log.push_back("after exec, state " + std::to_string(door.State()));
          },
          [key](Door& door, float) { door.log.push_back("exit " + std::to_string(key)); });
    }
  }
  std::vector<std::string> log;
  bool switchOnExec = false;
};

TEST(StateMachine, ReenteringTheCurrentStateExitsAndEntersIt) {
  Door door;
  door.State(0);
  door.State(0);
  EXPECT_THAT(door.log, ElementsAre("enter 0", "exit 0", "enter 0"));
  // A state entered again counts as its own predecessor.
  EXPECT_EQ(door.PrevState(), 0);
}

TEST(StateMachine, ATransitionFromInsideExecuteHappensBeforeItReturns) {
  Door door;
  door.State(0);
  door.switchOnExec = true;
  door.Update();
  // State 1 is entered within this update but not executed in it: there is no "exec 1".
  EXPECT_THAT(door.log, ElementsAre("enter 0", "exec 0", "exit 0", "enter 1", "after exec, state 1"));
}

TEST(StateMachine, AnUnknownKeyLeavesNoStateAndNothingExecutes) {
  Door door;
  door.State(1);
  // No state was added under 7, so state 1 is left, nothing is entered, and the update finds
  // nothing to run.
  door.State(7);
  door.Update();
  EXPECT_THAT(door.log, ElementsAre("enter 1", "exit 1"));
  EXPECT_FALSE(door.HasState());
  EXPECT_EQ(door.PrevState(), 1);
}

/// Receives a machine's state messages.
class Spinner : public engine::Component {
  TORVANE_COMPONENT(Spinner, engine::Component)

 public:
  static void Describe(engine::TypeInfo<Spinner>& type) {
    type.Handler("OnSpinEnter", &Spinner::OnSpinEnter).Handler("OnSpinExec", &Spinner::OnSpinExec);
  }
  void OnSpinEnter() { log.push_back("enter"); }
  void OnSpinExec(float time) { log.push_back(time >= 0 ? "exec" : "?"); }
  std::vector<std::string> log;
};
TORVANE_REGISTER(Spinner);

/// A wheel whose machine has one state, 3, that spins it, and starts there.
std::pair<Spinner*, FiniteStateMachine*> SpinningWheel(TestWorld& world) {
  engine::Node* wheel = world->CreateNode("Wheel");
  Spinner* spinner = wheel->Add<Spinner>();
  auto* machine = wheel->Add<FiniteStateMachine>();
  machine->states = {{3, "OnSpinEnter", "OnSpinExec", ""}};
  machine->startState = 3;
  return {spinner, machine};
}

TEST(FiniteStateMachineComponent, SendsItsStateMessagesToItsObjectAndHonoursManualUpdate) {
  TestWorld world;
  auto [spinner, machine] = SpinningWheel(world);
  world.Step(2);
  // The first frame both enters the start state and executes it; the second only executes.
  EXPECT_THAT(spinner->log, ElementsAre("enter", "exec", "exec"));
  machine->manualUpdate = true;
  world.Step(2);
  machine->ForceUpdate();
  // The two frames under manual update add nothing; the third "exec" comes from `ForceUpdate`.
  EXPECT_THAT(spinner->log, ElementsAre("enter", "exec", "exec", "exec"));
  EXPECT_TRUE(world.errors.empty());
}

// Read before its first frame, or after a transition to an unknown id, the component answers "no state" and a forced
// update does nothing, instead of failing.
TEST(FiniteStateMachineComponent, WithoutACurrentStateItAnswersNoStateAndAForcedUpdateDoesNothing) {
  TestWorld world;
  auto [spinner, machine] = SpinningWheel(world);
  machine->manualUpdate = true;
  EXPECT_EQ(machine->State(), FiniteStateMachine::kNoState) << "before the first frame";
  EXPECT_EQ(machine->PrevState(), FiniteStateMachine::kNoState);
  machine->ForceUpdate();
  // Manual update does not hold back the start state: this frame enters 3 without executing it.
  world.Step();
  EXPECT_EQ(machine->State(), 3);
  EXPECT_EQ(machine->PrevState(), FiniteStateMachine::kNoState) << "nothing was current before the start state";
  machine->State(9);
  EXPECT_EQ(machine->State(), FiniteStateMachine::kNoState);
  EXPECT_EQ(machine->PrevState(), 3);
  machine->ForceUpdate();
  EXPECT_THAT(spinner->log, ElementsAre("enter"));
  EXPECT_TRUE(world.errors.empty());
}

}  // namespace
