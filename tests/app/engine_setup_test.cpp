/*
 * Starts engines without display or sound device and checks that a data folder serves one engine
 * at a time and keeps its preferences for the next. The order of lifetimes matters throughout: an
 * engine has to be gone before another may open the same folder.
 */
#include "app/engine_setup.h"
#include "engine/base/log.h"
#include "engine/io/preferences.h"
#include "platform/device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace app {
namespace {

class EngineSetup : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::Reset();
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    // The running test's name is part of the path, so tests do not share a folder, and leftovers
    // of an interrupted run are cleared before use.
    folder_ = std::filesystem::temp_directory_path() /
              ("torvane-setup-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder_);
  }
  void TearDown() override {
    std::filesystem::remove_all(folder_);
    engine::Log::Reset();
  }
  EngineOptions Options() const {
    EngineOptions options;
    options.dataFolder = (folder_ / "profile").string();
    options.display = Display::None;
    options.soundDevice = false;
    return options;
  }
  std::filesystem::path folder_;
};

TEST_F(EngineSetup, ASecondEngineOnTheSameDataFolderIsRefusedAndTheFolderIsFreeAfterwards) {
  auto first = Engine::Create(Options());
  ASSERT_TRUE(first) << first.Error();
  auto second = Engine::Create(Options());
  ASSERT_FALSE(second);
  EXPECT_NE(second.Error().find("profile"), std::string::npos) << second.Error();

  // Lets go of the first engine, after which the same options must work again.
  first->reset();
  EXPECT_TRUE(Engine::Create(Options()));
}

TEST_F(EngineSetup, KeepsThePreferencesInTheDataFolderAndTakesTheLanguageAsked) {
  EngineOptions options = Options();
  options.language = "de";
  {
    // The inner block ends this engine's life before the second one is created on the folder;
    // otherwise that one would be refused.
    auto made = Engine::Create(options);
    ASSERT_TRUE(made) << made.Error();
    EXPECT_EQ((*made)->GetDevice().Language(), "de");
    (*made)->GetPreferences().SetInt("coins", 120);
    ASSERT_TRUE((*made)->GetPreferences().Save());
  }
  auto again = Engine::Create(options);
  ASSERT_TRUE(again) << again.Error();
  EXPECT_EQ((*again)->GetPreferences().GetInt("coins"), 120);
}

}  // namespace
}  // namespace app
