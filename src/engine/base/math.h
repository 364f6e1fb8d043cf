#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace engine {

// Space is left-handed: +x right, +y up, +z forward. Angles are in degrees wherever a person sets them.
using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using IVec2 = glm::ivec2;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// A linear RGBA colour, each channel 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1) : r(red), g(green), b(blue), a(alpha) {}
  /// From 0xRRGGBB or 0xRRGGBBAA written as text ("#ff8800", "#ff880080").
  static bool Parse(std::string_view text, Color& out);

  Vec4 ToVec4() const { return {r, g, b, a}; }
  Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  friend bool operator==(const Color&, const Color&) = default;
};

Color Lerp(const Color& a, const Color& b, float t);

inline constexpr float kDegToRad = 0.017453292519943295f;
inline constexpr float kRadToDeg = 57.29577951308232f;

inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};

/// The rotation of Euler angles in degrees, applied about z, then x, then y.
Quat FromEuler(const Vec3& degrees);
/// The Euler angles of a rotation, each in [0, 360).
Vec3 ToEuler(const Quat& rotation);
/// The rotation that turns +z toward `forward` with +y as near `up` as it can be. Identity for a zero vector.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
/// Rotation of `degrees` about `axis`.
Quat AngleAxis(float degrees, const Vec3& axis);

/// Spherical interpolation; the factor is clamped to [0, 1].
Quat Slerp(const Quat& a, const Quat& b, float t);
/// Linear interpolation; the factor is clamped to [0, 1].
inline float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
inline float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }
/// Moves `current` toward `target` by at most `maxStep`.
float MoveTowards(float current, float target, float maxStep);
/// Rounds half to even, as the track's rounding expects.
int RoundToInt(float value);

/// Transforms a point by a matrix.
inline Vec3 TransformPoint(const Mat4& m, const Vec3& p) { return Vec3(m * Vec4(p, 1)); }
inline Vec3 TransformVector(const Mat4& m, const Vec3& v) { return Vec3(m * Vec4(v, 0)); }
/// The matrix of a translation, rotation and scale, in that order of application from the right: T * R * S.
Mat4 Compose(const Vec3& position, const Quat& rotation, const Vec3& scale);

}  // namespace engine
