#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/core/intrusive_list.h"
#include "game/run/game_enums.h"
#include "game/traffic/enemies/enemy_data.h"
#include "game/traffic/enemies/track_obstacles_manager.h"
#include "game/traffic/spawn/spawnable_object_class.h"
#include "game/traffic/types/transform_type.h"

#include <array>
#include <deque>
#include <optional>
#include <random>
#include <vector>

namespace engine {
class Node;
}
class BonusBehaviour;
class OpponentKinematics;
class PlayerKinematics;
class TorvaneEnvironment;
class TorvaneGameplay;
class TorvaneObjectsPool;

/// Fills the road ahead of the player, on the object tagged "GameplayManagers". Driven by the player's run distance
/// it works through a schedule of records (traffic, trucks, pick-ups, checkpoints), picks one object per spawn chance
/// by priority, takes it from the pool and places it 200 ahead on a lane it chooses. It owns what it placed until the
/// player has passed it and gives it back a few objects per frame. It steps every opponent car and pick-up through
/// the lists they link themselves into, places the enemies and obstacles others decide on, relays their messages to
/// the traffic it owns, and deals the transform trucks' special vehicles.
///
/// Collaborators (docs/architecture.md, "Collaborators"). Required, from its creation: the `TorvaneObjectsPool` on
/// its own object; without it nothing is placed (each request is reported) and the helicopter is only hidden. May be
/// missing: the run's manager, environment and obstacles beside it (a road of the traffic alone, as the traffic's
/// tests build), the time manager (then the frame's clock), the configuration loader (then the built-in distances),
/// the tutorial manager (then no tutorial timer runs) and the UI manager.
class TorvaneSpawnManager : public engine::Component {
  TORVANE_COMPONENT(TorvaneSpawnManager, engine::Component)

 public:
  using ObjectType = torvane::ObjectType;
  using TrasformType = torvane::TrasformType;
  using TrafficDirectionConfiguration = torvane::TrafficDirectionConfiguration;

  static void Describe(engine::TypeInfo<TorvaneSpawnManager>& type);
  static TorvaneSpawnManager* Instance() { return instance.Get(); }

  /// Placements happen this far ahead of the player car.
  static constexpr float kSpawnAhead = 200;
  /// Minimum run distance between two scheduled placements, and how far ahead the last car may be for the next.
  static constexpr float kMinSpawnSpacing = 15;
  static constexpr float kMaxLastSpawnAhead = 195;
  /// A placed coin or obstacle closes its lane to placements for this long, in seconds.
  static constexpr float kLaneClosedSeconds = 2;
  static constexpr int kLaneCount = 5;

  TorvaneSpawnManager();
  ~TorvaneSpawnManager() override;

  void OnCreate();
  void OnBegin();
  void OnFrame();
  void OnFixedStep();
  void OnDestroy();

  // ---- messages of the run ----
  void OnStartGame();
  void RaceStarted();
  void OnGameover();
  void PlayerIsResurrected();
  void OnChangeVehicleSpawnData();
  void SaveDistancesForSpecialCar(float playerZ);
  void RestoreDistancesForSpecialCar(float playerZ);
  void OnTankActivated(bool active);
  void TruckRemoved();
  void OnChangePlayerCar();
  void OnTutorialChange(int tutorialType);
  void OnPause() {}
  void OnResume() {}

  // ---- placement ----
  /// How `SpawnObject` lays a row: how many objects, how far apart, in which lane (without one, or with one below
  /// 0, the manager chooses) and how far from the point 200 ahead (none: at it).
  struct Placement {
    int quantity = 1;
    float distanceBetween = 0;
    std::optional<int> forceLane;
    std::optional<engine::Vec3> positionOffset;
  };
  /// Places a row of objects of the record's type. Returns the car of the last object placed, null for pick-ups,
  /// checkpoints and when nothing was placed.
  OpponentKinematics* SpawnObject(const SpawnableObjectClass& record, const Placement& placement);
  void SpawnTrafficRandomly(float startDistance, int quantity, int distanceBetween);
  /// What `ChooseFreeLane` looks for. A bad guy's lane is not the player's; a truck keeps to the lanes its side of the
  /// road allows; any other lane is not one a truck will take shortly.
  struct LaneRequest {
    bool isBadGuy = false;
    bool isTruck = false;
  };
  /// A lane that may take a placement now, drawn at random; -1 when none of the range can.
  int ChooseFreeLane(LaneRequest request);
  bool LaneIsFree(int index) const;
  bool TruckWillSpawnShortly() const;
  bool TruckWillSpawnShortlyHere(int index) const;
  void UpdateTrafficDataByPlayerLevel();
  /// Returns every placed object and parks the helicopter.
  void DestroyAllObjects();
  static bool IsABonus(ObjectType type);

