#include "platform/local_device.h"

#include "engine/base/log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace platform {
namespace {

namespace fs = std::filesystem;

class LocalDeviceTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("device-test-" + std::to_string(getpid()));
    fs::remove_all(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  // Only the folder and the version are filled in; a test that needs more changes its own copy, so
  // the other settings show their defaults.
  LocalDeviceSettings Settings() const { return {.dataFolder = folder_.string(), .applicationVersion = "1.2.3"}; }

  fs::path folder_;
};

TEST_F(LocalDeviceTest, KeepsOneIdPerDataFolder) {
  const std::string first = LocalDevice(Settings()).UniqueId();
  EXPECT_EQ(first.size(), 32u);
  // The first device was a temporary and is already gone, so the id can only match if it was kept
  // in the data folder.
  EXPECT_EQ(LocalDevice(Settings()).UniqueId(), first);

  LocalDeviceSettings other = Settings();
  other.dataFolder = (folder_ / "other").string();
  EXPECT_NE(LocalDevice(other).UniqueId(), first);

  // A mangled id file is replaced by a fresh id, which then lasts.
  std::ofstream(folder_ / "device-id", std::ios::trunc) << "garbage\n";
  const std::string replaced = LocalDevice(Settings()).UniqueId();
  EXPECT_NE(replaced, first);
  EXPECT_EQ(replaced.size(), 32u);
  EXPECT_EQ(LocalDevice(Settings()).UniqueId(), replaced);
}

TEST_F(LocalDeviceTest, IsOfflineUnlessTheNetworkIsAllowed) {
  EXPECT_FALSE(LocalDevice(Settings()).InternetReachable());
  LocalDeviceSettings online = Settings();
  online.networkAllowed = true;
  EXPECT_TRUE(LocalDevice(online).InternetReachable());
}

TEST_F(LocalDeviceTest, OnlyRecordsTheAddressesItIsAskedToOpen) {
  // Keeps the expected lines off the console; the sink below still receives them.
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  std::vector<std::string> logged;
  engine::Log::SetSink([&logged](engine::LogLevel, std::string_view text) { logged.emplace_back(text); });
  LocalDevice device(Settings());
  device.OpenUrl("https://example.test/help");
  device.OpenStorePage("com.example.game");
  // Store pages share the list with plain addresses and are told apart by the "store:" prefix, in
  // the order they were opened.
  EXPECT_EQ(device.Opened(), (std::vector<std::string>{"https://example.test/help", "store:com.example.game"}));
  ASSERT_EQ(logged.size(), 2u);
  EXPECT_NE(logged[0].find("would open https://example.test/help"), std::string::npos);
  // The sink refers to the local `logged`, so the log must not keep it beyond this test.
  engine::Log::Reset();
}

TEST_F(LocalDeviceTest, PassesKeepScreenOnAndQuitThrough) {
  std::vector<bool> applied;
  LocalDeviceSettings settings = Settings();
  // The callback sees every change in order, while KeepScreenOn reports just the last value.
  settings.applyKeepScreenOn = [&applied](bool on) { applied.push_back(on); };
  LocalDevice device(settings);
  device.SetKeepScreenOn(true);
  device.SetKeepScreenOn(false);
  EXPECT_EQ(applied, (std::vector<bool>{true, false}));
  EXPECT_FALSE(device.KeepScreenOn());
  EXPECT_FALSE(device.QuitRequested());
  device.RequestQuit();
  EXPECT_TRUE(device.QuitRequested());
  EXPECT_EQ(device.ApplicationVersion(), "1.2.3");
}

TEST_F(LocalDeviceTest, ReadsTheLanguageAsTwoLettersWithEnglishForUnknown) {
  // The language is the part before the first separator, in lower case, and counts only if it is
  // exactly two letters: "FR" gives "fr", while "eng" is too long and "1x" has a digit, so both
  // fall back to "en".
  const struct {
    const char* locale;
    const char* language;
  } cases[] = {{"de_DE.UTF-8", "de"}, {"pt_BR", "pt"},   {"FR", "fr"}, {"sr@latin", "sr"}, {"C", "en"},
               {"POSIX", "en"},       {"C.UTF-8", "en"}, {"", "en"},   {"eng_US", "en"},   {"1x", "en"}};
  for (const auto& c : cases) EXPECT_EQ(LanguageOfLocale(c.locale), c.language) << c.locale;

  LocalDeviceSettings settings = Settings();
  settings.language = "ja_JP.UTF-8";
  EXPECT_EQ(LocalDevice(settings).Language(), "ja");
}

TEST_F(LocalDeviceTest, TellsTimeByTheClockItIsGiven) {
  // The settings carry a plain pointer to the clock, so the clock is declared first and outlives
  // the device.
  engine::ManualWallClock clock(engine::kUnixEpochTicks + 42);
  LocalDeviceSettings settings = Settings();
  settings.clock = &clock;
  LocalDevice device(settings);
  EXPECT_EQ(device.Clock().NowTicks(), engine::kUnixEpochTicks + 42);
  clock.AdvanceSeconds(1);
  EXPECT_EQ(device.Clock().NowTicks(), engine::kUnixEpochTicks + 42 + engine::kTicksPerSecond);
  // With no clock given the device uses real time, which is past the Unix epoch.
  EXPECT_GT(LocalDevice(Settings()).Clock().NowTicks(), engine::kUnixEpochTicks);
}

}  // namespace
}  // namespace platform
