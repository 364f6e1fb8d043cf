#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

/// Keeps a shadow on the ground under its car while the car rises or jumps, turned by the car's heading only.
class PlayerShadow : public engine::Component {
  TORVANE_COMPONENT(PlayerShadow, engine::Component)

 public:
  static void Describe(engine::TypeInfo<PlayerShadow>& type);
  void OnBegin();
  void OnLateFrame();
  void ActivateShadow(bool active);

  engine::Ref<engine::Node> playerRef;
  float shadowVerticalOffset = -0.5f;
  float terrainHeight = 0;

 private:
  engine::Vec3 baseOffset{0, 0, 0};
};

/// Spins a wheel about its own right axis by the distance its car covers.
class PlayerWheelsRotation : public engine::Component {
  TORVANE_COMPONENT(PlayerWheelsRotation, engine::Component)

 public:
  static void Describe(engine::TypeInfo<PlayerWheelsRotation>& type);
  void OnFixedStep();

  engine::Ref<engine::Node> playerRef;
  float wheelRadius = 0.35f;
};

/// Swings a turret against its car's heading.
class PlayerTurretRotation : public engine::Component {
  TORVANE_COMPONENT(PlayerTurretRotation, engine::Component)

 public:
  static void Describe(engine::TypeInfo<PlayerTurretRotation>& type);
  void OnFixedStep();

  engine::Ref<engine::Node> playerRef;
};
