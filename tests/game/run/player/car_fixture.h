#pragma once

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "game/run/player/player_draft.h"
#include "game/run/player/player_kinematics.h"
#include "game/track/road_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace player_testing {

/// A player car on a long straight road, set up as the car prefabs set it up (mass 100, no gravity, constraints of
/// the run, a box about 2 wide), driven by real physics on a stepped clock of 60 frames a second.
class CarFixture : public track_testing::RoadFixture {
 protected:
  static constexpr float kToUnits = 1 / 3.6f;

  CarFixture() {
    physics = &world->AddSystem(std::make_unique<engine::PhysicsWorld>(*world));
    world->SetPhysics(physics);
    physics->SetGravity({0, 0, 0});
    body = car->Add<engine::Rigidbody>();
    body->SetMass(100);
    body->SetUseGravity(false);
    body->SetDrag(0);
    body->SetSleepThreshold(0);
    body->SetConstraints(PlayerKinematics::kRunConstraints);
    auto* box = car->Add<engine::BoxCollider>();
    box->SetSize({2, 1.4f, 4.2f});
    box->SetCenter({0, 0.7f, 0});
    draft = car->Add<PlayerDraft>();
    kinematics = car->Add<PlayerKinematics>();
    NeverendingBlock* road = MakeBlock({.name = "Road", .length = 5000, .cacheSize = NeverendingBlock::CacheSize::Big});
    MakeStreamer({Ambient(torvane::AmbientName::BEACH, {road})});
    streamer->OnStartGame();
    world.Step();  // first frames
  }

  /// The car at `speed` units/s along +z, on lane 2.
  void Drive(float speed) {
    body->SetVelocity({0, 0, speed});
    world.Step();
  }
  float Vmax() const { return kinematics->CurrentSpeed() * kToUnits; }

  /// Steps until the car is dead or `seconds` pass; the seconds it took, or -1.
  float StepUntilDead(float seconds) {
    const int frames = static_cast<int>(seconds * 60);
    for (int frame = 0; frame < frames; ++frame) {
      world.Step();
      if (kinematics->PlayerIsDead()) return static_cast<float>(frame + 1) / 60;
    }
    return -1;
  }

  engine::PhysicsWorld* physics = nullptr;
  engine::Rigidbody* body = nullptr;
  PlayerDraft* draft = nullptr;
  PlayerKinematics* kinematics = nullptr;
};

}  // namespace player_testing
