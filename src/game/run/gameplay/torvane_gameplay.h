#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/run/game_enums.h"
#include "game/run/pickups/bonus_behaviour.h"
#include "game/run/types/booster_type.h"
#include "game/traffic/types/transform_type.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
class Camera;
class Prefab;
}  // namespace engine
namespace KVX::Core {
class TimeSource;
}
class PlayerKinematics;
class TorvaneEnemiesManager;
class TorvaneEnvironment;
class TorvaneInterfaceSounds;
class TorvaneSpawnManager;
class UISharedData;

/// The in-run manager, on the object tagged "GameplayManagers": the run's state machine, its clock and checkpoints,
/// the power-ups and special vehicles with their timers, the run's coins and statistics, the loading of a location's
/// scenery and the creation of the player's car. Pages drive it with ChangeState and messages; it answers with
/// broadcasts to the level root and to the scenery root.
///
/// Timers and ratios read -1 while off. Its own timing reads the master time source, so a paused game stands still.
///
/// Collaborators (docs/architecture.md, "Collaborators"), all of which a scene may lack, and then what they would do
/// is left undone: the level root above it (broadcasts go nowhere), the player's car (the first one comes with the
/// location, after this is made; it is replaced at every special vehicle, so others ask `Player`), the in-run page
/// (only while it is the active page: `UIIngamePage::Active`; a run without it, as in the quick start, shows
/// nothing), the UI manager, the shared data on "UI", the traffic's managers (a run without traffic), the tutorial
/// (only the first-run scenes), the sounds (silent), the time manager (then the run's own clocks stand still), the
/// configuration (then the component's own tuning), the location's never-ending track (it comes with the location's
/// scenery: none before the first location loads, and in a run without a road) and the social network's
/// notifications (without the start-up scene, or with the network off: no gifts are looked for).
class TorvaneGameplay : public engine::Component {
  TORVANE_COMPONENT(TorvaneGameplay, engine::Component)

 public:
  using CarId = torvane::CarId;
  using GameplayStates = torvane::GameplayStates;
  using RunParameters = torvane::RunParameters;
  using BoosterType = torvane::BoosterType;
  using TrasformType = torvane::TrasformType;
  using Environments = torvane::Environments;
  using CarTemplate = std::shared_ptr<engine::Prefab>;
  using BonusData = BonusBehaviour::BonusData;

  static void Describe(engine::TypeInfo<TorvaneGameplay>& type);
  static TorvaneGameplay* Instance() { return instance.Get(); }

  TorvaneGameplay();
  ~TorvaneGameplay() override;

  void OnCreate();
  void OnBegin();
  void OnFrame();
  void OnDestroy();
  void OnAppPause(bool paused);

  // ---- the state machine ----
  /// Runs the switch step of `newState`; a request for the current state, or a value outside the enumeration, does
  /// nothing.
  void ChangeState(GameplayStates newState);
  GameplayStates GameState() const { return gameState; }
  /// The ready countdown: the ready flyer, whose end reaches "OnReadyEnded" on the object "UI", the equipped
  /// boosters and the first traffic. In the tutorial it only hands over to the tutorial.
  void StartReadyGoSequence();
  void Log(std::string_view text) const;

  void ReactivatePlayer();
  void ResetEnvironment();
  void OnGameover();
  /// The level's reset when the in-run page is left: passed on to the car put away at the run's end, which no longer
  /// hears broadcasts.
  void OnReset();
  void OnSaveMeHelpingHandPressed(int seconds);
  void OnSaveMeBoltPressed(int seconds);
  void OnSaveMeTimePressed(int seconds);

  // ---- the clock and checkpoints ----
  void OnInitGameplayTime();
  void RaceStarted();
  void OnUpdateGameplayTime(bool justStarted);
  /// Whether the next checkpoint is more than 120 units ahead of the car: only then is hurrying worth a word.
  bool CheckpointCheck() const;
  /// A turbo keeps the clock and its warnings running between runs, without letting it end a run.
  void ExtendGameplay();
  void EndExtendGameplay();

