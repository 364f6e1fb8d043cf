/*
 * Builds the world that the run's content tests share and offers helpers to fill pools, place a
 * car and pass time. The constructor adds physics first, then a level node with the listener and
 * stepper, and below it the tagged managers node with the pool. During a step the stepper moves
 * the pick-ups, and the collections they report end up in the listener's list for the test to
 * read.
 */
#pragma once

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/model_loader.h"
#include "engine/scene/node.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "game/core/time_manager.h"
#include "game/run/pickups/bonus_behaviour.h"
#include "game/run/pools/torvane_objects_pool.h"
#include "game/track/level/level_root.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace run_testing {

/// Steps the active pick-ups each physics step, as the spawn manager will.
class PickupStepper final : public engine::Component {
  TORVANE_COMPONENT(PickupStepper, engine::Component)

 public:
  void OnFixedStep() {
    // The pick-ups are gathered into a list of their own first, so one that is collected and
    // returned during its update does not disturb the loop.
    std::vector<BonusBehaviour*> pickups;
    GetWorld().FindAll(pickups);
    for (BonusBehaviour* pickup : pickups) pickup->MyFixedUpdate();
  }
};

/// Counts the level's "OnBonusCollected" reports.
class BonusListener final : public engine::Component {
  TORVANE_COMPONENT(BonusListener, engine::Component)

 public:
  static void Describe(engine::TypeInfo<BonusListener>& type) {
    // The handler is found by this text, so it must match the name that is sent.
    type.Handler("OnBonusCollected", &BonusListener::OnBonusCollected);
  }
  // Keeps its own copy of the data, which a test can still read after the pick-up is back in its
  // pool.
  void OnBonusCollected(BonusBehaviour::BonusData data) { heard.push_back(data); }
  std::vector<BonusBehaviour::BonusData> heard;
};

/// A world over the baked content with physics (no gravity), a level root that hears the run's broadcasts, and the
/// object pool.
class RunContentFixture : public ::testing::Test {
 protected:
  RunContentFixture() : world(Content()) {
    // The loaders have to be registered before a test loads its first prefab through Record.
    engine::RegisterRenderLoaders();
    physics = &world->AddSystem(std::make_unique<engine::PhysicsWorld>(*world));
    world->SetPhysics(physics);
    physics->SetGravity({0, 0, 0});
    level = world->CreateNode("Level");
    level->Add<TimeManager>();
    level->Add<LevelRoot>();
    listener = level->Add<BonusListener>();
    level->Add<PickupStepper>();
    engine::Node* managers = world->CreateNode("GameplayManagers", level);
    managers->SetTag(engine::Name("GameplayManagers"));
    pool = managers->Add<TorvaneObjectsPool>();
  }

  // Static, because it runs before the members are constructed. An unset variable gives an empty
  // text, since a std::string must not be built from null.
  static std::string Content() {
    const char* content = std::getenv("TORVANE_CONTENT");
    return content ? content : "";
  }

  TorvaneObjectsPool::PoolData Record(torvane::ObjectType type, std::vector<std::string> prefabs, int quantity) {
    TorvaneObjectsPool::PoolData data;
    data.objType = type;
    data.quantity = quantity;
    // The order of the paths is kept, and it gives the variant number in the pooled objects'
    // names.
    for (const std::string& path : prefabs) data.templates.push_back(world->Assets().Load<engine::Prefab>(path));
    return data;
  }

  /// A stand-in player car, tagged "Player", on lane 2 at z, with the car prefabs' body and a box about 2 wide.
  engine::Node* MakeCar(float z) {
    engine::Node* car = world->CreateNode("Car", level);
    car->SetTag(engine::Name("Player"));
    car->SetPosition({0, 0, z});
    auto* body = car->Add<engine::Rigidbody>();
    body->SetMass(100);
    body->SetUseGravity(false);
    body->SetSleepThreshold(0);
    body->SetConstraints(116);
    auto* box = car->Add<engine::BoxCollider>();
    box->SetSize({2, 1.4f, 4.2f});
    // Half the height of 1.4, so the box stands on y = 0.
    box->SetCenter({0, 0.7f, 0});
    return car;
  }

  void Step(int frames = 1) { world.Step(frames, 1.0 / 60); }

  // Owns the nodes and systems that the pointers below refer to, so none of them may be used after
  // it is gone.
  engine::testing::TestWorld world;
  engine::PhysicsWorld* physics = nullptr;
  engine::Node* level = nullptr;
  BonusListener* listener = nullptr;
  TorvaneObjectsPool* pool = nullptr;
};

}  // namespace run_testing
