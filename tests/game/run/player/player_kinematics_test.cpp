#include "car_fixture.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace player_testing {
namespace {

class CarControl : public CarFixture {};

/// The time-out stop from each speed and each state a cruising car can be in, with no drag to help it: the car
/// must come to rest, and the run end, within a bound that the deceleration gives.
TEST_F(CarControl, StopsAtTheTimeOutFromEverySpeedAndState) {
  struct Case {
    std::string name;
    float overVmax;  // units/s above the target speed at the time-out
    void (*state)(PlayerKinematics&);
  };
  const Case cases[] = {
      {"slow", -50, [](PlayerKinematics&) {}},
      {"just below the target", -1, [](PlayerKinematics&) {}},
      {"just above the target", 0.5f, [](PlayerKinematics&) {}},
      {"in the coasting band", 9.5f, [](PlayerKinematics&) {}},
      {"far above the target", 40, [](PlayerKinematics&) {}},
      {"after a turbo", 5,
       [](PlayerKinematics& car) {
         car.OnTurboActive(true);
         car.OnTurboActive(false);
       }},
      {"in a turbo", 5, [](PlayerKinematics& car) { car.OnTurboActive(true); }},
      {"in a truck-turbo boost", 5, [](PlayerKinematics& car) { car.OnSlipstreamActive(true); }},
      {"drafting", 5, [](PlayerKinematics& car) { car.DraftOn(true); }},
      {"on the mud", 5, [](PlayerKinematics& car) { car.OnEnterCentralMud(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kinematics->OnStartGame();
    kinematics->OnStartPlayerRun();
    Drive(Vmax() + c.overVmax);
    c.state(*kinematics);
    Drive(body->Velocity().z);
    const float speed = body->Velocity().z;
    kinematics->OnTimeEnded();
    ASSERT_TRUE(kinematics->PlayerIsStopping());
    // Braking at |forwardAcc| from any speed above 1, plus the backward braking above the band.
    const float bound = speed / std::abs(kinematics->ForwardAcceleration()) + 2;
    const float took = StepUntilDead(bound);
    EXPECT_GT(took, 0) << "still at " << body->Velocity().z << " units/s after " << bound << " s";
    EXPECT_FLOAT_EQ(body->Velocity().z, 0);
    EXPECT_EQ(body->Constraints(), PlayerKinematics::kFrozenConstraints);
    kinematics->OnExitCentralMud();
  }
}

TEST_F(CarControl, CoastsJustAboveItsTargetSpeedWhileDriving) {
  kinematics->OnStartPlayerRun();
  Drive(Vmax() + 5);
  world.Step(60);
  EXPECT_NEAR(body->Velocity().z, Vmax() + 5, 0.01f) << "no push and no drag between the target and 10 above it";
  Drive(Vmax() + 15);
  world.Step(10);
  EXPECT_LT(body->Velocity().z, Vmax() + 10.5f) << "braked back into the band";
}

/// At 60 frames a second over physics steps of 50 a second, the drawn car must advance by the same amount every frame
/// and the simulated one by its speed: turning the nose through lane changes must not pull the body back to the drawn
/// pose.
TEST_F(CarControl, AnInterpolatedCarIsDrawnMovingEvenlyAtItsSpeed) {
  body->SetInterpolate(true);
  kinematics->OnStartPlayerRun();
  Drive(Vmax());
  world.Step(30);
  const float speed = body->Velocity().z;
  const float simulatedFrom = body->Position().z;
  float drawnBefore = car->Position().z;
  float shortest = 1e9f, longest = 0;
  for (int frame = 0; frame < 60; ++frame) {
    if (frame == 0) kinematics->ForceOneLaneDx(true);
    if (frame == 30) kinematics->ForceOneLaneSx(true);
    world.Step();
    const float drawn = car->Position().z;
    shortest = std::min(shortest, drawn - drawnBefore);
    longest = std::max(longest, drawn - drawnBefore);
    drawnBefore = drawn;
  }
  EXPECT_NEAR(body->Position().z - simulatedFrom, speed, speed * 0.03f) << "one second at " << speed << " units/s";
  EXPECT_NEAR(shortest, speed / 60, speed / 60 * 0.05f);
  EXPECT_NEAR(longest, speed / 60, speed / 60 * 0.05f);
}

/// The mud shakes the car up and down and yaws it, but the car still covers the ground its speed shows: the wobble
/// must not write the drawn pose, which lags the simulated one, back into the body.
TEST_F(CarControl, OnTheMudAnInterpolatedCarCoversTheGroundItsSpeedShowsAndShakes) {
  body->SetInterpolate(true);
  kinematics->OnStartPlayerRun();
  Drive(Vmax());
  kinematics->OnEnterCentralMud();
  world.Step(30);
  const float from = body->Position().z;
  float byVelocity = 0, lowest = 1e9f, highest = -1e9f;
  for (int frame = 0; frame < 60; ++frame) {
    world.Step();
    byVelocity += body->Velocity().z / 60;
    lowest = std::min(lowest, body->Position().y);
    highest = std::max(highest, body->Position().y);
  }
  EXPECT_TRUE(kinematics->IsOnDirt());
  EXPECT_NEAR(body->Position().z - from, byVelocity, byVelocity * 0.03f) << "one second on the mud";
  EXPECT_GT(highest - lowest, 0.01f) << "the car shakes on the mud";
  kinematics->OnExitCentralMud();
  world.Step(2);
  EXPECT_FLOAT_EQ(body->Position().y, 0) << "back on the road once off the mud";
}

TEST_F(CarControl, ACheckpointDuringTheStopCancelsIt) {
  kinematics->OnStartPlayerRun();
  Drive(Vmax());
  kinematics->OnTimeEnded();
  world.Step(30);
  kinematics->OnCheckpointEnter();
  EXPECT_FALSE(kinematics->PlayerIsStopping());
  EXPECT_GT(kinematics->ForwardAcceleration(), 0);
  EXPECT_EQ(StepUntilDead(10), -1);
}

TEST_F(CarControl, AOneLaneOrderMovesTheCarToTheNextLaneCentre) {
  kinematics->OnStartPlayerRun();
  Drive(Vmax());
  kinematics->ForceOneLaneDx(true);
  world.Step(90);
  EXPECT_EQ(kinematics->CurrentLane(), 3);
  EXPECT_NEAR(car->Position().x, 6.475f * 0.5f, 0.15f);
  kinematics->ForceOneLaneSx(true);
  world.Step(90);
  EXPECT_EQ(kinematics->CurrentLane(), 2);
  EXPECT_NEAR(car->Position().x, 0, 0.15f);
}

TEST_F(CarControl, SettlingInALaneDropsALaneOrderLeftPending) {
  kinematics->OnStartPlayerRun();
  Drive(Vmax());
  kinematics->ForceOneLaneSx(true);  // a hit's push, with the clock stopped before the car could follow it
  kinematics->SettleInLane(2);
  world.Step(90);
  EXPECT_EQ(kinematics->CurrentLane(), 2);
  EXPECT_NEAR(car->Position().x, 0, 0.15f);
  EXPECT_EQ(kinematics->PrevLane(), 2);
}

TEST_F(CarControl, ATurboRestartKeepsTheShieldWaitingForItsEnd) {
  kinematics->OnStartPlayerRun();
  Drive(Vmax());
  kinematics->OnShieldActive(true);
  kinematics->OnTurboActive(true);
  EXPECT_FALSE(kinematics->ShieldOn()) << "the turbo ends a running shield";
  EXPECT_TRUE(kinematics->BackupShieldOn());
  kinematics->OnTurboActive(true);  // a second turbo pick-up restarts it
  EXPECT_TRUE(kinematics->BackupShieldOn());
  kinematics->OnTurboActive(false);
  EXPECT_TRUE(kinematics->ShieldOn()) << "the waiting shield starts when the turbo ends";
  EXPECT_FALSE(kinematics->BackupShieldOn());
  EXPECT_TRUE(std::isinf(body->Mass()));
  kinematics->OnShieldActive(false);
  EXPECT_FLOAT_EQ(body->Mass(), 100);
}

TEST_F(CarControl, GuardsAgainstAnEmptyContactAndAMudExitWithoutEntry) {
  kinematics->OnStartPlayerRun();
  Drive(Vmax());
  engine::Contact empty;
  kinematics->OnContactEnter(empty);
  EXPECT_FALSE(kinematics->IsOnCollisionEffect());
  kinematics->OnExitCentralMud();
  EXPECT_EQ(kinematics->CentralMudCount(), 0);
  kinematics->OnEnterCentralMud();
  kinematics->OnEnterCentralMud();
  kinematics->OnExitCentralMud();
  EXPECT_EQ(kinematics->CentralMudCount(), 1);
  EXPECT_FLOAT_EQ(kinematics->CurrentSpeed(), 250 * 0.8f) << "one of two overlapping strips left";
  kinematics->OnExitCentralMud();
  EXPECT_FLOAT_EQ(kinematics->CurrentSpeed(), 250);
  EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

TEST_F(CarControl, AFrontHitSlowsPushesAndChangesLaneUsingResistanceZeroWithoutASavedRecord) {
  kinematics->OnStartPlayerRun();
  kinematics->CurrentLane(0);
  world.Step(120);
  Drive(Vmax());
  engine::Node* other = world->CreateNode("Traffic");
  other->SetPosition({car->Position().x, 0, car->Position().z + 6});
  auto* otherBox = other->Add<engine::BoxCollider>();
  otherBox->SetSize({2, 1.4f, 4});
  otherBox->SetCenter({0, 0.7f, 0});
  const float before = body->Velocity().z;
  for (int frame = 0; frame < 30 && !kinematics->IsOnCollisionEffect(); ++frame) world.Step();
  ASSERT_TRUE(kinematics->IsOnCollisionEffect()) << "the car drove into the parked one";
  EXPECT_LT(body->Velocity().z, before * 0.6f);
  EXPECT_NEAR(kinematics->TimeLostForHit(), kinematics->resistanceMin, 0.05f);
  world.Step();
  EXPECT_EQ(kinematics->CurrentLane(), 1) << "from lane 0 a front hit moves the car right";
}

TEST_F(CarControl, ARampLiftsJumpsBouncesAndLandsOnTheRoad) {
  kinematics->OnStartPlayerRun();
  Drive(20);
  engine::Node* truck = world->CreateNode("Truck");
  kinematics->OnTruckEnter(truck);
  EXPECT_TRUE(kinematics->IsLifting());
  EXPECT_GE(body->Velocity().z, 70) << "lifted at 70 units/s at least";
  float peak = 0;
  int landings = 0;
  bool wasJumping = false;
  for (int frame = 0; frame < 240; ++frame) {
    world.Step();
    peak = std::max(peak, car->Position().y);
    if (wasJumping && !kinematics->IsJumping() && !kinematics->IsLifting()) ++landings;
    wasJumping = kinematics->IsJumping();
  }
  EXPECT_GE(peak, 3);
  EXPECT_LT(peak, 10);
  EXPECT_FALSE(kinematics->IsJumping());
  EXPECT_FLOAT_EQ(car->Position().y, 0);
}

}  // namespace
}  // namespace player_testing
