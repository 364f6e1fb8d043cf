#pragma once

#include "engine/base/math.h"
#include "engine/scene/ref.h"
#include "game/core/intrusive_list.h"
#include "game/traffic/opponents/opponent_id.h"
#include "game/traffic/types/opponent_physic_parameters.h"

#include <cstdint>
#include <vector>

namespace engine {
class Collider;
class Node;
class Rigidbody;
struct Contact;
}  // namespace engine
class PlayerKinematics;
class PoliceBehaviour;
class TorvaneEnvironment;
class TorvaneGameplay;
class TorvaneSpawnManager;

/// A car that shares the road with the player: traffic, police and trucks. It holds its lane with sideways forces,
/// drives at its lane's speed and direction, turns its nose with its sideways speed, and now and then changes lane
/// once with blinking indicators. The spawn manager places it, sets its lane, sends "OnReset" and steps
/// `MyFixedUpdate` from its own physics step.
///
/// The second half (opponent_contacts.cpp) is what the car does when touched: a nudge, a push into the next lane, a
/// swerve, or its destruction with coins, mission events and achievements, and its side of every special weapon.
///
/// Collaborators, all optional and asked for where used (docs/architecture.md, "Collaborators"): a car may drive a road
/// of its own, without the traffic's managers, as the traffic's tests build it. The run's manager and environment on
/// the object tagged "GameplayManagers" (without them no lane runs the wrong way, no car turns, and a destroyed car
/// credits nothing), the objects pool (then a car knocked away is hidden rather than returned, with no explosion), the
/// effects and the run's sounds (then silent), the single-run missions and the tutorial manager (then neither hears of
/// it), the configuration loader (then the scene's drive and no coins for a crash) and the level root (then its
/// messages to the level go nowhere).
class OpponentKinematics : public IntrusiveListNode<OpponentKinematics> {
  TORVANE_COMPONENT(OpponentKinematics, IntrusiveListNode<OpponentKinematics>)

 public:
  using OpponentId = torvane::OpponentId;
  using PhysicParameters = torvane::OpponentPhysicParameters;

  static void Describe(engine::TypeInfo<OpponentKinematics>& type);

  static constexpr float kKmhToUnits = 1 / 3.6f;
  /// Within this many units of its lane line a change of lane counts as done.
  static constexpr float kLaneReached = 0.5f;
  /// Side acceleration while steering over into a chosen lane, and while swerving after a rear hit.
  static constexpr float kChangeLaneSideAcc = 80;
  static constexpr float kSwerveSideAcc = 20;
  static constexpr float kSwerveSeconds = 1.5f;
  /// Impulses of a swerve and of a push into the neighbouring lane.
  static constexpr float kSwerveImpulse = 2500;
  static constexpr float kLanePushImpulse = 4000;
  /// A contact whose normal has at least this much |x| is a side contact.
  static constexpr float kSideNormal = 0.9f;
  /// Beyond this |x| a knocked-away car has left the road and is destroyed.
  static constexpr float kRoadEdge = 8;
  /// No spontaneous lane change while a truck is due within this run distance.
  static constexpr float kTruckLookAhead = 150;
  static constexpr float kLaneProbeLength = 50;
  /// Height and all rotations frozen: the constraints of a driving car.
  static constexpr uint32_t kDrivingConstraints = 4 | 16 | 32 | 64;

  // ---- steps ----
  void OnCreate();
  /// Links the car at the tail of the spawn manager's car list, which steps it, and unlinks it.
  void OnEnable();
  void OnDisable();
  void OnBegin();
  void OnContactEnter(const engine::Contact& contact);
  void OnTriggerEnter(engine::Collider& other);
  void OnTriggerExit(engine::Collider& other);

  /// The physics step; only the spawn manager calls it, once per step, in list order.
  void MyFixedUpdate();
  /// Police cars set their own drive.
  void SetupBadGuyParameters(float forwardAcceleration, float maximumSpeed);
  /// The "opponent" physics of the configuration; the scene values stay in force until the first reset.
  void ApplyPhysicParameters(const PhysicParameters& parameters);

  // ---- messages of the kinematics ----
  void OnReset();
  void OnResetVehicle();
  void OnStartGame();
  void OnActivateLights(bool active);
  void OnPauseChangeLaneUpdate();
  void ChangeLaneForRoadWorks();
  void OnExitGame() {}

  // ---- messages of the contacts ----
  void OnPlayerEndJump(float angleDegrees);
  void OnPlayerWithShieldCollison(engine::Collider* collider);
  void OnOpponentDestroyed();
  void OnFiretruckHit();
  void OnTankShotAreaEnter() { insideTankShotArea = true; }
  void OnTankShotAreaExit() { insideTankShotArea = false; }
  void OnTankShot(bool rightDirection);
  void OnTrappedByUfo();
  void OnTruckLateralcollision();
  void OnChangeLaneBadGuy(int delta);

