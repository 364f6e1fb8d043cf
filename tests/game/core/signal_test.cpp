/*
 * Checks who hears a Signal, and in what order, when its targets change between deliveries or from
 * inside a handler. A target is a node together with a handler name, and Invoke calls the targets
 * in the order in which they were added. The listeners append to one shared vector, heard, and
 * whenHeard lets a test change the signal in the middle of a delivery, so comparing that vector
 * shows both who was called and when.
 */
#include "game/core/signal.h"
#include "engine/scene/node.h"
#include "support/test_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using engine::testing::TestWorld;
using KVX::Core::Signal;
using ::testing::ElementsAre;

/// Writes down each signal it hears; its handlers can change the signal that is being delivered.
class Listener : public engine::Component {
  TORVANE_COMPONENT(Listener, engine::Component)

 public:
  static void Describe(engine::TypeInfo<Listener>& type) {
    // AddTarget refers to handlers by these names and not by the names of the methods.
    type.Handler("Signal_OnA", &Listener::OnA).Handler("Signal_OnB", &Listener::OnB);
  }
  void OnA() {
    heard->push_back(GetNode()->GetName() + ".A");
    // Runs after the entry is written, so a listener that removes itself is still on record for
    // this delivery.
    if (whenHeard) whenHeard();
  }
  void OnB(int value) { heard->push_back(GetNode()->GetName() + ".B" + std::to_string(value)); }

  // Points to the fixture's vector. It must be set before the first signal arrives, as Make does,
  // because the handlers use it unchecked.
  std::vector<std::string>* heard = nullptr;
  std::function<void()> whenHeard;
};
TORVANE_REGISTER(Listener);

class Signals : public ::testing::Test {
 protected:
  Listener* Make(const char* name) {
    Listener* listener = world->CreateNode(name)->Add<Listener>();
    listener->heard = &heard;
    return listener;
  }
  TestWorld world;
  Signal signal = Signal::CreateVoid();
  std::vector<std::string> heard;
};

TEST_F(Signals, DuplicatesAreDeliveredTwiceInOrderAndOneRemoveTakesBoth) {
  Listener* a = Make("a");
  Listener* b = Make("b");
  signal.AddTarget(a->GetNode(), "Signal_OnA");
  signal.AddTarget(b->GetNode(), "Signal_OnA");
  signal.AddTarget(a->GetNode(), "Signal_OnA");
  signal.Invoke();
  // Takes out both entries of "a". The first delivery gave a, b, a, so the second adds only b.
  signal.RemoveTarget(a->GetNode(), "Signal_OnA");
  signal.Invoke();
  EXPECT_THAT(heard, ElementsAre("a.A", "b.A", "a.A", "b.A"));
}

TEST_F(Signals, RemovalsDuringADeliveryTakeEffectFromTheNextOne) {
  Listener* a = Make("a");
  Listener* b = Make("b");
  Listener* c = Make("c");
  for (Listener* each : {a, b, c}) signal.AddTarget(each->GetNode(), "Signal_OnA");
  // "a" removes itself and the later "c": "c" still hears this delivery, neither hears the next.
  a->whenHeard = [&] {
    // Names the node alone, while the next call gives node and handler; both forms have to leave
    // the running delivery untouched.
    signal.RemoveTarget(a->GetNode());
    signal.RemoveTarget(c->GetNode(), "Signal_OnA");
  };
  signal.Invoke();
  a->whenHeard = nullptr;
  signal.Invoke();
  EXPECT_THAT(heard, ElementsAre("a.A", "b.A", "c.A", "b.A"));
}

TEST_F(Signals, RemovingAllDuringADeliveryFinishesItAndKeepsTargetsAddedAfter) {
  Listener* a = Make("a");
  Listener* b = Make("b");
  signal.AddTarget(a->GetNode(), "Signal_OnA");
  signal.AddTarget(b->GetNode(), "Signal_OnA");
  a->whenHeard = [&] { signal.RemoveAllTargets(); };
  signal.Invoke();
  // The signal has no targets by now, so this adds nothing to heard.
  signal.Invoke();
  // Keeps "a" from emptying the signal again in the last delivery.
  a->whenHeard = nullptr;
  signal.AddTarget(a->GetNode(), "Signal_OnA");
  signal.Invoke();
  EXPECT_THAT(heard, ElementsAre("a.A", "b.A", "a.A"));
}

TEST_F(Signals, AnArgumentReachesHandlersThatTakeItAndThoseThatDoNot) {
  Listener* a = Make("a");
  signal.AddTarget(a->GetNode(), "Signal_OnB");
  signal.AddTarget(a->GetNode(), "Signal_OnA");
  // This node has no Listener. Delivery passes over it without logging an error.
  signal.AddTarget(world->CreateNode("deaf"), "Signal_OnA");
  // OnB gets the 7 as its parameter; OnA takes none and is called all the same.
  signal.Invoke(7);
  EXPECT_THAT(heard, ElementsAre("a.B7", "a.A"));
  EXPECT_TRUE(world.errors.empty()) << "no receiver is required";
}

TEST_F(Signals, ATargetAddedByAHandlerHearsOnlyLaterDeliveries) {
  Listener* a = Make("a");
  Listener* b = Make("b");
  signal.AddTarget(a->GetNode(), "Signal_OnA");
  a->whenHeard = [&] {
    // "b" joins while the first Invoke is running and is not called by it: that delivery gives a.A
    // alone, the next a.A and then b.A.
    signal.AddTarget(b->GetNode(), "Signal_OnA");
    a->whenHeard = nullptr;
  };
  signal.Invoke();
  signal.Invoke();
  EXPECT_THAT(heard, ElementsAre("a.A", "a.A", "b.A"));
}

}  // namespace
