/*
 * Maps linear progress to eased progress through one table that holds each ease's enum value, name
 * and function. EaseValue and EaseName index the table by the enum value, while ParseEase searches
 * it by name. Most out and in-out forms are derived from an in form by the OutOf and InOutOf
 * templates, so a change to an in function changes those as well.
 */
#include "engine/animation/easing.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
// How far Back overshoots: about 10 % of the distance.
constexpr float kBackOvershoot = 1.70158f;

// The arcs bottom out at 0, 0.75, 0.9375 and 0.984375. For t = 0.5 the second applies: t becomes
// -1/22, and 7.5625 / 484 + 0.75 is about 0.766.
float OutBounce(float t) {
  // Four arcs of falling height, each a parabola through 1.
  constexpr float kBounce = 7.5625f;
  constexpr float kWidth = 2.75f;
  if (t < 1 / kWidth) return kBounce * t * t;
  if (t < 2 / kWidth) {
    t -= 1.5f / kWidth;
    return kBounce * t * t + 0.75f;
  }
  if (t < 2.5f / kWidth) {
    t -= 2.25f / kWidth;
    return kBounce * t * t + 0.9375f;
  }
  t -= 2.625f / kWidth;
  return kBounce * t * t + 0.984375f;
}

float InElastic(float t) {
  // The ends are returned outright because the formula gives about -0.0005 at 0.
  if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
  return -std::pow(2.0f, 10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * kPi / 3));
}

float OutElastic(float t) {
  // Here it is the far end that misses: the formula gives about 1.0005 at 1.
  if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
  return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * (2 * kPi / 3)) + 1;
}

// Negative until t reaches about 0.63: at 0.5 it is about -0.088, so the value first moves away
// from its goal.
float InBack(float t) { return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot); }

// The in-out form of an ease from its in form: the in curve on the first half, mirrored on the second.
template <float (*In)(float)>
float InOutOf(float t) {
  // With InPower2, 0.25 gives 0.5 * 0.25 = 0.125 and 0.75 gives 1 - 0.125 = 0.875.
  return t < 0.5f ? 0.5f * In(2 * t) : 1 - 0.5f * In(2 - 2 * t);
}
// The in form is a template argument, so each instance is a plain function whose address fits in
// the table. OutOf<InPower2> gives 0.75 at 0.5.
template <float (*In)(float)>
float OutOf(float t) {
  return 1 - In(1 - t);
}

float InPower2(float t) { return t * t; }
float InPower3(float t) { return t * t * t; }
float InPower4(float t) { return t * t * t * t; }
float InPower5(float t) { return t * t * t * t * t; }
float InSine(float t) { return 1 - std::cos(t * kPi / 2); }
// The power is still about 0.001 at t = 0, so the start is forced to 0.
float InExpo(float t) { return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1)); }
// The max keeps the root's argument from falling below zero.
float InCirc(float t) { return 1 - std::sqrt(std::max(0.0f, 1 - t * t)); }
float InBounce(float t) { return 1 - OutBounce(1 - t); }

struct EaseRow {
  Ease ease;
  std::string_view name;
  float (*function)(float);
};

// Rows must stand in the order Ease declares its values, since the value is the index. A new ease
// needs its row at the same position.
constexpr std::array kEases{
    EaseRow{Ease::Linear, "linear", [](float t) { return t; }},
    EaseRow{Ease::InQuad, "easeInQuad", InPower2},
    EaseRow{Ease::OutQuad, "easeOutQuad", OutOf<InPower2>},
    EaseRow{Ease::InOutQuad, "easeInOutQuad", InOutOf<InPower2>},
    EaseRow{Ease::InCubic, "easeInCubic", InPower3},
    EaseRow{Ease::OutCubic, "easeOutCubic", OutOf<InPower3>},
    EaseRow{Ease::InOutCubic, "easeInOutCubic", InOutOf<InPower3>},
    EaseRow{Ease::InQuart, "easeInQuart", InPower4},
    EaseRow{Ease::OutQuart, "easeOutQuart", OutOf<InPower4>},
    EaseRow{Ease::InOutQuart, "easeInOutQuart", InOutOf<InPower4>},
    EaseRow{Ease::InQuint, "easeInQuint", InPower5},
    EaseRow{Ease::OutQuint, "easeOutQuint", OutOf<InPower5>},
    EaseRow{Ease::InOutQuint, "easeInOutQuint", InOutOf<InPower5>},
    EaseRow{Ease::InSine, "easeInSine", InSine},
    EaseRow{Ease::OutSine, "easeOutSine", OutOf<InSine>},
    EaseRow{Ease::InOutSine, "easeInOutSine", InOutOf<InSine>},
    EaseRow{Ease::InExpo, "easeInExpo", InExpo},
    EaseRow{Ease::OutExpo, "easeOutExpo", OutOf<InExpo>},
    EaseRow{Ease::InOutExpo, "easeInOutExpo", InOutOf<InExpo>},
    EaseRow{Ease::InCirc, "easeInCirc", InCirc},
    EaseRow{Ease::OutCirc, "easeOutCirc", OutOf<InCirc>},
    EaseRow{Ease::InOutCirc, "easeInOutCirc", InOutOf<InCirc>},
    EaseRow{Ease::InBack, "easeInBack", InBack},
    EaseRow{Ease::OutBack, "easeOutBack", OutOf<InBack>},
    EaseRow{Ease::InOutBack, "easeInOutBack", InOutOf<InBack>},
    EaseRow{Ease::InElastic, "easeInElastic", InElastic},
    EaseRow{Ease::OutElastic, "easeOutElastic", OutElastic},
    EaseRow{Ease::InOutElastic, "easeInOutElastic", InOutOf<InElastic>},
    EaseRow{Ease::InBounce, "easeInBounce", InBounce},
    EaseRow{Ease::OutBounce, "easeOutBounce", OutBounce},
    EaseRow{Ease::InOutBounce, "easeInOutBounce", InOutOf<InBounce>},
    // A damped wobble about the end that has settled exactly at t = 1.
    EaseRow{Ease::Spring, "spring", [](float t) { return 1 - (1 - t) * std::exp(-5 * t) * std::cos(4 * kPi * t); }},
    // Out and back one and a half times, fading to rest.
    EaseRow{Ease::Punch, "punch", [](float t) { return (1 - t) * std::sin(3 * kPi * t); }},
};

// Compares each row with its position at compile time, so a swapped row, or one left out in the
// middle, stops the build.
constexpr bool InEnumOrder() {
  for (size_t i = 0; i < kEases.size(); ++i) {
    if (static_cast<size_t>(kEases[i].ease) != i) return false;
  }
  return true;
}
static_assert(InEnumOrder(), "the table is indexed by Ease");

}  // namespace

float EaseValue(Ease ease, float t) {
  // Clamping the input keeps every ease within its defined range; the result may still leave 0 to
  // 1.
  t = std::clamp(t, 0.0f, 1.0f);
  const auto index = static_cast<size_t>(ease);
  // A value beyond the table falls back to linear progress.
  if (index >= kEases.size()) return t;
  return kEases[index].function(t);
}

// The match is exact, including case; an unknown name gives nullopt.
std::optional<Ease> ParseEase(std::string_view name) {
  for (const EaseRow& row : kEases) {
    if (row.name == name) return row.ease;
  }
  return std::nullopt;
}

std::string_view EaseName(Ease ease) {
  const auto index = static_cast<size_t>(ease);
  return index < kEases.size() ? kEases[index].name : std::string_view{};
}

}  // namespace engine