  // ---- enemies and obstacles ----
  /// "ActivateBadGuy": the helicopter, or a group of police cars from behind or from the front.
  void ActivateBadGuy(const torvane::EnemyData& data);
  void PlaceBadGuys(ObjectType type, int enterStyle, int quantity);
  /// "SpawnSingleObstacle": one road-works or guard-rail piece (or road-works coin) in a lane, 200 + zOffset ahead.
  void SpawnSingleObstacle(const TrackObstaclesManager::SpawnObstacleData& data);
  engine::Node* SpawnSingleObstacle(ObjectType obstaclesType, int selectedLane, float zOffset);
  void AvoidLaneForRoadWork(int lane);
  void ActivateNextPoliceCar(int index);
  /// The tank's gun: destroys the oldest qualifying police or traffic car on its side; false when there is none.
  bool ShotNearestTrafficVehicle(bool shotRight, float minShotDistance, float maxShotDistance);
  void OnTankShot(bool rightDirection);
  void OnPauseChangeLaneUpdate();
  /// The lanes of the owned trucks, newest first.
  std::vector<int> GetLanesOccuppiedByTrucks() const;
  /// How many trucks `GetLanesOccuppiedByTrucks` would list, without making the list: every car asks each step.
  int TrucksOnRoad() const;
  void MoreTrucksDectivated();
  void RemoveHelicopter() {}

  // ---- special vehicles ----
  void ResetAvailableSpecialVehicles();
  TrasformType GetNextSpecialVehicles();
  void MoreSpecialVehiclesActivated(TrasformType vehicle) { moreSpecialVehicle = vehicle; }
  void ResetSpecialVehiclesActivated() { moreSpecialVehicle = TrasformType::None; }
  const std::vector<TrasformType>& AvailableSpecialVehicles() const { return availableSpecialVehicles; }

  // ---- the lists the road objects link into ----
  KVX::Core::IntrusiveList<OpponentKinematics>& OpponentsList() { return __opponents; }
  KVX::Core::IntrusiveList<BonusBehaviour>& BonusesList() { return __bonuses; }

  // ---- properties ----
  float TurboTrafficMultiplier() const { return turboTrafficMultiplier; }
  void TurboTrafficMultiplier(float factor) { turboTrafficMultiplier = factor; }
  const std::vector<engine::Ref<engine::Node>>& ActiveOpponents() const { return opponents; }
  float NextCheckpointPosition() const { return nextCheckpointPosition; }
  int TruckLane() const { return nextTruckLane; }
  int IsTruckOnScreen() const { return isTruckOnScreen; }
  void IsTruckOnScreen(int count) { isTruckOnScreen = count; }
  bool FirstSpecialVehicleInSession() const { return firstSpecialVehicleInSession; }
  void FirstSpecialVehicleInSession(bool value) { firstSpecialVehicleInSession = value; }
  bool Started() const { return started; }
  const std::deque<float>& TruckQueue() const { return nextTruckSpawnPosition; }
  engine::Node* HelicopterOpponent() const { return helicopterOpponent.Get(); }
  /// Seeds the lane and row draws, so that tests and seeded runs repeat.
  void Seed(uint32_t seed) { random.seed(seed); }

  // Scene values.
  engine::Ref<PlayerKinematics> player;
  int checkpointDistance = 1000;
  int objectDistanceForRemoving = 30;
  float maxStartMinSpawn = 0, maxStartMaxSpawn = 0, maxEndMinSpawn = 0, maxEndMaxSpawn = 0;
  float deltaStartMinSpawn = 0, deltaStartMaxSpawn = 0, deltaEndMinSpawn = 0, deltaEndMaxSpawn = 0;
  std::vector<SpawnableObjectClass> objectsToSpawn;
  int carsEvaluatedPerFrame = 4;

