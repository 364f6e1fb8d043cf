#include "app/run_driver_fields.h"
#include "driver/autopilot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace driver {
namespace {

using Kind = app::RoadThing::Kind;

constexpr float kCarSpeed = 70;      // units/s, about 250 km/h
constexpr float kTrafficSpeed = 30;  // units/s: closing at 40

/// A car in `lane` at full speed, with a traffic car `ahead` units in front in each of `traffic`'s lanes.
/// Rough ground is given as its lane and the stretch's start and end ahead of the car.
struct Rough {
  int lane;
  float start, end;
};

app::RoadView Road(int lane, std::vector<std::pair<int, float>> traffic,
                   std::vector<std::pair<int, float>> pickups = {}, std::vector<Rough> rough = {}) {
  app::RoadView view;
  view.steering = true;
  view.lane = lane;
  view.carX = LanePlanner::LaneX(lane);
  view.carSpeed = kCarSpeed;
  view.carHalfLength = 2.1f;
  for (auto [at, ahead] : traffic)
    view.things.push_back({Kind::Obstacle, LanePlanner::LaneX(at), ahead, kTrafficSpeed, 2.25f});
  for (auto [at, ahead] : pickups) view.things.push_back({Kind::Pickup, LanePlanner::LaneX(at), ahead, 0, 1.3f});
  for (const Rough& r : rough) {
    view.things.push_back({Kind::Rough, LanePlanner::LaneX(r.lane), (r.start + r.end) / 2, 0, (r.end - r.start) / 2});
  }
  return view;
}

TEST(Autopilot, AGoodDriverStaysBehindACarUntilTheLastMomentThenTakesTheOpenSide) {
  struct Case {
    std::string name;
    app::RoadView road;
    int lane;
  };
  // Closing at 40 units/s, a car 40 ahead is about 0.9 s away and one 12 ahead under 0.2 s.
  const Case cases[] = {
      {"a clear road", Road(2, {}), 2},
      {"a car far ahead: stay, for the slipstream", Road(2, {{2, 40}}), 2},
      {"the last moment: out, to the clear side", Road(2, {{2, 12}, {1, 30}}), 3},
      {"the last moment at the road's edge", Road(0, {{0, 12}}), 1},
      {"never into a car alongside", Road(2, {{2, 12}, {3, 1}, {1, 60}}), 1},
      {"both sides about to close: leave early for the one open longer", Road(2, {{2, 40}, {1, 42}, {3, 45}}), 3},
      {"a pick-up in a clear neighbour lane", Road(2, {}, {{1, 60}}), 1},
      {"not a pick-up behind a car in its lane", Road(2, {{1, 40}}, {{1, 70}}), 2},
      {"off the rough ground it drives on, to the smooth side", Road(2, {}, {}, {{2, -30, 80}, {1, -30, 80}}), 3},
      {"out of a lane before rough ground comes", Road(2, {}, {}, {{2, 60, 200}}), 1},
      {"rough ground far ahead is no reason yet", Road(2, {}, {}, {{2, 150, 300}}), 2},
      {"onto rough ground rather than into a car", Road(3, {{3, 12}, {4, 9}}, {}, {{2, -30, 80}}), 2},
      {"a dodge takes the smooth side", Road(3, {{3, 12}}, {}, {{2, -30, 80}}), 4},
      {"not a pick-up on rough ground", Road(3, {}, {{2, 60}}, {{2, -30, 80}}), 3},
      {"no steering before the start",
       [] {
         app::RoadView view = Road(2, {{2, 10}});
         view.steering = false;
         return view;
       }(),
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LanePlanner::Decide(c.road), c.lane);
  }
}

TEST(Autopilot, MeasuresTheTimeToACarFromTheGapBetweenTheTwo) {
  const app::RoadView road = Road(2, {{2, 44.75f}, {3, 2}, {4, -20}});
  // The gap is 44.75 less both half lengths and the margin: 40 units at 40 units/s.
  EXPECT_NEAR(LanePlanner::SecondsToObstacle(road, 2), 1.0f, 0.001f);
  EXPECT_EQ(LanePlanner::SecondsToObstacle(road, 3), 0) << "alongside";
  EXPECT_GT(LanePlanner::SecondsToObstacle(road, 4), 100) << "a slower car behind never comes";
  EXPECT_GT(LanePlanner::SecondsToObstacle(road, 0), 100);
}

TEST(Autopilot, MeasuresTheTimeToRoughGroundFromWhereTheCarsNoseMeetsIt) {
  const app::RoadView road = Road(2, {}, {}, {{2, 72.1f, 200}, {3, -40, 1}, {4, -40, -3}});
  // 72.1 less the car's half length of 2.1 is 70 units, a second at 70 units/s.
  EXPECT_NEAR(LanePlanner::SecondsToRough(road, 2), 1.0f, 0.001f);
  EXPECT_EQ(LanePlanner::SecondsToRough(road, 3), 0) << "on it";
  EXPECT_GT(LanePlanner::SecondsToRough(road, 4), 100) << "behind, once the tail is off it";
}

}  // namespace
}  // namespace driver
