#pragma once

#include "engine/animation/animation_system.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/config/unlocking/unlocking_manager.h"
#include "game/core/prefs/encrypted_player_prefs.h"
#include "game/run/boosters/torvane_booster.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/player/player_kinematics.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace run_testing {

/// The baked content, where the test files of tests/data/run are reached by a path relative to it, as the driver
/// reaches them.
inline std::string ContentFolder() {
  const char* folder = std::getenv("TORVANE_CONTENT");
  return folder ? folder : "build/release/content";
}
inline std::string RunDataPath(const std::string& file) {
  namespace fs = std::filesystem;
  const char* source = std::getenv("TORVANE_SOURCE");
  const fs::path data = fs::path(source ? source : ".") / "tests/data/run" / file;
  return fs::relative(data, fs::absolute(ContentFolder())).string();
}

/// A world over the baked content with real physics (no gravity, as the run has it) and animation, on a stepped
/// clock of 60 frames a second; process-wide state starts over.
class RunEngine {
 public:
  RunEngine() {
    TorvaneDataLoader::ResetForTests();
    UnlockingManager::ResetForTests();
    TorvaneBooster::ResetForTests();
    EncryptedPlayerPrefs::Reset();
    physics = &world->AddSystem(std::make_unique<engine::PhysicsWorld>(*world));
    world->SetPhysics(physics);
    physics->SetGravity({0, 0, 0});
    world->SetAnimation(&world->AddSystem(std::make_unique<engine::AnimationSystem>()));
  }
  ~RunEngine() {
    TorvaneBooster::ResetForTests();
    UnlockingManager::ResetForTests();
    TorvaneDataLoader::ResetForTests();
  }

  /// Steps frames until `done` holds or `seconds` pass; whether it held.
  template <class Done>
  bool StepUntil(Done done, float seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      if (done()) return true;
      world.Step();
    }
    return done();
  }

  engine::testing::TestWorld world{ContentFolder()};
  engine::PhysicsWorld* physics = nullptr;
};

class RunWorld : public ::testing::Test, protected RunEngine {};

}  // namespace run_testing
