/*
 * Drives a traffic car along its lane and makes it ready for reuse. OnCreate looks up the managers
 * and loads the configuration, the first OnBegin resets the car, and MyFixedUpdate then steers it
 * towards currentLane, runs the timers and handles its lane change and tutorial popup. The lane is
 * just a target: changing currentLane anywhere makes Steer move the car over. The contact handlers
 * share this state, setting exploded, wandering, the swerve timer and the side acceleration that
 * are read here.
 */
#include "game/traffic/opponents/opponent_kinematics.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/progression/achievements/torvane_achievements.h"
#include "game/run/environment/torvane_environment.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/tutorial/torvane_tutorial_manager.h"
#include "game/traffic/opponents/road_layers.h"
#include "game/traffic/police/police_behaviour.h"

#include <array>
#include <cmath>
#include <limits>

namespace {

const engine::Name kPlayerTag("Player");
const engine::Name kBonusTag("Bonus");
const engine::Name kGameplayManagersTag("GameplayManagers");

// Car z - player z below which the tutorial's current car shows its popup, by step.
constexpr float kTutorialThreshold = 30;
// A larger distance shows the popup sooner, for trucks 20 units before the usual 30.
constexpr float kTutorialTrucksThreshold = 50;
constexpr float kTutorialSlipstreamSlowThreshold = 26.1f;
constexpr float kTutorialSlipstreamThreshold = 14.5f;
// Out of 100, the draws above this one give a car its one spontaneous lane change.
constexpr int kLaneChangeDraw = 80;
constexpr float kForwardAccScale = 10;

}  // namespace

// The quoted handler names are what Send and Broadcast look for, such as OnTrappedByUfo from the
// beam. Their odd spellings must match the senders letter for letter, or the message finds no
// handler.
void OpponentKinematics::Describe(engine::TypeInfo<OpponentKinematics>& type) {
  type.Field("tunnelLights", &OpponentKinematics::tunnelLights)
      .Field("ignoreLayers", &OpponentKinematics::ignoreLayers)
      .Field("minChangeLaneDistance", &OpponentKinematics::minChangeLaneDistance)
      .Field("maxChangeLaneDistance", &OpponentKinematics::maxChangeLaneDistance)
      .Field("arrowChangeLaneTime", &OpponentKinematics::arrowChangeLaneTime)
      .Field("blinkArrowTime", &OpponentKinematics::blinkArrowTime)
      .Field("vehicleId", &OpponentKinematics::vehicleId)
      .Field("forwardAcc", &OpponentKinematics::forwardAcc)
      .Field("maxSpeed", &OpponentKinematics::maxSpeed)
      .Field("maxSpeedBackwards", &OpponentKinematics::maxSpeedBackwards)
      .Field("grip", &OpponentKinematics::grip)
      .Field("sideAcc", &OpponentKinematics::sideAcc)
      .Field("sideAcc2", &OpponentKinematics::sideAcc2)
      .Field("laneDelta", &OpponentKinematics::laneDelta)
      .Field("laneDelta2", &OpponentKinematics::laneDelta2)
      .Field("rotCoeff", &OpponentKinematics::rotCoeff)
      .Field("isTruck", &OpponentKinematics::isTruck)
      .Field("isBonus", &OpponentKinematics::isBonus)
      .Handler("OnReset", &OpponentKinematics::OnReset)
      .Handler("OnResetVehicle", &OpponentKinematics::OnResetVehicle)
      .Handler("OnStartGame", &OpponentKinematics::OnStartGame)
      .Handler("OnActivateLights", &OpponentKinematics::OnActivateLights)
      .Handler("OnPauseChangeLaneUpdate", &OpponentKinematics::OnPauseChangeLaneUpdate)
      .Handler("ChangeLaneForRoadWorks", &OpponentKinematics::ChangeLaneForRoadWorks)
      .Handler("OnExitGame", &OpponentKinematics::OnExitGame)
      .Handler("OnPlayerEndJump", &OpponentKinematics::OnPlayerEndJump)
      .Handler("OnPlayerWithShieldCollison", &OpponentKinematics::OnPlayerWithShieldCollison)
      .Handler("OnOpponentDestroyed", &OpponentKinematics::OnOpponentDestroyed)
      .Handler("OnFiretruckHit", &OpponentKinematics::OnFiretruckHit)
      .Handler("OnTankShotAreaEnter", &OpponentKinematics::OnTankShotAreaEnter)
      .Handler("OnTankShotAreaExit", &OpponentKinematics::OnTankShotAreaExit)
      .Handler("OnTankShot", &OpponentKinematics::OnTankShot)
      .Handler("OnTrappedByUfo", &OpponentKinematics::OnTrappedByUfo)
      .Handler("OnTruckLateralcollision", &OpponentKinematics::OnTruckLateralcollision)
      .Handler("OnChangeLaneBadGuy", &OpponentKinematics::OnChangeLaneBadGuy);
}
TORVANE_REGISTER(OpponentKinematics);

