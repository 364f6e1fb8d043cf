#pragma once

#include "engine/base/math.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/ref.h"
#include "game/run/game_enums.h"
#include "game/run/types/booster_type.h"
#include "game/run/types/player_physic_parameters.h"
#include "game/traffic/types/transform_type.h"

namespace engine {
class Collider;
struct Contact;
}  // namespace engine
class NeverendingPlayer;
class PlayerDraft;
class TorvaneGameplay;
class TorvaneEnvironment;
class TorvaneSpawnManager;

/// The player car's control, on the object tagged "Player". Each physics step it turns the steering into a target
/// lane among five, pushes the body sideways toward that lane's centre and forward toward a target speed (upgrades,
/// turbo, truck-turbo boost, draft), and points the nose along the sideways motion. It counts the run's distance,
/// brings the car to rest at the time-out, and handles the ramp jumps, hits and power states. The same component,
/// with other tuning, drives each special vehicle.
///
/// Its accessors are the run's view of the car.
///
/// Collaborators (docs/architecture.md, "Collaborators"): the car is driven on bare roads as well as in the run (the
/// track's, the traffic's and its own tests lay one with no run around it), so it keeps none of the run's objects as
/// required. May be missing: the run's managers and its spawn manager (a car on a bare road: then no run is told of
/// its hits, checkpoints or end), the level root (then no broadcasts), the shared pools (then no debris or wrecks),
/// the tutorial manager (then no tutorial), the speech and effect sounds (then silent), the configuration loader and
/// the time manager (without the start-up scene: then the defaults and the frame's clock).
class PlayerKinematics : public engine::Component {
  TORVANE_COMPONENT(PlayerKinematics, engine::Component)

 public:
  using CarId = torvane::CarId;
  using PhysicParameters = torvane::PlayerPhysicParameters;
  using TrasformType = torvane::TrasformType;
  enum class PlayerDataType : int32_t { Acceleration = 0, MaxSpeed = 1, Resistance = 2, TurboSpeed = 3 };
  /// The kind of truck whose ramp the car took (`TruckBehaviour::TruckType`).
  enum class TruckType : int32_t { None = -1, Normal = 0, Turbo = 1, Transform = 2 };

  static constexpr float kLaneHalfWidthInFlight = 8.75f;  // units: the landing lane of a flight ignores the token
  static constexpr float kRoadEdge = 8;                   // units from the road's centre line
  static constexpr float kStoppedSpeed = 1;               // units/s: below it the time-out stop is complete
  static constexpr float kSteerlessStopSpeedKmh = 20;     // km/h: a stopping car this slow no longer steers
  static constexpr float kCoastBand = 10;                 // units/s above the target speed before braking
  static constexpr uint32_t kRunConstraints = 116;        // height and all rotations frozen
  static constexpr uint32_t kFrozenConstraints = 126;     // everything frozen

  static void Describe(engine::TypeInfo<PlayerKinematics>& type);

  // ---- steps ----
  void OnCreate();
  void OnBegin();
  void OnFrame();
  void OnFixedStep();
  void OnContactEnter(const engine::Contact& contact);