  // ---- properties ----
  int PreviousLane() const { return prevLane; }
  void PreviousLane(int lane) { prevLane = lane; }
  int CurrentLane() const { return currentLane; }
  void CurrentLane(int lane) { currentLane = lane; }
  bool IsExploded() const { return exploded; }
  void IsExploded(bool value) { exploded = value; }
  bool IsWandering() const { return wandering; }
  bool IsBonus() const { return isBonus; }
  bool IsTruck() const { return isTruck; }
  void IsTruck(bool value) { isTruck = value; }
  void LaneDirection(int direction) { forwardDirectionOnLane = direction; }
  int LaneDirection() const { return forwardDirectionOnLane; }
  bool IsBadGuy() const { return police.Get() != nullptr; }
  PoliceBehaviour* Police() const { return police.Get(); }
  bool InsideTankShotArea() const { return insideTankShotArea; }
  float MinDistanceFromFromPlayer() const { return minPlayerDistance; }
  float CurrentDistanceFromFromPlayer() const;
  engine::Rigidbody* OpponentRigidbody() const { return rb.Get(); }
  float SideAcc() const { return sideAcc; }
  float CurrentMaxSpeed() const { return currentMaxSpeed; }
  /// Drives on at this speed (km/h) from now on, until the car is placed again.
  void DriveAt(float kmh);
  float BackCollisionTime() const { return backCollisionTime; }

  // ---- scene fields ----
  std::vector<engine::Ref<engine::Node>> tunnelLights;
  uint32_t ignoreLayers = 0;
  int coinsForCrashNormal = 0;
  int coinsForCrashSpecial = 0;
  float minChangeLaneDistance = 100;
  float maxChangeLaneDistance = 150;
  float arrowChangeLaneTime = 1;
  float blinkArrowTime = 0.2f;
  OpponentId vehicleId = OpponentId::TrafficGeneric;
  float forwardAcc = 5;
  float maxSpeed = 150;
  float maxSpeedBackwards = 120;
  float grip = 16;
  float sideAcc = 180;
  float sideAcc2 = 40;
  float laneDelta = 0.5f;
  float laneDelta2 = 0.1f;
  float rotCoeff = 0.01f;

 private:
  // kinematics (opponent_kinematics.cpp)
  void ResetLaneChange();
  void SetupLights();
  void Steer(float dt, float dx);
  void CountDownTimers(float dt);
  void TutorialCheck();
  void FindPlayer();
  static float LaneX(int lane);

  // lane changes (opponent_lane_change.cpp)
  void UpdateLaneChange(float dt);
  void ChooseTarget();
  int LookForLane(int side) const;
  bool LaneProbeClear(int lane) const;
  void BlinkArrows(float dt);
  void ShowArrows(bool left, bool right);

  // contacts (opponent_contacts.cpp)
  void Explode(const engine::Vec3& point);
  engine::Vec3 FrontPoint() const;
  void CoinsForCollision(int coins) const;
  void DestroyedEvents() const;
  void TriggerKill(engine::Collider& other);
  void CollisionEffects(const engine::Contact& contact, bool side);

  // spawn-manager queries (opponent_spawn_queries.cpp)
  bool LaneIsFree(int lane) const;
  bool TruckWillSpawnShortly() const;
  int TrucksOnRoad() const;
  TorvaneSpawnManager* SpawnManager() const;

  engine::Ref<engine::Node> spawnManager;
  float lastCollisionTime = -1;
  float lastLateralCollisionTime = -1;
  float lastFxCollisionTime = -1;
  int prevLane = 0;
  engine::Vec3 startPosition{0, 0, 0};
  engine::Ref<TorvaneGameplay> gameplayManager;
  engine::Ref<TorvaneEnvironment> environmentManager;
  bool isChangingLane = false;
  bool isChangingLaneCollision = false;
  float backCollisionTime = -1;
  float backupSideAcc = -1;
  engine::Ref<engine::Node> playerRef;
  bool exploded = false;
  bool wandering = false;
  bool isBonus = false;
  bool isTruck = false;
  int forwardDirectionOnLane = 1;
  float minPlayerDistance = 3.4e38f;
  bool canChangeLane = true;
  engine::Ref<engine::Node> arrowLeft;
  engine::Ref<engine::Node> arrowRight;
  int finalTargetLane = -1;
  bool laneChoosen = false;
  bool beginArrowBlink = false;
  bool beginMovement = false;
  float changeLaneArrowTimer = -1;
  float blinkArrowTimer = -1;
  int blinkArrowSide = 1;
  bool laneAlreadyChanged = true;
  float changeLaneDistance = -1;
  float changeLaneTime = -1;
  bool forceChangeLane = false;
  int currentLane = 0;
  engine::Ref<PoliceBehaviour> police;
  bool insideTankShotArea = false;
  float currentMaxSpeed = 150;
  engine::Ref<engine::Rigidbody> rb;
  bool started = false;
};
