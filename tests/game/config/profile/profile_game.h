#pragma once

#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "game/config/config_test_support.h"
#include "game/config/economy/torvane_economy.h"
#include "game/config/fuel/torvane_fuel_manager.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/config/profile/progress_links.h"
#include "game/config/unlocking/unlocking_manager.h"
#include "game/core/sessions/torvane_sessions_manager.h"
#include "game/core/time/time_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace torvane::testing {

/// The built-in configuration with one text replaced: `Tuned({{"duration_minutes=\"7\"", "duration_minutes=\"0\""}})`.
inline std::string TunedConfiguration(const std::vector<std::pair<std::string, std::string>>& edits = {}) {
  std::string text = SourceFile("content/config/config.xml");
  for (const auto& [from, to] : edits) {
    const size_t at = text.find(from);
    if (at == std::string::npos) {
      ADD_FAILURE() << "the configuration has no " << from;
      continue;
    }
    text.replace(at, from.size(), to);
  }
  return text;
}

/// The game's save over one set of preferences, started, paused, quit and started again as a process would be:
/// the start-up managers in their creation order, the configuration parsed from `configuration`, and the profile
/// loaded as the start-up component loads it. Warnings are kept with the errors.
class ProfileGame : public TimeFixture {
 public:
  explicit ProfileGame(std::string configuration = TunedConfiguration())
      : TimeFixture({.useServer = false, .contentFolder = ContentFolder()}),
        configurationText(std::move(configuration)) {
    engine::Log::SetSink([this](engine::LogLevel level, std::string_view text) {
      if (level == engine::LogLevel::Error) world.errors.emplace_back(text);
      if (level != engine::LogLevel::Info) warnings.emplace_back(text);
    });
    ForgetProcess();
    SetProgressLinks({});
  }
  ~ProfileGame() {
    ForgetProcess();
    SetProgressLinks({});
  }

  /// A new process: the managers, the configuration, the profile's load, and the first session once time answers.
  PlayerPersistentData& Start() {
    root = world->CreateNode("StartUp");
    TorvaneDataLoader* loader = world->CreateNode("Loader", root)->Add<TorvaneDataLoader>();
    loader->ParseConfigXML(configurationText, false);
    world->CreateNode("DateTime", root)->Add<DateTimeManager>();
    sessions = world->CreateNode("Sessions", root)->Add<TorvaneSessionsManager>();
    world->CreateNode("Economy", root)->Add<TorvaneEconomy>();
    fuel = world->CreateNode("Fuel", root)->Add<TorvaneFuelManager>();
    PlayerPersistentData::Instance()->Load();
    StepUntil([&] { return sessions->SessionOpen() && !sessions->SessionBeginPending(); });
    return *PlayerPersistentData::Instance();
  }
  /// The desktop's close: a pause, then quit; nothing is flushed after.
  void Quit() {
    world->SendAppPause(true);
    world->SendAppQuit();
    End();
  }
  /// Killed: only what was flushed remains.
  void Kill() { End(); }
  void Pause() { world->SendAppPause(true); }
  void Resume() { world->SendAppPause(false); }
  /// Frames of one second while the game is open.
  void Play(double seconds) { Step(static_cast<int>(seconds), 1.0); }

  PlayerPersistentData& Profile() { return *PlayerPersistentData::Instance(); }
  UnlockingManager& Unlocking() { return *UnlockingManager::Instance(); }
  bool HasTimer(std::string_view id) const { return sessions && sessions->HasTimer(id); }
  bool Warned(std::string_view part) const {
    for (const std::string& line : warnings) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }

  std::string configurationText;
  engine::Node* root = nullptr;
  TorvaneSessionsManager* sessions = nullptr;
  TorvaneFuelManager* fuel = nullptr;
  std::vector<std::string> warnings;

 private:
  void End() {
    if (root) world->DestroyNow(root);
    root = nullptr;
    sessions = nullptr;
    fuel = nullptr;
    ForgetProcess();
    services.Crash();
  }
  static void ForgetProcess() {
    TorvaneDataLoader::ResetForTests();
    TorvaneEconomy::ResetForTests();
    TorvaneSessionsManager::ResetInstance();
    TorvaneFuelManager::ResetInstance();
    UnlockingManager::ResetForTests();
    PlayerPersistentData::ResetForTests();
  }
};

}  // namespace torvane::testing
