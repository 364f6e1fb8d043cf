/*
 * Checks what reaches traffic from the rest of a run: the vehicle dealt by the special-car
 * booster, the enemy settings an open mission changes, and the wrecks a landing causes. The
 * booster tests pass the shop's choice through a static on TruckBehaviour, so it has to be written
 * before the run starts. The mission tests load a scene, step until the race has started and then
 * read the enemies manager. The landing tests put vehicles at chosen distances from the car and
 * compare which of them explode.
 */
#include "../../traffic/spawn/spawn_fixture.h"
#include "game/config/unlocking/unlocking_manager.h"
#include "game/progression/missions/torvane_single_run_missions.h"
#include "game/run/types/booster_type.h"
#include "game/traffic/enemies/torvane_enemies_manager.h"
#include "game/traffic/opponents/opponent_kinematics.h"
#include "game/traffic/trucks/truck_behaviour.h"

#include <algorithm>
#include <filesystem>
#include <string>

namespace traffic_testing {
namespace {

using torvane::BoosterType;
using torvane::CarId;
using torvane::TrasformType;

/// A run whose special-car booster is paid; the shop's choice is cleared again whatever a test leaves in it.
class SpecialCarBooster : public SpawnRun {
 protected:
  // The choice is a static, so it outlives the fixture; a value left by a failed test would
  // otherwise pick the vehicle in the next one.
  ~SpecialCarBooster() override { TruckBehaviour::randomTruckFromInAppPage = TrasformType::None; }
  // Equips before starting, so the booster is already there when the run begins. A test must set
  // the shop's choice or refill the bag before calling this.
  void StartWithBooster() {
    gameplay->OnEquipBooster(BoosterType::SpecialCar);
    StartRun({});
  }
};

TEST_F(SpecialCarBooster, TakesTheVehicleTheShopChoseAndClearsTheChoice) {
  TruckBehaviour::randomTruckFromInAppPage = TrasformType::Tank;
  StartWithBooster();
  EXPECT_TRUE(gameplay->IsSpecialCarActive());
  EXPECT_EQ(gameplay->CurrentSpecialCar(), CarId::Tank);
  EXPECT_EQ(TruckBehaviour::randomTruckFromInAppPage, TrasformType::None);
}

TEST_F(SpecialCarBooster, WithoutAChoiceTakesTheVehicleTrafficWouldDealNext) {
  UnlockingManager* unlocking = UnlockingManager::Instance();
  unlocking->Load();
  unlocking->BuySpecialCar(CarId::Firetruck);
  // The refill follows the purchase so that the bag is built with the firetruck unlocked. With a
  // single candidate the draw has one outcome, and the test needs no fixed seed.
  spawn->ResetAvailableSpecialVehicles();  // the only one in the bag
  StartWithBooster();
  EXPECT_EQ(gameplay->CurrentSpecialCar(), CarId::Firetruck);
}

/// The quick run with one mission named for Europe's slot, from the missions' test scenes.
class MissionRun : public run_testing::RunWorld {
 protected:
  // Returns void because the ASSERT macros return from the function they stand in. It fills both
  // pointers, so each test calls it before anything else.
  void Load(const std::string& scene) {
    namespace fs = std::filesystem;
    const char* source = std::getenv("TORVANE_SOURCE");
    const fs::path file = fs::path(source ? source : ".") / "tests/data/progression/missions" / scene;
    // The scene lies outside the content folder, so its path is rewritten to climb out of it: with
    // content in /b/content and sources in /s, it becomes
    // ../../s/tests/data/progression/missions/on_air.xml.
    const engine::Status loaded =
        world->LoadSceneNow(fs::relative(file, fs::absolute(run_testing::ContentFolder())).string());
    ASSERT_TRUE(loaded.Ok()) << loaded.Error();
    gameplay = TorvaneGameplay::Instance();
    ASSERT_NE(gameplay, nullptr);
    enemies = gameplay->GetNode()->Get<TorvaneEnemiesManager>();
    ASSERT_NE(enemies, nullptr);
  }
  bool RaceStarts() {
    return StepUntil([&] { return gameplay->Gameplaystarted(); }, 10);
  }
  TorvaneGameplay* gameplay = nullptr;
  TorvaneEnemiesManager* enemies = nullptr;
};

TEST_F(MissionRun, AnOpenMissionToStayInTheAirCallsTheHelicopterSooner) {
  Load("on_air.xml");
  ASSERT_TRUE(RaceStarts());
  EXPECT_FLOAT_EQ(enemies->helicopterMultiplier, 0.8f);  // the configuration's mission modification
  // The police values stay neutral, at false and 1: this mission changes the helicopter alone, and
  // the police test below checks the reverse.
  EXPECT_FALSE(enemies->forcePoliceSpawn);
  EXPECT_FLOAT_EQ(enemies->policeMultiplier, 1);
}

TEST_F(MissionRun, AnOpenMissionToDestroyPoliceForcesThePolice) {
  Load("police.xml");
  ASSERT_TRUE(RaceStarts());
  EXPECT_TRUE(enemies->forcePoliceSpawn);
  EXPECT_FLOAT_EQ(enemies->policeMultiplier, 0.8f);
  EXPECT_FLOAT_EQ(enemies->helicopterMultiplier, 1);
}

TEST_F(MissionRun, ADoneMissionAsksTrafficForNothing) {
  Load("police.xml");
  world.Step();
  TorvaneSingleRunMissions* missions = TorvaneSingleRunMissions::Instance();
  ASSERT_TRUE(missions && missions->CurrentTierMission());
  // Set before the race starts, because by then an open mission has already changed the enemies,
  // as the test above shows with the same scene.
  missions->CurrentTierMission()->SetDone(true);
  ASSERT_TRUE(RaceStarts());
  EXPECT_FALSE(enemies->forcePoliceSpawn);
  EXPECT_FLOAT_EQ(enemies->policeMultiplier, 1);
}

/// The quick run, where a test places traffic and trucks in chosen lanes ahead of the car.
class LandingShock : public QuickRun {
 protected:
  // Puts a vehicle `ahead` units in front of the car. The spawner adds its own kSpawnAhead, so the
  // offset takes that away again: for 4 it passes 4 - kSpawnAhead, and 4 remains. Returns null
  // when the newest opponent is gone or has no kinematics.
  OpponentKinematics* Place(ObjectType type, int lane, float ahead) {
    const SpawnableObjectClass record(type, 0, 0, 0, 0, 0);
    spawn->SpawnObject(
        record, {.forceLane = lane, .positionOffset = engine::Vec3{0, 0, ahead - TorvaneSpawnManager::kSpawnAhead}});
    engine::Node* placed = spawn->ActiveOpponents().back().Get();
    OpponentKinematics* kinematics = placed ? placed->Get<OpponentKinematics>() : nullptr;
    if (kinematics && kinematics->CurrentLane() != lane) {  // a truck takes the reserved truck lane, none here
      kinematics->CurrentLane(lane);
      // Sent after the lane is written, so that the reset handlers run with the new lane.
      placed->Send(engine::Name("OnReset"));
    }
    return kinematics;
  }
};

TEST_F(LandingShock, ThrowsTheTrafficNearTheLandingButNotTheTrucks) {
  const int lane = Car()->CurrentLane();
  const float groundY = Body()->Position().y;
  ASSERT_NE(Place(ObjectType::TruckNormal, lane, 60), nullptr);
  ASSERT_TRUE(StepUntil([&] { return Car()->IsJumping(); }, 10)) << "the ramp takes the car";
  // The cars are placed beside the car just before it touches down, within the shock's reach of the landing.
  float previousY = groundY;
  float peakY = groundY;
  // The condition keeps the height of the previous frame and the peak so far between calls. It
  // holds on a falling frame below 30% of the climb: with the ground at 0 and a peak of 5, below
  // 1.5.
  ASSERT_TRUE(StepUntil(
      [&] {
        const float y = Body()->Position().y;
        peakY = std::max(peakY, y);
        const bool descending = y < previousY;
        previousY = y;
        return descending && y - groundY < 0.3f * (peakY - groundY);
      },
      10));
  const float carZ = Body()->Position().z;
  const float ahead = 4;
  // The three differ from the first in one thing each: the truck is as near but of another type
  // (and on the other side), while the far car shares type and lane but is 60 units away.
  OpponentKinematics* traffic = Place(ObjectType::TrafficVehicle, lane - 1, ahead);
  OpponentKinematics* truck = Place(ObjectType::TruckNormal, lane + 1, ahead);
  OpponentKinematics* far = Place(ObjectType::TrafficVehicle, lane - 1, 60);
  ASSERT_TRUE(traffic && truck && far);
  // Proves the placement first, so that a missing explosion below can't be the result of a car put
  // in the wrong spot.
  ASSERT_NEAR(traffic->GetNode()->Position().z, carZ + ahead, 1);
  ASSERT_TRUE(StepUntil([&] { return traffic->IsExploded(); }, 2));
  EXPECT_FALSE(truck->IsExploded());
  EXPECT_FALSE(far->IsExploded());
  // The streamed message is evaluated when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

TEST_F(LandingShock, PlacedTrafficAndTrucksPayTheConfiguredCoinsForAWreck) {
  // config.xml: opponent_crash normal 50, special 100.
  for (ObjectType type : {ObjectType::TrafficVehicle, ObjectType::TruckNormal}) {
    OpponentKinematics* car = Place(type, Car()->CurrentLane() + 1, 100);
    ASSERT_NE(car, nullptr);
    // These amounts repeat the configuration; a change of the coins there has to be made here too.
    EXPECT_EQ(car->coinsForCrashNormal, 50);
    EXPECT_EQ(car->coinsForCrashSpecial, 100);
  }
}

}  // namespace
}  // namespace traffic_testing
