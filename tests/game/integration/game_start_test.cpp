// The real game on its real content, through the same start-up as the app and the driver: the start-up scene, then
// the main scene, on clocks that the test moves. A restart closes the engine and opens a new one on the same folder,
// as a new process would find it.
#include "app/engine_setup.h"
#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/scene/layer_table.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/config/fuel/torvane_fuel_manager.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/core/app/torvane_core.h"
#include "game/core/managers_root.h"
#include "game/core/prefs/encrypted_player_prefs.h"
#include "game/core/sessions/torvane_sessions_manager.h"
#include "game/track/level/level_root.h"
#include "game/ui/manager/ui_manager.h"
#include "support/loopback_server.h"
#include "support/mapped_libraries.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr double kFrame = 1.0 / 60.0;
// 2027-02-05 12:00:00 UTC.
const int64_t kStart = engine::kUnixEpochTicks + int64_t{1801828800} * engine::kTicksPerSecond;

class GameStart : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::Reset();
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    folder_ = std::filesystem::temp_directory_path() /
              ("torvane-start-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder_);
  }
  void TearDown() override {
    Close();
    std::filesystem::remove_all(folder_);
    engine::Log::Reset();
  }

  /// Starts the game with the wall clock at `wallTicks`: the start-up scene, whose loader page brings in the main
  /// scene and Europe's scenery.
  void Open(int64_t wallTicks) {
    wall_ = std::make_shared<engine::ManualWallClock>(wallTicks);
    frame_ = std::make_shared<engine::ManualFrameClock>();
    app::EngineOptions options;
    options.contentFolder = TORVANE_TEST_CONTENT;
    options.dataFolder = (folder_ / "profile").string();
    options.display = app::Display::None;
    options.soundDevice = false;
    options.frameClock = frame_;
    options.wallClock = wall_;
    options.online = online_;
    auto made = app::Engine::Create(options);
    ASSERT_TRUE(made) << made.Error();
    engine_ = std::move(*made);
    ASSERT_TRUE(World().LoadSceneNow("preloader")) << "preloader";
    for (int i = 0; i < 600 && !LevelRoot::Instance(); ++i) Frames(1);
    ASSERT_NE(LevelRoot::Instance(), nullptr) << "the loader page never brought in the main scene";
    Frames(3);
  }
  /// Ends the process: with `quit`, the system's quit reaches the game first; without, it is killed.
  void Close(bool quit = true) {
    if (!engine_) return;
    if (quit) World().SendAppQuit();
    engine_.reset();
    // What a new process starts without.
    PlayerPersistentData::ResetForTests();
    EncryptedPlayerPrefs::Reset();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      frame_->Advance(kFrame);
      wall_->AdvanceSeconds(kFrame);
      World().Frame();
    }
  }
  /// Background for `seconds` of wall time, as a phone that sleeps: pause and resume with no frame between.
  void Away(double seconds) {
    World().SendAppPause(true);
    wall_->AdvanceSeconds(seconds);
    frame_->Advance(seconds);
    World().SendAppPause(false);
    Frames(2);
  }
  engine::World& World() { return engine_->GetWorld(); }
  static TorvaneFuelManager& Fuel() { return *TorvaneFuelManager::Instance(); }

  /// The outside services' addresses: none, as the game ships, unless a test sets one before Open.
  app::OnlineSettings online_;
  std::filesystem::path folder_;
  std::shared_ptr<engine::ManualWallClock> wall_;
  std::shared_ptr<engine::ManualFrameClock> frame_;
  std::unique_ptr<app::Engine> engine_;
};

