/*
 * Checks the two special vehicles that remove traffic: the tank's gun with its blast zone, and the
 * UFO's beam. The tank tests place cars by lane and distance, press left or right, and step until
 * the shot count rises, since a shot comes only after the turret has swung. The UFO tests skip the
 * flight: they put a bare beam over a car and send the messages that a flight would send. A small
 * component on the root records mission events, which shows how often a caught car is counted.
 */
#include "../spawn/spawn_fixture.h"
#include "engine/physics/collider.h"
#include "game/traffic/enemies/tank_behaviour.h"
#include "game/traffic/enemies/ufo_behaviour.h"
#include "game/traffic/opponents/opponent_kinematics.h"

#include <vector>

/// Keeps the mission events broadcast from the level root.
class UfoMissionEvents final : public engine::Component {
  TORVANE_COMPONENT(UfoMissionEvents, engine::Component)

 public:
  // Ties the message name to the method, so that a broadcast sent by name arrives here.
  static void Describe(engine::TypeInfo<UfoMissionEvents>& type) {
    type.Handler("OnGenericMissionEvent", &UfoMissionEvents::OnGenericMissionEvent);
  }
  void OnGenericMissionEvent(int type) { events.push_back(type); }
  std::vector<int> events;
};
TORVANE_REGISTER(UfoMissionEvents);

