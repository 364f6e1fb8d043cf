/*
 * Drives TorvaneCore through the app's life in a test world and records what it asks of its
 * surroundings. The fixture swaps the app links for lambdas that log into `calls` and count
 * configuration requests, and hands over a local device whose state can be read back. The first
 * test follows creation, first frame, pause, focus and quit. The second builds a small UI and a
 * run, then sends pauses to see when the pause popup opens.
 */
#include "game/core/app/torvane_core.h"

#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "game/core/app/app_services.h"
#include "game/core/native/native_bindings.h"
#include "game/core/time_manager.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/track/level/level_root.h"
#include "game/ui/manager/ui_manager.h"
#include "platform/local_device.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class Core : public ::testing::Test {
 protected:
  // The links capture `this`, so TearDown must replace them before the fixture's members go.
  // "save+date" and "save" tell apart the two values of the refresh flag.
  void SetUp() override {
    SetAppLinks({.loadProfile = [this] { calls.push_back("load"); },
                 .saveProfile = [this](bool refresh) { calls.push_back(refresh ? "save+date" : "save"); },
                 .saveCars = [this] { calls.push_back("cars"); },
                 .ensureConfiguration = [this] { ++configurationAsks; }});
    SetAppServices({.device = &device});
  }
  void TearDown() override {
    SetAppLinks({});
    ResetAppServices();
    std::filesystem::remove_all(folder);
  }

  // `folder` stands before `device` because the device's initialiser reads it, and members are
  // built in order of declaration. The process id keeps parallel runs apart.
  std::filesystem::path folder = std::filesystem::temp_directory_path() / ("torvane-core-" + std::to_string(getpid()));
  platform::LocalDevice device{{.dataFolder = folder.string(), .applicationVersion = "1.4.0"}};
  engine::testing::TestWorld world;
  std::vector<std::string> calls;
  int configurationAsks = 0;
};

TEST_F(Core, LoadsAtCreationAndSavesTheProfileAndTheCarsAtEveryPauseAndAtQuit) {
  std::vector<std::string> lines;
  // The sink is set before the core exists, so that the version line is caught. It refers to the
  // local `lines`, hence the Log::Reset at the end.
  engine::Log::SetSink([&](engine::LogLevel, std::string_view text) { lines.emplace_back(text); });
  world->CreateNode("LevelRoot")->Add<LevelRoot>();  // as the main scene gives it
  engine::Node* fps = world->CreateNode("fps");
  engine::Node* node = world->CreateNode("Core");
  // The node is inactive while the core is added, so `fpsText` is already set when activation
  // starts the component and triggers the load.
  node->SetActive(false);
  node->Add<TorvaneCore>()->fpsText = fps;
  node->SetActive(true);
  EXPECT_EQ(calls, std::vector<std::string>{"load"}) << "before any first frame";
  world.Step();
  EXPECT_EQ(configurationAsks, 1);
  EXPECT_TRUE(device.KeepScreenOn());
  EXPECT_FALSE(fps->ActiveSelf());
  EXPECT_EQ(world->Time().TargetFrameRate(), TorvaneCore::kFrameRateTarget);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "App Version: 1.4.0"), lines.end());

  // Dropping the earlier "load" leaves just what the pause causes: the profile with a refreshed
  // date first, then the cars.
  calls.clear();
  world->SendAppPause(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"save+date", "cars"}));
  EXPECT_FALSE(device.KeepScreenOn()) << "the device's own setting in the background";
  world->SendAppPause(false);
  EXPECT_TRUE(device.KeepScreenOn());
  world->SendAppFocus(false);
  EXPECT_FALSE(AndroidUtils::HasFocus());
  world->SendAppFocus(true);

  // Bought after the return, then the game ends without a pause: still saved.
  calls.clear();
  world->SendAppQuit();
  EXPECT_EQ(calls, (std::vector<std::string>{"save+date", "cars"}));
  engine::Log::Reset();
}

// Going to the background in the middle of a run comes back to the pause popup; anywhere else nothing opens.
TEST_F(Core, ABackgroundDuringARunPausesItAndOpensThePausePopupOnlyWithNothingInFront) {
  UIManager::ResetInstance();
  world->CreateNode("Time")->Add<TimeManager>();
  engine::Node* uiNode = world->CreateNode("UIManager");
  UIManager* ui = uiNode->Add<UIManager>();
  // Children start inactive so that each gets its page or popup component before it is activated.
  auto addChild = [&](const char* name) {
    engine::Node* node = world->CreateNode(name, uiNode);
    node->SetActive(false);
    return node;
  };
  engine::Node* ingame = addChild("IngamePage");
  ingame->Add<UIPage>();
  ingame->SetActive(true);
  engine::Node* start = addChild("StartPage");
  start->Add<UIPage>();
  start->SetActive(true);
  for (const char* name : {"PausePopup", "ShopPopup"}) addChild(name)->Add<UIPopup>()->GetNode()->SetActive(true);
  engine::Node* managers = world->CreateNode("Gameplay");
  managers->SetTag(engine::Name("GameplayManagers"));
  TorvaneGameplay* gameplay = managers->Add<TorvaneGameplay>();
  world->CreateNode("LevelRoot")->Add<LevelRoot>();
  world->CreateNode("Core")->Add<TorvaneCore>();
  world.Step();
  // The run stays in Racing until a pause takes hold, so in the first two cases the page and the
  // front popup decide the outcome.
  gameplay->ChangeState(torvane::GameplayStates::Racing);

  ui->GoToPage("StartPage");
  world->SendAppPause(true);
  world->SendAppPause(false);
  EXPECT_EQ(ui->FrontPopupName(), "") << "not in a run";

  ui->GoToPage("IngamePage");
  ui->PushPopup("ShopPopup");
  world->SendAppPause(true);
  world->SendAppPause(false);
  EXPECT_EQ(ui->FrontPopupName(), "ShopPopup") << "a popup in front stays in front";
  EXPECT_EQ(gameplay->GameState(), torvane::GameplayStates::Racing);
  // With the shop popup gone and the run page showing, nothing is in front any more, and the next
  // pause may open the popup.
  ASSERT_TRUE(ui->PopPopup());

  world->SendAppPause(true);
  EXPECT_EQ(ui->FrontPopupName(), "PausePopup");
  EXPECT_EQ(gameplay->GameState(), torvane::GameplayStates::Paused);
  // The second background finds PausePopup already in front. Had it been pushed again, the single
  // PopPopup below would uncover another copy instead of an empty name.
  world->SendAppPause(false);
  world->SendAppPause(true);
  EXPECT_EQ(ui->FrontPopupName(), "PausePopup");
  ui->PopPopup();
  EXPECT_EQ(ui->FrontPopupName(), "") << "one entry, not one per background";
  UIManager::ResetInstance();
}

}  // namespace