  float GameplayTime() const { return gameplayTime; }
  void GameplayTime(float seconds) { gameplayTime = seconds; }
  float InitGameplayTime() const { return initGameplayTime; }
  float GameplayTimeForCheckpoint() const { return checkpointShowTime; }
  bool Gameplaystarted() const { return gameplaystarted; }
  bool WasGameplayStarted() const { return wasgameplaystarted; }
  float FreezeTimer() const { return freezeGameplayTimeTimer; }
  int CheckpointCounter() const { return checkpointCounter; }
  int BoosterMoreCheckpointTimeSeconds() const { return boosterMoreCheckpointTimeSeconds; }
  int SaveMeCounter() const { return saveMeCounter; }
  bool FirstTimeSaveMeShown() const { return firstTimeSaveMeShown; }
  void FirstTimeSaveMeShown(bool shown) { firstTimeSaveMeShown = shown; }
  int CurrentRunScore() const { return scoreForSession; }
  void CurrentRunScore(int score) { scoreForSession = score; }

  // ---- power-ups, special vehicles, boosters ----
  void OnBonusCollected(const BonusData& bonus);
  void OnChangeCarEvent(const engine::Vec3& position);
  void OnEquipBooster(BoosterType booster);
  void ActivateTurbo();
  void ActivateTruckTurbo(bool active);
  void OnTurboEnd() { turboRatio = -1; }
  void OnTruckTurboEnd() { truckTurboRatio = -1; }
  void BackToDefaultCar();
  /// The special vehicle of a transform type, instantiated but not yet placed; null for any other type.
  engine::Node* SetupSpecialCar(TrasformType type);
  /// The start-with-special-car booster: the vehicle the booster shop chose, else the next one traffic would carry.
  void RandomSpecialCar();
  void UpdateRunParameter(RunParameters parameter, int value);
  void ResetRunParameter();

  int TurboCounter() const { return turboCounter; }
  void TurboCounter(int count) { turboCounter = count; }
  float TurboRatio() const { return turboRatio; }
  bool IsTurboActive() const { return turboRatio >= 0; }
  float TruckTurboRatio() const { return truckTurboRatio; }
  float CarTurboTimer() const { return carTurboTimer; }
  float CarChangedTimer() const { return carChangedTimer; }
  void CarChangedTimer(float seconds) { carChangedTimer = seconds; }
  float TurboDuration() const { return turboDuration; }
  bool MagnetActive() const { return isMagnetActive; }
  void MagnetActive(bool active) { isMagnetActive = active; }
  bool TankMagnetActive() const { return isBoltMagnetActive; }
  void TankMagnetActive(bool active) { isBoltMagnetActive = active; }
  float MagnetBonusTimer() const { return magnetBonusTimer; }
  bool IsSpecialCarActive() const { return isPlayerSpecialCar; }
  CarId CurrentSpecialCar() const { return specialCarInUse; }
  void CurrentSpecialCar(CarId car) { specialCarInUse = car; }
  bool TankActivateFlag() const { return tankActivateFlag; }
  bool StartWithTurbo() const { return startWithTurbo; }
  bool StartWithSpecialCar() const { return startWithSpecialCar; }
  bool WasStartWithSpecialCar() const { return wasStartWithSpecialCar; }
  int MoneyMultiplier() const { return moneyMultiplier; }
  int ExperienceMultiplier() const { return expMultiplier; }
  int CoinsCollected() const { return coinsForSession; }
  /// Also refreshes the in-run page's coins.
  void CoinsCollected(int coins);
  bool IsBadGuyActive() const { return isBadGuyActive; }
  void IsBadGuyActive(bool active) { isBadGuyActive = active; }
  bool IsHelicopterActive() const { return isHelicopterActive; }
  /// Clearing it tells the spawn manager that the more-trucks phase is over.
  void IsHelicopterActive(bool active);
  float CollisionProtectionTime() const { return collisionProtectionTime; }
  float SpecialCarBoostTime() const { return specialCarBoostTime; }
  int SlipstreamRunCount() const { return slipstreamCounter; }
  int MaxRunCombo() const { return maxCombo; }
  int HitsRunCount() const { return hitsCounter; }
  const std::array<bool, static_cast<size_t>(BoosterType::Count)>& InitBoosters() const { return initboosters; }
  /// The slipstream combo's coin reward: base, step and exponent.
  float CoinsBase() const { return coinsBase; }
  float CoinsStep() const { return coinsStep; }
  float CoinsExponent() const { return coinsExponent; }

  // ---- debug shortcuts into a special vehicle ----
  void BigfootCheat();
  void TankCheat();
  void FiretruckCheat();
  void UfoCheat();
  void PlaneCheat();

