#pragma once

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/node.h"
#include "game/run/environment/torvane_environment.h"
#include "game/traffic/opponents/opponent_kinematics.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <memory>

namespace traffic_testing {

/// Steps every opponent car of its world once per physics step, as the spawn manager does with its list.
class OpponentStepper : public engine::Component {
  TORVANE_COMPONENT(OpponentStepper, engine::Component)

 public:
  void OnFixedStep() {
    std::vector<OpponentKinematics*> cars;
    GetWorld().FindAll(cars);
    for (OpponentKinematics* car : cars) car->MyFixedUpdate();
  }
};

/// A world with real physics (no gravity) on a stepped 60 Hz clock, a stepper for the cars, and a very heavy
/// "Player" box that the test drives by setting its velocity.
class TrafficWorld : public ::testing::Test {
 protected:
  static constexpr float kToUnits = 1 / 3.6f;

  TrafficWorld() {
    physics = &world->AddSystem(std::make_unique<engine::PhysicsWorld>(*world));
    world->SetPhysics(physics);
    physics->SetGravity({0, 0, 0});
    world->CreateNode("Stepper")->Add<OpponentStepper>();
    player = world->CreateNode("PlayerCar");
    player->SetTag("Player");
    playerBody = player->Add<engine::Rigidbody>();
    playerBody->SetMass(1e6f);
    playerBody->SetUseGravity(false);
    playerBody->SetSleepThreshold(0);
    playerBody->SetConstraints(engine::kFreezePositionY | engine::kFreezeRotation);
    auto* box = player->Add<engine::BoxCollider>();
    box->SetSize({2, 1.4f, 4.2f});
    box->SetCenter({0, 0.7f, 0});
    player->SetPosition({0, 0, -200});
  }

  /// A traffic car as the car prefabs make it: box 2 x 1.5 x 4.5, mass 200, no gravity, placed on `lane` at `z`
  /// and reset there.
  OpponentKinematics* MakeCar(int lane, float z, float mass = 200) {
    engine::Node* node = world->CreateNode("TrafficCar");
    node->SetTag("Traffic");
    node->SetPosition({TorvaneEnvironment::LaneX(lane), 0, z});
    auto* body = node->Add<engine::Rigidbody>();
    body->SetMass(mass);
    body->SetUseGravity(false);
    body->SetSleepThreshold(0);
    auto* box = node->Add<engine::BoxCollider>();
    box->SetSize({2, 1.5f, 4.5f});
    box->SetCenter({0, 0.75f, 0});
    auto* car = node->Add<OpponentKinematics>();
    car->CurrentLane(lane);
    world.Step();  // first frame: the car resets itself
    return car;
  }

  void Step(float seconds) { world.Step(static_cast<int>(seconds * 60)); }

  engine::testing::TestWorld world;
  engine::PhysicsWorld* physics = nullptr;
  engine::Node* player = nullptr;
  engine::Rigidbody* playerBody = nullptr;
};

}  // namespace traffic_testing
