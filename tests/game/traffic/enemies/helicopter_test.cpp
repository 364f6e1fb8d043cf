/*
 * Takes the quick run's helicopter through Entering, Following, Exiting and Inactive, and checks
 * what the car gains or loses at each change. The fixture has the spawn manager place it and keeps
 * two of its components: the behaviour, which reports the state, and the area, which owns the
 * light spot and counts the coins paid. Most checks hold in one state only, so the tests step the
 * world until that state is reached before they look. The visible spot, the car's on-air flag and
 * the run's helicopter-active flag are compared after a change because they must not drift apart.
 */
#include "../spawn/spawn_fixture.h"
#include "engine/render/material.h"
#include "game/traffic/enemies/helicopter_behaviour.h"

#include <cmath>

namespace traffic_testing {
namespace {

using HeliState = HelicopterBehaviour::State;

/// The quick run with the helicopter sent in as the enemies manager's "ActivateBadGuy" sends it.
class HelicopterRun : public QuickRun {
 protected:
  void SetUp() override {
    QuickRun::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function. Without this check the
    // lines below would go on with a run that was not set up.
    if (HasFatalFailure()) return;
    spawn->PlaceBadGuys(ObjectType::Helicopter, 0, 0);
    ASSERT_NE(spawn->HelicopterOpponent(), nullptr);
    behaviour = spawn->HelicopterOpponent()->Get<HelicopterBehaviour>();
    area = spawn->HelicopterOpponent()->Get<HelicopterAreaBehaviour>();
    ASSERT_NE(behaviour, nullptr);
    ASSERT_NE(area, nullptr);
    ASSERT_NE(area->Target(), nullptr);
  }
  // Needs both a child named "Look" and that child active along with its parents. A missing child
  // reads as not shown instead of being dereferenced.
  bool SpotShown() const {
    const engine::Node* look = area->Target()->FindChild("Look");
    return look && look->ActiveInHierarchy();
  }
  HelicopterBehaviour* behaviour = nullptr;
  HelicopterAreaBehaviour* area = nullptr;
};

TEST_F(HelicopterRun, FliesInFromBehindSettlesAheadOverAnOuterLaneAndPaysWhileTheCarSitsInItsSpot) {
  EXPECT_EQ(behaviour->CurrentState(), HeliState::Entering);
  EXPECT_TRUE(gameplay->IsHelicopterActive());
  EXPECT_LT(spawn->HelicopterOpponent()->Position().z, Body()->Position().z) << "it comes from behind";
  EXPECT_TRUE(behaviour->TargetLane() == 0 || behaviour->TargetLane() == 4);
  EXPECT_FALSE(SpotShown());

  ASSERT_TRUE(StepUntil([&] { return behaviour->CurrentState() == HeliState::Following; }, 15));
  const engine::Vec3 at = spawn->HelicopterOpponent()->Position();
  EXPECT_NEAR(at.z - Body()->Position().z, behaviour->helicopterDistance, 2);
  EXPECT_NEAR(at.y, behaviour->helicopterAltitude, 0.6f);
  EXPECT_TRUE(SpotShown());

  // Each re-aiming picks a lane other than the car's: watch the spot settle a few times.
  for (int aim = 0; aim < 4; ++aim) {
    // 50 frames are a little over 0.8 seconds at 60 frames a second, so the four rounds look at
    // the spot at different moments of the filming.
    world.Step(50);
    const int carLane = Car()->CurrentLane();
    const float spotX = area->Target()->Position().x;
    EXPECT_GT(std::abs(spotX - TorvaneEnvironment::LaneX(carLane)), 0.4f) << "aim " << aim;
    EXPECT_NEAR(area->Target()->Position().z, Body()->Position().z + 1, 1.5f) << "just ahead of the car";
  }

  // Steer into the spot and hold it there: the car goes on air and coins come at the configured rhythm.
  area->lightIdleDuration = 1000;
  // The idle duration is raised before this call, so the spot stays put for the few seconds the
  // test still needs. If it moved on, the lane worked out below would be out of date.
  area->StartShooting();
  world.Step(60);
  int spotLane = 0;
  for (int lane = 1; lane < 5; ++lane) {
    // Finds the lane whose centre is nearest to the spot. Lane 0 is the first candidate and a
    // later lane has to be strictly nearer to replace it, so a tie keeps the lower lane.
    if (std::abs(TorvaneEnvironment::LaneX(lane) - area->Target()->Position().x) <
        std::abs(TorvaneEnvironment::LaneX(spotLane) - area->Target()->Position().x))
      spotLane = lane;
  }
  Car()->CurrentLane(spotLane);
  ASSERT_TRUE(StepUntil([&] { return area->IsInsideArea(); }, 5));
  EXPECT_TRUE(Car()->IsOnAir());
  const int coinsBefore = gameplay->CoinsCollected();
  const int paidBefore = area->CoinsPaid();
  world.Step(120);  // two seconds
  // The paid total grows by `coinsForTimeStep` per payment, so dividing turns coins back into
  // payments. With a payment every 0.5 seconds, two seconds would give 4, and 3 to 5 would pass:
  // the window may open or close just beside a payment.
  const int payments = (area->CoinsPaid() - paidBefore) / area->coinsForTimeStep;
  EXPECT_NEAR(payments, 2 / area->timeSingleCoins, 1.5f);
  EXPECT_EQ(gameplay->CoinsCollected() - coinsBefore, area->CoinsPaid() - paidBefore);
  EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

TEST_F(HelicopterRun, AVehicleCutsTheFilmingShortOnlyOnceFollowingThenItHangsAndVanishes) {
  // Set for half a second while the helicopter is still entering, then taken back before the wait.
  // Left in place, it would end the filming as soon as Following began.
  gameplay->CurrentSpecialCar(torvane::CarId::Tank);
  world.Step(30);
  EXPECT_EQ(behaviour->CurrentState(), HeliState::Entering) << "entering is never cut short";
  gameplay->CurrentSpecialCar(torvane::CarId::None);
  ASSERT_TRUE(StepUntil([&] { return behaviour->CurrentState() == HeliState::Following; }, 15));

  // Called directly instead of steering the car into the spot. It puts the car on air, so the exit
  // below has something to undo.
  area->OnTargetEntered();
  ASSERT_TRUE(Car()->IsOnAir());
  gameplay->CurrentSpecialCar(torvane::CarId::Ufo);
  world.Step(2);
  EXPECT_EQ(behaviour->CurrentState(), HeliState::Exiting);
  EXPECT_FALSE(SpotShown());
  EXPECT_FALSE(area->IsInsideArea()) << "a car inside when the light goes out is off air";
  EXPECT_FALSE(Car()->IsOnAir());
  const engine::Vec3 hanging = spawn->HelicopterOpponent()->Position();
  // Its rotor keeps spinning as it hangs: the rotor's material turns its texture about the texture's centre at
  // `propellerRotationSpeed`, while the rotor's own object stays level.
  engine::Material* rotor = behaviour->RotorMaterial();
  ASSERT_NE(rotor, nullptr);
  behaviour->propellerRotationSpeed = 90;
  const auto angle = [&] {
    // The turn is read from the matrix itself. The texture's centre must map to itself; the vector
    // from there to the middle of the right edge then gives the angle. A quarter turn takes (0.5,
    // 0) to (0, 0.5), which atan2 reads as 90 degrees.
    const engine::Mat4 turn = rotor->GetMatrix(engine::Name("_Transform"));
    const engine::Vec4 centre = turn * engine::Vec4(0.5f, 0.5f, 0, 1);
    EXPECT_NEAR(centre.x, 0.5f, 1e-5f);
    EXPECT_NEAR(centre.y, 0.5f, 1e-5f);
    const engine::Vec4 edge = turn * engine::Vec4(1, 0.5f, 0, 1) - centre;
    return glm::degrees(std::atan2(edge.y, edge.x));
  };
  const float angleBefore = angle();
  world.Step(60);
  EXPECT_NEAR(spawn->HelicopterOpponent()->Position().z, hanging.z, 1e-3) << "it does not move while exiting";
  float turned = angle() - angleBefore;
  // atan2 stays within -180 to 180, so a turn across that border gives a negative difference: from
  // 150 to -120 is -270, and adding 360 gives the true 90.
  if (turned < 0) turned += 360;
  EXPECT_NEAR(turned, 90, 3) << "a second at 90 degrees a second";
  const engine::Node* rotorObject = behaviour->propellerGO.Get();
  ASSERT_NE(rotorObject, nullptr);
  EXPECT_EQ(rotorObject->LocalRotation(), engine::Quat(1, 0, 0, 0));
  // The flag stays up through Exiting and drops only with Inactive, when the object is switched
  // off too.
  EXPECT_TRUE(gameplay->IsHelicopterActive());

  ASSERT_TRUE(StepUntil([&] { return behaviour->CurrentState() == HeliState::Inactive; }, 2));
  EXPECT_FALSE(spawn->HelicopterOpponent()->ActiveSelf());
  EXPECT_FALSE(gameplay->IsHelicopterActive());
}

TEST_F(HelicopterRun, ARunLeftWhileItFilmsFreesTheHelicopterAndAHiddenSpotPaysNothing) {
  ASSERT_TRUE(StepUntil([&] { return behaviour->CurrentState() == HeliState::Following; }, 15));
  // Counted while the helicopter is out, so its return must show as exactly one more.
  const int freeBefore = FreeIn(ObjectType::Helicopter);
  engine::Node* spot = area->Target();
  spawn->DestroyAllObjects();
  EXPECT_FALSE(gameplay->IsHelicopterActive()) << "or no police or helicopter would come in a later run";
  EXPECT_EQ(behaviour->CurrentState(), HeliState::Inactive);
  EXPECT_EQ(FreeIn(ObjectType::Helicopter), freeBefore + 1);
  EXPECT_EQ(spawn->HelicopterOpponent(), nullptr);

  // The hidden spot's trigger ignores the car.
  HelicopterTargetBehaviour* trigger = spot->Get<HelicopterTargetBehaviour>();
  ASSERT_NE(trigger, nullptr);
  EXPECT_FALSE(trigger->armed);
  // Puts the spot right on the car, so distance cannot be what keeps the car off air. Only the
  // disarmed trigger can.
  spot->SetPosition(Body()->Position());
  world.Step(10);
  EXPECT_FALSE(area->IsInsideArea());
  EXPECT_FALSE(Car()->IsOnAir());
}

}  // namespace
}  // namespace traffic_testing
