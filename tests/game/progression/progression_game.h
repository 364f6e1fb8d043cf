#pragma once

#include "engine/scene/node.h"
#include "game/config/profile/profile_game.h"
#include "game/progression/achievements/torvane_achievements.h"
#include "game/progression/bonuses/torvane_consumable_bonus_manager.h"
#include "game/progression/daily/torvane_daily_bonus_manager.h"
#include "game/progression/missions/torvane_single_run_missions.h"
#include "game/progression/rank/torvane_rank_manager.h"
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
    engine::Node* progression = world->CreateNode("Progression", root);
    achievements = progression->Add<TorvaneAchievements>();
    rank = progression->Add<TorvaneRankManager>();
    bonuses = progression->Add<TorvaneConsumableBonusManager>();
    daily = progression->Add<TorvaneDailyBonusManager>();
    missions = gameplay->Add<TorvaneSingleRunMissions>();
    Step(1);
  }
  void Restart() {
    Quit();
    missions = nullptr;
    achievements = nullptr;
    rank = nullptr;
    bonuses = nullptr;
    daily = nullptr;
    environment = nullptr;
    StartAll();
  }
  /// Puts the run in a location (Europe, Asia, NY, USA).
  void At(Environments location) { environment->currentEnvironment = location; }
  DriverMission& Current() { return *missions->CurrentTierMission(); }

  TorvaneEnvironment* environment = nullptr;
  /// The application goes to the background for `hours` and comes back: a new session begins.
  void AwayHours(double hours) {
    Pause();
    Away(hours * 3600);
    Resume();
    StepUntil([&] { return sessions->SessionOpen() && !sessions->SessionBeginPending(); });
  }

  TorvaneAchievements* achievements = nullptr;
  TorvaneRankManager* rank = nullptr;
  TorvaneConsumableBonusManager* bonuses = nullptr;
  TorvaneDailyBonusManager* daily = nullptr;
  TorvaneSingleRunMissions* missions = nullptr;
};

}  // namespace torvane::testing
