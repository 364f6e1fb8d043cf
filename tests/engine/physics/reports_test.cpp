/*
 * Moves boxes into, through and away from one another and checks the journal for what each side
 * should hear: an enter once, stays while touching, an exit on parting. Objects and probes are set
 * up first, then the world is stepped and lines are counted. The journal grows through a test
 * unless it is cleared, so later counts include earlier reports. Some tests change the world from
 * inside a report, to check what becomes of reports still due in the same step.
 */
#include "physics_fixture.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

int Count(const std::vector<std::string>& journal, const std::string& line) {
  return static_cast<int>(std::count(journal.begin(), journal.end(), line));
}

TEST_F(PhysicsTest, BothBoxesHearAContactOnceWithNormalsIntoThemselvesInCreationOrder) {
  Rigidbody* left = BodyBox("left", Vec3(-0.6f, 0, 0));
  Rigidbody* right = BodyBox("right", Vec3(0.6f, 0, 0));
  ReportProbe* leftProbe = Listen(left->GetNode());
  ReportProbe* rightProbe = Listen(right->GetNode());
  // The facing sides start 0.2 apart and the box covers 5 * 0.02 = 0.1 a step, so they meet within
  // the five steps.
  left->SetVelocity(Vec3(5, 0, 0));
  Step(5);
  ASSERT_GE(journal.size(), 2u);
  EXPECT_EQ(journal[0], "left:contact-enter:right");
  EXPECT_EQ(journal[1], "right:contact-enter:left");
  EXPECT_EQ(Count(journal, "left:contact-enter:right"), 1);
  ASSERT_EQ(leftProbe->contacts.size(), 1u);
  ASSERT_EQ(rightProbe->contacts.size(), 1u);
  const Contact& hitLeft = leftProbe->contacts[0];
  const Contact& hitRight = rightProbe->contacts[0];
  EXPECT_NEAR(hitLeft.normal.x, -1, 1e-3f) << "from the right box into the left one";
  EXPECT_NEAR(hitRight.normal.x, 1, 1e-3f);
  EXPECT_EQ(hitLeft.rigidbody, right);
  EXPECT_EQ(hitLeft.thisCollider, left->GetNode()->Get<Collider>());
  EXPECT_GT(hitLeft.pointCount, 0);
  // This is the listener's own velocity less the other's, as they were before the impact: 5 - 0
  // for left, 0 - 5 for right.
  EXPECT_NEAR(hitLeft.relativeVelocity.x, 5, 1e-3f) << "the left box came at 5 into a resting one";
  EXPECT_NEAR(hitRight.relativeVelocity.x, -5, 1e-3f);
  // Where the left box's face met the right one's, at x = 0.1, give or take one step's travel.
  for (const ContactPoint& point : hitLeft.Points()) EXPECT_NEAR(point.point.x, 0.1f, 0.1f);
}

