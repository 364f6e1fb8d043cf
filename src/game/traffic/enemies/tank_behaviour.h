#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <vector>

namespace engine {
class Collider;
class ParticleSystem;
}  // namespace engine

class TorvaneSpawnManager;

/// The tank's turret: a tap on a side swings it `goalRotation` degrees that way and, once aligned, fires one shell at
/// the traffic ahead on that side (`TorvaneSpawnManager::ShotNearestTrafficVehicle`); then it swings back.
///
/// The run's sounds and the effects sounds are optional, asked for where used: without them the tank is silent.
class TankBehaviour : public engine::Component {
  TORVANE_COMPONENT(TankBehaviour, engine::Component)

 public:
  static void Describe(engine::TypeInfo<TankBehaviour>& type);

  void OnBegin();
  void OnFixedStep();
  void OnLeftInputDown();
  void OnLeftInputUp();
  void OnRightInputDown();
  void OnRightInputUp();
  void OnDestroyTankArea() {}

  float GoalYRotation() const { return goalYRotation; }
  bool ReadyToMove() const { return readyToMove; }
  /// Shells fired since creation.
  int ShotsFired() const { return shotsFired; }

  engine::Ref<engine::Node> TankMuzzle;
  engine::Ref<engine::ParticleSystem> TankMuzzleSmoke;
  float minShotDistance = 10;
  float maxShotDistance = 60;
  float turretSpeed = 25;
  float turretReturnSpeed = 1;
  float goalRotation = 10;

 private:
  void TakeInput(float dt);
  void Fire();
  void Muzzle(bool on);

  engine::Ref<engine::Node> turret;
  engine::Ref<engine::Node> cameraManager;
  float tankMuzzleTimer = -1;
  float tankMuzzleScale = 2;
  bool inputsEnable = true;
  bool inputLeft = false;
  bool inputRight = false;
  bool readyToFire = false;
  bool readyToMove = true;
  float startTurretTime = 0;
  int fireOnceFlag = 0;
  int oldFireOnceFlag = 0;
  float goalYRotation = 0;
  int shotsFired = 0;
};

/// The tank's blast zone: the traffic cars inside, split by side (lanes 2 to 4 right, 0 and 1 left).
class TankAreaBehaviour : public engine::Component {
  TORVANE_COMPONENT(TankAreaBehaviour, engine::Component)

 public:
  static void Describe(engine::TypeInfo<TankAreaBehaviour>& type);

  void OnTriggerEnter(engine::Collider& other);
  void OnTriggerExit(engine::Collider& other);
  void OnDisable();
  bool SomeoneInside(bool right) const { return !(right ? trafficListRight : trafficListLeft).empty(); }

 private:
  std::vector<engine::Ref<engine::Node>> trafficListRight;
  std::vector<engine::Ref<engine::Node>> trafficListLeft;
};
