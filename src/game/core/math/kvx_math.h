/*
 * Gives the math types their shared constants, thin float wrappers over the standard library, and
 * a three-way clip test for rectangles and bounds. The vector, quaternion and matrix code takes
 * its zero thresholds and degree conversions from here. Everything is static and holds no state,
 * so calls need no order.
 */
#pragma once

#include <cmath>

namespace KVX::Math {

// Declared only: references in a signature need no definition, so this header stays free of the
// bounds header.
class KVXBounds;

/// Constants and scalar functions of the framework's math. Trigonometric functions take radians.
class KVXMath {
 public:
  static constexpr float PI = 3.1415927f;
  static constexpr float ToDegrees = 180.0f / PI;
  static constexpr float ToRadians = PI / 180.0f;
  static constexpr float Epsilon = 1e-05f;
  // For comparing with a squared length, which spares the square root.
  static constexpr float SqrEpsilon = Epsilon * Epsilon;

  enum class ClipStatus { Inside = 0, Overlapping = 1, Outside = 2 };

  /// An engine rectangle by its minimum corner and size.
  struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
  };

  static float Abs(float x) { return std::fabs(x); }
  static float Acos(float x) { return std::acos(x); }
  static float Asin(float x) { return std::asin(x); }
  static float Atan(float x) { return std::atan(x); }
  static float Atan2(float y, float x) { return std::atan2(y, x); }
  static float Ceil(float x) { return std::ceil(x); }
  static float Cos(float x) { return std::cos(x); }
  static float Exp(float x) { return std::exp(x); }
  static float Floor(float x) { return std::floor(x); }
  static float Log(float x) { return std::log(x); }
  static float Pow(float x, float p) { return std::pow(x, p); }
  static float Sin(float x) { return std::sin(x); }
  static float Sqrt(float x) { return std::sqrt(x); }
  static float Tan(float x) { return std::tan(x); }
  // Measured from the floor, so a negative input still gives a fraction from 0 up: -0.25 gives
  // 0.75.
  static float Frac(float x) { return x - std::floor(x); }
  static float Max(float a, float b) { return a > b ? a : b; }
  static float Min(float a, float b) { return a < b ? a : b; }
  /// −1 below zero, else 1 (so 0 gives 1).
  static float Sign(float x) { return x < 0 ? -1.0f : 1.0f; }
  // Moves from prevValue toward value by at most one limit per call. Both limits are passed as
  // positive amounts: from 10 toward 15 with posRateLimit 2 gives 12, and from 10 toward 5 with
  // negRateLimit 3 gives 7.
  static float RateLimit(float prevValue, float value, float posRateLimit, float negRateLimit) {
    if (value - prevValue > posRateLimit) return prevValue + posRateLimit;
    if (value - prevValue < -negRateLimit) return prevValue - negRateLimit;
    return value;
  }

  static ClipStatus GetClipStatus(const KVXBounds& a, const KVXBounds& b);
  // Shared edges still count as contained, so a rectangle contains itself.
  static bool RectContains(const Rect& r1, const Rect& r2) {
    return r1.xMin() <= r2.xMin() && r1.yMin() <= r2.yMin() && r2.xMax() <= r1.xMax() && r2.yMax() <= r1.yMax();
  }
  /// Touching counts.
  static bool RectIntersect(const Rect& r1, const Rect& r2) {
    return r2.xMin() <= r1.xMax() && r2.yMin() <= r1.yMax() && r1.xMin() <= r2.xMax() && r1.yMin() <= r2.yMax();
  }
  // The status describes b relative to a, so swapping the arguments can change it: a small b
  // within a is Inside, the reverse Overlapping.
  static ClipStatus GetClipStatus(const Rect& a, const Rect& b) {
    if (RectContains(a, b)) return ClipStatus::Inside;
    return RectIntersect(a, b) ? ClipStatus::Overlapping : ClipStatus::Outside;
  }
};

}  // namespace KVX::Math
