#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/run/game_enums.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

/// A pooled guard-rail piece of the central mud strip. Its trigger tells the player's car ("OnEnterCentralMud",
/// "OnExitCentralMud") when it drives onto and off the mud; the piece goes back to its pool once the car is more than
/// `kRecycleBehind` units past it.
///
/// Collaborators (docs/architecture.md, "Collaborators"): the shared pools may be missing (a rail made on its own:
/// then it only hides when passed); the player's car changes during a run and is found by its tag.
class GuardRailBehaviour : public engine::Component {
  TORVANE_COMPONENT(GuardRailBehaviour, engine::Component)

 public:
  static void Describe(engine::TypeInfo<GuardRailBehaviour>& type);
  static constexpr float kRecycleBehind = 30;

  void OnTriggerEnter(engine::Collider& other);
  void OnTriggerExit(engine::Collider& other);
  void OnFrame();

  torvane::ObjectType guardrailType = torvane::ObjectType::CentralGuardRail;

 private:
  /// The body of the car tagged "Player" (the control's `PlayerRigidbody`), found again whenever the car changes.
  engine::Rigidbody* PlayerBody();

  engine::Ref<engine::Rigidbody> playerBody;
};

/// Scenery that reports the player's car touching it: the car's object hears "PlayDebris".
class ExplosionTriggerBehaviour : public engine::Component {
  TORVANE_COMPONENT(ExplosionTriggerBehaviour, engine::Component)

 public:
  static void Describe(engine::TypeInfo<ExplosionTriggerBehaviour>& type);

  void OnTriggerEnter(engine::Collider& other);
};

/// The flourish of a checkpoint gantry: the car tagged "Player" passing through the gantry's trigger plays every
/// particle system under the component's object once.
class CheckpointFlourish : public engine::Component {
  TORVANE_COMPONENT(CheckpointFlourish, engine::Component)

 public:
  static void Describe(engine::TypeInfo<CheckpointFlourish>& type);

  void OnTriggerEnter(engine::Collider& other);
  int TimesPlayed() const { return timesPlayed; }

 private:
  int timesPlayed = 0;
};
