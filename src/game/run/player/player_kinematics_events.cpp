// The car's jumps off truck ramps, its hits and its power states (turbo, truck-turbo boost, shield, collision
// protection, central mud).
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_sounds.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/core/time_manager.h"
#include "game/run/environment/torvane_environment.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/player/player_kinematics.h"
#include "game/run/player/player_sounds.h"
#include "game/run/pools/torvane_objects_pool.h"
#include "game/run/scoring/ui_shared_data.h"
#include "game/run/tutorial/torvane_tutorial_manager.h"
#include "game/track/camera/follow_character.h"
#include "game/track/level/level_root.h"
#include "game/track/vehicles/vehicle_utils.h"
#include "game/traffic/opponents/opponent_kinematics.h"
#include "game/traffic/spawn/torvane_spawn_manager.h"
#include "game/traffic/trucks/truck_behaviour.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

using engine::Name;
using engine::Vec3;
using ObjectType = torvane::ObjectType;

namespace {

constexpr float kLiftMinSpeed = 70;          // units/s up a ramp
constexpr float kLiftOverTruckSpeed = 50;    // units/s faster than the truck carrying the ramp
constexpr float kLiftHeight = 3;             // units: the lift ends and the jump begins here
constexpr float kLiftPitchRate = 10;         // per second
constexpr float kJumpPitchRate = -0.5f;      // per second
constexpr float kMaxPitch = 0.5f;            // as the y of the look direction
constexpr float kForcedDescentRaise = 3.5f;  // units, when a flight ends exactly at the time-out
constexpr float kMinHitInterval = 0.5f;      // seconds of master time between counted hits
// A contact normal with x of 0.9 or more, either way, lies within about 26 degrees of straight
// sideways and counts as a side hit; anything else is a front hit.
constexpr float kSideHitNormal = 0.9f;
constexpr float kSpeechChance = 70;  // a front hit above this roll of [0, 100) speaks
constexpr float kHitImpulse = 2500;
constexpr float kCompleteJumpPitch = 45;
constexpr float kLaneMatch = 1.5f;  // units from a lane centre for a flight's landing lane
constexpr float kMudSlowdown = 0.8f;
const FollowCharacter::ShakeData kLandingShake{0.8f, 0.8f, 0};
const FollowCharacter::ShakeData kMudShake{10, 0.3f, 0};
// The landing shock's victims: pooled traffic cars carry the pool type in their names, police their tag.
constexpr std::string_view kTrafficVehicleName = "TrafficVehicle";
const engine::Name kPoliceTag("Police");
constexpr float kRadiansToDegrees = 57.29578f;

}  // namespace

// ---- ramp and jump ----

void PlayerKinematics::OnTruckEnter(engine::Node* truck) {
  if (!truck) return;
  if (TorvaneSounds* sounds = TorvaneSounds::Instance()) {
    sounds->PlayGeneralGameSound(TorvaneSounds::GeneralGameSounds::Ramp);
  }
  // The truck has to be stored before StartLifting runs, because the lift speed is worked out from
  // this truck's body.
  truckInUse = truck;
  const TruckBehaviour* behaviour = truck->Get<TruckBehaviour>();
  // A ramp without a TruckBehaviour counts as a normal truck with no transformation. The cast
  // relies on TruckType here keeping the same numbers as the truck's own enumeration.
  truckOverType = behaviour ? static_cast<TruckType>(behaviour->TypeOfTruck()) : TruckType::Normal;
  transformInto = behaviour ? behaviour->CarOverTruckType() : TrasformType::None;
  // Sideways speed is dropped so that a lane change under way does not carry the car off the ramp.
  if (engine::Rigidbody* body = Body()) {
    Vec3 velocity = body->Velocity();
    velocity.x = 0;
    body->SetVelocity(velocity);
  }
  StartLifting();
}