TEST_F(PhysicsTest, AContactStaysWhileTouchingAndEndsWhenApart) {
  Box("ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
  Rigidbody* car = BodyBox("car", Vec3(0, 0.5f, 0));
  car->SetUseGravity(true);
  Listen(car->GetNode());
  // The car starts with its underside on the ground's top at y = 0, so of ten steps one gives the
  // enter and at most nine give a stay.
  Step(10);
  EXPECT_EQ(Count(journal, "car:contact-enter:ground"), 1);
  EXPECT_GE(Count(journal, "car:contact-stay:ground"), 8);
  EXPECT_EQ(Count(journal, "car:contact-exit:ground"), 0);
  // With gravity off nothing pulls the car back, so rising 0.2 a step parts them for good and
  // gives a single exit.
  car->SetUseGravity(false);
  car->SetVelocity(Vec3(0, 10, 0));
  Step(5);
  EXPECT_EQ(Count(journal, "car:contact-exit:ground"), 1);
}

TEST_F(PhysicsTest, ATriggerReportsEnterStayAndExitToBothSides) {
  Node* mud = Box("mud", Vec3(0, 0, 3), Vec3(2, 2, 2));
  mud->Get<Collider>()->SetTrigger(true);
  Listen(mud);
  Rigidbody* car = BodyBox("car", Vec3(0));
  Listen(car->GetNode());
  car->SetVelocity(Vec3(0, 0, 50));  // one unit a step
  // The mud spans z = 2 to 4, so the car overlaps it while its centre is between 1.5 and 4.5;
  // eight steps carry it to 8, well past.
  Step(8);
  EXPECT_EQ(Count(journal, "mud:trigger-enter:car"), 1);
  EXPECT_EQ(Count(journal, "car:trigger-enter:mud"), 1);
  EXPECT_GE(Count(journal, "car:trigger-stay:mud"), 1);
  EXPECT_EQ(Count(journal, "car:trigger-exit:mud"), 1);
  EXPECT_EQ(Count(journal, "mud:trigger-exit:car"), 1);
  EXPECT_EQ(Count(journal, "car:contact-enter:mud"), 0) << "a trigger stops nothing";
  EXPECT_NEAR(car->Velocity().z, 50, 1e-3f);
}

TEST_F(PhysicsTest, SwitchingToTriggerInsideAVolumeGivesNoFalseEnterOrExit) {
  Node* mud = Box("mud", Vec3(0), Vec3(4, 4, 4));
  mud->Get<Collider>()->SetTrigger(true);
  Rigidbody* car = BodyBox("car", Vec3(0));
  Listen(car->GetNode());
  Step(2);
  ASSERT_EQ(Count(journal, "car:trigger-enter:mud"), 1);
  // Cleared so that the counts below cover only the switches. As mud stays a trigger, the pair
  // lasts through both, and each of the four steps gives one stay.
  journal.clear();
  auto* collider = car->GetNode()->Get<Collider>();
  collider->SetTrigger(true);
  Step(2);
  collider->SetTrigger(false);
  Step(2);
  EXPECT_EQ(Count(journal, "car:trigger-enter:mud"), 0);
  EXPECT_EQ(Count(journal, "car:trigger-exit:mud"), 0);
  EXPECT_EQ(Count(journal, "car:trigger-stay:mud"), 4);
}

TEST_F(PhysicsTest, ASideThatIsDisabledOrDeactivatedGetsNoExitAndEntersAgainOnReturn) {
  Node* mud = Box("mud", Vec3(0), Vec3(4, 4, 4));
  mud->Get<Collider>()->SetTrigger(true);
  Listen(mud);
  Rigidbody* car = BodyBox("car", Vec3(0));
  Listen(car->GetNode());
  Step();
  auto* collider = car->GetNode()->Get<Collider>();
  collider->SetEnabled(false);
  Step(2);
  EXPECT_EQ(Count(journal, "car:trigger-exit:mud"), 0);
  // Mud stayed enabled, yet it hears no exit either: the pair ends silently for both sides.
  EXPECT_EQ(Count(journal, "mud:trigger-exit:car"), 0);
  collider->SetEnabled(true);
  Step();
  EXPECT_EQ(Count(journal, "car:trigger-enter:mud"), 2);

  car->GetNode()->SetActive(false);
  Step(2);
  EXPECT_EQ(Count(journal, "mud:trigger-exit:car"), 0);
  car->GetNode()->SetActive(true);
  Step();
  // The journal was not cleared, so this is one enter from the start, one after enabling and one
  // after activating.
  EXPECT_EQ(Count(journal, "mud:trigger-enter:car"), 3);
}

TEST_F(PhysicsTest, TriggersOverlappingTriggersReportToBoth) {
  Node* zone = Box("zone", Vec3(0), Vec3(2, 2, 2));
  zone->Get<Collider>()->SetTrigger(true);
  Listen(zone);
  Rigidbody* magnet = BodyBox("magnet", Vec3(0.5f, 0, 0));
  magnet->GetNode()->Get<Collider>()->SetTrigger(true);
  Listen(magnet->GetNode());
  Step();
  // Matching the whole journal also rules out contact reports; zone hears first because it was
  // created first.
  EXPECT_THAT(journal, ElementsAre("zone:trigger-enter:magnet", "magnet:trigger-enter:zone"));
}

TEST_F(PhysicsTest, ACoinDeactivatedByItsFirstReportDropsItsOthers) {
  Node* coin = Box("coin", Vec3(0), Vec3(1, 1, 1));
  coin->Get<Collider>()->SetTrigger(true);
  int collected = 0;
  Listen(coin)->onTriggerEnter = [&](Collider&) {
    ++collected;
    coin->SetActive(false);
  };
  // A car with two colliders that both reach the coin in the same step.
  Rigidbody* car = BodyBox("car", Vec3(0, 0, -0.2f), Vec3(1, 1, 1));
  // The car's own box spans z = -0.7 to 0.3 and the bumper, centred at -0.2 + 0.3 = 0.1, spans
  // -0.15 to 0.35. Both overlap the coin, so a second report is due when the first one deactivates
  // it.
  Node* bumper = world->CreateNode("bumper", car->GetNode());
  bumper->SetLocalPosition(Vec3(0, 0, 0.3f));
  bumper->Add<BoxCollider>()->SetSize(Vec3(0.5f));
  Step(2);
  EXPECT_EQ(collected, 1);
}

TEST_F(PhysicsTest, CallbacksMayDestroyAndDisableDuringDelivery) {
  // a and c touch b from the start, so that both pairs enter in the same step, (a, b) first.
  Rigidbody* a = BodyBox("a", Vec3(-1, 0, 0));
  BodyBox("b", Vec3(0));
  Rigidbody* c = BodyBox("c", Vec3(0, 1, 0));
  // This destroys b while c's report about it is still due in the same step; that report must be
  // dropped, not delivered with a collider that is gone.
  Listen(a->GetNode())->onContactEnter = [&](const Contact& contact) {
    world->DestroyNow(contact.collider->GetNode());
  };
  Listen(c->GetNode());
  Step(3);
  EXPECT_EQ(Count(journal, "a:contact-enter:b"), 1);
  EXPECT_EQ(Count(journal, "c:contact-enter:b"), 0) << "b was destroyed before c's turn";
  EXPECT_THAT(world.errors, IsEmpty());
}

TEST_F(PhysicsTest, FastBodiesAtThreeUnitsAStepDoNotPassThroughWallsOrTriggers) {
  Box("wall", Vec3(0, 0, 10), Vec3(4, 4, 0.5f));
  Node* coin = Box("coin", Vec3(5, 0, 10), Vec3(0.5f, 0.5f, 0.5f));
  coin->Get<Collider>()->SetTrigger(true);
  Rigidbody* car = BodyBox("car", Vec3(0, 0, 0), Vec3(0.5f, 0.5f, 0.5f));
  Rigidbody* runner = BodyBox("runner", Vec3(5, 0, 0), Vec3(0.5f, 0.5f, 0.5f));
  Listen(car->GetNode());
  Listen(runner->GetNode());
  // That is 150 units a second. Unhindered, the car would stand at z = 9 after one step and 12
  // after the next, clear of the wall at 9.75 to 10.25 both times, so looking only at where steps
  // end would miss it. The same holds for the runner and the coin.
  car->SetVelocity(Vec3(0, 0, 3 / kStep));
  runner->SetVelocity(Vec3(0, 0, 3 / kStep));
  Step(8);
  EXPECT_EQ(Count(journal, "car:contact-enter:wall"), 1);
  EXPECT_LT(car->Position().z, 10);
  EXPECT_EQ(Count(journal, "runner:trigger-enter:coin"), 1);
}

TEST_F(PhysicsTest, LayersThatDoNotCollidePassThrough) {
  // Set as (3, 4) and read back below as (4, 3): the order of the layers does not matter.
  physics->SetLayerCollision(3, 4, false);
  Rigidbody* ghost = BodyBox("ghost", Vec3(0));
  ghost->GetNode()->SetLayer(3);
  Node* wall = Box("wall", Vec3(0, 0, 1.2f), Vec3(2, 2, 0.5f));
  wall->SetLayer(4);
  Listen(ghost->GetNode());
  ghost->SetVelocity(Vec3(0, 0, 10));
  Step(10);
  EXPECT_THAT(journal, IsEmpty());
  // The wall ends at z = 1.45, and ten steps of 0.2 take the ghost to about 2.
  EXPECT_GT(ghost->Position().z, 1.5f);
  EXPECT_FALSE(physics->LayersCollide(4, 3));
  EXPECT_TRUE(physics->LayersCollide(3, 3));
}

}  // namespace
}  // namespace engine::testing
