#pragma once

#include "engine/animation/curve.h"

#include <span>

namespace KVX::Racing {

/// The unit factors and the curve builder that the framework's vehicles and the game's own car code share.
class VehicleUtils {
 public:
  static constexpr float ToKiloNewtons = 0.001f;
  /// Radians per second to revolutions per minute.
  static constexpr float ToRPM = 9.549296f;
  static constexpr float ToKmh = 3.6f;
  static constexpr float ToMph = 2.2369354f;
  static constexpr float ToMetersPerSecs = 1.0f / ToKmh;

  enum class Traction { FWD = 0, RWD = 1, AWD = 2 };
  enum class WheelPos { FR_LEFT = 0, FR_RIGHT = 1, RR_LEFT = 2, RR_RIGHT = 3, NUM_WHEELS = 4 };
  enum class DifferentialPos { FRONT = 0, REAR = 1, CENTRAL = 2, NUM_DIFFERENTIALS = 3 };
  /// `Free` keeps the keys' tangents; `Linear` joins neighbouring keys by straight slopes; `Auto` smooths those.
  enum class CurveSmooth { Free = 0, Linear = 1, Auto = 2 };

  static engine::Curve CreateCurve(std::span<const engine::Keyframe> keys, CurveSmooth curveSmooth);
};

}  // namespace KVX::Racing
