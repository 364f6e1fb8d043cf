#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/core/math/kvx_vector3.h"

namespace engine {
struct Contact;
}
class NeverendingPlayer;
class VehicleAIBase;
class VehiclePhysicsSimple;

/// An early lane-change driver over the framework's simple vehicle: it feeds the vehicle a fixed pedal and
/// steering, keeps a forward speed that recovers after a collision, and moves between the five lanes one at a time
/// as left and right are held, turning back only toward the lane it came from.
///
/// The time manager is optional: without the start-up scene it reads the frame's clock.
class PlayerDrive : public engine::Component {
  TORVANE_COMPONENT(PlayerDrive, engine::Component)

 public:
  enum class CollisionTypes : int32_t {
    obstacleFront = 0,
    obstacleLeft = 1,
    obstacleRight = 2,
    shot = 3,
    enemyCrash = 4
  };
  enum class ShotDirections : int32_t { left = 0, right = 1, center = 2 };

  static void Describe(engine::TypeInfo<PlayerDrive>& type);

  KVX::Math::KVXVector3 TokenTangent() const;
  float TokenTrasversal() const;
  bool PlayerIsDead() const { return isDead; }
  KVX::Math::KVXVector3 Velocity() const { return velocity; }
  float LinearVelocity() const { return linearVelocity; }
  float WantedTrasversal() const { return wantedTrasversal; }
  CollisionTypes LastCollisionType() const { return lastCollisionType; }
  bool TurnLeft() const { return turnLeft; }
  ShotDirections ShotDirection() const { return shotDirection; }
  int CurrentLane() const { return currentLane; }
  float LateralSpeed() const { return latSpeed; }
  bool AccelerationStarted() const { return accelerationStarted; }
  float LastLeftRequestTime() const { return lastLeftRequestTime; }

  void OnCreate();
  void OnBegin();
  void OnFixedStep();
  void OnContactEnter(const engine::Contact& contact);

  void OnGameover() { inputLeft = inputRight = false; }
  void OnReachedTeleport() { isReached = true; }
  void OnLeftInputDown();
  void OnLeftInputUp() { inputLeft = false; }
  void OnRightInputDown();
  void OnRightInputUp() { inputRight = false; }
  void ChangeLaneRequest(float trasversal) { wantedTrasversal = trasversal; }
  void OnAccelerationStarted() { accelerationStarted = true; }
  void OnExitGame();
  void OnReset() { accelerationStarted = isDead = isReached = false; }
  void OnNotifyHit(CollisionTypes type);
  void OnDead();
  void OnEndHit() {}
  void OnLevelStarted() { isReached = false; }

  float maxLinearVelocity = 30;
  float maxLateralVelocity = 10;
  /// Index into the five lanes.
  int currentLane = 2;

 private:
  float MasterTime() const;

  float wantedTrasversal = 0;
  engine::Ref<VehiclePhysicsSimple> controller;
  engine::Ref<VehicleAIBase> aiBase;
  engine::Ref<NeverendingPlayer> playerData;
  bool inputLeft = false;
  bool inputRight = false;
  float latSpeed = 0;
  KVX::Math::KVXVector3 velocity;
  float lastLeftRequestTime = -1;
  float lastRightRequestTime = -1;
  CollisionTypes lastCollisionType = CollisionTypes::obstacleFront;
  bool turnLeft = false;
  bool accelerationStarted = false;
  bool isDead = false;
  ShotDirections shotDirection = ShotDirections::center;
  bool isReached = false;
  float lastCollisionTime = -1;
  float linearVelocity = 0;
  int prevLane = 2;
};
