#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {
class Node;
}  // namespace engine
class OpponentKinematics;
class PlayerKinematics;
class PoliceBehaviour;

/// The muzzle flash and the shot clock that both shooters share. They act only while their police car holds station
/// ahead of the player.
///
/// The effects sounds are optional: without them a shot is silent.
class PoliceShooterBase : public engine::Component {
  TORVANE_COMPONENT(PoliceShooterBase, engine::Component)

 public:
  static constexpr float kFlashSeconds = 0.1f;

  void OnCreate();
  void OnBegin();

  /// The muzzle flash of a shot is showing.
  bool Firing() const { return shooterMuzzleTimer >= 0; }

  float fireRate = 0.5f;
  engine::Ref<engine::Node> shooterMuzzle;

 protected:
  PoliceShooterBase() = default;
  bool HoldingStation() const;
  void FlashOnNow(float startScale);
  void FlashOff();
  void UpdateFlash(float dt, float growthPerSecond);
  bool FindPlayer();

  engine::Ref<PlayerKinematics> playerKin;
  engine::Ref<OpponentKinematics> opponentK;
  engine::Ref<PoliceBehaviour> police;
  float nextShotTime = -1;
  float changeLaneTimer = -1;
  float shooterMuzzleTimer = -1;
  float shooterMuzzleScale = -1;
};

/// Fires back at the player while both share a lane ("OnShooterDamage" every `fireRate` seconds), and otherwise moves
/// into the player's lane after a short random delay.
class ShooterBehaviour : public PoliceShooterBase {
  TORVANE_COMPONENT(ShooterBehaviour, PoliceShooterBase)

 public:
  static void Describe(engine::TypeInfo<ShooterBehaviour>& type);
  void OnFixedStep();
};

/// Fires backwards at whatever traffic car is behind it every half second and destroys it.
class ShooterModifiedBehaviour : public PoliceShooterBase {
  TORVANE_COMPONENT(ShooterModifiedBehaviour, PoliceShooterBase)

 public:
  static void Describe(engine::TypeInfo<ShooterModifiedBehaviour>& type);
  static constexpr float kShotInterval = 0.5f;
  void OnFixedStep();
};

/// Follows the player's lane changes after a random delay while its police car holds station.
class SeekForPlayerBehaviour : public engine::Component {
  TORVANE_COMPONENT(SeekForPlayerBehaviour, engine::Component)

 public:
  static void Describe(engine::TypeInfo<SeekForPlayerBehaviour>& type);
  void OnCreate();
  void OnFixedStep();

  /// Holds the seeker off for this many seconds (a sideways scrape with a truck).
  void DeactivateTime(float seconds) { deactivateTimer = seconds; }

  float minChangeLaneTimer = 1;
  float maxChangeLaneTimer = 2;

 private:
  engine::Ref<PlayerKinematics> playerKin;
  engine::Ref<OpponentKinematics> opponentK;
  engine::Ref<PoliceBehaviour> police;
  float changeLaneTimer = -1;
  float deactivateTimer = -1;
};
