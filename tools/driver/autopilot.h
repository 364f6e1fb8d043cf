#pragma once

#include "app/run_driver_fields.h"
#include "engine/input/key.h"

#include <cstdint>
#include <optional>
#include <random>
#include <string_view>

namespace engine {
class InputSystem;
}

namespace driver {

enum class AutopilotMode { Off, Careless, Good };

/// A lane choice made from what the screen shows: `Decide` is pure, so tests can put any road before it.
class LanePlanner {
 public:
  /// The five lanes' centres across the road, world units.
  static float LaneX(int lane);
  /// The lane whose centre is nearest to `x`.
  static int NearestLane(float x);

  /// Seconds until the car, staying at its speed, meets an obstacle in `lane`; 0 when one is alongside, and a large
  /// number when the lane is clear.
  static float SecondsToObstacle(const app::RoadView& view, int lane);
  /// Seconds until the car, staying at its speed, is on rough ground in `lane`; 0 when it is on it now, and a large
  /// number when the lane has none ahead.
  static float SecondsToRough(const app::RoadView& view, int lane);
  /// The lane a good driver heads for next: the current one or a neighbour. It leaves a lane when an obstacle comes
  /// within the last moment (which is where the slipstream starts) or rough ground comes soon, goes for pick-ups that
  /// lie in a clear lane, and never turns into a car alongside; rough ground is taken only to escape a crash.
  static int Decide(const app::RoadView& view);
};

/// Steers the player's car with the left and right arrow keys, as a player would, from what a player sees. `careless`
/// changes lanes at random, every second or two; `good` dodges traffic at the last moment, so that it slipstreams, and
/// collects pick-ups. A key is held until the car takes the lane change, then released.
class Autopilot {
 public:
  explicit Autopilot(uint64_t seed) : random_(seed) {}

  void SetMode(AutopilotMode mode, engine::InputSystem& input);
  AutopilotMode Mode() const { return mode_; }
  /// Looks at the road and presses or releases a key; called before each frame.
  void Step(const app::RoadView& view, engine::InputSystem& input, double frameSeconds);

 private:
  void Press(engine::Key key, engine::InputSystem& input);
  void ReleaseHeld(engine::InputSystem& input);
  int CarelessTarget(const app::RoadView& view);

  AutopilotMode mode_ = AutopilotMode::Off;
  std::mt19937_64 random_;
  std::optional<engine::Key> held_;
  int targetLane_ = -1;
  double heldSeconds_ = 0;
  double nextCarelessChange_ = 1;
};

std::optional<AutopilotMode> AutopilotModeFromName(std::string_view name);

}  // namespace driver
