#include "engine/io/preferences.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/config/unlocking/unlocking_manager.h"
#include "game/core/app/app_services.h"
#include "game/core/prefs/encrypted_player_prefs.h"
#include "game/core/time/date_time_manager.h"
#include "support/test_world.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

std::string BuiltInConfiguration() {
  const char* content = std::getenv("TORVANE_CONTENT");
  std::ifstream in(std::string(content ? content : "build/release/content") + "/config/config.xml", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

/// A profile save as the game makes it at every pause and purchase: the special vehicles, the profile's values, the
/// 20 cars and the lots, each enciphered, then one transaction. The store lives in memory (/dev/shm where there is
/// one), so the disk's sync is not counted; the budget is 5 ms.
void BM_ProfileSave(benchmark::State& state) {
  const std::string configuration = BuiltInConfiguration();
  if (configuration.empty()) {
    state.SkipWithError("the baked content/config files are missing; set TORVANE_CONTENT");
    return;
  }
  const std::filesystem::path memory =
      std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
  const std::filesystem::path folder = memory / ("torvane-profile-bench-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  {
    engine::testing::TestWorld world;
    std::optional<engine::Preferences> preferences(engine::Preferences::Open((folder / "prefs.db").string()).Value());
    AppServices services;
    services.preferences = &*preferences;
    SetAppServices(services);
    EncryptedPlayerPrefs::Reset();
    TorvaneDataLoader::ResetForTests();
    world->CreateNode("Loader")->Add<TorvaneDataLoader>()->ParseConfigXML(configuration, false);
    world->CreateNode("DateTime")->Add<DateTimeManager>();
    PlayerPersistentData& profile = *PlayerPersistentData::Instance();
    profile.Load();
    float coins = 0;
    for (auto _ : state) {
      profile.SetCoins(coins += 1);  // something to store each time, as after a purchase
      profile.Save(true);
    }
    PlayerPersistentData::ResetForTests();
    UnlockingManager::ResetForTests();
    TorvaneDataLoader::ResetForTests();
    EncryptedPlayerPrefs::Reset();
    ResetAppServices();
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ProfileSave)->Unit(benchmark::kMillisecond);

}  // namespace
