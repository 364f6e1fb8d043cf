#include "engine/scene/node.h"
#include "game/ui/shell/leftover_scripts.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A scene's level tuning as a prefab gives it: the values it names, the code's defaults for the rest, and no step
// that changes them.
TEST(LevelSettings, HoldsTheValuesItsSceneGivesAndTheDefaultsOfTheRest) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("torvane-level-settings-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "level.xml")
      << R"(<prefab><node name="Level"><LevelSettings maxPlayerSpeed="64"/></node></prefab>)";
  {
    engine::testing::TestWorld world(folder.string());
    engine::Node* level = world->Instantiate("level.xml");
    ASSERT_NE(level, nullptr) << (world.errors.empty() ? "" : world.errors.front());
    const auto* settings = level->Get<LevelSettings>();
    ASSERT_NE(settings, nullptr);
    world.Step(5);
    EXPECT_FLOAT_EQ(settings->MaxPlayerSpeed(), 64);
    EXPECT_FLOAT_EQ(settings->playerSpeed, 30);
    EXPECT_FLOAT_EQ(settings->playerMaxEnergy, 100);
    EXPECT_TRUE(world.errors.empty()) << world.errors.front();
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
