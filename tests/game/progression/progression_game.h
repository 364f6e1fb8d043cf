#pragma once

#include "engine/scene/node.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "game/config/profile/profile_game.h"
#include "game/progression/achievements/torvane_achievements.h"
#include "game/progression/bonuses/torvane_consumable_bonus_manager.h"
#include "game/progression/daily/torvane_daily_bonus_manager.h"
#include "game/progression/missions/torvane_single_run_missions.h"
#include "game/progression/rank/torvane_rank_manager.h"
#include "game/run/environment/torvane_environment.h"
#include "game/run/gameplay/torvane_gameplay.h"

#include <array>
#include <string>
#include <vector>

namespace torvane::testing {

/// The save game with the progression managers on it: the missions on a gameplay-managers object beside the run's
/// environment, and the achievements. `Restart` quits and starts a new process on the same preferences.
class ProgressionGame : public ProfileGame {
 public:
  /// The car prefabs of each location's set, by location index.
  static constexpr std::array<const char*, 4> kCarSets{"europe", "oriental", "american", "muscle"};
  using ProfileGame::ProfileGame;

  void StartAll() {
    Start();
    TorvaneDataLoader::Instance()->ParseLocalizationXML(SourceFile("content/config/translations.xml"), false);
    engine::Node* gameplay = world->CreateNode("GameplayManagers", root);
    gameplay->SetTag(engine::Name("GameplayManagers"));
    environment = gameplay->Add<TorvaneEnvironment>();
    // The run's car lists, as the main scene gives them: each location's special cars are read there. Its own
    // work stays off; the missions find no run manager on the gameplay-managers object.
    runManager = world->CreateNode("Run", root)->Add<TorvaneGameplay>();
    runManager->SetEnabled(false);
    for (int location = 0; location < 4; ++location) {
      std::vector<std::string> cars;
      for (int car = 1; car <= 5; ++car) {
        cars.push_back("prefabs/cars/car_" + std::to_string(car) + "_" + kCarSets[static_cast<size_t>(location)] +
                       ".xml");
      }
      SetCars(location, cars);
    }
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
    runManager = nullptr;
    StartAll();
  }
  /// Gives a location (0 Europe, 1 Asia, 2 NY, 3 USA) the car templates of these prefab files, in garage order.
  void SetCars(int location, const std::vector<std::string>& prefabs) {
    auto& list = location == 1   ? runManager->Cars_JP
                 : location == 2 ? runManager->Cars_NY
                 : location == 3 ? runManager->Cars_USA
                                 : runManager->Cars_EU;
    list.clear();
    for (const std::string& path : prefabs) list.push_back(world->Assets().Load<engine::Prefab>(path));
  }
  /// Puts the run in a location (Europe, Asia, NY, USA).
  void At(Environments location) { environment->currentEnvironment = location; }
  DriverMission& Current() { return *missions->CurrentTierMission(); }

  TorvaneEnvironment* environment = nullptr;
  TorvaneGameplay* runManager = nullptr;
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