float OpponentKinematics::LaneX(int lane) { return TorvaneEnvironment::LaneX(lane); }

void OpponentKinematics::OnCreate() {
  engine::Node* node = GetNode();
  rb = node->Get<engine::Rigidbody>();
  // Adds the common ignored layers to those set on the car, so neither set is lost.
  ignoreLayers |= torvane::traffic::ProbeIgnoredLayers();
  currentMaxSpeed = maxSpeed;
  if (rb) startPosition = rb->Position();
  // Without this node the methods fall back on the gameplay singleton, and OnReset treats the
  // missing environment as a road with all traffic going forward.
  if (engine::Node* managers = GetWorld().FindWithTag(kGameplayManagersTag)) {
    spawnManager = managers;
    gameplayManager = managers->Get<TorvaneGameplay>();
    environmentManager = managers->Get<TorvaneEnvironment>();
  }
  backupSideAcc = sideAcc;
  if (engine::Node* left = node->FindChild("arrow_left")) {
    arrowLeft = left;
    arrowRight = node->FindChild("arrow_right");
  }
  police = node->Get<PoliceBehaviour>();
  if (const TorvaneDataLoader* loader = TorvaneDataLoader::Instance()) {
    const std::array<int, 2> crash = loader->GetCrashData();
    coinsForCrashNormal = crash[0];
    coinsForCrashSpecial = crash[1];
    // Every opponent, truck or police car too, drives by the configuration's one set; police set their own drive
    // once called in. The current limit and the side acceleration to restore were taken above and keep the
    // template's values until the first reset.
    ApplyPhysicParameters(loader->GetOpponentPhysicData("opponent"));
  }
}

// Leaves currentMaxSpeed alone; the new limits take effect when OnReset picks the one for the
// car's direction.
void OpponentKinematics::ApplyPhysicParameters(const PhysicParameters& parameters) {
  forwardAcc = parameters.acceleration;
  maxSpeed = parameters.maxSpeed;
  maxSpeedBackwards = parameters.maxSpeedWrongDirection;
  sideAcc = parameters.sideAcceleration;
}

// Runs the first reset once, whether the engine or DriveAt gets here first.
void OpponentKinematics::OnBegin() {
  if (started) return;
  started = true;
  OnReset();
}

// Also sets the current limit, because OnReset does not touch it for a bad guy.
void OpponentKinematics::SetupBadGuyParameters(float forwardAcceleration, float maximumSpeed) {
  forwardAcc = forwardAcceleration;
  maxSpeed = maximumSpeed;
  currentMaxSpeed = maximumSpeed;
}

// Positive while the car is ahead of the player. Without a player it returns 0, the same as side
// by side.
float OpponentKinematics::CurrentDistanceFromFromPlayer() const {
  engine::Node* player = playerRef ? playerRef.Get() : GetWorld().FindWithTag(kPlayerTag);
  return player ? GetNode()->Position().z - player->Position().z : 0;
}

void OpponentKinematics::FindPlayer() {
  if (!playerRef) playerRef = GetWorld().FindWithTag(kPlayerTag);
}

