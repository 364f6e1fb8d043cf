#include "engine/scene/world.h"
#include "spawn_fixture.h"

#include <map>
#include <set>

namespace traffic_testing {
namespace {

/// The shipped schedule over a long run.
TEST_F(SpawnRun, TheShippedScheduleFillsTheRoadWithEveryKindAndGivesEverythingBackAtTheEnd) {
  std::vector<TorvaneObjectsPool::PoolData> extra;
  auto add = [&](ObjectType type, std::shared_ptr<engine::Prefab> prefab, int quantity) {
    TorvaneObjectsPool::PoolData data;
    data.objType = type;
    data.templates = {std::move(prefab)};
    data.quantity = quantity;
    extra.push_back(data);
  };
  add(ObjectType::TruckTurbo, RoadObject("TurboTruck", "<OpponentKinematics/>"), 2);
  add(ObjectType::TruckTransform, RoadObject("TransformTruck", "<OpponentKinematics/>"), 2);
  add(ObjectType::BonusTurbo, world->Assets().Load<engine::Prefab>("prefabs/pickups/turbo.xml"), 3);
  add(ObjectType::BonusTime, world->Assets().Load<engine::Prefab>("prefabs/pickups/extra_time.xml"), 3);
  add(ObjectType::BonusMagnet, world->Assets().Load<engine::Prefab>("prefabs/pickups/magnet.xml"), 3);
  add(ObjectType::BonusShield, world->Assets().Load<engine::Prefab>("prefabs/pickups/shield.xml"), 3);
  FillPools(extra);

  // The schedule as the prefab gives it, read from an instance that never starts.
  engine::Node* shelf = world->CreateNode("Shelf");
  shelf->SetActive(false);
  engine::Node* shipped = world->Instantiate("prefabs/traffic/spawn_manager.xml", shelf);
  ASSERT_NE(shipped, nullptr);
  std::vector<SpawnableObjectClass> schedule = shipped->Get<TorvaneSpawnManager>()->objectsToSpawn;
  world->DestroyNow(shelf);
  ASSERT_EQ(schedule.size(), 10u);

  std::map<ObjectType, int> sizes;
  for (const SpawnableObjectClass& record : schedule) sizes[record.type] = pool->PoolOf(record.type)->Count();
  StartRun(schedule);
  gameplay->GameplayTime(1000);

  // The car is carried along beside the road at a turbo's pace, so the schedule alone is seen.
  std::set<ObjectType> seen;
  for (float distance = 0; distance < 4000; distance += 2) {
    engine::Vec3 position = Body()->Position();
    position.x = 30;
    position.z = startZ + distance;
    Body()->SetPosition(position);
    world.Step();
    for (const engine::Ref<engine::Node>& each : spawn->ActiveOpponents()) {
      if (const SpawnableObjectType* spawnable = each ? each->Get<SpawnableObjectType>() : nullptr) {
        seen.insert(spawnable->type);
      }
    }
  }
  ASSERT_GT(Car()->Distance(), 3900);
  // The shield and the magnet come too: a spacing in the bolt's or a truck's steps would lose every one of them.
  for (ObjectType type :
       {ObjectType::TrafficVehicle, ObjectType::Checkpoint, ObjectType::BonusMoney, ObjectType::BonusTurbo,
        ObjectType::BonusTime, ObjectType::BonusMagnet, ObjectType::BonusShield, ObjectType::TruckNormal,
        ObjectType::TruckTurbo, ObjectType::TruckTransform}) {
    EXPECT_TRUE(seen.count(type)) << engine::EnumName(type);
  }
  // Behind the car nothing is kept for long.
  for (const engine::Ref<engine::Node>& each : spawn->ActiveOpponents()) {
    EXPECT_GT(each->Position().z - Body()->Position().z, -60) << each->GetName();
  }

  spawn->OnGameover();
  world.Step(2);
  EXPECT_TRUE(spawn->ActiveOpponents().empty());
  for (const auto& [type, size] : sizes) {
    EXPECT_EQ(pool->PoolOf(type)->FreeCount(), pool->PoolOf(type)->Count()) << engine::EnumName(type);
  }
  EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

}  // namespace
}  // namespace traffic_testing
