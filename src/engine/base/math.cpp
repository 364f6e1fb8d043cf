/*
 * Reads colours from text and converts rotations between Euler angles, quaternions and matrices,
 * with a few interpolation and rounding helpers. FromEuler and ToEuler are a pair built on the
 * same axis order, so a change to one has to be matched in the other. Angles come in and go out in
 * degrees; radians appear only inside.
 */
#include "engine/base/math.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace engine {

bool Color::Parse(std::string_view text, Color& out) {
  if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9)) return false;
  unsigned value = 0;
  auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), value, 16);
  // from_chars stops at the first character that is no hex digit, so "#12345g" is caught by the
  // end check, not by the error code.
  if (error != std::errc() || end != text.data() + text.size()) return false;
  // Six digits mean opaque: "#ff8800" reads as 0xff8800 and becomes 0xff8800ff.
  if (text.size() == 7) value = (value << 8) | 0xff;
  out = {((value >> 24) & 0xff) / 255.0f, ((value >> 16) & 0xff) / 255.0f, ((value >> 8) & 0xff) / 255.0f,
         (value & 0xff) / 255.0f};
  return true;
}

Color Lerp(const Color& a, const Color& b, float t) {
  t = Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Quat AngleAxis(float degrees, const Vec3& axis) { return glm::angleAxis(degrees * kDegToRad, glm::normalize(axis)); }

Quat FromEuler(const Vec3& degrees) {
  // Applied z first, then x, then y: the product reads right to left.
  return AngleAxis(degrees.y, kUp) * AngleAxis(degrees.x, kRight) * AngleAxis(degrees.z, kForward);
}

namespace {
float Wrap360(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0) wrapped += 360.0f;
  // A tiny negative angle plus 360 can round to exactly 360, which the half-open range excludes.
  if (wrapped >= 360.0f) wrapped = 0;
  return wrapped;
}
}  // namespace

Vec3 ToEuler(const Quat& q) {
  // Inverse of FromEuler: R = Ry * Rx * Rz. Row 2 of R gives x and y; the z column gives z.
  const Mat4 m = glm::mat4_cast(glm::normalize(q));
  // glm is column-major: m[column][row].
  const float sinX = -m[2][1];
  float x, y, z;
  // Near x = 90 or -90 degrees, y and z turn about the same axis and can't be told apart, so the
  // other branch gives the whole turn to y and sets z to 0.
  if (std::abs(sinX) < 0.9999f) {
    x = std::asin(std::clamp(sinX, -1.0f, 1.0f));
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    x = sinX > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {Wrap360(x * kRadToDeg), Wrap360(y * kRadToDeg), Wrap360(z * kRadToDeg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  const float length = glm::length(forward);
  if (length < 1e-6f) return Quat(1, 0, 0, 0);
  const Vec3 f = forward / length;
  Vec3 r = glm::cross(up, f);
  // With up parallel to forward the cross product vanishes, so another axis stands in: kUp, or
  // kRight when forward itself is nearly vertical.
  if (glm::length(r) < 1e-6f) r = glm::cross(std::abs(f.y) < 0.9f ? kUp : kRight, f);
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 basis(r, u, f);  // columns: the images of +x, +y and +z
  return glm::normalize(glm::quat_cast(basis));
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, Clamp01(t)); }

float MoveTowards(float current, float target, float maxStep) {
  if (std::abs(target - current) <= maxStep) return target;
  return current + (target > current ? maxStep : -maxStep);
}

int RoundToInt(float value) { return static_cast<int>(std::nearbyint(value)); }

Mat4 Compose(const Vec3& position, const Quat& rotation, const Vec3& scale) {
  Mat4 m = glm::mat4_cast(rotation);
  // Scaling the columns equals multiplying by a scale matrix on the right, so scale acts before
  // rotation.
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = Vec4(position, 1);
  return m;
}

}  // namespace engine
