/*
 * Sends named messages to objects and checks who receives them, in what order, and what happens to
 * those that don't fit or find nobody. Handlers write to the shared Journal, while mismatches and
 * missing required receivers appear in world.errors. Tests clear the Journal after building their
 * objects, so that only the effects of the messages are compared.
 */
#include "engine/scene/world.h"
#include "probes.h"
#include "support/test_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class Messages : public ::testing::Test {
 protected:
  void SetUp() override { Journal().clear(); }
  Probe* AddProbe(const char* name, Node* parent = nullptr) { return world->CreateNode(name, parent)->Add<Probe>(); }
  TestWorld world;
};

TEST_F(Messages, ArgumentsReachHandlersOfTheirTypeAndAParameterlessHandlerAcceptsAny) {
  Probe* probe = AddProbe("car");
  Node* node = probe->GetNode();
  Journal().clear();
  Timer timer{"ff", 3};
  node->Send("Ping", 42);
  node->Send("Count", 7);
  node->Send("Steer", Lane::Right);
  // A plain integer is accepted for an enum parameter: 0 arrives as Lane::Left.
  node->Send("Steer", 0);
  node->Send("Scale", 2.5f);
  // An integer also fits a float parameter. The entries show ten times the value, so 2.5 appears
  // as 25 and 3 as 30.
  node->Send("Scale", 3);
  node->Send("Expired", Arg::Of(timer));
  node->Send("Pressed", probe);
  EXPECT_THAT(Journal(), ElementsAre("car:Ping", "car:Count 7", "car:Steer Right", "car:Steer Left", "car:Scale 25",
                                     "car:Scale 30", "car:Expired ff", "car:Pressed by car"));
  EXPECT_TRUE(world.errors.empty());
}

TEST_F(Messages, AMismatchedArgumentIsALoggedErrorAndTheHandlerIsNotCalled) {
  Node* node = AddProbe("car")->GetNode();
  Journal().clear();
  node->Send("Count", "seven");
  // A missing argument counts as a mismatch too, giving the second error.
  node->Send("Count");
  EXPECT_TRUE(Journal().empty());
  ASSERT_EQ(world.errors.size(), 2u);
  EXPECT_THAT(world.errors[0], HasSubstr("\"Count\""));
  EXPECT_THAT(world.errors[0], HasSubstr("string"));
}

TEST_F(Messages, DisabledComponentsReceiveButInactiveObjectsDoNot) {
  Probe* probe = AddProbe("car");
  probe->SetEnabled(false);
  Journal().clear();
  // Send returns whether anything received the message; the component's enabled state plays no
  // part, the object's active state does.
  EXPECT_TRUE(probe->GetNode()->Send("Ping"));
  probe->GetNode()->SetActive(false);
  EXPECT_FALSE(probe->GetNode()->Send("Ping"));
  EXPECT_THAT(Journal(), ElementsAre("car:Ping"));
}

TEST_F(Messages, ARequiredReceiverThatIsMissingIsALoggedErrorAndEveryUnansweredMessageIsCounted) {
  Node* node = world->CreateNode("empty");
  Node* car = AddProbe("car")->GetNode();
  EXPECT_FALSE(node->Send("Ping"));
  EXPECT_TRUE(world.errors.empty());
  // The last argument makes a receiver required. The same unanswered Ping logged nothing when sent
  // without it.
  node->Send("Ping", {}, true);
  EXPECT_EQ(world.errors.size(), 1u);
  // Answered messages do not count; a broadcast or a send upwards that nobody answers does, once per call.
  car->Send("Ping");
  node->Broadcast("Honk");
  car->SendUpwards("Honk");
  // Ping is counted twice for the two sends to the empty node, and Honk twice for one broadcast
  // and one send upwards. The Ping that car answered adds nothing.
  EXPECT_THAT(world->UnreceivedMessages(), ElementsAre(std::pair(Name("Honk"), 2u), std::pair(Name("Ping"), 2u)));
}

TEST_F(Messages, AMessageReachesEveryComponentOfTheObjectInOrderAndADerivedHandlerReplacesItsBase) {
  Node* node = world->CreateNode("car");
  node->Add<Probe>();
  node->Add<LoudProbe>();
  Journal().clear();
  node->Send("Ping");
  // LoudProbe gives one entry, not two, so its handler runs in place of the one it inherits.
  EXPECT_THAT(Journal(), ElementsAre("car:Ping", "car:PING"));
}

TEST_F(Messages, ABroadcastWalksASnapshotInHierarchyOrderAndSkipsWhatReceiversDeactivate) {
  Probe* level = AddProbe("level");
  Probe* first = AddProbe("first", level->GetNode());
  AddProbe("inner", first->GetNode());
  AddProbe("second", level->GetNode());
  Probe* third = AddProbe("third", level->GetNode());
  Journal().clear();
  level->GetNode()->Broadcast("Ping");
  EXPECT_THAT(Journal(), ElementsAre("level:Ping", "first:Ping", "inner:Ping", "second:Ping", "third:Ping"));
  Journal().clear();
  third->GetNode()->SetActive(false);
  world->CreateNode("late", level->GetNode())->Add<Probe>();
  // Hiding "third" and adding "late" also write entries, which are dropped here.
  Journal().clear();
  level->GetNode()->Broadcast("Ping");
  EXPECT_THAT(Journal(), ElementsAre("level:Ping", "first:Ping", "inner:Ping", "second:Ping", "late:Ping"));
}

/// Destroys its sibling "b" at once when pinged.
class Wrecker : public Component {
  TORVANE_COMPONENT(Wrecker, Component)

 public:
  static void Describe(TypeInfo<Wrecker>& type) { type.Handler("Ping", &Wrecker::Ping); }
  void Ping() {
    // The object must have a parent, as that is where the sibling is looked up. If "b" is already
    // gone, nothing happens.
    if (Node* victim = GetNode()->Parent()->FindChild("b")) GetWorld().DestroyNow(victim);
  }
};

TEST_F(Messages, AReceiverThatDestroysItsSiblingsNowDuringABroadcastIsSafe) {
  Probe* level = AddProbe("level");
  AddProbe("a", level->GetNode());
  Probe* b = AddProbe("b", level->GetNode());
  // Added after the Probe on "a", so "a:Ping" is written before "b" is destroyed. The broadcast
  // then has to pass over "b", which gets no Ping.
  level->GetNode()->FindChild("a")->Add<Wrecker>();
  Ref<Probe> gone = b;
  Journal().clear();
  level->GetNode()->Broadcast("Ping");
  EXPECT_FALSE(gone);
  EXPECT_THAT(Journal(), ElementsAre("level:Ping", "a:Ping", "b:disable", "b:destroy"));
}

TEST_F(Messages, AMessageNamingARoutineStartsItAndItRunsAtOnceToItsFirstWait) {
  Probe* probe = AddProbe("light");
  // Lets the probe's first frame pass, so its begin step does not mix with the routine's entries.
  world.Step();
  Journal().clear();
  probe->GetNode()->Send("Blink");
  EXPECT_THAT(Journal(), ElementsAre("light:blink on"));
  world.Step(20);
  // The wait is still running after 20 frames and has ended by the 40th.
  EXPECT_THAT(Journal(), ElementsAre("light:blink on"));
  world.Step(20);
  EXPECT_THAT(Journal(), ElementsAre("light:blink on", "light:blink off"));
}

}  // namespace
}  // namespace engine::testing
