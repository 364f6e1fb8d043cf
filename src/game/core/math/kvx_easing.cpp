/*
 * Computes easing curves as stateless functions of elapsed time t, start b, total change c and
 * duration d. The in, out and in-out forms are written out by hand, the out-in forms come from one
 * template, and the other bounce forms rest on EaseOutBounce. Time is not clamped and d is a
 * divisor, so callers keep t within 0 to d and d above zero.
 */
#include "game/core/math/kvx_easing.h"

#include "game/core/math/kvx_math.h"

#include <cmath>

namespace KVX::Math {
namespace {
constexpr float kPi = KVXMath::PI;

// Plays Out at double speed over the first half of the change, then In over the second. With b =
// 0, c = 10, d = 2 and t = 1.5 it calls In(1, 5, 5, 2). At t = d / 2 both sides give b + c / 2, so
// the curve has no jump.
template <KVXEasing::EaseFunction Out, KVXEasing::EaseFunction In>
float OutIn(float t, float b, float c, float d) {
  return t < d / 2 ? Out(t * 2, b, c / 2, d) : In(t * 2 - d, b + c / 2, c / 2, d);
}
}  // namespace

float KVXEasing::EaseNone(float t, float b, float c, float d) { return c * t / d + b; }

float KVXEasing::EaseInQuad(float t, float b, float c, float d) {
  const float u = t / d;
  return c * u * u + b;
}
float KVXEasing::EaseOutQuad(float t, float b, float c, float d) {
  const float u = t / d;
  return -c * u * (u - 2) + b;
}
// v runs from 0 to 2, one unit for each half; both formulas give b + c / 2 at v = 1.
float KVXEasing::EaseInOutQuad(float t, float b, float c, float d) {
  const float v = t / (d / 2);
  if (v < 1) return c / 2 * v * v + b;
  return -c / 2 * ((v - 1) * (v - 3) - 1) + b;
}

float KVXEasing::EaseInCubic(float t, float b, float c, float d) {
  const float u = t / d;
  return c * u * u * u + b;
}
// u runs from -1 to 0, so the cube climbs to zero and the curve flattens at the end.
float KVXEasing::EaseOutCubic(float t, float b, float c, float d) {
  const float u = t / d - 1;
  return c * (u * u * u + 1) + b;
}
// Subtracting 2 makes the second half run from -1 to 0, where it climbs from c / 2 to c.
float KVXEasing::EaseInOutCubic(float t, float b, float c, float d) {
  float v = t / (d / 2);
  if (v < 1) return c / 2 * v * v * v + b;
  v -= 2;
  return c / 2 * (v * v * v + 2) + b;
}

float KVXEasing::EaseInQuart(float t, float b, float c, float d) {
  const float u = t / d;
  return c * u * u * u * u + b;
}
// An even power loses the sign of u, so the sign of c is flipped here, unlike in the cubic and
// quintic forms.
float KVXEasing::EaseOutQuart(float t, float b, float c, float d) {
  const float u = t / d - 1;
  return -c * (u * u * u * u - 1) + b;
}
float KVXEasing::EaseInOutQuart(float t, float b, float c, float d) {
  float v = t / (d / 2);
  if (v < 1) return c / 2 * v * v * v * v + b;
  v -= 2;
  return -c / 2 * (v * v * v * v - 2) + b;
}

float KVXEasing::EaseInQuint(float t, float b, float c, float d) {
  const float u = t / d;
  return c * u * u * u * u * u + b;
}
float KVXEasing::EaseOutQuint(float t, float b, float c, float d) {
  const float u = t / d - 1;
  return c * (u * u * u * u * u + 1) + b;
}
float KVXEasing::EaseInOutQuint(float t, float b, float c, float d) {
  float v = t / (d / 2);
  if (v < 1) return c / 2 * v * v * v * v * v + b;
  v -= 2;
  return c / 2 * (v * v * v * v * v + 2) + b;
}

float KVXEasing::EaseInSine(float t, float b, float c, float d) { return -c * std::cos(t / d * (kPi / 2)) + c + b; }
float KVXEasing::EaseOutSine(float t, float b, float c, float d) { return c * std::sin(t / d * (kPi / 2)) + b; }
float KVXEasing::EaseInOutSine(float t, float b, float c, float d) { return -c / 2 * (std::cos(kPi * t / d) - 1) + b; }

float KVXEasing::EaseInExpo(float t, float b, float c, float d) {
  if (t == 0) return b;
  return c * std::pow(2.0f, 10 * (t / d - 1)) + b - c * 0.001f;
}
// The factor 1.001 makes up for the 2^-10 still missing at the end, and the test for t == d makes
// the end exact.
float KVXEasing::EaseOutExpo(float t, float b, float c, float d) {
  if (t == d) return b + c;
  return c * 1.001f * (-std::pow(2.0f, -10 * t / d) + 1) + b;
}
float KVXEasing::EaseInOutExpo(float t, float b, float c, float d) {
  if (t == 0) return b;
  if (t == d) return b + c;
  const float v = t / (d / 2);
  if (v < 1) return c / 2 * std::pow(2.0f, 10 * (v - 1)) + b - c * 0.0005f;
  return c / 2 * 1.0005f * (-std::pow(2.0f, -10 * (v - 1)) + 2) + b;
}

// The square root needs u within -1 to 1; a t beyond d gives NaN.
float KVXEasing::EaseInCirc(float t, float b, float c, float d) {
  const float u = t / d;
  return -c * (std::sqrt(1 - u * u) - 1) + b;
}
float KVXEasing::EaseOutCirc(float t, float b, float c, float d) {
  const float u = t / d - 1;
  return c * std::sqrt(1 - u * u) + b;
}
float KVXEasing::EaseInOutCirc(float t, float b, float c, float d) {
  float v = t / (d / 2);
  if (v < 1) return -c / 2 * (std::sqrt(1 - v * v) - 1) + b;
  v -= 2;
  return c / 2 * (std::sqrt(1 - v * v) + 1) + b;
}

// A sine with period p = 0.3 d swings under an envelope that doubles every tenth of d. Shifting by
// s, a quarter period, puts the sine at -1 when w = 0, so the curve arrives at b + c.
float KVXEasing::EaseInElastic(float t, float b, float c, float d) {
  if (t == 0) return b;
  const float u = t / d;
  if (u == 1) return b + c;
  const float p = d * 0.3f;
  const float s = p / 4;
  const float w = u - 1;
  return -(c * std::pow(2.0f, 10 * w) * std::sin((w * d - s) * (2 * kPi) / p)) + b;
}
float KVXEasing::EaseOutElastic(float t, float b, float c, float d) {
  if (t == 0) return b;
  const float u = t / d;
  if (u == 1) return b + c;
  const float p = d * 0.3f;
  const float s = p / 4;
  return c * std::pow(2.0f, -10 * u) * std::sin((u * d - s) * (2 * kPi) / p) + c + b;
}
// Here the period is 0.45 d. At v = 1 the sine is -1, and both branches give b + c / 2.
float KVXEasing::EaseInOutElastic(float t, float b, float c, float d) {
  if (t == 0) return b;
  const float v = t / (d / 2);
  if (v == 2) return b + c;
  const float p = d * (0.3f * 1.5f);
  const float s = p / 4;
  const float w = v - 1;
  if (v < 1) return -0.5f * (c * std::pow(2.0f, 10 * w) * std::sin((w * d - s) * (2 * kPi) / p)) + b;
  return c * std::pow(2.0f, -10 * w) * std::sin((w * d - s) * (2 * kPi) / p) * 0.5f + c + b;
}

// The two constants differ by 1, so the curve ends at b + c. Before u reaches about 0.63 the
// bracket is negative, and the curve dips to about b - 0.1 c.
float KVXEasing::EaseInBack(float t, float b, float c, float d) {
  const float u = t / d;
  return c * u * u * (2.70158f * u - 1.70158f) + b;
}
float KVXEasing::EaseOutBack(float t, float b, float c, float d) {
  const float u = t / d - 1;
  return c * (u * u * (2.70158f * u + 1.70158f) + 1) + b;
}
float KVXEasing::EaseInOutBack(float t, float b, float c, float d) {
  float v = t / (d / 2);
  if (v < 1) return c / 2 * (v * v * (3.5949094f * v - 2.5949094f)) + b;
  v -= 2;
  return c / 2 * (v * v * (3.5949094f * v + 2.5949094f) + 2) + b;
}

// Four parabolas of the same steepness make the bounces. Each shift of u centres one on its lowest
// point, and the added constant is its height there: at u = 1.5 / 2.75 the value is b + 0.75 c.
// Neighbouring arcs meet at b + c.
float KVXEasing::EaseOutBounce(float t, float b, float c, float d) {
  float u = t / d;
  if (u < 1 / 2.75f) return c * (7.5625f * u * u) + b;
  if (u < 2 / 2.75f) {
    u -= 1.5f / 2.75f;
    return c * (7.5625f * u * u + 0.75f) + b;
  }
  if (u < 2.5f / 2.75f) {
    u -= 2.25f / 2.75f;
    return c * (7.5625f * u * u + 0.9375f) + b;
  }
  u -= 2.625f / 2.75f;
  return c * (7.5625f * u * u + 0.984375f) + b;
}
// The out curve reversed in time and turned upside down; b is passed as 0 and added once at the
// end.
float KVXEasing::EaseInBounce(float t, float b, float c, float d) { return c - EaseOutBounce(d - t, 0, c, d) + b; }
// Both calls pass 0 for b because their results are halved, which would halve b too.
float KVXEasing::EaseInOutBounce(float t, float b, float c, float d) {
  if (t < d / 2) return EaseInBounce(t * 2, 0, c, d) * 0.5f + b;
  return EaseOutBounce(t * 2 - d, 0, c, d) * 0.5f + c * 0.5f + b;
}

#define KVX_EASING_OUT_IN(Family)                                                      \
  float KVXEasing::EaseOutIn##Family(float t, float b, float c, float d) {             \
    return OutIn<&KVXEasing::EaseOut##Family, &KVXEasing::EaseIn##Family>(t, b, c, d); \
  }
// Each family listed here must also be in the header's KVX_EASING_FAMILY list, which declares the
// function defined here.
KVX_EASING_OUT_IN(Quad)
KVX_EASING_OUT_IN(Cubic)
KVX_EASING_OUT_IN(Quart)
KVX_EASING_OUT_IN(Quint)
KVX_EASING_OUT_IN(Sine)
KVX_EASING_OUT_IN(Expo)
KVX_EASING_OUT_IN(Circ)
KVX_EASING_OUT_IN(Elastic)
KVX_EASING_OUT_IN(Back)
KVX_EASING_OUT_IN(Bounce)
#undef KVX_EASING_OUT_IN

}  // namespace KVX::Math