// Prepares the climb that LiftingUpdate then carries out step by step. Setting isFirstBounce here
// is what makes the coming landing bounce once, since EndJump clears it at the first touchdown.
void PlayerKinematics::StartLifting() {
  isFirstBounce = true;
  isLifting = true;
  isJumping = false;
  currentGravity = gravityBase;
  isDescendingParabola = false;
  liftAngle = 0;
  engine::Rigidbody* body = Body();
  if (!body) return;
  Vec3 velocity = body->Velocity();
  if (velocity.z < kLiftMinSpeed) {
    velocity.z = kLiftMinSpeed;
    body->SetVelocity(velocity);
  }
  float truckSpeed = 0;
  if (engine::Node* truck = truckInUse.Get()) {
    if (const engine::Rigidbody* truckBody = truck->Get<engine::Rigidbody>()) truckSpeed = truckBody->Velocity().z;
  }
  // The climb must outrun the truck as well as the car's own speed. With the car at 70 and the
  // truck at 30, speed is max(70, 30 + 50) = 80. A truck without a body counts as standing still.
  const float speed = std::max(velocity.z, truckSpeed + kLiftOverTruckSpeed);
  const float t = (kLiftHeight / speed) * KVX::Racing::VehicleUtils::ToKmh;
  jumpTarget = GetNode()->Position() + GetNode()->Forward() * jumpDistance;
  // LiftingUpdate compares this height with the car's world height, and SetUpJump replaces the
  // whole target once the jump begins.
  jumpTarget.y = kLiftHeight;
  vz = kLiftHeight / t;
  // The angle is degrees turned to radians, then taken from 90 as if that were radians too.
  vy = kLiftHeight / std::sin(90 - firingAngle * engine::kDegToRad) / t;
}

void PlayerKinematics::LiftingUpdate(float dt) {
  GetNode()->Translate({0, vy * dt, vz * dt});
  UpdateJumpingRotation(kLiftPitchRate, dt);
  if (GetNode()->Position().y >= jumpTarget.y) StartJump(jumpDistance, true);
}

// Solves the level throw, range = u² sin(2 x angle) / gravity, for the launch speed u and splits
// it into forward and upward parts. A 5 unit bounce from road level at 45 degrees gives u = sqrt(5
// x 9.8) = 7, so vz and vy are both about 4.95. A start above the road lengthens d and with it the
// launch speed.
void PlayerKinematics::SetUpJump(float jumpDistanceValue) {
  currentGravity = gravityBase;
  jumpTarget = GetNode()->Position() + GetNode()->Forward() * jumpDistanceValue;
  jumpTarget.y = 0;
  const float d = glm::length(jumpTarget - GetNode()->Position());
  const float u = std::sqrt(d / (std::sin(2 * firingAngle * engine::kDegToRad) / gravityBase));
  vz = u * std::cos(firingAngle * engine::kDegToRad);
  vy = u * std::sin(firingAngle * engine::kDegToRad);
}

// Common start of the jump off a ramp, the bounce, the end of a flight and CompleteJump. It leaves
// isFirstBounce and isDescendingParabola as they were, so the caller's state decides whether the
// landing bounces and which gravity the fall uses.
void PlayerKinematics::StartJump(float jumpDistanceValue, bool deactivateDraft) {
  if (engine::Rigidbody* body = Body()) {
    Vec3 velocity = body->Velocity();
    velocity.x = 0;
    body->SetVelocity(velocity);
  }
  SetUpJump(jumpDistanceValue);
  isLifting = false;
  isJumping = true;
  elapseTime = 0;
  playerStartPositionY = 0;
  if (deactivateDraft) SendToDraft(Name("ActivateDraftParticles"), false);
  if (truckOverType == TruckType::Turbo && !turboOn) {
    if (LevelRoot* root = LevelRoot::Instance()) root->GetNode()->Broadcast(Name("ActivateTruckTurbo"), true);
  }
}

void PlayerKinematics::JumpUpdate(float dt) {
  // The vertical speed is worked out from the launch speed and the whole time in the air, not
  // accumulated, so elapseTime must restart at 0 with each jump.
  float dy = (vy - currentGravity * elapseTime) * dt;
  // Once the car starts to fall, gravity rises from 9.8 to 34.3 and, through elapseTime, acts as
  // if it had done so since launch. With vy at 4.9 the top comes after 0.5 seconds, and the next
  // step falls at about 4.9 - 34.3 x 0.5 = -12.3 units/s. On the bounce isDescendingParabola is
  // still set from the first fall, so base gravity stays in force.
  if ((dy < 0 && !isDescendingParabola) || forceJumpDescendingParabola) {
    const TorvaneGameplay* gameplay = GameplayManager();
    if (forceJumpDescendingParabola && gameplay && gameplay->GameplayTime() == 0) {
      GetNode()->Translate({0, kForcedDescentRaise, 0}, true);
    }
    forceJumpDescendingParabola = false;
    isDescendingParabola = true;
    currentGravity = gravityBase * gravityMultiplier;
  }
  GetNode()->Translate({0, dy, vz * dt});
  elapseTime += dt;
  UpdateJumpingRotation(kJumpPitchRate, dt);
  if (GetNode()->Position().y <= jumpTarget.y) {
    // EndJump may already have started the bounce when it returns. Putting the car back at road
    // height afterwards removes the overshoot of the last step, and the bounce's first step then
    // rises because its elapseTime is 0.
    EndJump();
    Vec3 position = GetNode()->Position();
    position.y = playerStartPositionY;
    GetNode()->SetPosition(position);
  }
}

