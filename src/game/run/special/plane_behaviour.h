#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <cstdint>
#include <vector>

namespace engine {
class Node;
}

/// The plane special vehicle: machine guns that fire in bursts along its lane, and a flight that rises and sinks.
/// A shot that hits traffic destroys it; one that hits nothing leaves sparks on the road ahead.
///
/// Collaborators (docs/architecture.md, "Collaborators"): may be missing the speech and effect sounds (then silent),
/// the shared pools (then no sparks) and the time manager (without the start-up scene: then the frame's clock).
class PlaneBehaviour : public engine::Component {
  TORVANE_COMPONENT(PlaneBehaviour, engine::Component)

 public:
  static void Describe(engine::TypeInfo<PlaneBehaviour>& type);

  /// Height of a shot's ray and the muzzle flash's growth per second.
  static constexpr float kShotHeight = 1;
  static constexpr float kMuzzleGrowth = 15;
  static constexpr float kMuzzleFlashSeconds = 0.1f;
  static constexpr float kMuzzleStartScale = 0.5f;

  void OnBegin();
  void OnFrame();
  void OnFixedStep();

  void ActivateMuzzlesFx(bool active);
  /// Counts of what the guns did, for tests and the debug overlay.
  int ShotsFired() const { return shotsFired; }
  float StartFlyingTime() const { return startFlyingTime; }

  std::vector<engine::Ref<engine::Node>> fireMuzzles;
  float fireRate = -1;
  float rafficTime = -1;
  float rafficPauseTime = -1;
  float shotDistance = 30;
  float yMaxHeightFactor = 1.2f;
  float yMaxHeightSpeed = 2;
  uint32_t ignoreLayers = 0;

 private:
  void Shoot();
  float MasterDelta() const;

  float tankMuzzleTimer = -1;
  float tankMuzzleScale = kMuzzleStartScale;
  float fireRateTimer = -1;
  float rafficTimer = -1;
  float pauseTimer = -1;
  float startFlyingTime = 0;
  int shotsFired = 0;
  engine::Ref<engine::Node> model;
};

/// The plane's shadow: 1.5 times its size with the plane on the ground, its own size at the reference height, and
/// smaller above.
class PlaneShadowScaling : public engine::Component {
  TORVANE_COMPONENT(PlaneShadowScaling, engine::Component)

 public:
  static void Describe(engine::TypeInfo<PlaneShadowScaling>& type);

  void OnCreate();
  void OnFrame();

  float shadowScaleWhenPlaneOnGround = 1.5f;
  float shadowScaleWhenPlaneAtReferenceHeight = 1;
  float referenceHeight = 4;

 private:
  engine::Ref<engine::Node> planeTransform;
  float a = 0;
  float b = 0;
};
