#pragma once

#include "../../run/gameplay/run_scene_fixture.h"
#include "engine/io/xml.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/node.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/core/time_manager.h"
#include "game/run/environment/torvane_environment.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/pickups/spawnable_object_type.h"
#include "game/run/player/player_kinematics.h"
#include "game/run/pools/torvane_objects_pool.h"
#include "game/track/level/level_root.h"
#include "game/traffic/spawn/torvane_spawn_manager.h"

#include <memory>
#include <string>
#include <vector>

namespace traffic_testing {

using torvane::ObjectType;

/// A road object made in code: a body that does not fall, a box about a car's size and, when given, more components
/// written as in a prefab.
inline std::shared_ptr<engine::Prefab> RoadObject(const std::string& name, const std::string& extra = "") {
  const std::string text = "<prefab><node name=\"" + name +
                           "\"><Rigidbody mass=\"200\" useGravity=\"false\" constraints=\"116\" sleepThreshold=\"0\"/>"
                           "<BoxCollider center=\"0 0.75 0\" size=\"2 1.5 4.5\"/>" +
                           extra + "</node></prefab>";
  auto document = engine::XmlDocument::Parse(text, name + ".xml");
  return std::make_shared<engine::Prefab>(std::move(document).Value());
}

/// The level of a run with its managers, the player's car, the object pool and the spawn manager; the car is moved
/// along the road to set the run distance.
class SpawnRun : public run_testing::RunWorld {
 protected:
  SpawnRun() {
    world->CreateNode("TorvaneDataLoader")->Add<TorvaneDataLoader>();
    world->CreateNode("TimeManager")->Add<TimeManager>();
    root = world->CreateNode("LevelRoot");
    root->Add<LevelRoot>();
    carTemplate = world->Assets().Load<engine::Prefab>(run_testing::RunDataPath("run_car.xml"));
    engine::Node* standIn = world->Instantiate(*carTemplate, root);
    standIn->SetTag(engine::Name("Player"));
    managers = world->CreateNode("GameplayManagers", root);
    managers->SetTag(engine::Name("GameplayManagers"));
    gameplay = managers->Add<TorvaneGameplay>();
    gameplay->carsList.assign(6, carTemplate);
    environment = managers->Add<TorvaneEnvironment>();
    pool = managers->Add<TorvaneObjectsPool>();
    spawn = managers->Add<TorvaneSpawnManager>();
    spawn->Seed(7);
    world.Step();
    gameplay->CreatePlayerCar(0);
    world.Step();
    spawn->OnChangePlayerCar();
  }

  /// Pools: plain cars for traffic and trucks, the shipped pick-ups and checkpoint, and whatever the test adds.
  void FillPools(std::vector<TorvaneObjectsPool::PoolData> extra = {}) {
    auto record = [](ObjectType type, std::shared_ptr<engine::Prefab> prefab, int quantity) {
      TorvaneObjectsPool::PoolData data;
      data.objType = type;
      data.templates = {std::move(prefab)};
      data.quantity = quantity;
      return data;
    };
    const std::string car = "<SpawnableObjectType type=\"TrafficVehicle\"/><OpponentKinematics/>";
    extra.push_back(record(ObjectType::TrafficVehicle, RoadObject("Traffic", car), 6));
    extra.push_back(record(ObjectType::TruckNormal, RoadObject("Truck", "<OpponentKinematics/>"), 2));
    extra.push_back(
        record(ObjectType::Checkpoint, world->Assets().Load<engine::Prefab>("prefabs/pickups/checkpoint.xml"), 2));
    extra.push_back(
        record(ObjectType::BonusMoney, world->Assets().Load<engine::Prefab>("prefabs/pickups/coin.xml"), 10));
    extra.push_back(
        record(ObjectType::BonusMoneyBig, world->Assets().Load<engine::Prefab>("prefabs/pickups/money.xml"), 10));
    pool->AddNewItems(extra);
  }

  /// The schedule, read again as a race start reads it, and a run started.
  void StartRun(std::vector<SpawnableObjectClass> records) {
    spawn->objectsToSpawn = std::move(records);
    spawn->UpdateTrafficDataByPlayerLevel();
    gameplay->OnInitGameplayTime();
    gameplay->RaceStarted();
    spawn->OnStartGame();
    spawn->RaceStarted();
    startZ = Body()->Position().z - Car()->Distance();
  }