  // ---- lookups ----
  static Environments EnvironmentFromIdx(int index) { return torvane::EnvironmentFromIdx(index); }
  static int EnvironmentIdx(Environments environment) { return torvane::EnvironmentIdx(environment); }
  static bool IsSpecialCar(CarId car) { return torvane::IsSpecialCar(car); }
  /// Whether a lane carries oncoming traffic in the current location: 3 and 4 in Asia, 0 and 1 in USA.
  bool IsInWrongDirection(int lane) const;
  static std::string GetCarName(CarId car);
  static std::string GetCarLocalizedStr(CarId car);
  static std::string GetCarLocalizedDescrStr(TrasformType type);
  static std::string GetCarLocalizedLongDescrStr(CarId car);
  const std::vector<CarTemplate>& GetCarsFromIndex(int locationIndex) const;

  // ---- location and the player's car ----
  void LoadNewLevel(bool preload);
  void CreatePlayerCar(int index);
  void CreatePlayerCarByRef(const CarTemplate& carTemplate, const CarTemplate& baseCarTemplate);
  /// Makes an instantiated car the player's: it takes over the old car's speed, lane, start distance and state.
  /// `fakeCarPosition` is zero except for a special vehicle taken at a transform truck's position.
  void ChangePlayerCar(engine::Node* newCar, const engine::Vec3& fakeCarPosition);
  const std::string& EnvPostfixLoaded() const { return envPostfixLoaded; }
  engine::Node* EnvironmentSceneGo() const { return environmentSceneGo.Get(); }
  const CarTemplate& LastUsedCar() const { return carSelectedRef; }
  const CarTemplate& BaseParkingLotCar() const { return carBaseSelectedRef; }
  PlayerKinematics* Player() const { return player.Get(); }
  engine::Camera* MainCamera();
  /// The traffic's managers beside this one on "GameplayManagers"; null in a scene without traffic.
  TorvaneSpawnManager* SpawnManager();
  TorvaneEnemiesManager* EnemiesManager();
  /// The rear air-line template `index` (0 .. 5) that a car naming none of its own takes; may be null.
  engine::Node* SlipstreamTemplate(int index) const;

  // Scene values.
  std::vector<CarTemplate> carsList;
  std::vector<CarTemplate> Cars_EU;
  std::vector<CarTemplate> Cars_NY;
  std::vector<CarTemplate> Cars_JP;
  std::vector<CarTemplate> Cars_USA;
  std::shared_ptr<engine::AudioClip> blinkCarSound;
  float helpingHandDistance = 30;
  bool logIsEnabled = false;
  /// The slipstream's rear air lines, "slipstreamFX_1" .. "_6" in scenes, by growing strength.
  engine::Ref<engine::Node> slipstreamFX1, slipstreamFX2, slipstreamFX3, slipstreamFX4, slipstreamFX5, slipstreamFX6;

  // Set by the pages.
  bool restartFromSaveMe = false;
  bool checkForDailyBonusAfterPause = false;

  // Tuning, read from the configuration at creation.
  std::vector<float> checkpointTimeList;
  float checkpointInitTime = 120;
  float checkpointDecreaseTime = 1;
  float checkpointMinTime = 10;
  float refreshFBNotificationTime = 30;
  /// The configured turbo's seconds; `TurboDuration` is the running turbo's, shorter in the tutorial.
  float configuredTurboDuration = 5;
  float slipstreamDuration = 2;
  float specialCarTime = 5;
  float specialCarDeltaTime = 1;
  float specialCarBoostTime = 4;
  float collisionProtectionTime = 1;
  float coinsBase = 1;
  float coinsStep = 1;
  float coinsExponent = 2;

  /// Seconds given on top of each checkpoint's time: every run has 1; the booster gives 2.
  static constexpr int kBaseCheckpointExtraSeconds = 1;
  static constexpr int kBoosterCheckpointExtraSeconds = 2;
  /// Seconds that the clock stands still after the start and after each checkpoint.
  static constexpr float kClockFreezeSeconds = 1.5f;
  /// Hurry only when the next checkpoint is further ahead than this, in world units.
  static constexpr float kHurryCheckpointDistance = 120;
  static constexpr float kMagnetBonusSeconds = 8;

 private:
  friend struct TorvaneGameplayAccess;

