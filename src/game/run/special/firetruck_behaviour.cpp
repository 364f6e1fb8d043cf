/*
 * Turns a water cannon by the held steering buttons and sweeps a capsule along its direction to
 * hit traffic. The input handlers only set flags; OnFrame reads them, sprays first and then turns
 * the cannon, so a turn affects the next frame's stream. Both steps depend on the car being on a
 * lane. A second component leans a body from the yaw of another node, using the same quaternion
 * reading.
 */
#include "game/run/special/firetruck_behaviour.h"

#include "engine/physics/physics_world.h"
#include "engine/render/particle_system.h"
#include "engine/scene/layer_table.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_effects_sounds.h"
#include "game/audio/torvane_sounds.h"
#include "game/core/time_manager.h"
#include "game/run/player/player_kinematics.h"
#include "game/run/special/opponent_lookup.h"

namespace {

uint32_t IgnoredByStreams() {
  uint32_t mask = 0;
  for (std::string_view name : {"Ignore Raycast", "Blocks", "Bonus", "Player"}) {
    // An unknown layer name gives a negative index, which must not reach the shift; index 3 would
    // set bit 3, the value 8.
    if (const int layer = engine::LayerTable::Index(name); layer >= 0) mask |= 1u << layer;
  }
  return mask;
}

/// The y of a rotation as a quaternion, read as degrees the way the vehicles' tuning expects.
float QuaternionYDegrees(const engine::Quat& rotation) { return rotation.y * engine::kRadToDeg; }

}  // namespace

void FiretruckBehaviour::Describe(engine::TypeInfo<FiretruckBehaviour>& type) {
  type.Field("waterCannon", &FiretruckBehaviour::waterCannon)
      .Field("waterStream", &FiretruckBehaviour::waterStream)
      .Field("cannonSpeed", &FiretruckBehaviour::cannonSpeed)
      .Field("maxRotation", &FiretruckBehaviour::maxRotation)
      .Field("waterStreamDistance", &FiretruckBehaviour::waterStreamDistance)
      .Handler("OnLeftInputDown", &FiretruckBehaviour::OnLeftInputDown)
      .Handler("OnLeftInputUp", &FiretruckBehaviour::OnLeftInputUp)
      .Handler("OnRightInputDown", &FiretruckBehaviour::OnRightInputDown)
      .Handler("OnRightInputUp", &FiretruckBehaviour::OnRightInputUp);
}
TORVANE_REGISTER(FiretruckBehaviour);

void FiretruckBehaviour::OnBegin() {
  if (waterCannon) waterCannon->SetLocalRotation(engine::Quat(1, 0, 0, 0));
  // Added to the mask, so layers already set in ignoreLayers stay ignored.
  ignoreLayers |= IgnoredByStreams();
}

void FiretruckBehaviour::OnEnable() {
  if (TorvaneSounds* sounds = TorvaneSounds::Instance()) sounds->StartFiretruckSounds();
}

void FiretruckBehaviour::OnDisable() {
  if (TorvaneSounds* sounds = TorvaneSounds::Instance()) sounds->StopFiretruckSounds();
}

void FiretruckBehaviour::OnFrame() {
  if (!waterCannon) return;
  // Off the lane the cannon is centred and nothing is sprayed.
  if (!CarIsOnLane()) {
    waterCannon->SetLocalRotation(engine::Quat(1, 0, 0, 0));
    return;
  }
  SprayTraffic();
  // With both buttons held, left wins.
  waterStreamDirection = inputLeft ? -1 : (inputRight ? 1 : 0);
  // This is the quaternion's y, the sine of half the angle, scaled by 57.3, so for a plain yaw it
  // reads about half the real turn: 20 degrees gives 0.174 × 57.3, about 9.9. A maxRotation of 10
  // therefore allows about 20 degrees.
  const float r = QuaternionYDegrees(waterCannon->Rotation());
  // Only a turn further outward is stopped; the opposite button still brings the cannon back.
  if ((inputRight && r > maxRotation) || (inputLeft && r < -maxRotation)) waterStreamDirection = 0;
  const TimeManager* time = TimeManager::Instance();
  const float dt = time && time->MasterSource() ? time->MasterSource()->DeltaTime() : GetWorld().Time().Delta();
  waterCannon->Rotate(engine::Vec3(0, dt * static_cast<float>(waterStreamDirection) * cannonSpeed, 0));
}

void FiretruckBehaviour::SprayTraffic() {
  engine::PhysicsWorld* physics = GetWorld().Physics();
  if (!physics) return;
  const engine::Vec3 position = GetNode()->Position();
  const engine::Vec3 start(position.x, kStreamHeight, position.z + kStreamStartAhead);
  const engine::Vec3 forward = waterCannon->Forward();
  engine::RaycastHit hit;
  // The capsule already spans waterStreamDistance and is then swept that far again. The inverted
  // mask selects every layer that is not ignored.
  if (!physics->CapsuleCast(start, start + forward * waterStreamDistance, kStreamRadius, forward, hit,
                            waterStreamDistance, ~ignoreLayers)) {
    return;
  }
  engine::Node* car = torvane::special::OpponentAt(hit.GetNode());
  // Scenery in the way ends the spray for this frame without sound or message.
  if (!car) return;
  if (TorvaneEffectsSounds* sounds = TorvaneEffectsSounds::Instance()) {
    sounds->PlayFxSoundInPosition(position, torvane::ObjectType::Explosion);
  }
  car->Send(engine::Name("OnFiretruckHit"));
}

bool FiretruckBehaviour::CarIsOnLane() {
  // Looked up on first need and kept; without the component the answer is false, which holds the
  // cannon centred.
  if (!player) player = GetNode()->Get<PlayerKinematics>();
  return player && player->IsOnLane();
}

void BigfootRotation::Describe(engine::TypeInfo<BigfootRotation>& type) {
  type.Field("playerRef", &BigfootRotation::playerRef).Field("direction", &BigfootRotation::direction);
}
TORVANE_REGISTER(BigfootRotation);

void BigfootRotation::OnFixedStep() {
  if (!playerRef) return;
  // A yaw of 10 degrees reads as about 5, giving a lean of about 5.5; a direction of -1 mirrors
  // it.
  const float lean = static_cast<float>(direction) * QuaternionYDegrees(playerRef->Rotation()) * kLeanPerYaw;
  GetNode()->SetLocalEulerAngles(engine::Vec3(0, 0, lean));
}
