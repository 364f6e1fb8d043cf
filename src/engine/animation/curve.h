#pragma once

#include "engine/base/enum_names.h"
#include "engine/scene/field_codec.h"

#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

/// What a curve or clip does outside its keys: hold the end value, repeat, or run back and forth.
enum class WrapMode : uint8_t { Clamp, Loop, PingPong, Once };

inline constexpr std::array kWrapModeNames{
    EnumEntry<WrapMode>{WrapMode::Clamp, "clamp"},
    EnumEntry<WrapMode>{WrapMode::Loop, "loop"},
    EnumEntry<WrapMode>{WrapMode::PingPong, "pingpong"},
    EnumEntry<WrapMode>{WrapMode::Once, "once"},
};
constexpr std::span<const EnumEntry<WrapMode>> EnumNamesOf(WrapMode) { return kWrapModeNames; }

/// One key of a curve. Tangents are slopes (value per second) on each side of the key; an infinite tangent makes
/// the segment on that side a step that holds the earlier key's value.
struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

/// A function of time through keyframes, cubic Hermite between neighbouring keys. Clips animate with it, and tuning
/// tables (a car's grip by speed, its torque by revolutions) are written as one.
///
/// Outside the keys, `preWrap` and `postWrap` decide: Clamp (and Once) hold the end key's value, Loop repeats the
/// span of the keys, PingPong runs it back and forth.
class Curve {
 public:
  Curve() = default;
  explicit Curve(std::vector<Keyframe> keys);
  /// A straight line from (t0, v0) to (t1, v1).
  static Curve Linear(float t0, float v0, float t1, float v1);
  static Curve Constant(float value);

  /// The value at `time`. 0 for a curve without keys.
  float Evaluate(float time) const;

  /// Inserts a key in time order (replacing one at the same time) and returns its index.
  int AddKey(const Keyframe& key);
  /// Inserts a key whose tangents are the mean slope toward its neighbours; the neighbours keep theirs.
  int AddKey(float time, float value);
  std::span<const Keyframe> Keys() const { return keys_; }
  bool Empty() const { return keys_.empty(); }
  /// The time of the last key (0 without keys).
  float Duration() const { return keys_.empty() ? 0 : keys_.back().time; }
  float StartTime() const { return keys_.empty() ? 0 : keys_.front().time; }

  /// Sets each key's tangents to the mean slope toward its neighbours (the one slope at the ends).
  void SmoothTangents();

  WrapMode preWrap = WrapMode::Clamp;
  WrapMode postWrap = WrapMode::Clamp;

 private:
  float EvaluateInside(float time) const;
  std::vector<Keyframe> keys_;
};

/// Maps `time` into [0, length] under a wrap mode: Clamp and Once clamp, Loop repeats, PingPong reflects.
float WrapTime(float time, float length, WrapMode mode);

/// Reads a curve from a scene file. As an attribute: keys separated by commas, each "time value" or
/// "time value inTangent outTangent"; keys without tangents get smooth ones.
///   grip="0 1, 40 0.8, 90 0.55"
/// As an element: <key> children with time, value, and optional in and out attributes, plus optional preWrap and
/// postWrap attributes on the element itself.
template <>
struct FieldCodec<Curve> : PlainCodec<Curve> {
  static bool ParseText(std::string_view text, Curve& out, LoadContext& context);
  static bool ParseElement(const XmlElement& element, Curve& out, LoadContext& context);
};

/// The same readers without a scene: for clips and tables. The error says what could not be read.
Result<Curve> ParseCurveText(std::string_view text);
Result<Curve> ParseCurveElement(const XmlElement& element);

}  // namespace engine
