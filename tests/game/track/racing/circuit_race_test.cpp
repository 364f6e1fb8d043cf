/*
 * Runs the circuit with cars and bare movers to check track measuring, lap counting, zones,
 * respawning, the chase camera and the car's shadow. A test adds its objects to the inactive
 * level, calls Start() and then steps the world, reading results from the components afterwards.
 * Movers without a body are placed by hand before a step, so what a crossing does can be followed
 * one step at a time. The chase camera is also driven by hand, with its Enter call once and its
 * Exec call after a world step.
 */
#include "circuit_fixture.h"
#include "game/track/racing/checkpoint.h"

#include <algorithm>
#include <numbers>

namespace racing_testing {

/// Counts the zone messages its object receives.
class ZoneRecorder final : public engine::Component {
  TORVANE_COMPONENT(ZoneRecorder, engine::Component)

 public:
  static void Describe(engine::TypeInfo<ZoneRecorder>& type) {
    // Binds the message names to the methods; the strings must match the messages sent, or the
    // counters stay at 0.
    type.Handler("OnCheckpointEnter", &ZoneRecorder::OnCheckpointEnter)
        .Handler("OnCheckpointExit", &ZoneRecorder::OnCheckpointExit);
  }
  void OnCheckpointEnter(Checkpoint*) { ++entered; }
  void OnCheckpointExit(Checkpoint*) { ++exited; }
  int entered = 0;
  int exited = 0;
};

namespace {

constexpr float kLoopLength = 2 * 80 + 2 * 40 + 4 * (std::numbers::pi_v<float> / 2 * 30);

using CircuitRace = CircuitFixture;

TEST_F(CircuitRace, MeasuresTheLoopFromTheGridAndWalksItBack) {
  Start();
  EXPECT_NEAR(circuitTrack->Length(), kLoopLength, 0.05f);
  EXPECT_NEAR(circuitTrack->GetStartOffset(), 2, 1e-4f);
  // Distances count from the grid: 78 ahead is the first bend's start, and one lap ahead wraps to the grid.
  const struct {
    float trackPos;
    KVX::Math::KVXVector3 expected;
  } cases[] = {{78, {0, 0, 80}}, {78 + 30 * std::numbers::pi_v<float> / 2, {-30, 0, 110}}, {-2, {0, 0, 0}}};
  // The start offset of 2 is added to the distance: 78 is 80 along the loop, a quarter circle more
  // ends the first bend, and -2 is 0, the origin of the first token.
  for (const auto& c : cases) {
    KVX::Math::KVXVector3 pos, tangent;
    // Stops the test when no token is found, since the position compared next would then mean
    // nothing.
    ASSERT_NE(circuitTrack->EvaluateAt(circuitTrack->GetRootBranch(), c.trackPos, 0, -1, pos, tangent), nullptr);
    EXPECT_NEAR((pos - c.expected).magnitude(), 0, 0.01f) << "at " << c.trackPos;
  }
}

TEST_F(CircuitRace, AICarsCompleteTheirLapsAndRankByTime) {
  // The cars start at z 7 and 2, short of the line at 10, so their first crossing begins lap 1.
  // Traction falls from Red to Green to spread them out.
  std::vector<engine::Node*> cars{AddCar("Red", -3, 7, 1250), AddCar("Blue", 3, 7, 1200), AddCar("Green", 0, 2, 1150)};
  Start();
  auto data = [](engine::Node* car) { return car->Get<VehicleRaceData>(); };
  const bool finished = RunUntil(
      [&] { return std::all_of(cars.begin(), cars.end(), [&](engine::Node* car) { return data(car)->RaceEnded(); }); },
      120);
  ASSERT_TRUE(finished) << "laps " << data(cars[0])->Lap() << ", " << data(cars[1])->Lap() << ", "
                        << data(cars[2])->Lap();
  std::vector<int> positions;
  for (engine::Node* car : cars) {
    const VehicleRaceData* race = data(car);
    // The lap number starts at 1 on the first crossing and rises on later ones, so it reads 3 once
    // the two laps of the race are done.
    EXPECT_EQ(race->Lap(), 3) << car->GetName();
    // Two laps of 428 units at well under 40 units a second.
    EXPECT_GT(race->RaceTime(), 2 * kLoopLength / 40) << car->GetName();
    positions.push_back(race->Position());
  }
  std::vector<engine::Node*> byTime = cars;
  std::sort(byTime.begin(), byTime.end(),
            [&](engine::Node* a, engine::Node* b) { return data(a)->RaceTime() < data(b)->RaceTime(); });
  // Ranks count from 0 here and race positions from 1, so the fastest car must hold position 1.
  for (int rank = 0; rank < 3; ++rank) EXPECT_EQ(data(byTime[rank])->Position(), rank + 1);
  EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

TEST_F(CircuitRace, CrossingTheLineBackAndForthCountsOneLap) {
  engine::Node* mover = world->CreateNode("Mover", level);
  // One unit short of the line at z = 10, so the first step to 11 crosses it.
  mover->SetPosition({0, 0.5f, 9});
  mover->Add<VehicleTrackData>();
  auto* raceData = mover->Add<VehicleRaceData>();
  mover->Add<MovableLevelObject>();
  race->vehicles.emplace_back(raceData);
  Start();
  const struct {
    float z;
    int counter;
    int lap;
  } steps[] = {{11, 1, 1}, {9, 0, 1}, {11, 1, 1}, {12, 1, 1}};
  for (const auto& step : steps) {
    mover->SetPosition({0, 0.5f, step.z});
    world.Step();
    EXPECT_EQ(raceData->FinishLineCounter(), step.counter) << "at z " << step.z;
    EXPECT_EQ(raceData->Lap(), step.lap) << "at z " << step.z;
  }
  EXPECT_TRUE(raceData->RaceStarted());
  // A crossing beside the line's end counts for nothing.
  mover->SetPosition({kWidth, 0.5f, 9});
  world.Step();
  mover->SetPosition({kWidth, 0.5f, 11});
  world.Step();
  EXPECT_EQ(raceData->FinishLineCounter(), 1);
}

TEST_F(CircuitRace, AZoneCatchesAnObjectThatCrossesItsOuterHalf) {
  engine::Node* zone = world->CreateNode("Zone", level);
  zone->SetPosition({0, 0, 40});
  zone->Add<LevelObject>();
  auto* checkpoint = zone->Add<Checkpoint>();
  checkpoint->radius = 4;
  world->CreateNode("Zones", level)->Add<CheckpointsManager>();
  // The zone is moved below the node of its manager before Start(), while the level is still
  // inactive.
  zone->SetParent(level->FindChild("Zones"));
  engine::Node* mover = world->CreateNode("Mover", level);
  mover->SetPosition({3, 0, 30});
  mover->Add<MovableLevelObject>();
  auto* recorder = mover->Add<ZoneRecorder>();
  Start();
  // At x = 3 a circle of radius 4 is entered at about z = 37.4 and left at 42.6. The mover is
  // therefore inside for the five stops from 38 to 42, yet must hear one enter and one exit.
  for (float z = 30; z <= 50; z += 1) {
    mover->SetPosition({3, 0, z});
    world.Step();
  }
  EXPECT_EQ(recorder->entered, 1);
  EXPECT_EQ(recorder->exited, 1);
}

}  // namespace
}  // namespace racing_testing

// Placed outside the namespaces, which is why the type is written with its full name.
TORVANE_REGISTER(racing_testing::ZoneRecorder);

#include "game/track/vehicles/companions/vehicle_respawner.h"

namespace racing_testing {
namespace {

// Without a legacy screen there is no fade to wait for, so the respawn is over within the two
// steps after the knock.
TEST_F(CircuitRace, ACarThatFallsBehindIsPutBackWhereItWasAndLaunched) {
  engine::Node* car = AddCar("Lost", 0, 40, 1200, false);
  auto* respawner = car->Add<VehicleRespawner>();
  Start();
  // Gives the respawner some steps at z = 40 to learn where the car was.
  world.Step(10);
  // Knocked 30 units back along the road: twice the distance it may lose.
  car->Get<engine::Rigidbody>()->SetPosition({0, 0.6f, 10});
  world.Step(2);
  EXPECT_FALSE(respawner->InRespawn());
  const engine::Vec3 placed = car->Position();
  EXPECT_NEAR(placed.z, 40, 1.5f);
  // A quarter of the half width, 0.25 * 7 = 1.75, to the side of the road's middle.
  EXPECT_NEAR(placed.x, 0.25f * kWidth / 2, 0.3f);
  // 80 km/h is about 22.2 units a second, the speed of the launch.
  EXPECT_NEAR(glm::length(car->Get<engine::Rigidbody>()->Velocity()), 80 / 3.6f, 1.5f);
  // Through the start line a lap later is no loss.
  const float best = car->Get<VehicleTrackData>()->TrackPosition();
  // z = 40 less the grid's 2 gives 38, and the tolerance covers the distance rolled since the
  // launch.
  EXPECT_NEAR(best, 38, 2);
}

}  // namespace
}  // namespace racing_testing

#include "game/track/vehicles/companions/follow_vehicle_classic.h"
#include "game/track/vehicles/simple/vehicle_shadow.h"

namespace racing_testing {
namespace {

TEST_F(CircuitRace, TheChaseCameraRidesBehindAndAboveItsCarAndLooksAtIt) {
  engine::Node* car = AddCar("Chased", 0, 5);
  engine::Node* cameraNode = world->CreateNode("Camera");
  auto* camera = cameraNode->Add<FollowVehicleClassic>();
  camera->vehicle = car;
  camera->trackData = car->Get<VehicleTrackData>();
  Start();
  // Enter gets the same time, 0, as the first Exec, so the camera's clock begins without a jump.
  camera->OnFollowVehicleClassicEnter(0);
  for (int frame = 0; frame < 240; ++frame) {
    world.Step();
    camera->OnFollowVehicleClassicExec(static_cast<float>(frame) / 60);
  }
  const engine::Vec3 toCamera = cameraNode->Position() - car->Position();
  // A negative product with the car's forward vector means behind it, here by more than 3 units.
  EXPECT_LT(glm::dot(toCamera, car->Forward()), -3) << "behind";
  EXPECT_GT(toCamera.y, 1) << "above";
  EXPECT_GT(glm::dot(cameraNode->Forward(), glm::normalize(car->Position() - cameraNode->Position())), 0.9f);
  // Speed pulls the camera back beyond its resting distance.
  EXPECT_GT(camera->Offset(), camera->offsetBase);
}

TEST_F(CircuitRace, TheShadowLiesOnTheGroundUnderTheWheelsAndTurnsWithTheCar) {
  engine::Node* car = AddCar("Shaded", 0, 5, 1200, false);  // parked: the wheels' contacts are where the body is
  car->SetEulerAngles({0, 30, 0});
  engine::Node* shadowNode = world->CreateNode("Shadow");
  auto* shadow = shadowNode->Add<VehicleShadow>();
  shadow->wheelRay = car->Get<WheelRay>();
  Start();
  // Half a second for the car to drop from 0.6 onto its wheels and settle.
  world.Step(30);
  // The flat ground's top is at y = 0: the shadow sits `offset` above it, under the middle of the four wheels.
  EXPECT_NEAR(shadowNode->Position().y, shadow->offset, 1e-3f);
  EXPECT_NEAR(shadowNode->Position().x, car->Position().x, 0.05f);
  EXPECT_NEAR(shadowNode->Position().z, car->Position().z, 0.05f);
  // The car's forward vector may point slightly up or down. Dropping y and normalising again
  // leaves the pure heading, which is what a flat shadow can match.
  const engine::Vec3 heading = glm::normalize(engine::Vec3(car->Forward().x, 0, car->Forward().z));
  EXPECT_GT(glm::dot(shadowNode->Forward(), heading), 0.999f);
  EXPECT_GT(shadowNode->Up().y, 0.999f) << "it lies flat whatever the body's pitch";
}

TEST_F(CircuitRace, TheChaseCameraComesInFrontOfAWallBehindTheCarPastAnythingBeforeItsPivot) {
  engine::Node* car = AddCar("Chased", 0, 5);
  engine::Node* cameraNode = world->CreateNode("Camera");
  auto* camera = cameraNode->Add<FollowVehicleClassic>();
  camera->vehicle = car;
  camera->trackData = car->Get<VehicleTrackData>();
  camera->rayCheck = true;
  Start();
  camera->OnFollowVehicleClassicEnter(0);
  // Declared outside the loop because the Exec call after the wall is built must carry on from the
  // same time.
  float t = 0;
  for (int frame = 0; frame < 120; ++frame, t += 1.0f / 60) {
    world.Step();
    camera->OnFollowVehicleClassicExec(t);
  }
  const engine::Vec3 forward = car->Forward();
  const float freeDistance = glm::dot(car->Position() - cameraNode->Position(), forward);
  // The wall will stand 3 behind the car, so the camera has to be further back than that for the
  // wall to come between them.
  ASSERT_GT(freeDistance, 5) << "nothing in the way yet";

  // A post between the look-at point and the pivot, which does not count, and a wall 3 behind the car, which does.
  const engine::Vec3 lookAt = car->Position() + forward * 4.0f + engine::Vec3(0, 1.5f, 0);
  engine::Node* post = world->CreateNode("Post");
  // 15 percent of the way from the look-at point to the camera. With the look-at point 4 ahead of
  // the car and the camera about 6 behind, that is 1.5 along the line, still in front of the car.
  post->SetPosition(lookAt + (cameraNode->Position() - lookAt) * 0.15f);
  post->Add<engine::BoxCollider>()->SetSize({1.2f, 1.2f, 1.2f});
  engine::Node* wall = world->CreateNode("Wall");
  wall->SetPosition(car->Position() - forward * 3.0f);
  // Turned with the car, so the thin side of the box, 0.2 along its own z, faces the camera's line
  // of sight.
  wall->SetRotation(car->Rotation());
  wall->Add<engine::BoxCollider>()->SetSize({12, 12, 0.2f});
  world.Step();
  camera->OnFollowVehicleClassicExec(t);
  // Measured from the middle of the wall, whose face is 0.1 nearer the car; a camera at 0.2 would
  // be 0.1 clear of it.
  const float inFrontOfWall = glm::dot(cameraNode->Position() - wall->Position(), forward);
  EXPECT_GT(inFrontOfWall, 0.05f) << "the camera stays on the car's side of the wall";
  EXPECT_LT(inFrontOfWall, 0.2f) << "just before its face";
}

}  // namespace
}  // namespace racing_testing

#include "engine/render/camera.h"
#include "game/ui/legacy/overlay.h"
#include "game/ui/legacy/overlays_layer.h"
#include "game/ui/legacy/ui_manager_old.h"

namespace racing_testing {
namespace {

TEST_F(CircuitRace, WithALegacyScreenTheCarIsPutBackBehindItsFade) {
  engine::Node* car = AddCar("Lost", 0, 40, 1200, false);
  auto* respawner = car->Add<VehicleRespawner>();
  // A static call, made before this test creates its own screen.
  UIManager_OLD::ResetScreen();
  engine::Node* camera = world->CreateNode("UICamera");
  camera->Add<engine::Camera>()->orthographic = true;
  camera->Add<OverlaysLayer>()->overlaysLayerMask = engine::LayerMask::Of(8);
  UIManager_OLD* screen = world->CreateNode("LegacyUI")->Add<UIManager_OLD>();
  Start();
  world.Step(10);
  ASSERT_NE(screen->FadeOverlay(), nullptr);
  car->Get<engine::Rigidbody>()->SetPosition({0, 0.6f, 10});
  // The same two steps that complete the respawn when there is no screen; here they begin the
  // fade.
  world.Step(2);
  // Fading out: the car is not moved yet.
  EXPECT_TRUE(respawner->InRespawn());
  EXPECT_TRUE(screen->FadeRunning());
  int frames = 0;
  // The cap of 200 frames ends the loop if the fade does not finish, and the upper bound below
  // then fails the test instead of letting it hang.
  while (respawner->InRespawn() && frames < 200) {
    world.Step();
    ++frames;
  }
  // About a second of fading (the frames run at 1/60 s), then placed where it was and launched.
  EXPECT_GT(frames, 50);
  EXPECT_LT(frames, 70);
  EXPECT_NEAR(car->Position().z, 40, 1.5f);
  // Then back in: the overlay clears and hides.
  world.Step(70);
  EXPECT_FALSE(screen->FadeRunning());
  EXPECT_FALSE(screen->FadeOverlay()->Visibility());
  EXPECT_TRUE(world.errors.empty());
}

}  // namespace
}  // namespace racing_testing
