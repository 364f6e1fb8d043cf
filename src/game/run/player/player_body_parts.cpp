/*
 * Three small parts that follow the car given in `playerRef` and do nothing without one. The
 * shadow is placed in the late frame from the car's pose, while the wheels and the turret turn in
 * the physics step.
 */
#include "game/run/player/player_body_parts.h"

#include "engine/physics/rigidbody.h"
#include "engine/scene/frame_time.h"
#include "engine/scene/node.h"

#include <cmath>

TORVANE_REGISTER(PlayerShadow);
TORVANE_REGISTER(PlayerWheelsRotation);
TORVANE_REGISTER(PlayerTurretRotation);

using engine::Vec3;

void PlayerShadow::Describe(engine::TypeInfo<PlayerShadow>& type) {
  type.Field("playerRef", &PlayerShadow::playerRef)
      .Field("shadowVerticalOffset", &PlayerShadow::shadowVerticalOffset)
      .Field("terrainHeight", &PlayerShadow::terrainHeight)
      .Handler("ActivateShadow", &PlayerShadow::ActivateShadow);
}

// Only x and z of this offset are used later; the height is worked out anew each frame.
void PlayerShadow::OnBegin() { baseOffset = GetNode()->LocalPosition(); }

void PlayerShadow::OnLateFrame() {
  const engine::Node* car = playerRef.Get();
  if (!car) return;
  // Subtracting the car's height cancels its climb: with terrain at 0, an offset of 0.05 and the
  // car at 5, the local height is -4.95.
  GetNode()->SetLocalPosition({baseOffset.x, terrainHeight + shadowVerticalOffset - car->Position().y, baseOffset.z});
  // Only the yaw is taken over, so the shadow stays flat when the car pitches or rolls.
  GetNode()->SetRotation(engine::AngleAxis(car->EulerAngles().y, engine::kUp));
}

void PlayerShadow::ActivateShadow(bool active) { GetNode()->SetActive(active); }

void PlayerWheelsRotation::Describe(engine::TypeInfo<PlayerWheelsRotation>& type) {
  type.Field("playerRef", &PlayerWheelsRotation::playerRef).Field("wheelRadius", &PlayerWheelsRotation::wheelRadius);
}

void PlayerWheelsRotation::OnFixedStep() {
  const engine::Node* car = playerRef.Get();
  const engine::Rigidbody* body = car ? car->Get<engine::Rigidbody>() : nullptr;
  if (!body || wheelRadius <= 0) return;
  // Distance over radius is the angle in radians: 0.02 s at 30 units per second with a radius of
  // 0.3 gives 2 radians, about 115 degrees.
  const float degrees = Time().Delta() * glm::length(body->Velocity()) / wheelRadius * engine::kRadToDeg;
  GetNode()->Rotate({degrees, 0, 0});
}

void PlayerTurretRotation::Describe(engine::TypeInfo<PlayerTurretRotation>& type) {
  type.Field("playerRef", &PlayerTurretRotation::playerRef);
}

// For a car yawed 30 degrees and otherwise level, y is sin 15°, about 0.259, which turns the
// turret by about -14.8 degrees.
void PlayerTurretRotation::OnFixedStep() {
  const engine::Node* car = playerRef.Get();
  if (!car) return;
  // The quaternion's y taken as an angle: the turret swings a little under half the car's yaw against it.
  GetNode()->SetLocalRotation(engine::AngleAxis(-engine::kRadToDeg * car->Rotation().y, engine::kUp));
}
