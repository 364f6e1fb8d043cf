#pragma once

#include <cstdint>

namespace torvane {

/// The identity of a traffic car model, reported to the missions when the car is destroyed
/// (`OpponentKinematics::OpponentId`). The numbers are stored in saves and scenes: never renumber.
enum class OpponentId : int32_t {
  TrafficGeneric = -1,
  TrafficAsia1 = 0, TrafficAsia2 = 1, TrafficAsia3 = 2, TrafficAsia4 = 3, TrafficAsia5 = 4, TrafficAsia6 = 5,
  TrafficEu1 = 6, TrafficEu2 = 7, TrafficEu3 = 8, TrafficEu4 = 9, TrafficEu5 = 10, TrafficEu6 = 11,
  TrafficPolice = 12,
  TrafficNy1 = 13, TrafficNy2 = 14, TrafficNy3 = 15, TrafficNy4 = 16, TrafficNy5 = 17, TrafficNy6 = 18,
  TrafficUs1 = 19, TrafficUs2 = 20, TrafficUs3 = 21, TrafficUs4 = 22, TrafficUs5 = 23, TrafficUs6 = 24,
  TrafficAsia7 = 25, TrafficAsia8 = 26, TrafficAsia9 = 27, TrafficAsia10 = 28,
  TrafficEu7 = 29, TrafficEu8 = 30, TrafficEu9 = 31, TrafficEu10 = 32,
  TrafficNy7 = 33, TrafficNy8 = 34, TrafficNy9 = 35, TrafficNy10 = 36,
  TrafficUs7 = 37, TrafficUs8 = 38, TrafficUs9 = 39, TrafficUs10 = 40,
  TrafficAsia11 = 41, TrafficEu11 = 42, TrafficNy11 = 43, TrafficUs11 = 44,
};

}  // namespace torvane