namespace traffic_testing {
namespace {

// Must equal the number the beam broadcasts for a caught car; the handler receives it as a plain
// int.
constexpr int kMissionDestroyCarsWithUfo = 61;

/// The run's car made a tank: the gun and its turret part on it, and a traffic car placed in a lane.
class TankRun : public QuickRun {
 protected:
  void SetUp() override {
    QuickRun::SetUp();
    if (HasFatalFailure()) return;
    engine::Node* body = Car()->GetNode()->FindChild("PlayerCar");
    ASSERT_NE(body, nullptr);
    // The turret part hangs under the car's body before the gun is added, so it is there when the
    // gun first runs. The step at the end gives the gun that first frame before a test presses
    // anything.
    turret = world->CreateNode("tank_turret", body);
    tank = Car()->GetNode()->Add<TankBehaviour>();
    world.Step();
  }
  // The offset cancels the spawn manager's own distance. If `kSpawnAhead` were 200, asking for 30
  // ahead would pass -170, and the car would stand at 200 - 170 = 30.
  OpponentKinematics* CarInLane(int lane, float ahead) {
    const SpawnableObjectClass record(ObjectType::TrafficVehicle, 1, 0, 0, 0, 0);
    return spawn->SpawnObject(
        record, {.forceLane = lane, .positionOffset = engine::Vec3{0, 0, ahead - TorvaneSpawnManager::kSpawnAhead}});
  }
  // Presses for one frame and lets go. The messages go to the node, so other components there that
  // handle the same names hear them too; a test that wants only the gun calls the tank's methods
  // itself.
  void Tap(bool right) {
    tank->GetNode()->Send(engine::Name(right ? "OnRightInputDown" : "OnLeftInputDown"));
    world.Step();
    tank->GetNode()->Send(engine::Name(right ? "OnRightInputUp" : "OnLeftInputUp"));
  }
  engine::Node* turret = nullptr;
  TankBehaviour* tank = nullptr;
};

TEST_F(TankRun, ATapSwingsTheTurretFiresOnceAtACarOnThatSideAndATapWhileItSwingsBackIsIgnored) {
  OpponentKinematics* right = CarInLane(4, 30);
  ASSERT_NE(right, nullptr);
  Tap(true);
  ASSERT_TRUE(StepUntil([&] { return tank->ShotsFired() == 1; }, 2));
  EXPECT_TRUE(right->IsExploded()) << "the car on the right is hit";
  // The goal is back at 0 as soon as the shot is out, while the turret still has to travel there.
  // That gap is what the next tap falls into.
  EXPECT_EQ(tank->GoalYRotation(), 0) << "the turret swings back";

  Tap(false);
  world.Step(5);
  EXPECT_EQ(tank->ShotsFired(), 1) << "still swinging back: the tap is lost";
  // Tapping again only after this shows that the lost tap was not stored: the count is still 1
  // here and the new tap brings it to 2.
  ASSERT_TRUE(StepUntil([&] { return tank->ReadyToMove(); }, 5));
  Tap(false);
  ASSERT_TRUE(StepUntil([&] { return tank->ShotsFired() == 2; }, 2));
  EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

TEST_F(TankRun, ATapDuringALaneChangeWaitsForTheTankToSettleAndTheMiddleLaneIsNeverHit) {
  OpponentKinematics* middle = CarInLane(2, 30);
  ASSERT_NE(middle, nullptr);
  // Picks a lane that differs from the current one whatever that is: 1 goes to 0, anything else
  // goes to 1. Without a real change the gun would not have to wait.
  Car()->CurrentLane(Car()->CurrentLane() == 1 ? 0 : 1);
  world.Step();
  // The gun's own press: the car's steering stays out of it.
  tank->OnRightInputDown();
  tank->OnRightInputUp();
  world.Step(3);
  EXPECT_EQ(tank->ShotsFired(), 0);
  EXPECT_EQ(tank->GoalYRotation(), 0) << "held straight while changing lanes";
  ASSERT_TRUE(StepUntil([&] { return tank->ShotsFired() == 1; }, 5)) << "the press is not lost";
  // This car stands 30 ahead, the same distance at which the first test's car in lane 4 is hit, so
  // its lane is what spares it.
  EXPECT_FALSE(middle->IsExploded());
}

/// The tank's blast zone as the prefab gives it: a trigger on its own kinematic body, 10 to 60 ahead of the tank.
/// A shot blows up every car inside on its side, and the zone that goes with its tank lets go of the cars still in it.
TEST_F(TankRun, AShotBlowsUpTheCarsInTheBlastZoneOnItsSideAndTheZoneLetsGoWhenItGoes) {
  engine::Node* zone = world->CreateNode("TankBlastZone", Car()->GetNode());
  // With the box 50 long, a centre at 35 covers 35 - 25 = 10 to 35 + 25 = 60. The cars below at
  // 25, 35 and 45 lie well inside, and a width of 18 reaches 9 to either side.
  zone->SetLocalPosition({0, 0, 35});
  zone->Add<engine::Rigidbody>()->SetKinematic(true);
  engine::BoxCollider* box = zone->Add<engine::BoxCollider>();
  box->SetCenter({0, 1, 0});
  box->SetSize({18, 2, 50});
  box->SetTrigger(true);
  zone->Add<TankAreaBehaviour>();
  OpponentKinematics* nearRight = CarInLane(3, 25);
  OpponentKinematics* farRight = CarInLane(4, 45);
  OpponentKinematics* middle = CarInLane(2, 35);
  OpponentKinematics* left = CarInLane(0, 35);
  ASSERT_TRUE(nearRight && farRight && middle && left);
  // The cars are marked by trigger contacts, which need physics steps to be noticed.
  world.Step(3);
  for (const OpponentKinematics* car : {nearRight, farRight, middle, left}) EXPECT_TRUE(car->InsideTankShotArea());
  EXPECT_FALSE(nearRight->IsExploded()) << "the zone alone destroys nothing";

  Tap(true);
  ASSERT_TRUE(StepUntil([&] { return tank->ShotsFired() == 1; }, 2));
  EXPECT_TRUE(nearRight->IsExploded());
  EXPECT_TRUE(farRight->IsExploded()) << "inside the zone on the shot's side";
  EXPECT_FALSE(middle->IsExploded()) << "the middle lane is never hit";
  EXPECT_FALSE(left->IsExploded()) << "the other side";

  zone->SetActive(false);  // the tank ends
  // No step lies between switching the zone off and this check, so the marks must be cleared
  // during the switch itself and not by a later physics frame.
  EXPECT_FALSE(left->InsideTankShotArea()) << "no longer marked once the zone is gone";
  EXPECT_FALSE(middle->InsideTankShotArea());
  EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

/// A beam over the road: a kinematic trigger with the UFO's beam, under a body that pulses.
class UfoRun : public QuickRun {
 protected:
  void SetUp() override {
    QuickRun::SetUp();
    if (HasFatalFailure()) return;
    ufoBody = world->CreateNode("UfoBody", root);
    beam = world->CreateNode("Beam", ufoBody);
    beam->Add<engine::Rigidbody>()->SetKinematic(true);
    engine::BoxCollider* box = beam->Add<engine::BoxCollider>();
    box->SetSize({3, 8, 3});
    box->SetTrigger(true);
    trigger = beam->Add<UfoTrigger>();
    journal = root->Add<UfoMissionEvents>();
  }
  // Makes the car straight from its prefab, without the spawn manager. Lane 2 is the one at x 0,
  // so the lane agrees with the position and the car is not steered out of the beam.
  engine::Node* TrafficCar(float z) {
    engine::Node* car =
        world->Instantiate(*world->Assets().Load<engine::Prefab>("prefabs/traffic/cars/traffic_eu_01.xml"));
    car->SetPosition({0, 0, z});
    if (OpponentKinematics* kinematics = car->Get<OpponentKinematics>()) kinematics->CurrentLane(2);
    return car;
  }
  engine::Node* ufoBody = nullptr;
  engine::Node* beam = nullptr;
  UfoTrigger* trigger = nullptr;
  UfoMissionEvents* journal = nullptr;
};

TEST_F(UfoRun, ACarCaughtInTheBeamIsCountedOnceRisesAndShrinksAndIsLetGoWhenTheFlightEnds) {
  beam->SetPosition({0, 2, 1000});
  engine::Node* car = TrafficCar(1000);
  world.Step(30);
  ASSERT_EQ(trigger->HeldCount(), 1u);
  // The car has been in the beam for up to 30 frames by now, so an event sent per frame would show
  // as a longer list.
  EXPECT_EQ(journal->events, std::vector<int>{kMissionDestroyCarsWithUfo}) << "counted once however long it stays";
  EXPECT_GT(car->Position().y, 1);
  EXPECT_LT(car->LocalScale().x, 1);

  // Letting go and switching off are separate steps: the message takes the car off the held list,
  // and only then does it leave the road.
  trigger->GetNode()->Send(engine::Name("OnExitFromUfo"), car);
  EXPECT_EQ(trigger->HeldCount(), 0u);
  car->SetActive(false);  // swallowed: the car leaves the road
  // Six frames catch the pulse while the body is swollen; the 60 after that let it run out, and
  // the scale must return to exactly 1.
  world.Step(6);
  EXPECT_GT(ufoBody->LocalScale().x, 1.05f) << "the body pulses as it swallows";
  world.Step(60);
  EXPECT_FLOAT_EQ(ufoBody->LocalScale().x, 1);

  engine::Node* second = TrafficCar(1000);
  world.Step(5);
  ASSERT_EQ(trigger->HeldCount(), 1u);
  trigger->GetNode()->Send(engine::Name("OnFlyingEnded"));
  // Taken right after the flight's end. A beam still holding the car would go on raising it during
  // the ten frames that follow.
  const float height = second->Position().y;
  world.Step(10);
  EXPECT_EQ(trigger->HeldCount(), 0u);
  EXPECT_NEAR(second->Position().y, height, 0.5f) << "no longer lifted";
}

}  // namespace
}  // namespace traffic_testing
