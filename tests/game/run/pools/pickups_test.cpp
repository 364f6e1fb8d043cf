#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/pickups/spawnable_object_type.h"
#include "game/run/pools/run_content_fixture.h"
#include "game/run/triggers/guard_rail_behaviour.h"
#include "game/run/tutorial/torvane_tutorial_manager.h"
#include "game/ui/manager/ui_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using run_testing::RunContentFixture;
using torvane::ObjectType;

// Lane 2 lies at x = 0, so this is also the distance between the two lanes.
constexpr float kLane3X = 3.2375f;

class Pickups : public RunContentFixture {
 protected:
  // Appends a record, so records a test added before stay and get their pools in the same
  // AddNewItems call. The order at the end matters: SetPosition writes x = 0, and ResetBonus then
  // moves the pick-up to its lane. With a quantity of 2, one object is still free afterwards.
  engine::Node* Place(ObjectType type, const std::string& prefab, float z, int lane) {
    pool->poolList.push_back(Record(type, {prefab}, 2));
    pool->AddNewItems({});
    engine::Node* pickup = pool->RequestObject(type);
    pickup->SetPosition({0, 0, z});
    pickup->Send(engine::Name("ResetBonus"), lane);
    return pickup;
  }
};

TEST_F(Pickups, ACoinDrivenThroughIsCountedOnceAndGoesBackToItsPool) {
  engine::Node* car = MakeCar(0);
  engine::Node* coin = Place(ObjectType::BonusMoney, "prefabs/pickups/coin.xml", 30, 2);
  // Read while the coin is out, so its return must raise the number by exactly one.
  const int free = pool->PoolOf(ObjectType::BonusMoney)->FreeCount();
  car->Get<engine::Rigidbody>()->SetVelocity({0, 0, 70});  // faster than the coin's drift of 125 km/h
  // The coin drifts at 125 / 3.6, about 34.7 units a second, so the car gains about 35.3 and
  // closes the gap of 30 in under a second. The rest of the three seconds would show a second
  // report. Setting the velocity in each frame keeps the closing speed steady whatever the contact
  // does to the car.
  for (int frame = 0; frame < 180; ++frame) {
    car->Get<engine::Rigidbody>()->SetVelocity({0, 0, 70});
    Step();
  }
  ASSERT_EQ(listener->heard.size(), 1u);
  EXPECT_EQ(listener->heard[0].type, ObjectType::BonusMoney);
  EXPECT_EQ(listener->heard[0].coinsToGain, 5);
  EXPECT_FALSE(coin->ActiveSelf());
  EXPECT_EQ(pool->PoolOf(ObjectType::BonusMoney)->FreeCount(), free + 1);
  EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

TEST_F(Pickups, BobOnlyTheHeightSoTheLaneAndTheDriftStay) {
  // The car stands far behind, so it cannot take the bolt during the test.
  MakeCar(-200);
  engine::Node* bolt = Place(ObjectType::BonusTurbo, "prefabs/pickups/turbo.xml", 40, 3);
  EXPECT_FLOAT_EQ(bolt->Position().x, kLane3X);
  // Both start outside the heights the bolt can reach, so the first step replaces them.
  float lowest = 100, highest = -100;
  for (int frame = 0; frame < 60; ++frame) {
    Step();
    lowest = std::min(lowest, bolt->Position().y);
    highest = std::max(highest, bolt->Position().y);
  }
  EXPECT_NEAR(bolt->Position().x, kLane3X, 1e-4f) << "the bob must not put the bolt back where it first stood";
  // Sixty steps are one second, which takes the bolt from 40 to about 74.7.
  EXPECT_NEAR(bolt->Position().z, 40 + 125 / 3.6f, 1.0f) << "a second of drift at 125 km/h";
  EXPECT_GT(highest - lowest, 0.15f) << "it does bob";
  EXPECT_LE(highest - lowest, 0.4f + 1e-4f);
}

TEST_F(Pickups, ACoinTheMagnetCatchesRisesToAFlyingCarAndIsTaken) {
  // The fixture makes this tagged node without a TorvaneGameplay, so the test adds one and turns
  // the magnet on before the coin is placed.
  TorvaneGameplay* gameplay = world->FindWithTag(engine::Name("GameplayManagers"))->Add<TorvaneGameplay>();
  gameplay->MagnetActive(true);
  engine::Node* car = MakeCar(0);
  car->Get<engine::Rigidbody>()->SetPosition({0, 5, 0});  // the plane's flying height, held by its constraints
  engine::Node* coin = Place(ObjectType::BonusMoney, "prefabs/pickups/coin.xml", 15, 2);
  // The car stands still while a coin left alone would drift away from it, so a report within this
  // second can only come from the magnet's pull.
  for (int frame = 0; frame < 60 && listener->heard.empty(); ++frame) Step();
  ASSERT_EQ(listener->heard.size(), 1u);
  EXPECT_EQ(listener->heard[0].type, ObjectType::BonusMoney);
  EXPECT_FALSE(coin->ActiveSelf());
}

TEST_F(Pickups, AnExtraTimeClockIsReportedWithoutAFlourishAndNoCarMeansNoCrash) {
  // Added before Place builds the pools, so a flourish would be available if the clock asked for
  // one. The free count of 1 at the end shows that it was not used.
  pool->poolList.push_back(Record(ObjectType::PickupCoins, {"prefabs/effects/pickup_coins.xml"}, 1));
  engine::Node* clock = Place(ObjectType::BonusTime, "prefabs/pickups/extra_time.xml", 10, 2);
  Step(30);  // no object tagged "Player": the pick-up drifts on and looks again each step
  EXPECT_GT(clock->Position().z, 10);
  // The clock has drifted for half a second, so the car is set 8 behind where it is now. At 60
  // against about 34.7 it gains some 25 a second and arrives in about a third of a second, well
  // inside the limit of 60 frames.
  engine::Node* car = MakeCar(clock->Position().z - 8);
  for (int frame = 0; frame < 60 && listener->heard.empty(); ++frame) {
    car->Get<engine::Rigidbody>()->SetVelocity({0, 0, 60});
    Step();
  }
  ASSERT_EQ(listener->heard.size(), 1u);
  EXPECT_EQ(listener->heard[0].type, ObjectType::BonusTime);
  EXPECT_EQ(car->ChildCount(), 0) << "no effect for the clock";
  EXPECT_EQ(pool->PoolOf(ObjectType::PickupCoins)->FreeCount(), 1);
}

class GuardRail : public RunContentFixture {};

// The limit is exclusive: with the rail at 100, a car at 130 is exactly 30 past and the rail
// stays, while 130.01 sends it back. The distance is measured to the player's car, so the other
// vehicle going by changes nothing.
TEST_F(GuardRail, TellsTheCarAboutTheMudAndReturnsOnlyOnceTheCarIsMoreThan30Past) {
  pool->poolList = {Record(ObjectType::CentralGuardRail, {"prefabs/pickups/central_guard_rail.xml"}, 1)};
  pool->AddNewItems({});
  engine::Node* rail = pool->RequestObject(ObjectType::CentralGuardRail);
  rail->SetPosition({0, 0, 100});
  engine::Node* traffic = world->CreateNode("TrafficVehicle", level);
  traffic->SetPosition({0, 0, 80});
  traffic->Add<engine::Rigidbody>()->SetUseGravity(false);
  traffic->Add<engine::BoxCollider>()->SetSize({2, 1.4f, 4});
  // In the 90 steps below it covers 45 units, from 80 to 125, and so passes the rail's origin at
  // 100.
  traffic->Get<engine::Rigidbody>()->SetVelocity({0, 0, 30});
  Step(90);  // traffic through the trail, with no car yet
  EXPECT_TRUE(rail->ActiveSelf());
  engine::Node* car = MakeCar(129.5f);
  Step();
  EXPECT_TRUE(rail->ActiveSelf()) << "29.5 past";
  car->Get<engine::Rigidbody>()->SetPosition({0, 0, 130});
  Step();
  EXPECT_TRUE(rail->ActiveSelf()) << "30 past stays";
  car->Get<engine::Rigidbody>()->SetPosition({0, 0, 130.01f});
  Step();
  EXPECT_FALSE(rail->ActiveSelf()) << "30.01 past goes back";
  const auto* box = pool->PoolOf(ObjectType::CentralGuardRail)->Objects()[0].Object()->Get<engine::BoxCollider>();
  // This keeps the trigger clear of the car when the rail goes back: the car's box is 4.2 long, so
  // at 30 past its rear is at 27.9, beyond the trigger's end.
  EXPECT_LT(box->Center().z + box->Size().z / 2, 27) << "the trigger ends under 27 ahead of its origin";
}

TEST(Tutorial, TapsOnOneSideNeverShowThePopupAndTheScriptGuardsItsEnds) {
  engine::testing::TestWorld world;
  // What a tutorial run requires: the UI manager and the run beside the tutorial.
  world->CreateNode("UIManager")->Add<UIManager>();
  engine::Node* managers = world->CreateNode("GameplayManagers");
  managers->SetTag(engine::Name("GameplayManagers"));
  managers->Add<TorvaneGameplay>();
  auto* tutorial = managers->Add<TorvaneTutorialManager>();
  ASSERT_TRUE(tutorial->TutorialActive()) << "a new player has the tutorial to play";
  tutorial->Initialize();
  using Action = TorvaneTutorialManager::TutorialActions;
  // Twenty taps on one side do not make up for the missing ones on the other: each side is counted
  // by itself.
  for (int tap = 0; tap < 20; ++tap) tutorial->OnInputProcessed(Action::TapRight);
  EXPECT_FALSE(tutorial->IsTutorialOnScreen());
  EXPECT_EQ(tutorial->CurrentTutorial(), TorvaneTutorialManager::TutorialType::FreeDrive);
  for (int tap = 0; tap < 4; ++tap) tutorial->OnInputProcessed(Action::TapLeft);
  EXPECT_TRUE(tutorial->IsTutorialOnScreen()) << "four taps on each side";
  // No time has been run since the popup appeared, so this tap falls within its first second.
  tutorial->OnInputProcessed(Action::TapEverywhere);
  EXPECT_TRUE(tutorial->IsTutorialOnScreen()) << "a tap in the first second is ignored";

  // The scripted spawns: three timers, and nothing past them.
  for (int step = 0; step < 3; ++step) tutorial->ResetTutorialTimer();
  tutorial->UpdateTutorial(10);
  tutorial->ResetTutorialTimer();
  tutorial->UpdateTutorial(10);
  // There have been four resets against three timers by now, so the index must read -1 rather than
  // run past the end.
  EXPECT_EQ(tutorial->NextTutorialIndex(), -1);
  EXPECT_FALSE(tutorial->IsCurrentTutorialCar(managers)) << "no scripted car yet";
  EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

// A scene wired wrong says so: a tutorial run started without the run beside the tutorial names the tutorial and
// what it lacks, and stands down: taps on both sides then show no popup.
TEST(Tutorial, StartedWithoutTheRunItNamesWhatIsMissingAndStandsDown) {
  engine::testing::TestWorld world;
  world->CreateNode("UIManager")->Add<UIManager>();
  engine::Node* managers = world->CreateNode("GameplayManagers");
  managers->SetTag(engine::Name("GameplayManagers"));
  auto* tutorial = managers->Add<TorvaneTutorialManager>();
  tutorial->Initialize();
  // An ASSERT, because the next lines call front(), which needs at least one error in the list.
  ASSERT_FALSE(world.errors.empty());
  EXPECT_NE(world.errors.front().find("TorvaneTutorialManager"), std::string::npos) << world.errors.front();
  EXPECT_NE(world.errors.front().find("TorvaneGameplay"), std::string::npos) << world.errors.front();

  using Action = TorvaneTutorialManager::TutorialActions;
  // The same four taps on each side bring up the popup in the test above, so its absence here
  // shows that the tutorial has stood down.
  for (int tap = 0; tap < 4; ++tap) {
    tutorial->OnInputProcessed(Action::TapLeft);
    tutorial->OnInputProcessed(Action::TapRight);
  }
  EXPECT_FALSE(tutorial->IsTutorialOnScreen());
}

}  // namespace
