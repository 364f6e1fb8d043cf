#pragma once

#include "engine/base/math.h"
#include "engine/scene/ref.h"
#include "game/core/intrusive_list.h"
#include "game/run/game_enums.h"

namespace engine {
class Collider;
class Node;
class Rigidbody;
}  // namespace engine
class PlayerKinematics;
class SpawnableObjectType;
class TorvaneGameplay;

/// A pick-up on the road: turbo bolt, extra time, coin, big coin, magnet or shield. It drifts forward along its lane,
/// brakes toward the player when the player stops, is pulled to the player by a magnet, spins and bobs, and when the
/// player's car (or a vehicle's special trigger) touches it, it plays its flourish, tells the level "OnBonusCollected"
/// and goes back to its pool. The spawn manager keeps the active ones in a list and steps them.
///
/// Collaborators (docs/architecture.md, "Collaborators"): may be missing the spawn manager (pick-ups set on a road
/// without traffic: then nobody steps them, and leaving its list at disabling is a teardown), the shared pools (then
/// no collection effect and the pick-up is not given back), the level root (then nobody hears of the collection),
/// the tutorial manager (then no tutorial) and the time manager (then the frame's clock). The player's car changes
/// during a run and is found by its tag.
class BonusBehaviour : public IntrusiveListNode<BonusBehaviour> {
  TORVANE_COMPONENT(BonusBehaviour, IntrusiveListNode<BonusBehaviour>)

 public:
  using ObjectType = torvane::ObjectType;

  /// What a collection is worth: the argument of "OnBonusCollected".
  struct BonusData {
    ObjectType type = ObjectType::None;
    int coinsToGain = 0;
  };

  static void Describe(engine::TypeInfo<BonusBehaviour>& type);

  static constexpr float kKmhToUnits = 1 / 3.6f;
  /// The speed below the player's that a braking pick-up settles at, in km/h, and how hard it gets there.
  static constexpr float kBrakeBelowPlayerKmh = 80;
  static constexpr float kBrakeGain = 80;
  /// How far in front of the player a bolt calls up the turbo step of the tutorial.
  static constexpr float kTutorialBoltDistance = 30;
  /// The flourish's offset from the collector, and for a flying vehicle the share of its height below it.
  static constexpr engine::Vec3 kEffectOffset{0, 1, 1.7f};
  static constexpr float kFlyingEffectDrop = 0.45f;
  /// A lane's offset (-1..1) times this is its x.
  static constexpr float kLaneHalfWidth = 8.75f;

  void OnCreate();
  void OnEnable();
  void OnDisable();
  void OnBegin();
  void OnTriggerEnter(engine::Collider& other);

  /// The spawn manager's step for each active pick-up.
  void MyFixedUpdate();
  /// Places the pick-up on a lane (0..4) and clears its state; coins in a row get staggered angles.
  void ResetBonus(int lane);
  void OnTrappedByUfo();
  void OnChangePlayerCar();

  bool IsInRoadWorks() const { return isInRoadWorks; }
  void IsInRoadWorks(bool value);
  bool MagnetActivated() const { return magnetActivated; }
  bool SlowingDown() const { return activateSlowingDown; }
  bool UnderUfo() const { return underUfo; }

  /// The pool type this pick-up reports: its `SpawnableObjectType`, or its `bonusType` without one.
  ObjectType ReportedType();

  float bonusSpeed = 125;
  float rotationSpeed = 0;
  float verticalSpeed = 0;
  ObjectType bonusType = ObjectType::None;
  int coinsGiven = 0;
  float verticalDistance = 0.2f;
  float magnetMovementDuration = 0.3f;
  float magnetRadius = 25;
  bool isInRoadWorks = false;

 private:
  void FindPlayer();
  void Drift(float dt);
  void Magnet();
  void Bob();
  bool MagnetPulls(ObjectType type) const;
  static ObjectType EffectOf(ObjectType type);
  static float MasterTotalTime();

  engine::Ref<engine::Node> playerRef;
  engine::Ref<engine::Rigidbody> playerRb;
  engine::Ref<PlayerKinematics> playerKinematics;
  engine::Ref<TorvaneGameplay> gameplayManager;
  engine::Ref<engine::Node> spawnManager;
  engine::Vec3 startPosition{0, 0, 0};
  float startTime = 0;
  bool started = false;
  engine::Vec3 startMagnetPoint{0, 0, 0};
  float startMagnetTime = 0;
  bool magnetActivated = false;
  bool activateSlowingDown = false;
  bool resetted = false;
  bool underUfo = false;
  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<SpawnableObjectType> spawnObjType;
};