// Applies the current pitch first and advances it for the next step. The angle is the y of a look
// direction with z of 1, so the limit of 0.5 is a nose about 27 degrees up, and the jump's rate
// brings it level in about one second.
void PlayerKinematics::UpdateJumpingRotation(float c, float dt) {
  if (engine::Rigidbody* body = Body()) body->SetRotation(engine::LookRotation({0, liftAngle, 1}));
  liftAngle = std::clamp(liftAngle + c * dt, 0.0f, kMaxPitch);
}

// Runs at both touchdowns. The first starts the short bounce, shakes the camera and throws nearby
// cars; the second ends the jump for good and closes a running tutorial.
void PlayerKinematics::EndJump() {
  isJumping = false;
  if (isFirstBounce) {
    if (TorvaneSounds* sounds = TorvaneSounds::Instance()) {
      sounds->PlayGeneralGameSound(CurrentSpecialCar() == CarId::Tank ? TorvaneSounds::GeneralGameSounds::LandingTank
                                                                      : TorvaneSounds::GeneralGameSounds::Landing);
    }
    currentGravity = gravityBase;
    isFirstBounce = false;
    // This sets isJumping again, so contacts stay ignored through the bounce.
    StartJump(jumpDistanceBounce, false);
    Send(Name("OnPlayerLand"));
    if (engine::Node* camera = CameraNode()) camera->Send(Name("StartShakeCamera"), engine::Arg::Of(kLandingShake));
    LandingShock();
    return;
  }
  if (TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance(); tutorial && tutorial->TutorialActive()) {
    tutorial->EndTutorial();
  }
  isDescendingParabola = false;
  // Taking the absolute value first keeps the acceleration negative however often a stopping car
  // lands.
  if (isStopping) forwardAcc = -std::abs(forwardAcc);
}

void PlayerKinematics::LandingShock() {
  // The landing throws the traffic and police near the landing point away from it; trucks stand firm.
  if (!spawnManager) FindReferences();
  const TorvaneSpawnManager* spawner = spawnManager.Get();
  if (!spawner) return;
  const engine::Vec3 landing = GetNode()->Position();
  for (const engine::Ref<engine::Node>& opponent : spawner->ActiveOpponents()) {
    engine::Node* car = opponent.Get();
    if (!car || !car->ActiveInHierarchy() || !car->Get<OpponentKinematics>()) continue;
    if (car->GetName().find(kTrafficVehicleName) == std::string::npos && car->Tag() != kPoliceTag) continue;
    const engine::Vec3 at = car->Position();
    if (glm::length(at - landing) >= radiusExplosionEndJump) continue;
    // The angle between the two positions seen from the world's origin, in degrees, converted once more as if it
    // were radians: the push direction comes out scattered, and that scatter is the wreck's look.
    const float lengths = glm::length(at) * glm::length(landing);
    // A position at the world's origin has no direction, so its angle is taken as 0 rather than
    // dividing by zero. The clamp keeps rounding from pushing the cosine outside the range acos
    // accepts.
    const float cosine = lengths > 0 ? std::clamp(glm::dot(at, landing) / lengths, -1.0f, 1.0f) : 1.0f;
    float angle = glm::degrees(std::acos(cosine)) * kRadiansToDegrees;
    // The sign tells on which side of the landing point the car stands.
    if (at.x < landing.x) angle = -angle;
    car->Send(engine::Name("OnPlayerEndJump"), angle);
  }
}

void PlayerKinematics::CompleteJump(float jumpDistanceValue) {
  StartJump(jumpDistanceValue, true);
  liftAngle = kCompleteJumpPitch;
}

