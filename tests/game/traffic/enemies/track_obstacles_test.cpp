/*
 * Checks where road works and guard rails appear along the road, and what hitting a barrier does.
 * The first fixture fills the pools, adds the obstacles manager, shortens its stretches and then
 * moves the car by distance, so positions can be worked out beforehand. The chosen environment
 * decides what comes: road works, a middle rail or nothing. The barrier test uses the full quick
 * run instead, because it needs a moving car and real contact. Throughout, a `RoadWorksLane` of -1
 * means that no stretch is running.
 */
#include "../spawn/spawn_fixture.h"
#include "game/traffic/enemies/track_obstacles_manager.h"

#include <cmath>
#include <vector>

/// Keeps the run's "HitBarrier" broadcasts with the car's forward speed at that moment.
class BarrierHits final : public engine::Component {
  TORVANE_COMPONENT(BarrierHits, engine::Component)

 public:
  static void Describe(engine::TypeInfo<BarrierHits>& type) { type.Handler("HitBarrier", &BarrierHits::HitBarrier); }
  void HitBarrier() { ++hits; }
  int hits = 0;
};
TORVANE_REGISTER(BarrierHits);

namespace traffic_testing {
namespace {

using torvane::Environments;

/// A run with the obstacles manager and the shipped road-works and guard-rail pieces in their pools.
class ObstaclesRun : public SpawnRun {
 protected:
  // The order matters: the environment and the pools are ready before the manager is added, and
  // the distances are set before `RaceStarted`, so that the first stretch is planned with them.
  void Start(Environments location) {
    environment->currentEnvironment = location;
    auto record = [&](ObjectType type, const std::string& file, int quantity) {
      TorvaneObjectsPool::PoolData data;
      data.objType = type;
      data.templates = {world->Assets().Load<engine::Prefab>(file)};
      data.quantity = quantity;
      return data;
    };
    FillPools({record(ObjectType::RoadWork, "prefabs/traffic/enemies/road_work.xml", 4),
               record(ObjectType::StartGuardRail, "prefabs/pickups/start_guard_rail.xml", 1),
               record(ObjectType::CentralGuardRail, "prefabs/pickups/central_guard_rail.xml", 3),
               record(ObjectType::EndGuardRail, "prefabs/pickups/end_guard_rail.xml", 1),
               record(ObjectType::WoodHitFx, "prefabs/effects/wood_hit.xml", 1)});
    obstacles = managers->Add<TrackObstaclesManager>();
    world.Step();
    // Short stretches close by, so that a few hundred units show whole ones.
    obstacles->roadWorksMinDistance = obstacles->roadWorksMaxDistance = 50;
    // Equal minimum and maximum leave one possible value, so the tests can tell where a stretch
    // starts and ends.
    obstacles->roadWorksMinLenght = obstacles->roadWorksMaxLenght = 60;
    obstacles->guardRailMinLenght = obstacles->guardRailMaxLenght = 150;
    obstacles->guardRailHoleMinDistance = obstacles->guardRailHoleMaxDistance = 40;
    StartRun({});
    obstacles->RaceStarted();
  }
  /// The placed objects of the type, by z along the road.
  std::vector<float> PlacedZ(ObjectType type) const {
    // Positions count from the start of the run. Sorting makes the difference between neighbours
    // the gap along the road, whatever order the objects were placed in.
    std::vector<float> out;
    for (engine::Node* node : Placed(type)) out.push_back(node->Position().z - startZ);
    std::sort(out.begin(), out.end());
    return out;
  }
  // Moves on 2 units per frame and includes both ends. A piece can therefore come up to a step
  // late, which is why the gaps are compared with a tolerance of 2.5.
  void Drive(float from, float to, float step = 2) {
    for (float d = from; d <= to; d += step) DriveTo(d, 1);
  }
  TrackObstaclesManager* obstacles = nullptr;
};

TEST_F(ObstaclesRun, NewYorkRoadWorksCloseOneLaneWithTwoBigCoinsThenBarriersFourteenApart) {
  Start(Environments::NY);
  EXPECT_EQ(obstacles->RoadWorksLane(), -1);
  // The first stretch is due at 50, so one is running by 60. Being 60 long it ends near 110: the
  // look at 100 still falls inside it and the one at 130 falls after it.
  Drive(0, 60);
  const int lane = obstacles->RoadWorksLane();
  ASSERT_GE(lane, 0) << "a stretch runs";
  EXPECT_FALSE(spawn->LaneIsFree(lane));
  Drive(60, 100);
  const std::vector<float> coins = PlacedZ(ObjectType::BonusMoneyBig);
  const std::vector<float> barriers = PlacedZ(ObjectType::RoadWork);
  ASSERT_EQ(coins.size(), 2u);
  ASSERT_GE(barriers.size(), 1u);
  EXPECT_NEAR(coins[1] - coins[0], obstacles->roadWorksObstaclesFixedDistance, 2.5f);
  EXPECT_NEAR(barriers[0] - coins[1], obstacles->roadWorksObstaclesFixedDistance, 2.5f);
  for (engine::Node* node : Placed(ObjectType::RoadWork)) {
    EXPECT_NEAR(node->Position().x, TorvaneEnvironment::LaneX(lane), 0.01f);
  }
  Drive(100, 130);
  EXPECT_EQ(obstacles->RoadWorksLane(), -1) << "the stretch ends after its length";
  EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

TEST_F(ObstaclesRun, TheUsaRailStartsAtTheRaceStartWithMiddlePiecesEveryFortyNineAndAnEnd) {
  Start(Environments::USA);
  Drive(0, 6);
  EXPECT_EQ(obstacles->RoadWorksLane(), 2);
  ASSERT_EQ(Placed(ObjectType::StartGuardRail).size(), 1u);
  // The rail is 150 long with a hole of 40 behind it. At 160 it has ended and the next is not due,
  // so there is one start piece, one end piece and no closed lane.
  Drive(6, 160);
  const std::vector<float> middles = PlacedZ(ObjectType::CentralGuardRail);
  ASSERT_GE(middles.size(), 2u);
  EXPECT_NEAR(middles[1] - middles[0], obstacles->roadGuardRailFixedDistance, 2.5f);
  ASSERT_EQ(Placed(ObjectType::EndGuardRail).size(), 1u);
  EXPECT_EQ(obstacles->RoadWorksLane(), -1);
  for (engine::Node* node : Placed(ObjectType::CentralGuardRail)) EXPECT_NEAR(node->Position().x, 0, 0.01f);
}

TEST_F(ObstaclesRun, EuropeHasNoObstaclesAndATankHoldsOffTheNextStretch) {
  Start(Environments::Europe);
  // 200 units are far more than the 50 after which New York gets its first stretch, so finding
  // nothing here means something.
  Drive(0, 200);
  EXPECT_TRUE(Placed(ObjectType::RoadWork).empty());
  EXPECT_TRUE(Placed(ObjectType::StartGuardRail).empty());
  EXPECT_EQ(obstacles->RoadWorksLane(), -1);

  environment->currentEnvironment = Environments::NY;
  gameplay->CurrentSpecialCar(torvane::CarId::Tank);
  obstacles->RaceStarted();
  // The stretch falls due during these 100 units and is held back. It then starts within 4 units
  // of the tank's end, so it was kept waiting and not planned afresh, which would take another 50.
  Drive(200, 300);
  EXPECT_EQ(obstacles->RoadWorksLane(), -1) << "a tank would flatten it";
  gameplay->CurrentSpecialCar(torvane::CarId::None);
  Drive(300, 304);
  EXPECT_GE(obstacles->RoadWorksLane(), 0);
}

/// The quick run with road-works barriers in the pool.
class BarrierRun : public QuickRun {
 protected:
  void SetUp() override {
    QuickRun::SetUp();
    if (HasFatalFailure()) return;
    // Comes after the base SetUp, which has to have made the pool first.
    pool->AddNewItems({Record(ObjectType::RoadWork, "prefabs/traffic/enemies/road_work.xml", 2)});
  }
};

TEST_F(BarrierRun, AHitSlowsTheCarBreaksTheBarrierAndSendsItBackToItsPool) {
  BarrierHits* hits = root->Add<BarrierHits>();
  // Taken before the barrier leaves the pool, so the same number afterwards means that it came
  // back.
  const int freeBefore = FreeIn(ObjectType::RoadWork);
  engine::Node* barrier =
      spawn->SpawnSingleObstacle(ObjectType::RoadWork, Car()->CurrentLane(), 20 - TorvaneSpawnManager::kSpawnAhead);
  ASSERT_NE(barrier, nullptr);
  float speedBefore = 0;
  ASSERT_TRUE(StepUntil(
      [&] {
        // Refreshed on every check until the hit, so it ends up as the last speed before the
        // barrier and not the speed at the start of the drive.
        if (hits->hits == 0) speedBefore = Car()->Speed();
        return hits->hits > 0;
      },
      5));
  EXPECT_EQ(hits->hits, 1);
  // At a speed of 20 the hit leaves 18, and the limit is 19. The margin allows for speed regained
  // within the same frame.
  EXPECT_LT(Car()->Speed(), speedBefore * 0.95f) << "a medium barrier keeps 90% of the forward speed";
  EXPECT_FALSE(barrier->ActiveSelf());
  EXPECT_EQ(FreeIn(ObjectType::RoadWork), freeBefore);
  // The barrier is already back in its pool here; the spawn manager gets a few more frames to drop
  // it from its placed objects.
  world.Step(10);
  EXPECT_TRUE(Placed(ObjectType::RoadWork).empty()) << "the spawn manager lets go of the broken barrier";
  EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

}  // namespace
}  // namespace traffic_testing