  // ---- the run's view of the car ----
  /// The car's physics body, looked up again when missing; null without one.
  engine::Rigidbody* Body() const;
  engine::Rigidbody* PlayerRigidbody() const { return Body(); }
  /// The body's forward velocity, units/s.
  float Speed() const;
  /// The current top speed, km/h.
  float CurrentSpeed() const { return maxSpeed; }
  float ForwardAcceleration() const { return forwardAcc; }
  float Distance() const { return distance; }
  engine::Vec3 StartDistance() const { return startDistance; }
  int CurrentLane() const { return currentLane; }
  void CurrentLane(int lane) { currentLane = lane; }
  /// Puts the car in a lane for good, as if it had always been there: no lane change is under way or ordered (a hit
  /// just before a pause leaves one pending), and a later hit that sends it back to its previous lane keeps it here.
  void SettleInLane(int lane) {
    currentLane = prevLane = lane;
    isChangingLane = -1;
    goOneLaneDx = goOneLaneSx = false;
    ReleaseInputs();
  }
  int PrevLane() const { return prevLane; }
  bool IsOnLane() const { return isOnLane; }
  bool WrongDirection() const { return wrongDirection; }
  bool TurboOn() const { return turboOn; }
  bool ShieldOn() const { return shieldOn; }
  bool BackupShieldOn() const { return backupShieldOn; }
  bool SlipstreamOn() const { return slipstreamOn; }
  bool DraftOn() const { return draftOn; }
  void DraftOn(bool on) { draftOn = on; }
  bool PlayerIsDead() const { return isDead; }
  void PlayerIsDead(bool dead) { isDead = dead; }
  bool PlayerIsStopping() const { return isStopping; }
  void PlayerIsStopping(bool stopping) { isStopping = stopping; }
  void PlayerOldSpeed(float speed) { playerOldSpeed = speed; }
  void StatInTurbo(bool inTurbo) { startInTurbo = inTurbo; }
  void KeepSpeedTimer(float seconds) { keepSpeedTimer = seconds; }
  void ForceOneLaneDx(bool order) { goOneLaneDx = order; }
  void ForceOneLaneSx(bool order) { goOneLaneSx = order; }
  bool IsOnAir() const { return isOnAir; }
  void IsOnAir(bool onAir) { isOnAir = onAir; }
  bool IsLifting() const { return isLifting; }
  bool IsJumping() const { return isJumping; }
  bool IsOnCollisionEffect() const { return timeLostForHit >= 0; }
  bool IsOnDirt() const { return dirtTimer >= 0; }
  TrasformType TransformInto() const { return transformInto; }
  engine::Node* TruckTaken() const { return truckInUse.Get(); }
  float TurboRatio() const { return turboRatio; }
  float TimeLostForHit() const { return timeLostForHit; }
  int CentralMudCount() const { return isOnCentralMud; }
  /// The run manager, found again through the tag "GameplayManagers" when missing.
  TorvaneGameplay* GameplayManager() const;
  float TokenTangentX() const;
  float TokenTrasversal() const;

  /// `min + (max - min) / 10 x level` of the range of `type`; 0 for any other type.
  float GetDataFromPlayerDataIndex(PlayerDataType type, int level) const;
  /// Takes over from the car it replaces in mid-run: its top speed, velocity, start and lane.
  void Reset(float initSpeed, engine::Vec3 initRBspeed, engine::Vec3 newStartDistance, int currLane);
  void ResumeInStoppingState() { isStopping = true; }
  void DebugPrintCarParameters() const;

  // ---- run lifecycle ----
  void OnStartGame();
  void ShiftPlayerForward();
  void OnStartPlayerRun();
  void RaceStarted();
  void OnStartRunning();
  void OnLeftInputDown() { inputLeft = true; }
  void OnLeftInputUp() { inputLeft = false; }
  void OnRightInputDown() { inputRight = true; }
  void OnRightInputUp() { inputRight = false; }
  void OnTimeEnded();
  void OnCheckpointEnter();
  void PlayerIsResurrected();
  void OnReset();
  void OnGameover();
  void OnDead() { isDead = true; }
  void OnChangePlayerCar() {}
  void OnDraft() {}
  void OnDraftEnd() {}

  // ---- jumps, hits and power states ----
  /// The truck's ramp under the car: the lift, then the jump.
  void OnTruckEnter(engine::Node* truck);
  void StartLifting();
  void LiftingUpdate(float dt);
  void JumpUpdate(float dt);
  void StartJump(float jumpDistanceValue, bool deactivateDraft);
  void EndJump();
  void OnTurboActive(bool active);
  void OnTurboUpdate(float ratio) { turboRatio = ratio; }
  void OnSlipstreamActive(bool active);
  void OnShieldActive(bool active);
  void OnEquipBooster(torvane::BoosterType booster);
  void OnCollisionProtectionActivation(bool active);
  void CompleteJump(float jumpDistanceValue);
  void FastEndJump();
  void OnFlyingEnded();
  void OnShooterDamage();
  void OnHelicopterDamage();
  void OnMineCollision();
  void OnTruckLateralcollision();
  void OnEnterCentralMud();
  void OnExitCentralMud();
  void ActivateCollisionSparks(engine::Vec3 point);
  void SetTurboFxSize(float /*size*/) {}

  // ---- tuning, set on the scene object ----
  bool analogicInput = false;
  CarId carId = CarId::None;
  int forceOnLane = -1;
  float forwardAccMin = 15, forwardAccMax = 25;
  float maxSpeedMin = 250, maxSpeedMax = 350;
  float resistanceMin = 0.5f, resistanceMax = 0.15f;
  float turboSpeedMin = 0.5f, turboSpeedMax = 0.15f;
  float forwardAcc = 15;
  float forwardAccTurbo = 75;
  float backwardAcc = -75;
  float initialMaxSpeed = 250;
  float maxSpeedInc = 0;
  float limitMaxSpeed = 420;
  float grip = 16;
  float sideAcc = 180, sideAcc2 = 40;
  float planeSideAcc = 180, planeSideAcc2 = 40;
  float laneDelta = 0.5f, laneDelta2 = 0.1f;
  float rotCoeff = 0.01f;
  float minSideAccRatio = 1.5f, maxSideAccRatio = 1.5f;
  float startSideAccLane = 400, endSideAccLane = 4800;
  float yMaxHeightFactor = 0.065f, verticalHeightFrequency = 55;
  float yMaxRotationFactor = 1, verticalRotationFrequency = 30;