  PlayerKinematics* Car() const { return gameplay->Player(); }
  engine::Rigidbody* Body() const { return Car()->Body(); }
  /// Puts the car at a run distance and steps until the manager has had a physics step there.
  void DriveTo(float distance, int frames = 3) {
    engine::Vec3 position = Body()->Position();
    position.z = startZ + distance;
    Body()->SetPosition(position);
    world.Step(frames);
  }
  const SpawnableObjectClass& Record(ObjectType type) const {
    for (const SpawnableObjectClass& record : spawn->objectsToSpawn) {
      if (record.type == type) return record;
    }
    return spawn->objectsToSpawn.front();
  }
  std::vector<engine::Node*> Placed(ObjectType type) const {
    std::vector<engine::Node*> out;
    for (const engine::Ref<engine::Node>& each : spawn->ActiveOpponents()) {
      const SpawnableObjectType* spawnable = each ? each->Get<SpawnableObjectType>() : nullptr;
      if (spawnable && spawnable->type == type) out.push_back(each.Get());
    }
    return out;
  }
  int FreeIn(ObjectType type) { return pool->PoolOf(type) ? pool->PoolOf(type)->FreeCount() : -1; }

  engine::Node* root = nullptr;
  engine::Node* managers = nullptr;
  std::shared_ptr<engine::Prefab> carTemplate;
  TorvaneGameplay* gameplay = nullptr;
  TorvaneEnvironment* environment = nullptr;
  TorvaneObjectsPool* pool = nullptr;
  TorvaneSpawnManager* spawn = nullptr;
  float startZ = 0;
};

/// The quick run, with its shipped managers and pools, racing with its car up to speed and settled in its lane. The
/// schedule is emptied first, so that only what a test places is on the road.
class QuickRun : public run_testing::RunWorld {
 protected:
  void SetUp() override {
    const engine::Status loaded = world->LoadSceneNow(run_testing::RunDataPath("quick_run.xml"));
    ASSERT_TRUE(loaded.Ok()) << loaded.Error();
    gameplay = TorvaneGameplay::Instance();
    ASSERT_NE(gameplay, nullptr);
    managers = gameplay->GetNode();
    spawn = managers->Get<TorvaneSpawnManager>();
    pool = managers->Get<TorvaneObjectsPool>();
    environment = managers->Get<TorvaneEnvironment>();
    ASSERT_TRUE(spawn && pool && environment);
    root = LevelRoot::Instance()->GetNode();
    spawn->objectsToSpawn.clear();
    spawn->Seed(7);
    ASSERT_TRUE(StepUntil([&] { return gameplay->Gameplaystarted(); }, 10));
    spawn->DestroyAllObjects();
    ASSERT_TRUE(StepUntil([&] { return Car()->Speed() > 30 && Car()->IsOnLane(); }, 10));
  }

  PlayerKinematics* Car() const { return gameplay->Player(); }
  engine::Rigidbody* Body() const { return Car()->Body(); }
  /// The placed objects of a type.
  std::vector<engine::Node*> Placed(ObjectType type) const {
    std::vector<engine::Node*> out;
    for (const engine::Ref<engine::Node>& each : spawn->ActiveOpponents()) {
      const SpawnableObjectType* spawnable = each ? each->Get<SpawnableObjectType>() : nullptr;
      if (spawnable && spawnable->type == type && each->ActiveSelf()) out.push_back(each.Get());
    }
    return out;
  }
  int FreeIn(ObjectType type) { return pool->PoolOf(type) ? pool->PoolOf(type)->FreeCount() : -1; }
  /// A pool record of shipped templates.
  TorvaneObjectsPool::PoolData Record(ObjectType type, const std::string& prefab, int quantity) {
    TorvaneObjectsPool::PoolData data;
    data.objType = type;
    data.templates = {world->Assets().Load<engine::Prefab>(prefab)};
    data.quantity = quantity;
    return data;
  }

  TorvaneGameplay* gameplay = nullptr;
  engine::Node* managers = nullptr;
  engine::Node* root = nullptr;
  TorvaneSpawnManager* spawn = nullptr;
  TorvaneObjectsPool* pool = nullptr;
  TorvaneEnvironment* environment = nullptr;
};

}  // namespace traffic_testing