  // The switch steps of the state machine.
  void SwitchToStart();
  void SwitchToPaused();
  void SwitchToRacing();
  void SwitchToGameOver();
  void SwitchToReadyToRace();
  void SwitchToOffgame();
  /// Lets the renderer join still opaque draws into kept batches (the menus) or not (the run).
  void JoinStillDraws(bool on);
  /// While the car waits for its run behind the booster shop (`on`), it and the road it passes go in as few calls
  /// as their looks allow (its body, its turning wheels and the road's blocks apart otherwise); drawn apart again
  /// once the run starts or is left.
  void JoinWaitingCar(bool on);
  void ResumeGameplay();
  /// The part that the three save-me offers share.
  void ContinueAfterSaveMe(int seconds);
  void BroadcastToLevelAndScenery(engine::Name message) const;
  void BroadcastToLevel(engine::Name message, const engine::Arg& arg = {}) const;
  void SendToPlayerCar(engine::Name message, const engine::Arg& arg = {}) const;
  void SendToOwnObject(engine::Name message, const engine::Arg& arg = {}) const;
  void MissionEvent(int missionType) const;

  // The clock.
  void UpdateClock(float dt);
  engine::Routine OnResetRestartFromSaveMe();
  void OnResetGameplayTime();
  /// Makes the event of the location's unfinished mission likely in this run.
  void ApplyMissionNeeds();
  float CheckpointSeconds(int counter) const;

  // The timers and effects.
  void UpdateTimers(float dt);
  void UpdateCarTurboTimer(float dt);
  void UpdateCarChangedTimer(float dt);
  void UpdateTurbo(float dt);
  void TickBlink(float dt, bool blinkMessage);
  void StopBlink();
  void LeaveTank();
  float SpecialCarSeconds(CarId car) const;
  void EnterSpecialCarByCheat(int carsListIndex, CarId car);
  /// Asks the in-run page, when it is the active page, to show the time-stopped banner (the car has turned into a
  /// special vehicle) or to take it down (the car has turned back).
  void ShowTimeStoppedBanner(bool shown) const;

  // Location and car.
  engine::Routine LoadEnvironment(bool preload);
  void InitializeGameplay();
  void FindManagers();
  void FindTrafficManagers();
  engine::Node* LevelRootNode() const;
  engine::Node* InstantiateCar(const CarTemplate& carTemplate);
  /// The master time source's delta; 0 without a time manager.
  float MasterDelta() const;
  std::string ActivePageName() const;

  inline static engine::Ref<TorvaneGameplay> instance;

  GameplayStates gameState = GameplayStates::Start;
  float turboDuration = 5;
  engine::Ref<PlayerKinematics> player;
  bool firstTimeSaveMeShown = true;
  int saveMeCounter = 0;

  engine::Ref<TorvaneInterfaceSounds> interfaceSounds;
  engine::Ref<engine::Node> cameraManager;
  engine::Ref<engine::Camera> mainCamera;
  engine::Ref<TorvaneSpawnManager> spawnManager;
  engine::Ref<TorvaneEnemiesManager> enemiesManager;
  engine::Ref<TorvaneEnvironment> environmentManager;
  engine::Ref<UISharedData> uiSharedData;
  engine::Ref<engine::Node> environmentSceneGo;
  engine::Ref<engine::AudioSource> blinkCarSource;

  // Clock state.
  float gameplayTime = 0;
  float initGameplayTime = 0;
  float checkpointShowTime = 0;
  float freezeGameplayTimeTimer = -1;
  bool gameplaystarted = false;
  bool wasgameplaystarted = true;
  bool endingTimePlayed = false;
  bool endingTimeSpeechPlayed = false;
  int checkpointCounter = 0;
  int boosterMoreCheckpointTimeSeconds = kBaseCheckpointExtraSeconds;
  bool resumeEndTimeSound = false;
  int coinsForSession = 0;
  int scoreForSession = 0;
  float refreshFBNotificationTimer = 30;

  // Power-ups and special vehicles.
  int turboCounter = 0;
  float turboRatio = -1;
  float truckTurboRatio = -1;
  float carTurboTimer = -1;
  float carChangedTimer = -1;
  float blinkCarTimer = 0.1f;
  bool isMagnetActive = false;
  bool isBoltMagnetActive = false;
  float magnetBonusTimer = -1;
  bool isPlayerSpecialCar = false;
  CarId specialCarInUse = CarId::None;
  bool tankActivateFlag = false;
  bool startWithTurbo = false;
  bool startWithSpecialCar = false;
  bool wasStartWithSpecialCar = false;
  int moneyMultiplier = 1;
  int expMultiplier = 1;
  bool isBadGuyActive = false;
  bool isHelicopterActive = false;
  int slipstreamCounter = 0;
  int maxCombo = 0;
  int hitsCounter = 0;
  std::array<bool, static_cast<size_t>(BoosterType::Count)> initboosters{};

  // Location and car.
  std::string envPostfixLoaded = "none";
  CarTemplate carSelectedRef;
  CarTemplate carBaseSelectedRef;
};
