#include "game/traffic/spawn/torvane_traffic.h"

#include "spawn_fixture.h"

#include <gtest/gtest.h>

namespace traffic_testing {
namespace {

class SecondSchedule : public SpawnRun {};

// The second schedule only keeps its marks and hands back what it holds: its gaps shrink with the distance, it
// places nothing, and objects left behind, thrown up or in the turbo's way go back to the pool.
TEST_F(SecondSchedule, KeepsItsMarksPlacesNothingAndReturnsWhatIsBehindOrAboveTheCar) {
  FillPools();
  auto* traffic = managers->Add<TorvaneTraffic>();
  traffic->player = Car();
  auto carAt = [&](float z) {
    engine::Vec3 position = Body()->Position();
    position.z = z;
    Body()->SetPosition(position);
    world.Step(3);
  };
  carAt(100);
  EXPECT_EQ(traffic->NextVehicleDistance(), -1) << "not started";

  traffic->OnStartGame();
  carAt(2000);  // halfway through the shrinking range
  const float z = Body()->Position().z;
  const float k = (z - 500) / 3000;
  EXPECT_NEAR(traffic->NextVehicleDistance(), z + 15 + (1 - k) * 35, 0.5f);
  EXPECT_NEAR(traffic->NextBonusDistance(), z + 15 + (1 - k) * 35, 0.5f);
  const float bonus = traffic->NextBonusDistance();
  carAt(2100);
  EXPECT_FLOAT_EQ(traffic->NextBonusDistance(), bonus) << "the bonus mark stays until it is used";
  EXPECT_GT(traffic->NextVehicleDistance(), bonus);

  const int freeBefore = FreeIn(ObjectType::TrafficVehicle);
  auto take = [&](engine::Vec3 offset) {
    engine::Node* object = pool->RequestObject(ObjectType::TrafficVehicle);
    object->SetActive(true);
    object->SetPosition(Body()->Position() + offset);
    traffic->opponents.emplace_back(object);
    return object;
  };
  take({0, 0, -25});  // left behind
  take({0, 12, 30});  // thrown up
  engine::Node* ahead = take({0, 0, 30});
  engine::Node* beside = take({3, 0, -5});
  ASSERT_EQ(FreeIn(ObjectType::TrafficVehicle), freeBefore - 4);
  world.Step(3);
  ASSERT_EQ(traffic->opponents.size(), 2u);
  EXPECT_EQ(traffic->opponents[0].Get(), ahead);
  EXPECT_EQ(traffic->opponents[1].Get(), beside);
  EXPECT_EQ(FreeIn(ObjectType::TrafficVehicle), freeBefore - 2);

  traffic->OnGameover();
  EXPECT_FALSE(traffic->Started());
  EXPECT_TRUE(traffic->opponents.empty());
  EXPECT_EQ(FreeIn(ObjectType::TrafficVehicle), freeBefore) << "everything it held is back, and it made nothing";
}

}  // namespace
}  // namespace traffic_testing
