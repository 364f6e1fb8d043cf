#include "driver/autopilot.h"

#include "engine/input/input_system.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

namespace driver {
namespace {

constexpr std::array kLaneX{-6.475f, -3.2375f, 0.0f, 3.2375f, 6.475f};
constexpr int kLanes = static_cast<int>(kLaneX.size());

constexpr float kClear = 1000;  // seconds: no obstacle in the lane
/// Units across: two cars about 2 wide touch when their centres come closer than this, with a little to spare.
constexpr float kSideReach = 2.3f;
/// Units along the road added to both cars' half lengths, so that a near miss stays a miss.
constexpr float kGapMargin = 0.4f;
/// The car counts as on its lane this close to the centre, units; it takes a new lane only there.
constexpr float kOnLane = 0.6f;
/// Seconds that the sideways move takes until the car is clear of its old lane.
constexpr float kMoveSeconds = 0.22f;
/// A good driver stays behind a car until it is this many seconds away: the slipstream starts in that last moment.
constexpr float kDodgeSeconds = 0.22f;
/// An obstacle closer than this many seconds makes a good driver check that a way out will still be open.
constexpr float kPlanSeconds = 1.3f;
/// Pick-ups further than this many seconds ahead are not worth a lane change yet.
constexpr float kPickupSeconds = 1.6f;
/// A key held longer than this without the lane change taking is let go, units: seconds.
constexpr double kLongestHold = 0.6;
/// Seconds between a careless driver's lane changes.
constexpr double kCarelessMin = 0.5;
constexpr double kCarelessMax = 2.2;

bool InLane(float x, int lane) { return std::abs(x - kLaneX[static_cast<size_t>(lane)]) < kSideReach; }

/// Whether rough ground comes in the lane before the car has settled there, so that a good driver avoids it.
bool RoughSoon(const app::RoadView& view, int lane) { return LanePlanner::SecondsToRough(view, lane) < kPlanSeconds; }

/// Seconds until the car reaches the nearest pick-up in the lane, or kClear.
float SecondsToPickup(const app::RoadView& view, int lane) {
  float best = kClear;
  for (const app::RoadThing& thing : view.things) {
    if (thing.kind != app::RoadThing::Kind::Pickup || !InLane(thing.x, lane) || thing.ahead <= 0) continue;
    const float closing = view.carSpeed - thing.speed;
    if (closing > 0.1f) best = std::min(best, thing.ahead / closing);
  }
  return best;
}

}  // namespace

float LanePlanner::LaneX(int lane) { return kLaneX[static_cast<size_t>(std::clamp(lane, 0, kLanes - 1))]; }

int LanePlanner::NearestLane(float x) {
  int nearest = 0;
  for (int lane = 1; lane < kLanes; ++lane) {
    if (std::abs(x - LaneX(lane)) < std::abs(x - LaneX(nearest))) nearest = lane;
  }
  return nearest;
}

float LanePlanner::SecondsToObstacle(const app::RoadView& view, int lane) {
  float soonest = kClear;
  for (const app::RoadThing& thing : view.things) {
    if (thing.kind != app::RoadThing::Kind::Obstacle || !InLane(thing.x, lane)) continue;
    const float reach = view.carHalfLength + thing.halfLength + kGapMargin;
    if (std::abs(thing.ahead) < reach) return 0;  // alongside
    const float closing = thing.ahead > 0 ? view.carSpeed - thing.speed : thing.speed - view.carSpeed;
    if (closing <= 0.1f) continue;
    soonest = std::min(soonest, (std::abs(thing.ahead) - reach) / closing);
  }
  return soonest;
}

float LanePlanner::SecondsToRough(const app::RoadView& view, int lane) {
  float soonest = kClear;
  for (const app::RoadThing& thing : view.things) {
    if (thing.kind != app::RoadThing::Kind::Rough || !InLane(thing.x, lane)) continue;
    const float start = thing.ahead - thing.halfLength - view.carHalfLength;
    const float end = thing.ahead + thing.halfLength + view.carHalfLength;
    if (start <= 0 && end >= 0) return 0;
    if (start > 0 && view.carSpeed > 0.1f) soonest = std::min(soonest, start / view.carSpeed);
  }
  return soonest;
}

int LanePlanner::Decide(const app::RoadView& view) {
  const int lane = std::clamp(view.lane, 0, kLanes - 1);
  if (!view.steering || std::abs(view.carX - LaneX(lane)) > kOnLane) return lane;
  const float here = SecondsToObstacle(view, lane);

  // The best neighbour: one clear for the whole move, then smooth ground before rough, then the one that stays clear
  // longest, and between equals the one with a pick-up nearer.
  int way = lane;
  float wayClear = -1;
  bool wayRough = true;
  auto rank = [&](int side, float clear, bool rough) {
    return std::tuple{clear > kMoveSeconds, !rough, clear, -SecondsToPickup(view, side)};
  };
  for (int side : {lane - 1, lane + 1}) {
    if (side < 0 || side >= kLanes) continue;
    const float clear = SecondsToObstacle(view, side);
    const bool rough = RoughSoon(view, side);
    if (way == lane || rank(side, clear, rough) > rank(way, wayClear, wayRough)) {
      way = side;
      wayClear = clear;
      wayRough = rough;
    }
  }
  const bool wayOpen = way != lane && wayClear > kMoveSeconds && wayClear > here;

  if (here < kDodgeSeconds) return wayOpen ? way : lane;
  // Stay for the slipstream only while a way out will still be open at the last moment.
  if (here < kPlanSeconds && !(wayClear > here + kMoveSeconds)) return wayOpen ? way : lane;
  // Off rough ground, onto a smooth lane that stays clear.
  if (RoughSoon(view, lane) && !wayRough && wayClear > kPlanSeconds) return way;

  // The lane is clear for now: take a neighbour's pick-up when it comes before anything in that lane.
  if (SecondsToPickup(view, lane) < std::min(here, kPickupSeconds)) return lane;
  for (int side : {lane - 1, lane + 1}) {
    if (side < 0 || side >= kLanes) continue;
    const float pickup = SecondsToPickup(view, side);
    const float clear = SecondsToObstacle(view, side);
    if (pickup < kPickupSeconds && pickup > kMoveSeconds && pickup < clear && clear > kPlanSeconds &&
        !RoughSoon(view, side)) {
      return side;
    }
  }
  return lane;
}

std::optional<AutopilotMode> AutopilotModeFromName(std::string_view name) {
  if (name == "off") return AutopilotMode::Off;
  if (name == "careless") return AutopilotMode::Careless;
  if (name == "good") return AutopilotMode::Good;
  return std::nullopt;
}

void Autopilot::SetMode(AutopilotMode mode, engine::InputSystem& input) {
  if (mode == AutopilotMode::Off) ReleaseHeld(input);
  mode_ = mode;
}

void Autopilot::Press(engine::Key key, engine::InputSystem& input) {
  input.PressKey(key);
  held_ = key;
  heldSeconds_ = 0;
}

void Autopilot::ReleaseHeld(engine::InputSystem& input) {
  if (held_) input.ReleaseKey(*held_);
  held_.reset();
  targetLane_ = -1;
}

int Autopilot::CarelessTarget(const app::RoadView& view) {
  if (std::abs(view.carX - LanePlanner::LaneX(view.lane)) > kOnLane) return view.lane;
  std::uniform_int_distribution<int> side(0, 1);
  int target = view.lane + (side(random_) == 0 ? -1 : 1);
  if (target < 0 || target >= kLanes) target = view.lane + (view.lane == 0 ? 1 : -1);
  std::uniform_real_distribution<double> wait(kCarelessMin, kCarelessMax);
  nextCarelessChange_ = wait(random_);
  return target;
}

void Autopilot::Step(const app::RoadView& view, engine::InputSystem& input, double frameSeconds) {
  if (mode_ == AutopilotMode::Off) return;
  if (held_) {
    heldSeconds_ += frameSeconds;
    if (!view.steering || view.lane == targetLane_ || heldSeconds_ > kLongestHold) ReleaseHeld(input);
    return;
  }
  if (!view.steering || view.lane < 0) return;

  int target = view.lane;
  if (mode_ == AutopilotMode::Good) {
    target = LanePlanner::Decide(view);
  } else {
    nextCarelessChange_ -= frameSeconds;
    if (nextCarelessChange_ <= 0) target = CarelessTarget(view);
  }
  if (target == view.lane) return;
  targetLane_ = target;
  Press(target < view.lane ? engine::Key::Left : engine::Key::Right, input);
}

}  // namespace driver
