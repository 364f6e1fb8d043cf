/*
 * Drives a car along a straight road 5000 long by sending it input messages or calling its drive
 * component, then stepping the world and reading the lane, speed and request time back. The shared
 * fixture builds physics, car and road in that order, starts the streamer and steps once, so a
 * test begins with a running car. Times are counted in steps, 60 to the second.
 */
#include "../road_fixture.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "game/run/environment/torvane_environment.h"
#include "game/track/vehicles/lane_drive/player_drive.h"
#include "game/track/vehicles/simple/vehicle_physics_simple.h"

namespace racing_testing {
namespace {

/// The lane-change script on a simple vehicle running along a long straight road of the game's width.
class LaneDrive : public track_testing::RoadFixture {
 protected:
  LaneDrive() {
    physics = &world->AddSystem(std::make_unique<engine::PhysicsWorld>(*world));
    world->SetPhysics(physics);
    physics->SetGravity({0, 0, 0});
    body = car->Add<engine::Rigidbody>();
    body->SetMass(100);
    body->SetSleepThreshold(0);
    body->SetConstraints(engine::kFreezeRotation | engine::kFreezePositionY);
    car->Add<engine::BoxCollider>()->SetSize({2, 1.4f, 4.2f});
    car->Add<VehiclePhysicsSimple>();
    drive = car->Add<PlayerDrive>();
    NeverendingBlock* road = MakeBlock({.name = "Road", .length = 5000, .cacheSize = NeverendingBlock::CacheSize::Big});
    MakeStreamer({Ambient(torvane::AmbientName::BEACH, {road})});
    streamer->OnStartGame();
    world.Step();
  }

  // The lane table holds fractions of half the road's width of 17.5, so a table value of 0.4 would
  // lie at 8.75 x 0.4 = 3.5 from the middle.
  float LaneX(int lane) const { return 17.5f * 0.5f * TorvaneEnvironment::lanes[lane]; }

  engine::PhysicsWorld* physics = nullptr;
  engine::Rigidbody* body = nullptr;
  PlayerDrive* drive = nullptr;
};

TEST_F(LaneDrive, HeldInputsStepLaneByLaneToTheEdgeAndBothTogetherHoldTheLane) {
  const struct {
    const char* down;
    const char* up;
    int lane;
  } holds[] = {{"OnRightInputDown", "OnRightInputUp", 4}, {"OnLeftInputDown", "OnLeftInputUp", 0}};
  for (const auto& hold : holds) {
    car->Send(hold.down);
    world.Step(240);
    car->Send(hold.up);
    world.Step(60);
    EXPECT_EQ(drive->CurrentLane(), hold.lane) << hold.down;
    EXPECT_NEAR(car->Position().x, LaneX(hold.lane), 0.01f) << hold.down;
  }
  // The last hold left the car in lane 0, where left has nowhere to go. Right alone would move it,
  // so staying in lane 0 shows that the two cancel out.
  car->Send("OnLeftInputDown");
  car->Send("OnRightInputDown");
  world.Step(120);
  EXPECT_EQ(drive->CurrentLane(), 0);
  EXPECT_GT(car->Position().z, 20) << "the fixed pedal drives it along";
}

TEST_F(LaneDrive, ACollisionHoldsTheSpeedDownForTwoSecondsAndDeathKeepsSeventyPercent) {
  world.Step(60 * 6);
  EXPECT_FLOAT_EQ(drive->LinearVelocity(), 30);
  drive->OnContactEnter(engine::Contact{});
  // These 110 steps are about 1.83 s, still inside the two seconds of the hold. The 70 that follow
  // bring the total to 3 s, one second past it, in which the speed climbs from 10 to about 16.
  world.Step(60 + 50);
  EXPECT_FLOAT_EQ(drive->LinearVelocity(), 10);
  world.Step(60 + 10);
  EXPECT_NEAR(drive->LinearVelocity(), 16, 0.5f);
  drive->OnDead();
  EXPECT_NEAR(drive->LinearVelocity(), 0.7f * 16, 0.4f);
  EXPECT_TRUE(drive->PlayerIsDead());
}

TEST_F(LaneDrive, PressesCountOnlyOnceTheAccelerationHasStarted) {
  car->Send("OnLeftInputDown");
  EXPECT_EQ(drive->LastLeftRequestTime(), -1);
  car->Send("OnAccelerationStarted");
  world.Step();
  car->Send("OnLeftInputDown");
  EXPECT_GE(drive->LastLeftRequestTime(), 0);
}

}  // namespace
}  // namespace racing_testing