// Makes a used car drivable again by undoing what Explode, OnTrappedByUfo and OnFiretruckHit
// changed: scale, flags, constraints and collider. Set currentLane before calling, as the
// direction, the speed limit and the x position are derived from it.
void OpponentKinematics::OnReset() {
  engine::Node* node = GetNode();
  node->SetLocalScale(engine::Vec3(1, 1, 1));
  forwardDirectionOnLane = 1;
  TorvaneGameplay* gameplay = gameplayManager ? gameplayManager.Get() : TorvaneGameplay::Instance();
  if (!IsBadGuy()) {
    if (gameplay && gameplay->IsInWrongDirection(currentLane)) {
      forwardDirectionOnLane = -1;
      currentMaxSpeed = maxSpeedBackwards;
    } else {
      currentMaxSpeed = maxSpeed;
    }
  }
  exploded = false;
  wandering = false;
  insideTankShotArea = false;
  isChangingLaneCollision = false;
  prevLane = currentLane;
  // A car recycled mid-swerve or mid-change would keep its reduced or steering side acceleration.
  if (backupSideAcc >= 0) sideAcc = backupSideAcc;
  changeLaneTime = -1;

  const float speed = currentMaxSpeed * kKmhToUnits;
  if (rb) {
    const engine::Vec3 p = rb->Position();
    rb->SetPosition(engine::Vec3(LaneX(currentLane), p.y, p.z + speed * GetWorld().Time().FixedDelta()));
    rb->SetVelocity(engine::Vec3(0, 0, forwardDirectionOnLane * speed));
    rb->SetUseGravity(false);
    rb->SetConstraints(kDrivingConstraints);
  }
  lastCollisionTime = -1;
  backCollisionTime = -1;
  if (auto* collider = node->Get<engine::Collider>()) {
    collider->SetTrigger(false);
    collider->SetEnabled(true);
  }
  // Starts at the largest float so that the first distance measured replaces it.
  minPlayerDistance = std::numeric_limits<float>::max();

  ResetLaneChange();
  laneAlreadyChanged = true;
  canChangeLane = false;
  const int draw = GetWorld().GetRandom().Range(0, 100);
  const TorvaneEnvironment* environment = environmentManager.Get();
  const bool allForward =
      !environment || environment->currentTrafficDirection == torvane::TrafficDirectionConfiguration::AllForward;
  // A draw of 81 or more allows one lane change, but not for trucks, bad guys or roads with
  // oncoming traffic. Two flags are needed: laneAlreadyChanged ends the search for a lane, while
  // canChangeLane lets the arrows keep blinking.
  if (draw > kLaneChangeDraw && !isTruck && allForward && !IsBadGuy()) {
    changeLaneDistance = GetWorld().GetRandom().Range(minChangeLaneDistance, maxChangeLaneDistance);
    changeLaneArrowTimer = arrowChangeLaneTime;
    blinkArrowTimer = blinkArrowTime;
    laneAlreadyChanged = false;
    canChangeLane = true;
  }
  node->Broadcast(engine::Name("ActivateShadow"), true);
  SetupLights();
}

void OpponentKinematics::DriveAt(float kmh) {
  // A car fresh from the pool is reset at its first frame; do that now, or the reset would undo the new speed.
  OnBegin();
  // The limit holds until the next OnReset. Pass a positive speed for oncoming cars too, as the
  // direction factor turns it round.
  currentMaxSpeed = kmh;
  if (!rb) return;
  rb->SetVelocity(engine::Vec3(0, 0, static_cast<float>(forwardDirectionOnLane) * kmh * kKmhToUnits));
}

// OnStartGame comes last because it replaces the position and velocity that OnReset has just set.
void OpponentKinematics::OnResetVehicle() {
  if (PoliceBehaviour* bad = police.Get()) bad->ResetBadGuy();
  OnReset();
  OnStartGame();
}

void OpponentKinematics::OnStartGame() {
  lastCollisionTime = -1;
  lastLateralCollisionTime = -1;
  if (!rb) return;
  // Back to where the car was created and at rest; Steer then brings it up to speed.
  rb->SetPosition(startPosition);
  rb->SetRotation(engine::LookRotation(engine::Vec3(0, 0, 1)));
  rb->SetVelocity(engine::Vec3(0, 0, 0));
  rb->SetConstraints(kDrivingConstraints);
}

void OpponentKinematics::OnActivateLights(bool active) {
  for (const auto& light : tunnelLights) {
    if (light) light->SetActive(active);
  }
}

void OpponentKinematics::SetupLights() {
  // Switched off first so that a car reused from another environment does not keep its lights on.
  OnActivateLights(false);
  const TorvaneEnvironment* environment = environmentManager.Get();
  if (environment && environment->currentEnvironment == torvane::Environments::Asia) {
    GetNode()->Send(engine::Name("OnActivateLights"), true);
  }
}

// One physics step. A loose car is checked against the road edge before the exploded test, so that
// it can be wrecked in the same step; after that test a wreck is left to physics.
void OpponentKinematics::MyFixedUpdate() {
  if (!rb) return;
  const float dt = GetWorld().Time().FixedDelta();
  const engine::Vec3 p = rb->Position();
  if (wandering && !exploded && std::abs(p.x) > kRoadEdge) {
    CoinsForCollision(coinsForCrashSpecial);
    TorvaneAchievements::Notify(torvane::AchievementType::DESTROY_VEHICLE_EASY, 1);
    TorvaneAchievements::Notify(torvane::AchievementType::DESTROY_VEHICLE_MEDIUM, 1);
    Explode(p + GetNode()->Forward());
  }
  if (exploded) return;

  // Signed distance to the target lane: positive when the lane lies towards +x.
  const float dx = LaneX(currentLane) - p.x;
  // Near the lane's centre a planned change ends first and the police hear of it once. If a push
  // is pending too, its flag is cleared one step later.
  if (std::abs(dx) < kLaneReached) {
    if (isChangingLane) {
      isChangingLane = false;
      if (PoliceBehaviour* bad = police.Get()) bad->OnChangeLaneEnd();
    } else {
      isChangingLaneCollision = false;
    }
  }
  FindPlayer();
  // Keeps the closest approach so far; it turns negative once the player has passed the car.
  if (playerRef) minPlayerDistance = std::min(minPlayerDistance, p.z - playerRef->Position().z);

  Steer(dt, dx);
  CountDownTimers(dt);

  const TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance();
  const bool tutorialOn = tutorial && tutorial->TutorialActive();
  // A coming truck or an active tutorial holds back the change and the arrows, and the car picks
  // up again afterwards.
  if (canChangeLane && !TruckWillSpawnShortly() && !tutorialOn) {
    if (!laneAlreadyChanged) UpdateLaneChange(dt);
    BlinkArrows(dt);
  }
  TutorialCheck();
}

