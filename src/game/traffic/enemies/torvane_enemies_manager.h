#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"
#include "game/traffic/enemies/enemy_data.h"

#include <string>
#include <vector>

class TorvaneGameplay;
class PlayerKinematics;

/// Decides, by the player's run distance, when police come (one car ahead or three from behind) and when the news
/// helicopter comes. It places nothing: "ActivateBadGuy" with an `EnemyData` goes out from the level root and the
/// spawn manager takes the objects from the pool. Police and helicopter report back by message.
///
/// The tutorial manager is optional, asked for at each check: without it no tutorial holds the enemies back.
class TorvaneEnemiesManager : public engine::Component {
  TORVANE_COMPONENT(TorvaneEnemiesManager, engine::Component)

 public:
  using EnemyData = torvane::EnemyData;
  enum class EnemyType : int32_t { Helicopter = 0, PoliceSingle = 1, PoliceTriple = 2, RoadBlock = 3 };

  /// One configuration of appearances: the gap to the next one is drawn from [min, max] of run distance; for police
  /// `percentage` is the chance that an appearance is the triple kind.
  struct PoliceSpawnData {
    TORVANE_RECORD(PoliceSpawnData)
    std::string id;
    float minSpawnDistance = 0;
    float maxSpawnDistance = 0;
    float percentage = 0;

    static void Describe(engine::TypeInfo<PoliceSpawnData>& type);
  };

  static void Describe(engine::TypeInfo<TorvaneEnemiesManager>& type);

  void OnCreate();
  void OnBegin();
  void OnFrame();

  // Messages.
  void OnStartGame();
  void RestartEnemiesManager(bool ignored);
  void OnEndPoliceCar();
  void SaveDistancesForSpecialCar(float distance);
  void RestoreDistancesForSpecialCar(float distance);
  void OnReset();

  // Called by the garage and the run.
  void ResetForRestart();
  void ResetAllForceParameters();
  void ForceHelicopterSpawn();
  void ForcePoliceSpawn();

  bool isPoliceActive() const { return policeAlreadyActive > 0; }
  float NextPoliceDistance() const { return nextPoliceDistance; }
  float NextHelicopterDistance() const { return nextHelicopterDistance; }
  int PoliceAlreadyActive() const { return policeAlreadyActive; }

  // Scene values.
  std::vector<PoliceSpawnData> policeSpawnData;
  std::vector<PoliceSpawnData> helicopterSpawnData;
  float minPoliceSpawnDistance = 2200;
  float maxPoliceSpawnDistance = 4500;
  float minHelicopterSpawnDistance = 0;
  float maxHelicopterSpawnDistance = 0;
  float spawnPolicePercentage = 100;
  bool forcePoliceSpawn = false;
  float helicopterMultiplier = 1;
  float policeMultiplier = 1;

  /// Run distance that a helicopter keeps clear of the next police appearance.
  static constexpr float kPoliceClearance = 500;
  /// Seconds between the jingle and the helicopter's entry.
  static constexpr float kLiveNewsLead = 2.5f;

 private:
  PlayerKinematics* Player();
  float PlayerDistance();
  void DrawNextPolice(bool fromStart);
  void DrawNextHelicopter(bool fromStart);
  void Spawn(EnemyType kind);
  void Broadcast(const EnemyData& data);
  engine::Routine LiveNews();

  engine::Ref<TorvaneGameplay> gameplayManager;
  engine::Ref<PlayerKinematics> playerKin;
  float nextPoliceDistance = -1;
  float nextHelicopterDistance = -1;
  bool spawningActive = true;
  int policeConfigurationIndex = 1;
  int helicopterConfigurationIndex = 1;
  int policeCount = -1;
  int helicopterCount = -1;
  int policeAlreadyActive = 0;
  float initialPlayerDistance = 0;
};