// Drops the jump without a landing: no bounce, shake or shock, and the car's height is left as it
// is.
void PlayerKinematics::FastEndJump() {
  isJumping = false;
  currentGravity = gravityBase;
  isFirstBounce = isDescendingParabola = false;
}

void PlayerKinematics::OnFlyingEnded() {
  // Makes the first JumpUpdate switch to the heavier falling gravity at once instead of waiting
  // for the top of the arc.
  forceJumpDescendingParabola = true;
  StartJump(10, true);
  const float x = GetNode()->Position().x;
  // Takes the lane whose centre is within 1.5 units of the car as the one to land in. If none is
  // that close, currentLane keeps its value.
  for (int lane = 0; lane < TorvaneEnvironment::kLaneCount; ++lane) {
    if (std::abs(x - kLaneHalfWidthInFlight * TorvaneEnvironment::lanes[static_cast<size_t>(lane)]) < kLaneMatch) {
      currentLane = lane;
      break;
    }
  }
}

// ---- hits ----

int PlayerKinematics::RandomSide() {
  // Returns the sign of a push along x: fixed in the two outer lanes, about even odds between
  // them. OnMineCollision pairs a negative sign with goOneLaneDx, as FrontHit does with its
  // impulse.
  if (currentLane == 0) return -1;
  if (currentLane == 4) return 1;
  return GetWorld().GetRandom().Range(1.0f, 100.0f) > 50 ? -1 : 1;
}

void PlayerKinematics::OnContactEnter(const engine::Contact& contact) {
  if (isJumping) return;
  // A negative time means no hit has been timed yet. After a hit at 10.0 seconds, one at 10.4 is
  // dropped and one at 10.5 goes through.
  if (avoidFrequentCollisionTime >= 0 && MasterTime() - avoidFrequentCollisionTime < kMinHitInterval) return;
  if (contact.pointCount == 0) return;  // nothing to tell a front from a side
  SendToDraft(Name("PalyerHasCollided"));
  const Vec3 normal = contact.points[0].normal;
  const bool side = std::abs(normal.x) >= kSideHitNormal;
  // A shielded front hit is handed to the other object and ends here, with no hit sound, effect or
  // count for the car.
  if (!side && shieldOn) {
    if (contact.collider) {
      contact.collider->GetNode()->Send(Name("OnPlayerWithShieldCollison"), contact.thisCollider);
    }
    return;
  }
  if (side) {
    ActivateSideCollisionEffect(normal.x > 0);
  } else {
    if (GetWorld().GetRandom().Range(0.0f, 100.0f) > kSpeechChance) {
      if (TorvaneSounds* sounds = TorvaneSounds::Instance()) sounds->PlaySpeech(TorvaneSounds::Speech::Collision);
    }
    ActivateFrontCollisionEffect();
    collisionPosition = distance;
  }
  Send(Name("PlayPlayerSound"), PlayerSounds::PlayerSoundsType::Hit);
  if (!side) {
    if (TorvaneGameplay* gameplay = GameplayManager())
      gameplay->UpdateRunParameter(torvane::RunParameters::HitsCount, 1);
  }
  // A hit during these states has already had its effect and sound, but it neither slows the car
  // nor starts the 0.5 second interval. A side hit outside them starts the interval without
  // slowing the car, so a front hit right after it is ignored.
  if (turboOn || isDead || slipstreamOn || shieldOn) return;
  avoidFrequentCollisionTime = MasterTime();
  if (!side) FrontHit();
}

// Slows the car, starts the lost time and throws it towards a neighbouring lane. The new speed is
// built from prevVel because the collision may already have altered the body's own velocity.
void PlayerKinematics::FrontHit() {
  engine::Rigidbody* body = Body();
  const TorvaneDataLoader* loader = TorvaneDataLoader::Instance();
  const float kept = loader ? loader->GetPlayerSpeedReductionPerHit() : 0.5f;
  if (body) body->SetVelocity(prevVel * kept);
  const PlayerPersistentData* profile = PlayerPersistentData::Instance();
  const PlayerData* saved = const_cast<PlayerPersistentData*>(profile)->GetPlayerData(carId);
  // Higher resistance shortens the lost time: with the default range, level 4 gives 0.5 - 0.035 x
  // 4 = 0.36. Zero or more makes IsOnCollisionEffect true.
  timeLostForHit = GetDataFromPlayerDataIndex(PlayerDataType::Resistance, saved ? saved->resistance : 0);
  const bool right = currentLane == 0   ? true
                     : currentLane == 4 ? false
                                        : GetWorld().GetRandom().Range(1.0f, 100.0f) > 50;
  if (body) body->AddForce({right ? -kHitImpulse : kHitImpulse, 0, 0}, engine::ForceMode::Impulse);
  goOneLaneDx = right;
  goOneLaneSx = !right;
}