TEST_F(GameStart, BringsUpThePersistentServicesInOrderAndHangsThemUnderTheLevelWithoutAnError) {
  Open(kStart);
  ManagersRoot* managers = World().FindFirst<ManagersRoot>();
  ASSERT_NE(managers, nullptr);
  std::vector<std::string> order;
  for (const engine::Node* child : managers->GetNode()->Children()) order.push_back(child->GetName());
  // The advertising day counter and the interstitial gate come right after the sessions, whose first session-begin
  // they hear; the ad wrapper and the notifications after the fuel that they read.
  const std::vector<std::string> expected{"TorvaneDataLoader",
                                          "TimeManager",
                                          "DateTimeManager",
                                          "TorvaneSessionsManager",
                                          "TorvaneDaysCounterForAdvertising",
                                          "TorvaneInterstitialsManager",
                                          "TorvaneCoinsService",
                                          "CoinsService",
                                          "TorvaneEconomy",
                                          "TorvaneFuelManager",
                                          "TorvanePlayTimeCounter",
                                          "AdmobControl",
                                          "GamePlayManager",
                                          "FirebaseAnalytic",
                                          "TorvaneLocalNotifications",
                                          "TorvaneFacebookManager",
                                          "SocialApi",
                                          "PlayFabManager",
                                          "TorvaneSocial",
                                          "TorvaneFBLoginPopupManager",
                                          "TorvaneFeeds",
                                          "GooglePlusManager"};
  EXPECT_EQ(order, expected);

  // After the main scene: under its level root, the first session begun, the profile and the configuration in.
  ASSERT_NE(LevelRoot::Instance(), nullptr);
  EXPECT_EQ(managers->GetNode()->Parent(), LevelRoot::Instance()->GetNode());
  EXPECT_NE(World().FindWithTag(engine::Name("GameplayManagers")), nullptr);
  EXPECT_NE(World().FindWithTag(engine::Name("MainCamera")), nullptr);
  ASSERT_NE(TorvaneSessionsManager::Instance(), nullptr);
  EXPECT_TRUE(TorvaneSessionsManager::Instance()->SessionOpen());
  EXPECT_EQ(TorvaneSessionsManager::Instance()->GetSessionCounter(), 0);
  ASSERT_NE(TorvaneDataLoader::Existing(), nullptr);
  EXPECT_TRUE(TorvaneDataLoader::Existing()->DataIsLoaded());
  EXPECT_TRUE(PlayerPersistentData::Existing() && PlayerPersistentData::Existing()->IsLoaded());
  EXPECT_EQ(Fuel().Fuel(), Fuel().MaxFuel());
  EXPECT_EQ(Fuel().MaxFuel(), 6);
  EXPECT_EQ(engine::LayerTable::Index("Ignore Raycast"), 2);
  for (const char* layer : {"Player", "Bonus", "Blocks"}) EXPECT_GT(engine::LayerTable::Index(layer), 5) << layer;
  EXPECT_EQ(engine::Log::ErrorCount(), 0);
}

