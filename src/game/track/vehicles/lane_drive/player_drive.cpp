/*
 * Steers a lane-runner car: input handlers record which side is held, and `OnFixedStep` turns that
 * into a target lane and a sideways speed. The same step pushes the body with the simple vehicle's
 * forces and overwrites the x part of its velocity. The forward speed kept here is a separate
 * number that climbs toward its maximum and is set back by contacts. `OnCreate` finds the vehicle
 * and `OnBegin` the runner data; where either is missing, the step leaves out the part that
 * depends on it.
 */
#include "game/track/vehicles/lane_drive/player_drive.h"

#include "engine/base/enum_names.h"
#include "engine/base/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/frame_time.h"
#include "engine/scene/node.h"
#include "game/core/math/kvx_math.h"
#include "game/core/time_manager.h"
#include "game/core/time_source.h"
#include "game/run/environment/torvane_environment.h"
#include "game/track/road/neverending_player.h"
#include "game/track/road/token.h"
#include "game/track/vehicles/inputs/vehicle_ai_base.h"
#include "game/track/vehicles/simple/vehicle_physics_simple.h"

#include <algorithm>
#include <array>
#include <cmath>

using KVX::Math::KVXMath;
using KVX::Math::KVXVector3;

constexpr std::array<engine::EnumEntry<PlayerDrive::CollisionTypes>, 5> kCollisionTypeNames{
    {{PlayerDrive::CollisionTypes::obstacleFront, "obstacleFront"},
     {PlayerDrive::CollisionTypes::obstacleLeft, "obstacleLeft"},
     {PlayerDrive::CollisionTypes::obstacleRight, "obstacleRight"},
     {PlayerDrive::CollisionTypes::shot, "shot"},
     {PlayerDrive::CollisionTypes::enemyCrash, "enemyCrash"}}};
constexpr std::span<const engine::EnumEntry<PlayerDrive::CollisionTypes>> EnumNamesOf(PlayerDrive::CollisionTypes) {
  return kCollisionTypeNames;
}

TORVANE_REGISTER(PlayerDrive);

namespace {
constexpr float kThrottle = 0.5f;
constexpr float kSteering = 1;
constexpr float kCollisionRecovery = 2;
constexpr float kCollisionSpeed = 10;
constexpr float kSpeedRecovery = 6;
constexpr float kLateralAcceleration = 60;
constexpr float kLateralStop = 120;
constexpr float kDeadSpeedShare = 0.7f;

float MoveTowards(float value, float target, float maxDelta) {
  return std::fabs(target - value) <= maxDelta ? target : value + (target > value ? maxDelta : -maxDelta);
}
}  // namespace

void PlayerDrive::Describe(engine::TypeInfo<PlayerDrive>& type) {
  type.Field("maxLinearVelocity", &PlayerDrive::maxLinearVelocity)
      .Field("maxLateralVelocity", &PlayerDrive::maxLateralVelocity)
      .Field("currentLane", &PlayerDrive::currentLane)
      .Handler("OnGameover", &PlayerDrive::OnGameover)
      .Handler("OnReachedTeleport", &PlayerDrive::OnReachedTeleport)
      .Handler("OnLeftInputDown", &PlayerDrive::OnLeftInputDown)
      .Handler("OnLeftInputUp", &PlayerDrive::OnLeftInputUp)
      .Handler("OnRightInputDown", &PlayerDrive::OnRightInputDown)
      .Handler("OnRightInputUp", &PlayerDrive::OnRightInputUp)
      .Handler("ChangeLaneRequest", &PlayerDrive::ChangeLaneRequest)
      .Handler("OnAccelerationStarted", &PlayerDrive::OnAccelerationStarted)
      .Handler("OnExitGame", &PlayerDrive::OnExitGame)
      .Handler("OnReset", &PlayerDrive::OnReset)
      .Handler("OnNotifyHit", &PlayerDrive::OnNotifyHit)
      .Handler("OnDead", &PlayerDrive::OnDead)
      .Handler("OnEndHit", &PlayerDrive::OnEndHit)
      .Handler("OnLevelStarted", &PlayerDrive::OnLevelStarted);
}

// Stamps and comparisons must come from this one clock; mixing it with another would make the
// collision window in `OnFixedStep` meaningless.
float PlayerDrive::MasterTime() const {
  if (const TimeManager* time = TimeManager::Instance()) {
    if (time->MasterSource()) return time->MasterSource()->TotalTime();
  }
  return static_cast<float>(Time().Time());
}

KVXVector3 PlayerDrive::TokenTangent() const { return playerData ? playerData->TokenTangent() : KVXVector3::zero; }

float PlayerDrive::TokenTrasversal() const { return playerData ? playerData->TokenTrasversal() : 0; }

void PlayerDrive::OnCreate() {
  engine::Node* self = GetNode();
  controller = self->Get<VehiclePhysicsSimple>();
  aiBase = self->Get<VehicleAIBase>();
  // Makes the vehicle cache its rigid body; until then `AccumForces` returns without adding force.
  self->Send("ResetPhysics");
  if (auto* body = self->Get<engine::Rigidbody>()) body->SetCenterOfMass({0, 0, 0});
  self->Send("ResetWheels");
  linearVelocity = 0;
}

