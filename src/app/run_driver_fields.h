#pragma once

#include <vector>

namespace engine {
class World;
}

namespace app {

/// Shows the driver the run as a player sees it: `runState`, `location`, `car`, `distance` (world units driven),
/// `speed` (km/h), `lane` (0 leftmost to 4), `timeLeft` (seconds), `checkpoints` (passed in this run), `runCoins`,
/// and the power states a player sees on the car: `turbo`, `draft` (the slipstream), `shield`, `magnet`, `jumping`
/// and `crashes` (hits taken this run). Without a run manager they read none, -1, 0 or false.
void AddRunDriverFields();

/// Something on the road that a player sees from the car: a traffic car (or police, or a road block) to keep clear
/// of, a pick-up to take, or rough ground that slows the car (the central mud along its guard rail).
struct RoadThing {
  enum class Kind { Obstacle, Pickup, Rough };
  Kind kind = Kind::Obstacle;
  /// Across the road, world units (the lanes lie at 0, ±3.2375 and ±6.475).
  float x = 0;
  /// Along the road from the car's centre to the thing's centre (for rough ground, the middle of its stretch), world
  /// units; negative when it is behind.
  float ahead = 0;
  /// Its forward speed, world units/s.
  float speed = 0;
  /// Its half length along the road, world units.
  float halfLength = 0;
};

/// The road around the player's car as a player sees it on screen.
struct RoadView {
  /// Whether a car is on the road and steering answers now.
  bool steering = false;
  /// The car's place across the road and its forward speed, world units and units/s.
  float carX = 0;
  float carSpeed = 0;
  /// The lane that the car is on or heading for, 0 leftmost to 4.
  int lane = -1;
  /// Its half length along the road, world units.
  float carHalfLength = 0;
  /// Traffic, pick-ups and rough ground from `behind` units behind the car to `ahead` units in front, in no order;
  /// rough ground counts when any of its stretch lies there.
  std::vector<RoadThing> things;
};

/// What the autopilots read: the same as the screen shows, never the game's plans (what the spawner will place).
RoadView LookAtRoad(engine::World& world, float behind, float ahead);

}  // namespace app