TEST_F(GameStart, FuelAndItsRefillAreRightAcrossPauseQuitRestartAClockSetBackAndALongAbsence) {
  Open(kStart);
  const double period = KVX::Core::TotalSeconds(Fuel().FuelFillTime());
  ASSERT_EQ(period, 7 * 60);
  Fuel().SetFuel(4);  // two runs
  PlayerPersistentData::Instance()->Save(false);
  EXPECT_NEAR(Fuel().RemainingFuelTimerNextSlot(), period, 1);

  // Three minutes in the background, then a quit by the system without a pause first.
  Away(3 * 60);
  EXPECT_EQ(Fuel().Fuel(), 4);
  EXPECT_NEAR(Fuel().RemainingFuelTimerNextSlot(), 4 * 60, 1);
  Close(/*quit=*/true);

  // Five minutes later: the unit due at seven minutes has come, and the next keeps the same phase.
  Open(kStart + int64_t{8 * 60} * engine::kTicksPerSecond);
  EXPECT_EQ(Fuel().Fuel(), 5);
  EXPECT_NEAR(Fuel().RemainingFuelTimerNextSlot(), 6 * 60, 1);
  EXPECT_EQ(TorvaneSessionsManager::Instance()->GetSessionCounter(), 2);
  // Killed, with no pause or quit: the profile save that the purchase made kept the fuel and its timer.
  Fuel().SetFuel(4);
  PlayerPersistentData::Instance()->Save(false);
  Close(/*quit=*/false);

  // The clock set back an hour gives nothing, and the refill still takes what was left of its period.
  Open(kStart + int64_t{8 * 60 - 3600} * engine::kTicksPerSecond);
  EXPECT_EQ(Fuel().Fuel(), 4);
  const float left = Fuel().RemainingFuelTimerNextSlot();
  EXPECT_GT(left, 0);
  EXPECT_LE(left, 6 * 60 + 1);
  Frames(static_cast<int>(std::ceil(left / kFrame)) + 2);
  EXPECT_EQ(Fuel().Fuel(), 5);

  // A day and a half away fills the tank to its capacity and no further, and stops the refill.
  Away(36 * 3600);
  EXPECT_EQ(Fuel().Fuel(), 6);
  EXPECT_EQ(Fuel().RemainingFuelTimerNextSlot(), 0);
  EXPECT_EQ(engine::Log::ErrorCount(), 0);
}

TEST_F(GameStart, WhatWasBoughtSurvivesAQuitWithoutAPauseAndTheSessionsCountEveryReturn) {
  Open(kStart);
  PlayerPersistentData& profile = *PlayerPersistentData::Instance();
  const float coins = profile.Coins();
  profile.SetCoins(coins - 250);
  profile.SetDiamonds(profile.Diamonds() + 7);
  Away(60);
  Away(12 * 3600);
  EXPECT_EQ(TorvaneSessionsManager::Instance()->GetSessionCounter(), 2);
  profile.SetCoins(coins - 400);
  Close(/*quit=*/true);

  Open(kStart + int64_t{13 * 3600} * engine::kTicksPerSecond);
  EXPECT_FLOAT_EQ(PlayerPersistentData::Instance()->Coins(), coins - 400);
  EXPECT_EQ(TorvaneSessionsManager::Instance()->GetSessionCounter(), 3);
  EXPECT_FALSE(TorvaneSessionsManager::Instance()->IsFirstSession());
  EXPECT_EQ(engine::Log::ErrorCount(), 0);
}

}  // namespace

// As the game ships, no address is set, and then the title page sends nothing and has no archive to read: the network
// library and what it brings, and the zip library, stay out of the process (a fresh one, as the game's own). With the
// time service's address set, the same start asks that server for the time.
TEST_F(GameStart, LeavesTheNetworkAndZipLibrariesUnloadedWithNoAddressAndAsksTheTimeServiceOnceItsAddressIsSet) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        Open(kStart);
        Frames(120);
        const UIManager* ui = UIManager::Instance();
        const std::string page = ui ? ui->ActivePageName() : std::string("no UI");
        std::string network = engine::testing::MappedNetworkLibrary();
        if (network.empty()) network = engine::testing::MappedLibrary({"libzip"});
        if (page != "StartPage" || !network.empty() || engine::Log::ErrorCount() != 0) {
          std::fprintf(stderr, "page %s, errors %d, mapped: %s\n", page.c_str(), engine::Log::ErrorCount(),
                       network.empty() ? "none" : network.c_str());
          std::_Exit(1);
        }
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");

  std::atomic<int> asked = 0;
  engine::testing::LoopbackServer server;
  server.Routes().Get("/test/services/getTime.php", [&asked](const httplib::Request&, httplib::Response& reply) {
    ++asked;
    reply.set_content("1801828800000", "text/plain");
  });
  server.Listen();
  online_.timeServiceAddress = server.Url("/");
  Open(kStart);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (asked == 0 && std::chrono::steady_clock::now() < deadline) {
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_GT(asked, 0) << "the time service was never asked";
  Close();
}