// A push sideways and back without a lane order, so currentLane stays the lane to steer for.
void PlayerKinematics::OnShooterDamage() {
  if (engine::Rigidbody* body = Body()) {
    body->AddForce(Vec3(RandomSide() * 600.0f, 0, 0) + GetNode()->Forward() * -350.0f, engine::ForceMode::Impulse);
  }
}

void PlayerKinematics::OnHelicopterDamage() {
  if (engine::Rigidbody* body = Body()) {
    body->AddForce(Vec3(RandomSide() * kHitImpulse, 0, 0) + GetNode()->Forward() * -kHitImpulse,
                   engine::ForceMode::Impulse);
  }
}

// Unlike a front hit, a mine starts no lost time; it takes 30 percent of the forward speed, for
// example from 50 to 35, and orders a change of one lane.
void PlayerKinematics::OnMineCollision() {
  const bool right = RandomSide() < 0;
  engine::Rigidbody* body = Body();
  if (!body) return;
  body->AddForce({right ? -kHitImpulse : kHitImpulse, 0, 0}, engine::ForceMode::Impulse);
  goOneLaneDx = right;
  goOneLaneSx = !right;
  Vec3 velocity = body->Velocity();
  velocity.z *= 0.7f;
  body->SetVelocity(velocity);
}

void PlayerKinematics::OnTruckLateralcollision() {
  ReleaseInputs();
  // A car settled in its lane is moved to a neighbour: lanes 0 and 1 go up by one, lanes 2 to 4
  // down by one, which stays within 0 to 4. A car in the middle of a change goes back where it
  // came from.
  if (currentLane == prevLane) {
    currentLane = currentLane < 2 ? currentLane + 1 : currentLane - 1;
  } else {
    currentLane = prevLane;
  }
}

void PlayerKinematics::ActivateFrontCollisionEffect() {
  if (TorvaneObjectsPool* pool = TorvaneObjectsPool::Instance()) {
    pool->RequestEffect(GetNode(), GetNode()->Forward() * 1.5f + GetNode()->Up(), ObjectType::FrontCollision, true);
  }
}

void PlayerKinematics::ActivateSideCollisionEffect(bool rightSide) {
  if (TorvaneObjectsPool* pool = TorvaneObjectsPool::Instance()) {
    // A normal with positive x puts the effect on the side opposite to the car's Right.
    pool->RequestEffect(GetNode(), GetNode()->Right() * (rightSide ? -1.0f : 1.0f) + GetNode()->Up(),
                        ObjectType::SideCollision, true);
  }
}

void PlayerKinematics::ActivateCollisionSparks(Vec3 point) {
  if (TorvaneObjectsPool* pool = TorvaneObjectsPool::Instance()) {
    pool->RequestEffectInPoint(point, Vec3(0), ObjectType::Sparks);
  }
}

// ---- power states ----

void PlayerKinematics::SetColliderTrigger(bool trigger) {
  std::vector<engine::Collider*> colliders;
  GetNode()->GetAll<engine::Collider>(colliders);
  for (engine::Collider* collider : colliders) collider->SetTrigger(trigger);
}

// Goes through the two handlers instead of clearing the flags, so that the effects are switched
// off and the body's mass is restored too.
void PlayerKinematics::RemovePreviousEffects() {
  if (slipstreamOn) OnSlipstreamActive(false);
  if (shieldOn) OnShieldActive(false);
}