 private:
  void FixedStepSchedule();
  void DespawnWindow();
  void PlaceTutorialTrucks();
  void DropTruckEntry(float due);
  int AnyLaneButPlayers();
  engine::Node* TakeFromPool(ObjectType type);
  bool ShouldRemove(engine::Node* object);
  void ReturnToPool(size_t index);
  float PlayerZ() const;
  float RunDistance() const;
  bool IsTutorialActive() const;
  void RefillSpecialVehicles();
  int UniformInt(int low, int high);
  TrafficDirectionConfiguration Direction() const;

  inline static engine::Ref<TorvaneSpawnManager> instance;

  engine::Ref<TorvaneObjectsPool> objectsPool;
  engine::Ref<TorvaneGameplay> gameplayManager;
  engine::Ref<TorvaneEnvironment> environmentManager;
  engine::Ref<TrackObstaclesManager> trackObstaclesManager;
  engine::Ref<engine::Node> cameraManager;

  std::vector<engine::Ref<engine::Node>> opponents;
  engine::Ref<engine::Node> helicopterOpponent;
  /// A record due in this step, and the run distance it was due at.
  struct DueRecord {
    int index = -1;
    float due = -1;
  };
  /// This step's pick among the due records: the one to place and the checkpoint.
  struct DueChoice {
    DueRecord choice;
    DueRecord checkpoint;
    bool choicePlaced = false;
  };
  // The steps of `FixedStepSchedule`, in order.
  /// Steps the tutorial, or warns of a coming truck, and gives the distance the schedule runs on; false when nothing
  /// is scheduled in this step.
  bool ScheduleDistance(PlayerKinematics& car, bool tutorialOn, float& d);
  /// Moves every record reached at `d` on to its next distance, and keeps those due for a placement.
  void CollectDueRecords(const PlayerKinematics& car, bool tutorialOn, float d);
  /// Far enough from the last placement, and the last car placed not too far ahead.
  bool CanSpawnNow(float d) const;
  /// The record to place (one that must always come first, else the best priority) and the checkpoint; an
  /// always-placed record that cannot be placed now waits for the next step.
  DueChoice ChooseDue(bool canSpawn);
  void PlaceDue(DueChoice& due, float d);
  /// Gives up the queue entries of the due trucks not placed, and keeps the waiting record for the next step.
  void SettleDue(const DueChoice& due);
  DueRecord spawnDelayed;
  std::vector<DueRecord> wantToSpawn;
  int placedCount = 0;  // objects placed by the last SpawnObject
  std::array<float, kLaneCount> freeLanes{-1, -1, -1, -1, -1};
  bool started = false;
  float lastPositionSpawn = 0;
  engine::Ref<OpponentKinematics> lastOpponentSpawn;
  std::deque<float> nextTruckSpawnPosition;
  int nextTruckLane = -1;
  bool truckIsComing = false;
  float nextCheckpointPosition = -1;
  float turboTrafficMultiplier = 1;
  int vehicleTrafficIndex = -1;
  std::array<float, 4> backupTrafficValues{0, 0, 0, 0};
  float min_startMinSpawn = 0, min_startMaxSpawn = 0, min_endMinSpawn = 0, min_endMaxSpawn = 0;
  int isTruckOnScreen = 0;
  bool firstSpecialVehicleInSession = true;
  TrafficDirectionConfiguration backupLanesConfig = TrafficDirectionConfiguration::AllForward;
  bool tankRuleInForce = false;
  KVX::Core::IntrusiveList<OpponentKinematics> __opponents;
  KVX::Core::IntrusiveList<BonusBehaviour> __bonuses;
  float updateTimer = 0.1f;
  int carCounter = 0;
  TrasformType moreSpecialVehicle = TrasformType::None;
  TrasformType lastSpecialVehiclesSpawned = TrasformType::None;
  std::vector<TrasformType> availableSpecialVehicles;
  int currentSpecialVehiclesIdx = 0;
  float initialPlayerDistance = 0;
  std::mt19937 random;  // seeded from the world's generator at creation, so one seed gives one traffic
};

/// The holder of the in-place shuffle that deals the special vehicles.
class TorvaneSpawnManager1 {
 public:
  /// Fisher-Yates from the end, with a generator of its own.
  template <class T, class Generator>
  static void Shuffle(std::vector<T>& list, Generator& generator) {
    size_t n = list.size();
    while (n > 1) {
      std::uniform_int_distribution<size_t> draw(0, n - 1);
      size_t j = draw(generator);
      --n;
      std::swap(list[j], list[n]);
    }
  }
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    std::mt19937 generator{std::random_device{}()};
    Shuffle(list, generator);
  }
};
