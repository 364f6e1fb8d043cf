/*
 * Finds the player's car for the hazards and reads its position, preferring the physics body's.
 */
#include "game/traffic/enemies/player_car.h"

#include "engine/physics/rigidbody.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/run/player/player_kinematics.h"

namespace enemies {

PlayerKinematics* FindPlayer(engine::World& world, engine::Ref<PlayerKinematics>& cached) {
  // The tag search runs only while the caller's reference is empty, so it repeats at each call
  // until a car exists.
  if (!cached) {
    if (engine::Node* car = world.FindWithTag(engine::Name("Player"))) cached = car->Get<PlayerKinematics>();
  }
  return cached.Get();
}

engine::Vec3 PlayerPosition(const PlayerKinematics& player) {
  if (const engine::Rigidbody* body = player.Body()) return body->Position();
  return player.GetNode()->Position();
}

}  // namespace enemies
