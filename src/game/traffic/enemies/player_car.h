#pragma once

#include "engine/base/math.h"
#include "engine/scene/ref.h"

namespace engine {
class World;
}
class PlayerKinematics;

/// How the road's hazards find the player's car and read where it is.
namespace enemies {

/// The car tagged "Player", looked up once and kept in `cached`; null while there is none.
PlayerKinematics* FindPlayer(engine::World& world, engine::Ref<PlayerKinematics>& cached);
/// Where the car is: its body's simulated position when it has one, else its object's.
engine::Vec3 PlayerPosition(const PlayerKinematics& player);
inline float PlayerZ(const PlayerKinematics& player) { return PlayerPosition(player).z; }

}  // namespace enemies
