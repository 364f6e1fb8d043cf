#pragma once

#include "engine/scene/node.h"
#include "game/config/profile/profile_game.h"
#include "game/progression/achievements/torvane_achievements.h"
#include "game/progression/missions/torvane_single_run_missions.h"
#include "game/run/environment/torvane_environment.h"

#include <string>

namespace torvane::testing {

/// The save game with the progression managers on it: the missions on a gameplay-managers object beside the run's
/// environment, and the achievements. `Restart` quits and starts a new process on the same preferences.
class ProgressionGame : public ProfileGame {
 public:
  using ProfileGame::ProfileGame;

  void StartAll() {
    Start();
    TorvaneDataLoader::Instance()->ParseLocalizationXML(SourceFile("content/config/translations.xml"), false);
    engine::Node* gameplay = world->CreateNode("GameplayManagers", root);
    gameplay->SetTag(engine::Name("GameplayManagers"));
    environment = gameplay->Add<TorvaneEnvironment>();
    achievements = world->CreateNode("Achievements", root)->Add<TorvaneAchievements>();
    missions = gameplay->Add<TorvaneSingleRunMissions>();
    Step(1);
  }
  void Restart() {
    Quit();
    missions = nullptr;
    achievements = nullptr;
    environment = nullptr;
    StartAll();
  }
  /// Puts the run in a location (Europe, Asia, NY, USA).
  void At(Environments location) { environment->currentEnvironment = location; }
  DriverMission& Current() { return *missions->CurrentTierMission(); }

  TorvaneEnvironment* environment = nullptr;
  TorvaneAchievements* achievements = nullptr;
  TorvaneSingleRunMissions* missions = nullptr;
};

}  // namespace torvane::testing
