#pragma once

#include "engine/base/math.h"

#include <cstdint>
#include <span>

namespace engine {

/// The one random generator of a world, seeded, so that one seed gives one game.
class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);

  /// A uniform integer in [low, high); `low` when the range is empty.
  int Range(int low, int high);
  /// A uniform float in [low, high].
  float Range(float low, float high);
  /// A uniform float in [0, 1].
  float Value();
  Vec3 OnUnitSphere();
  Vec3 InsideUnitSphere();
  Vec2 InsideUnitCircle();
  void Bytes(std::span<uint8_t> out);
  uint64_t Next();

 private:
  uint64_t state_[4] = {};
};

}  // namespace engine
