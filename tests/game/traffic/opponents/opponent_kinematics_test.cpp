/*
 * Puts opponent cars on a stepped 60 Hz physics clock and checks how they hold speed, steer to a
 * lane, change lane for road works and park. MakeCar places a car and steps once, so it has reset
 * itself before a test touches it. The tests then set the body or the lane directly, step for a
 * given time and compare position and velocity with the lane line and the car's limits.
 */
#include "traffic_fixture.h"

#include <cmath>

namespace traffic_testing {
// The fixture's constructor adds this component, and the police tests rely on this registration
// too.
TORVANE_REGISTER(OpponentStepper);
}

namespace {

using traffic_testing::TrafficWorld;

float X(const OpponentKinematics* car) { return car->OpponentRigidbody()->Position().x; }

TEST_F(TrafficWorld, ACarStartsAtFullSpeedAndHoldsItsLane) {
  OpponentKinematics* car = MakeCar(1, 0);
  EXPECT_NEAR(car->OpponentRigidbody()->Velocity().z, car->maxSpeed * kToUnits, 0.5f);
  // Knocked sideways, it steers back to its lane line.
  car->OpponentRigidbody()->SetPosition({TorvaneEnvironment::LaneX(1) + 1.5f, 0, car->GetNode()->Position().z});
  Step(3);
  EXPECT_NEAR(X(car), TorvaneEnvironment::LaneX(1), 0.15f);
  EXPECT_NEAR(car->OpponentRigidbody()->Velocity().z, car->maxSpeed * kToUnits, 1.5f);
  EXPECT_NEAR(car->OpponentRigidbody()->Position().y, 0, 1e-3f);
}

TEST_F(TrafficWorld, ACarBelowItsLimitAcceleratesAndAboveItCoasts) {
  OpponentKinematics* car = MakeCar(2, 0);
  engine::Rigidbody* body = car->OpponentRigidbody();
  body->SetVelocity({0, 0, 10});
  Step(0.5f);
  // forwardAcc x 10 units/s per second
  EXPECT_NEAR(body->Velocity().z, 10 + 0.5f * car->forwardAcc * 10, 1.5f);
  // maxSpeed is divided by 3.6 to give units per second: a limit of 90 would be 25, and the car
  // would start here at 35.
  const float fast = car->maxSpeed * kToUnits + 10;
  body->SetVelocity({0, 0, fast});
  Step(1);
  EXPECT_NEAR(body->Velocity().z, fast, 0.1f);
}

TEST_F(TrafficWorld, ANewLaneIsSteeredToAndAResetPlacesTheCarOnIt) {
  OpponentKinematics* car = MakeCar(0, 0);
  car->CurrentLane(3);
  Step(4);
  EXPECT_NEAR(X(car), TorvaneEnvironment::LaneX(3), 0.15f);
  car->CurrentLane(4);
  car->OnReset();
  world.Step();
  EXPECT_NEAR(X(car), TorvaneEnvironment::LaneX(4), 0.05f);
  EXPECT_EQ(car->PreviousLane(), 4);
}

TEST_F(TrafficWorld, ARoadWorksChangeAlwaysMovesTheCarOffItsLane) {
  std::vector<std::pair<OpponentKinematics*, int>> cases;
  // The cars stand 300 apart along the road, so one that changes lane does not run into its
  // neighbour.
  for (int lane = 0; lane < 5; ++lane) cases.emplace_back(MakeCar(lane, 300.0f * lane), lane);
  for (const auto& [car, lane] : cases) car->ChangeLaneForRoadWorks();
  // The indicators blink for under arrowChangeLaneTime, then the car steers over.
  Step(1.1f);
  for (const auto& [car, lane] : cases) {
    EXPECT_NE(car->CurrentLane(), lane);
    EXPECT_EQ(car->SideAcc(), OpponentKinematics::kChangeLaneSideAcc) << "from lane " << lane;
  }
  Step(4.5f);
  for (const auto& [car, lane] : cases) {
    EXPECT_NEAR(X(car), TorvaneEnvironment::LaneX(car->CurrentLane()), 0.2f);
    EXPECT_EQ(car->SideAcc(), 180) << "the steering acceleration is given back, from lane " << lane;
  }
}

TEST_F(TrafficWorld, ParkingReturnsTheCarToItsStartFrozen) {
  OpponentKinematics* car = MakeCar(2, 50);
  const engine::Vec3 start = car->GetNode()->Position();
  Step(1);
  car->OnStartGame();
  EXPECT_NEAR(car->OpponentRigidbody()->Position().z, start.z, 1.0f);
  EXPECT_NEAR(glm::length(car->OpponentRigidbody()->Velocity()), 0, 1e-4f);
}

}  // namespace