void PlayerDrive::OnBegin() {
  playerData = GetNode()->Get<NeverendingPlayer>();
  // `currentLane` can be set as a field, so the lane of origin has to follow it. Starting in lane
  // 1 with the default 2 left here, a right press before the car is centred would count as turning
  // back.
  prevLane = currentLane;
}

void PlayerDrive::OnLeftInputDown() {
  inputLeft = true;
  if (accelerationStarted) lastLeftRequestTime = MasterTime();
}

void PlayerDrive::OnRightInputDown() {
  inputRight = true;
  if (accelerationStarted) lastRightRequestTime = MasterTime();
}

void PlayerDrive::OnExitGame() {
  linearVelocity = 0;
  accelerationStarted = false;
}

void PlayerDrive::OnNotifyHit(CollisionTypes type) {
  engine::Log::Info("OnNotifyHit {}", engine::EnumName(type));
  lastCollisionType = type;
}

void PlayerDrive::OnDead() {
  isDead = true;
  linearVelocity *= kDeadSpeedShare;
}

void PlayerDrive::OnContactEnter(const engine::Contact&) {
  lastCollisionTime = MasterTime();
  engine::Log::Info("** lastCollisionTime: {}", lastCollisionTime);
  linearVelocity = kCollisionSpeed;
}

void PlayerDrive::OnFixedStep() {
  const float dt = Time().FixedDelta();
  const float now = MasterTime();
  // The initial -1 means no contact yet. After a contact at 10 s the speed holds at 10 until 12 s,
  // then gains 6 per second and reaches 30 about 3.3 s later.
  const bool recovering = lastCollisionTime >= 0 && now - lastCollisionTime <= kCollisionRecovery;
  if (!recovering) linearVelocity = MoveTowards(linearVelocity, maxLinearVelocity, dt * kSpeedRecovery);
  const int request = (inputRight ? 1 : 0) - (inputLeft ? 1 : 0);
  if (aiBase) engine::Log::Info("aiBase.targetSpeed: {}", aiBase->targetSpeed);

  engine::Rigidbody* body = GetNode()->Get<engine::Rigidbody>();
  if (VehiclePhysicsSimple* simple = controller.Get(); simple && body) {
    // These values hold if the vehicle has no enabled `VehicleInputs` cached, since `AccumForces`
    // reads those inputs first and overwrites them.
    simple->Throttle(kThrottle);
    simple->Steering(kSteering);
    // `AccumForces` adds to what it is given, so both totals must start at zero.
    KVXVector3 force = KVXVector3::zero;
    KVXVector3 torque = KVXVector3::zero;
    simple->AccumForces(dt, force, torque);
    body->AddForce(force);
    body->AddTorque(torque);
  }

  const NeverendingPlayer* runner = playerData.Get();
  const Token* token = runner ? runner->LastToken() : nullptr;
  if (!token || !body) return;
  const int lane = std::clamp(currentLane, 0, TorvaneEnvironment::kLaneCount - 1);
  const float targetX = token->width * 0.5f * TorvaneEnvironment::lanes[lane];
  float e = targetX - body->Position().x;
  if (e > 0) {
    latSpeed = MoveTowards(latSpeed, maxLateralVelocity, dt * kLateralAcceleration);
    // Arrived if this step would cover the gap: at 0.02 s and speed 10, a gap of 0.15 is under the
    // 0.2 travelled. While the car still drifts the other way the product is negative, so this
    // cannot trigger.
    if (e < dt * latSpeed) e = 0;
  } else if (e < 0) {
    latSpeed = MoveTowards(latSpeed, -maxLateralVelocity, dt * kLateralAcceleration);
    if (e > dt * latSpeed) e = 0;
  }
  int candidate = currentLane;
  if (request > 0 && currentLane < TorvaneEnvironment::kLaneCount - 1) candidate = currentLane + 1;
  if (request < 0 && currentLane > 0) candidate = currentLane - 1;
  // At a lane's centre the next lane is accepted, so a held side moves on at once, with the speed
  // cut by one braking step, such as 10 to 7.6.
  if (std::fabs(e) < KVXMath::Epsilon) {
    prevLane = currentLane;
    latSpeed = MoveTowards(latSpeed, 0, dt * kLateralStop);
    currentLane = candidate;
  } else if (candidate == prevLane) {
    // Between lanes, going from 2 to 3, left gives candidate 2 and turns back, while right gives 4
    // and is ignored.
    currentLane = candidate;
  }
  // The lateral speed is what carries the car toward its lane: the body keeps its forward motion and takes it
  // sideways, landing exactly on the lane's centre once within a step of it.
  engine::Vec3 v = body->Velocity();
  v.x = e == 0 ? 0 : latSpeed;
  if (e == 0) {
    // `targetX` still belongs to the lane just reached, though `currentLane` may already name the
    // next.
    engine::Vec3 p = body->Position();
    if (p.x != targetX && std::fabs(targetX - p.x) < dt * maxLateralVelocity) body->SetPosition({targetX, p.y, p.z});
  }
  body->SetVelocity(v);
}
