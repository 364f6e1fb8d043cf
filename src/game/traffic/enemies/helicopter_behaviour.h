#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"

#include <memory>

namespace engine {
class Collider;
class Material;
class Prefab;
}  // namespace engine

class TorvaneEnemiesManager;
class TorvaneGameplay;
class PlayerKinematics;

/// The news helicopter: flies in from behind, films from 20 ahead of the player over an outer lane for
/// `followingDuration` seconds, then hangs for `exitingDuration` and vanishes. It leaves early while following when
/// police are active, the player stops, or the player drives a tank, fire truck, UFO or plane.
///
/// Optional, asked for where used: the sound layer and the run's sounds (then it is silent and the music is not turned
/// down) and the configuration loader (then the scene's tuning).
class HelicopterBehaviour : public engine::Component {
  TORVANE_COMPONENT(HelicopterBehaviour, engine::Component)

 public:
  enum class State : int32_t { Entering = 0, Following = 1, Exiting = 2, Inactive = 3 };

  static void Describe(engine::TypeInfo<HelicopterBehaviour>& type);

  void OnCreate();
  void OnFixedStep();
  /// The entry; the spawn manager sends it after activating the pooled helicopter.
  void Initialize();
  /// Takes the helicopter off the road at once (a run left while it is out).
  void Deactivate();

  State CurrentState() const { return currentState; }
  /// The rotor material's "_Transform" for a turn of `degrees` about z around the texture's centre (0.5, 0.5).
  static engine::Mat4 RotorTextureTransform(float degrees);
  /// The rotor's own copy of its material, whose texture the behaviour turns; none without a rotor renderer.
  engine::Material* RotorMaterial();
  int TargetLane() const { return targetLane; }

  float helicopterAltitude = 4;
  float helicopterDistance = 20;
  float followingDuration = 25;
  float exitingDuration = 2;
  float propellerRotationSpeed = 1000;
  float floatingBaseSpeed = 20;
  float floatingYfrequency = 0.5f;
  /// The rotor, whose material's texture is turned by `propellerRotationSpeed` degrees a second.
  engine::Ref<engine::Node> propellerGO;

 private:
  PlayerKinematics* Player();
  void CutShort();
  void FinishExit();
  engine::Routine EndOfFilming();

  engine::Ref<TorvaneEnemiesManager> enemiesManager;
  engine::Ref<TorvaneGameplay> gameplayManager;
  engine::Ref<PlayerKinematics> playerKinematics;
  State currentState = State::Inactive;
  engine::Vec3 desiredPos{0};
  float exitingTimer = 0;
  float propellerRotation = 0;
  int targetLane = 0;
  float maxLaneDistance = 0;
  float floatingYangle = 0;
  float smallSinXdeviation = 0;
};

/// The helicopter's spotlight: a lit spot on the road that slides from lane to lane just ahead of the player's car,
/// paying `coinsForTimeStep` coins every `timeSingleCoins` seconds while the car is inside.
///
/// The spot keeps its trigger on its root at scale 1; its look is the child "Look" (scaled to `targetScale` and
/// pulsed), which holds "Normal" and "Lit", shown while the player is outside and inside.
class HelicopterAreaBehaviour : public engine::Component {
  TORVANE_COMPONENT(HelicopterAreaBehaviour, engine::Component)

 public:
  enum class State : int32_t { Aiming = 0, Shooting = 1, Idle = 2, Inactive = 3 };

  static void Describe(engine::TypeInfo<HelicopterAreaBehaviour>& type);

  void OnCreate();
  void OnDestroy();
  void OnFixedStep();
  void StartShooting();
  void StopShooting();
  void OnTargetEntered();
  void OnTargetExit();

  State CurrentState() const { return currentState; }
  /// The rotor material's "_Transform" for a turn of `degrees` about z around the texture's centre (0.5, 0.5).
  static engine::Mat4 RotorTextureTransform(float degrees);
  /// The rotor's own copy of its material, whose texture the behaviour turns; none without a rotor renderer.
  engine::Material* RotorMaterial();
  bool IsInsideArea() const { return isInsideArea; }
  engine::Node* Target() const { return target.Get(); }
  /// Coins paid since creation; the in-run page is told each payment too.
  int CoinsPaid() const { return coinsPaid; }

  float lightIdleDuration = 1;
  std::shared_ptr<engine::Prefab> bullseyeTargetPrefab;
  engine::Ref<engine::Node> coneRef;
  float targetScale = 2;
  int coinsForTimeStep = 1;
  float timeSingleCoins = 0.15f;

 private:
  PlayerKinematics* Player();
  void Aim();
  void MakeSpot();
  void SetSpotLit(bool lit);
  void ShowSpot(bool shown);
  engine::Node* SpotLook() const;

  engine::Ref<PlayerKinematics> playerKinematics;
  engine::Ref<engine::Node> target;
  State currentState = State::Inactive;
  engine::Vec3 aimPos{0};
  float timer = 0;
  bool isInsideArea = false;
  float timerForCoins = -1;
  int coinsPaid = 0;
  /// How fast the spot slides sideways to its aim, units per second.
  static constexpr float kSpotSlideSpeed = 20;
};

/// The lit spot's trigger: reports the player's car entering and leaving to the helicopter.
class HelicopterTargetBehaviour : public engine::Component {
  TORVANE_COMPONENT(HelicopterTargetBehaviour, engine::Component)

 public:
  static void Describe(engine::TypeInfo<HelicopterTargetBehaviour>& type);

  void OnTriggerEnter(engine::Collider& other);
  void OnTriggerExit(engine::Collider& other);
  /// Forgets a car inside, so that a hidden spot starts afresh.
  void Clear() { flagEnter = -1; }

  engine::Ref<engine::Node> helicopterRef;
  /// Whether entries count; false while the spotlight is off.
  bool armed = false;

 private:
  int flagEnter = -1;
};