void OpponentKinematics::Steer(float dt, float dx) {
  const engine::Vec3 v = rb->Velocity();
  // A node tagged as bonus gets no steering while the magnet is active, and it faces up rather
  // than along the road.
  const bool bonus = GetNode()->Tag() == kBonusTag;
  const TorvaneGameplay* gameplay = gameplayManager ? gameplayManager.Get() : TorvaneGameplay::Instance();
  // A knocked-away car slides free: steering it back to its lane would keep it on the road for good.
  if (!wandering && !(bonus && gameplay && gameplay->MagnetActive())) {
    const float towards = dx > 0 ? 1.0f : -1.0f;
    float fx = 0;
    if (std::abs(dx) > laneDelta) {
      fx = dt * sideAcc * towards;
    } else if (std::abs(dx) > laneDelta2) {
      fx = dt * sideAcc2 * towards;
    }
    fx -= dt * v.x * grip;
    // Above the limit the push just stops and nothing brakes the car. The absolute value makes the
    // limit work for oncoming cars, whose z speed is negative.
    const float fz = std::abs(v.z) <= currentMaxSpeed * kKmhToUnits
                         ? dt * static_cast<float>(forwardDirectionOnLane) * forwardAcc * kForwardAccScale
                         : 0;
    rb->AddForce(engine::Vec3(fx, 0, fz), engine::ForceMode::VelocityChange);
  }
  // Sideways speed turns the nose into the movement. The z part is 1 or -1, so the vector is not
  // zero even at rest, and -1 turns an oncoming car round.
  const engine::Vec3 look =
      bonus ? engine::Vec3(0, 1, 0) : engine::Vec3(v.x * rotCoeff, 0, static_cast<float>(forwardDirectionOnLane));
  // The bonus looks along the usual up axis, so it needs another up vector; a look direction
  // parallel to its up gives no defined roll.
  rb->SetRotation(engine::LookRotation(look, bonus ? engine::Vec3(0, 0, 1) : engine::Vec3(0, 1, 0)));
}

// Both timers rest at -1 and count only while positive, so each ending runs once, in the step that
// takes the timer below zero.
void OpponentKinematics::CountDownTimers(float dt) {
  if (backCollisionTime > 0) {
    backCollisionTime -= dt;
    // The swerve is over, so the normal side acceleration returns and the car can settle in its
    // lane.
    if (backCollisionTime < 0) sideAcc = backupSideAcc;
  }
  if (changeLaneTime > 0) {
    changeLaneTime -= dt;
    if (changeLaneTime < 0) {
      beginArrowBlink = false;
      beginMovement = false;
      sideAcc = backupSideAcc;
      ShowArrows(false, false);
    }
  }
}

// Shows the popup when the tutorial's current car comes near enough, unless one is on screen or
// the tutorial is stopped.
void OpponentKinematics::TutorialCheck() {
  TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance();
  if (!tutorial || !tutorial->TutorialActive() || tutorial->IsTutorialOnScreen() || tutorial->TutorialStopped() ||
      !tutorial->IsCurrentTutorialCar(GetNode()) || !playerRef) {
    return;
  }
  using Step = TorvaneTutorialManager::TutorialType;
  float threshold = kTutorialThreshold;
  if (tutorial->NextTutorial() == Step::Trucks) threshold = kTutorialTrucksThreshold;
  if (tutorial->NextTutorial() == Step::SingleSlipstream) {
    threshold = tutorial->WithSlowMotion() ? kTutorialSlipstreamSlowThreshold : kTutorialSlipstreamThreshold;
  }
  // For a slipstream step without slow motion the limit is 14.5: with the player at z 100, a car
  // at 114 shows the popup and one at 115 does not yet. A car already behind the player passes
  // too.
  if (GetNode()->Position().z - playerRef->Position().z < threshold) {
    // Showing the popup also clears the tutorial's stop flag.
    tutorial->ShowTutorial();
  }
}
