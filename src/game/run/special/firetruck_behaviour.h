#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <cstdint>

namespace engine {
class Node;
class ParticleSystem;
}  // namespace engine
class PlayerKinematics;

/// The fire truck special vehicle: a water cannon that the steering buttons turn within a few degrees, and whose
/// stream knocks out the traffic it reaches. Its siren plays while it is driven.
///
/// Collaborators (docs/architecture.md, "Collaborators"): may be missing the siren's and the effects' sounds (then
/// silent; the siren's stop at disabling is a teardown) and the time manager (then the frame's clock).
class FiretruckBehaviour : public engine::Component {
  TORVANE_COMPONENT(FiretruckBehaviour, engine::Component)

 public:
  static void Describe(engine::TypeInfo<FiretruckBehaviour>& type);

  static constexpr float kStreamRadius = 1.5f;
  static constexpr float kStreamHeight = 1;
  static constexpr float kStreamStartAhead = 4;

  void OnBegin();
  void OnEnable();
  void OnDisable();
  void OnFrame();

  void OnLeftInputDown() { inputLeft = true; }
  void OnLeftInputUp() { inputLeft = false; }
  void OnRightInputDown() { inputRight = true; }
  void OnRightInputUp() { inputRight = false; }

  int WaterStreamDirection() const { return waterStreamDirection; }

  engine::Ref<engine::Node> waterCannon;
  engine::Ref<engine::ParticleSystem> waterStream;
  float cannonSpeed = 45;
  float maxRotation = 10;
  float waterStreamDistance = 10;
  uint32_t ignoreLayers = 0;

 private:
  void SprayTraffic();
  bool CarIsOnLane();

  bool inputLeft = false;
  bool inputRight = false;
  int waterStreamDirection = 0;
  engine::Ref<PlayerKinematics> player;
};

/// The bigfoot's body leans as the vehicle yaws while it changes lanes.
class BigfootRotation : public engine::Component {
  TORVANE_COMPONENT(BigfootRotation, engine::Component)

 public:
  static void Describe(engine::TypeInfo<BigfootRotation>& type);
  static constexpr float kLeanPerYaw = 1.1f;

  void OnFixedStep();

  engine::Ref<engine::Node> playerRef;
  int direction = 1;
};
