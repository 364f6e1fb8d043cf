/*
 * Checks how a traffic car answers being rammed, shot, knocked away and reset. The fixture moves
 * the player's box by hand at the car's own forward speed plus a chosen closing speed, so a hit
 * does not depend on how fast the car drives. The outcome follows from the lane and the side of
 * the contact: a swerve, a push into the next lane or destruction. Resets are tested on their own
 * because cars are reused and must not carry a swerve or a blast-zone mark into their next use.
 */
#include "game/core/app/test_services.h"
#include "game/progression/achievements/torvane_achievements.h"
#include "traffic_fixture.h"

namespace {

using traffic_testing::TrafficWorld;

/// The player box driven by hand into a car: from behind along the car's lane, or from the side.
class ContactWorld : public TrafficWorld {
 protected:
  // Starts 6 behind and closes at 10 for half a second, which is 5 units. The centres do not meet,
  // but the two boxes do.
  void RamFromBehind(OpponentKinematics* car, float closingSpeed) {
    const engine::Vec3 at = car->GetNode()->Position();
    player->SetPosition({at.x, 0, at.z - 6});
    DriveAlong(car, engine::Vec3(0, 0, closingSpeed), 0.5f);
  }
  // `side` is 1 for the right and -1 for the left. The player starts 3 units out and moves 15 *
  // 0.2 = 3 units towards the car's line.
  void RamFromSide(OpponentKinematics* car, float side) {
    const engine::Vec3 at = car->GetNode()->Position();
    player->SetPosition({at.x + side * 3, 0, at.z});
    DriveAlong(car, engine::Vec3(-side * 15, 0, 0), 0.2f);
  }
  // Moves the kinematic player with the car plus `relative`, for `seconds`.
  void DriveAlong(OpponentKinematics* car, engine::Vec3 relative, float seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      // Read again in each frame, because the contact changes the car's speed and a value from
      // before it would spoil the closing speed.
      const engine::Vec3 v = car->OpponentRigidbody()->Velocity();
      playerBody->SetVelocity(engine::Vec3(0, 0, v.z) + relative);
      world.Step();
    }
    playerBody->SetVelocity({0, 0, 0});
    // Parked far behind, so the box does not touch a car again while the test steps on.
    player->SetPosition({0, 0, -500});
  }
};

TEST_F(ContactWorld, ARearHitMakesTheCarSwerveOnceAndThenSteerNormally) {
  OpponentKinematics* car = MakeCar(2, 0);
  RamFromBehind(car, 10);
  ASSERT_GT(car->BackCollisionTime(), 0) << "the rear contact counts";
  EXPECT_EQ(car->SideAcc(), OpponentKinematics::kSwerveSideAcc);
  EXPECT_FALSE(car->IsExploded());
  // The time counts down, so a smaller value after the second hit shows that it kept running; a
  // restarted swerve would bring it back up.
  const float swerveLeft = car->BackCollisionTime();
  RamFromBehind(car, 10);
  EXPECT_LT(car->BackCollisionTime(), swerveLeft) << "a second rear contact while swerving does not start over";
  Step(1.6f);
  EXPECT_EQ(car->SideAcc(), 180);
}

TEST_F(ContactWorld, ASideHitDestroysACarAtTheRoadEdgeAndPushesOneInside) {
  OpponentKinematics* edge = MakeCar(0, 0);
  // 200 units away from the first car, so ramming one leaves the other alone.
  OpponentKinematics* inside = MakeCar(2, 200);
  RamFromSide(edge, 1);
  EXPECT_TRUE(edge->IsExploded());
  RamFromSide(inside, -1);
  EXPECT_FALSE(inside->IsExploded());
  // Hit from the left, the car goes one lane up, from 2 to 3. The car in lane 0 was hit from the
  // right and had no lane left to go to.
  EXPECT_EQ(inside->CurrentLane(), 3) << "pushed away from the side it was hit on";
  Step(2);
  EXPECT_NEAR(inside->OpponentRigidbody()->Position().x, TorvaneEnvironment::LaneX(3), 0.3f);
}

TEST_F(ContactWorld, AResetGivesBackTheSideAccelerationOfAnInterruptedSwerve) {
  OpponentKinematics* car = MakeCar(2, 0);
  RamFromBehind(car, 10);
  ASSERT_EQ(car->SideAcc(), OpponentKinematics::kSwerveSideAcc);
  car->OnReset();
  EXPECT_EQ(car->SideAcc(), 180);
  // Below zero means that no swerve is running; during one the value is positive.
  EXPECT_LT(car->BackCollisionTime(), 0);
}

TEST_F(ContactWorld, TheTankShotHitsLiveCarsOnItsSideOnlyAndAResetLeavesTheArea) {
  OpponentKinematics* right = MakeCar(4, 0);
  OpponentKinematics* left = MakeCar(0, 0);
  // Both cars are marked as inside the zone, so only the side can decide which one the shot
  // destroys.
  for (OpponentKinematics* car : {right, left}) car->OnTankShotAreaEnter();
  right->OnTankShot(true);
  left->OnTankShot(true);
  EXPECT_TRUE(right->IsExploded());
  EXPECT_FALSE(left->IsExploded());
  right->OnReset();
  EXPECT_FALSE(right->InsideTankShotArea());
  // The reset has also cleared the explosion, so this second shot would show if the mark had
  // stayed.
  right->OnTankShot(true);
  EXPECT_FALSE(right->IsExploded()) << "a recycled car is out of the blast zone";
}

TEST_F(ContactWorld, AKnockedAwayCarIsDestroyedOnceItLeavesTheRoad) {
  OpponentKinematics* car = MakeCar(3, 0);
  car->OnFiretruckHit();
  EXPECT_TRUE(car->IsWandering());
  Step(3);
  EXPECT_GT(std::abs(car->OpponentRigidbody()->Position().x), OpponentKinematics::kRoadEdge);
  EXPECT_TRUE(car->IsExploded());
}

// Every way a car is destroyed counts towards the destroyed-vehicle achievements: shot down once, knocked away once
// when hit and once more when it leaves the road.
TEST_F(ContactWorld, ShotDownAndKnockedAwayCarsCountAsDestroyedVehicles) {
  // Set up before the achievements component and kept until the test ends, so the services are in
  // place whenever a count is made.
  torvane::testing::TestServices services;
  TorvaneAchievements* achievements = world->CreateNode("Achievements")->Add<TorvaneAchievements>();
  world.Step();
  const auto destroyed = [&](torvane::AchievementType type) { return achievements->GetAchievement(type)->Counter(); };
  using torvane::AchievementType;

  MakeCar(1, 0)->OnOpponentDestroyed();
  EXPECT_EQ(destroyed(AchievementType::DESTROY_VEHICLE_EASY), 1);
  EXPECT_EQ(destroyed(AchievementType::DESTROY_VEHICLE_MEDIUM), 1);

  OpponentKinematics* knocked = MakeCar(3, 100);
  knocked->OnFiretruckHit();
  // One from the car shot down above and one from this hit. The car has not exploded yet; the
  // third comes during the next three seconds.
  EXPECT_EQ(destroyed(AchievementType::DESTROY_VEHICLE_EASY), 2);
  Step(3);
  ASSERT_TRUE(knocked->IsExploded());
  EXPECT_EQ(destroyed(AchievementType::DESTROY_VEHICLE_EASY), 3);
  EXPECT_EQ(destroyed(AchievementType::DESTROY_VEHICLE_MEDIUM), 3);
}

}  // namespace