void PlayerKinematics::OnTurboActive(bool active) {
  TorvaneGameplay* gameplay = GameplayManager();
  if (gameplay) {
    if (engine::Camera* camera = gameplay->MainCamera()) {
      camera->GetNode()->Send(Name("OnTurboCameraEvent"), active);
    }
  }
  // The shield has to be noted before RemovePreviousEffects clears shieldOn, and turboRatio set
  // after it, because ending the slipstream puts the ratio back to 0.
  if (active) {
    // A shield already waiting for this turbo's end must not be lost by a turbo that restarts.
    backupShieldOn = backupShieldOn || shieldOn;
    if (UISharedData* shared = GetWorld().FindFirst<UISharedData>()) shared->ResetScoreMultiplier();
    RemovePreviousEffects();
    turboOn = true;
    turboRatio = 1;
  } else {
    RemovePreviousEffects();
    turboOn = false;
    turboRatio = 0;
  }
  Send(Name("ActivateTurboFx"), active);
  const bool special = SpecialCarActive();
  if (active) {
    if (!special) SetColliderTrigger(true);
    return;
  }
  // The colliders stay triggers when the turbo ends; the protection period takes over and they
  // turn solid when it is switched off.
  if (!special) OnCollisionProtectionActivation(true);
  if (gameplay) gameplay->GetNode()->Send(Name("EndExtendGameplay"));
  // The held shield can return because turboOn is already false; otherwise OnShieldActive would
  // put it back on hold.
  if (backupShieldOn) {
    backupShieldOn = false;
    OnShieldActive(true);
  }
}

void PlayerKinematics::OnSlipstreamActive(bool active) {
  slipstreamOn = active;
  turboRatio = active ? 1 : 0;
  Send(Name("ActivateSlipstreamFx"), active);
}

void PlayerKinematics::OnShieldActive(bool active) {
  // During a turbo the shield is just shown and remembered, and OnTurboActive applies it at the
  // end.
  if (active && turboOn) {
    backupShieldOn = true;
    Send(Name("ActivateShieldFx"), true);
    return;
  }
  shieldOn = active;
  Send(Name("ActivateShieldFx"), active);
  if (SpecialCarActive()) return;
  engine::Rigidbody* body = Body();
  if (!body) return;
  if (active) {
    // A second activation finds the mass already infinite. Saving that would lose the real mass
    // needed when the shield ends.
    if (std::isfinite(body->Mass())) backupPlayerMass = body->Mass();
    body->SetMass(std::numeric_limits<float>::infinity());
  } else {
    body->SetMass(backupPlayerMass);
  }
}

void PlayerKinematics::OnEquipBooster(torvane::BoosterType booster) {
  if (booster == torvane::BoosterType::Shield) OnShieldActive(true);
}

void PlayerKinematics::OnCollisionProtectionActivation(bool active) {
  if (active) {
    SetColliderTrigger(true);
    const TorvaneGameplay* gameplay = GameplayManager();
    collisionProtectionTimer = gameplay ? gameplay->CollisionProtectionTime() : 1;
    return;
  }
  // A protection period that runs out during a turbo must not make the colliders solid, and the
  // turbo's end starts a new period anyway.
  if (turboOn) return;
  collisionProtectionTimer = -1;
  SetColliderTrigger(false);
}

// ---- central mud ----

void PlayerKinematics::OnEnterCentralMud() {
  if (SpecialCarActive()) return;
  // Entries are counted so that overlapping patches act as one: the slowdown comes with the first
  // entry and goes with the last exit. A top speed of 300 becomes 240 once, not again at a second
  // patch.
  if (isOnCentralMud <= 0) {
    dirtTimer = 0;
    if (engine::Node* camera = CameraNode()) {
      // Any earlier shake is stopped first, and the mud shake starts just while the run still has
      // time left.
      camera->Send(Name("StopShakeCamera"));
      const TorvaneGameplay* gameplay = GameplayManager();
      if (gameplay && gameplay->GameplayTime() > 0) camera->Send(Name("StartShakeCamera"), engine::Arg::Of(kMudShake));
    }
    Send(Name("ActivateDirtDust"), true);
    backupMaxSpeed = maxSpeed;
    maxSpeed *= kMudSlowdown;
    isOnCentralMud = 0;
  }
  ++isOnCentralMud;
}

void PlayerKinematics::OnExitCentralMud() {
  if (SpecialCarActive() || isOnCentralMud <= 0) return;  // never below 0: an exit without its entry is ignored
  if (--isOnCentralMud > 0) return;
  if (engine::Node* camera = CameraNode()) camera->Send(Name("StopShakeCamera"));
  maxSpeed = backupMaxSpeed;
  Send(Name("ActivateDirtDust"), false);
}