 private:
  void FindReferences();
  void ReadPhysicsSet();
  void ReadUpgrades();
  float LaneCentre(int lane) const;
  float TokenWidth() const;
  float LateralPush(float error, float k, float far, float near) const;
  void ReleaseInputs() { inputLeft = inputRight = false; }
  int SteeringValue();
  void SteerOnLanes(int s, engine::Vec3 position, engine::Vec3 velocity, float dt, float& ax);
  void SteerFreely(int s, engine::Vec3 position, engine::Vec3 velocity, float dt, float& ax);
  float ForwardChange(float v, float dt);
  void TurnNose(engine::Vec3 velocity);
  void CentralMudWobble(float dt);
  void CentralLaneDraft(float dt);
  void OnTimeEndedForReal();
  void UpdateWrongDirection();
  void RemovePreviousEffects();
  void SetColliderTrigger(bool trigger);
  void FrontHit();
  int RandomSide();
  void ActivateFrontCollisionEffect();
  void ActivateSideCollisionEffect(bool rightSide);
  void LandingShock();
  void UpdateJumpingRotation(float c, float dt);
  void SetUpJump(float jumpDistanceValue);
  engine::Node* CameraNode() const { return cameraRef.Get(); }
  void SendToDraft(engine::Name message, const engine::Arg& arg = {});
  void SendToRoot(engine::Name message);
  bool SpecialCarActive() const;
  CarId CurrentSpecialCar() const;
  bool Gameplaystarted() const;
  float MasterTime() const;

  // references found at set-up
  mutable engine::Ref<TorvaneGameplay> gameplayManager;
  engine::Ref<TorvaneEnvironment> environmentManager;
  engine::Ref<TorvaneSpawnManager> spawnManager;
  engine::Ref<engine::Node> cameraRef;
  engine::Ref<NeverendingPlayer> playerData;
  engine::Ref<PlayerDraft> playerDraft;
  mutable engine::Ref<engine::Rigidbody> rb;
  bool firstFrame = true;

  // steering and lanes
  bool inputLeft = false, inputRight = false;
  bool goOneLaneDx = false, goOneLaneSx = false;
  int currentLane = 2;
  int prevLane = 2;
  bool isOnLane = true;
  int isChangingLane = -1;
  bool wrongDirection = false;

  // speed
  float maxSpeed = 250;
  float turboSpeed = 420;
  bool turboOn = false, slipstreamOn = false, draftOn = false, shieldOn = false, backupShieldOn = false;
  float turboRatio = 0;
  float keepSpeedTimer = -1;
  float timeLostForHit = -1;
  engine::Vec3 prevVel{0, 0, 0};
  float playerOldSpeed = 0;
  bool startInTurbo = false;

  // run
  float distance = 0;
  engine::Vec3 startDistance{0, 0, 0};
  bool isStopping = false;
  bool isDead = false;
  float collisionPosition = 0;
  float backwardDistance = 0;

  // ramp and jump
  bool isLifting = false, isJumping = false, isOnAir = false;
  bool isFirstBounce = false, isDescendingParabola = false, forceJumpDescendingParabola = false;
  float liftAngle = 0;
  float jumpDistance = 7, jumpDistanceBounce = 5;
  float firingAngle = 45;
  float gravityBase = 9.8f, gravityMultiplier = 3.5f, currentGravity = 9.8f;
  engine::Vec3 jumpTarget{0, 0, 0};
  float vz = 0, vy = 0;
  float elapseTime = 0;
  float playerStartPositionY = 0;
  float radiusExplosionEndJump = 10;
  engine::Ref<engine::Node> truckInUse;
  TruckType truckOverType = TruckType::None;
  TrasformType transformInto = TrasformType::None;

  // hits and power states
  float avoidFrequentCollisionTime = -1;
  float backupPlayerMass = 100;
  float collisionProtectionTimer = -1;

  // mud and the central lane
  int isOnCentralMud = 0;
  float backupMaxSpeed = 0;
  float dirtTimer = -1;
  float tempTimer = 0;
};
