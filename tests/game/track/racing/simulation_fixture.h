#pragma once

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/track/vehicles/inputs/vehicle_inputs.h"
#include "game/track/vehicles/simulation/vehicle_physics.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace racing_testing {

/// The folder of the racing test data, found above the working folder.
inline std::string RacingDataRoot() {
  std::error_code error;
  for (auto folder = std::filesystem::current_path(error); !folder.empty(); folder = folder.parent_path()) {
    if (std::filesystem::exists(folder / "tests/data/racing", error)) return (folder / "tests/data").string();
    if (folder == folder.parent_path()) break;
  }
  return {};
}

/// A fully simulated car from a vehicle file, on flat ground 2 km long, driven by a plain input.
class SimulationFixture : public ::testing::Test {
 protected:
  SimulationFixture() : world(RacingDataRoot()) {
    physics = &world->AddSystem(std::make_unique<engine::PhysicsWorld>(*world));
    world->SetPhysics(physics);
    // Tiles, not one slab: rays against a very large box come back imprecise.
    for (int tile = 0; tile < 40; ++tile) {
      engine::Node* ground = world->CreateNode("Ground");
      ground->SetPosition({0, -0.5f, -25 + 50.0f * tile});
      ground->Add<engine::BoxCollider>()->SetSize({50, 1, 50});
    }
  }

  VehiclePhysics* MakeCar(const std::string& file) {
    car = world->CreateNode("Car");
    car->SetPosition({0, 0, 0});
    body = car->Add<engine::Rigidbody>();
    body->SetSleepThreshold(0);
    auto* box = car->Add<engine::BoxCollider>();
    box->SetSize({1.8f, 0.6f, 4.2f});
    box->SetCenter({0, 0.75f, 0});
    input = car->Add<VehicleInputs>();
    vehicle = car->Add<VehiclePhysics>();
    vehicle->xml = file;
    return vehicle;
  }

  float Speed() const { return glm::length(body->Velocity()); }

  /// Steps until `done` holds or `seconds` pass; the seconds it took, or -1.
  template <class Done>
  float RunUntil(Done done, float seconds) {
    const int frames = static_cast<int>(seconds * 60);
    for (int frame = 1; frame <= frames; ++frame) {
      world.Step();
      if (done()) return static_cast<float>(frame) / 60;
    }
    return -1;
  }

  engine::testing::TestWorld world;
  engine::PhysicsWorld* physics = nullptr;
  engine::Node* car = nullptr;
  engine::Rigidbody* body = nullptr;
  VehicleInputs* input = nullptr;
  VehiclePhysics* vehicle = nullptr;
};

}  // namespace racing_testing
