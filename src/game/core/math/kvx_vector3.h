/*
 * Defines the vector used across the math code, passed by value and converted implicitly to and
 * from the engine's own. Operators return new vectors, and the mutators at the end are written in
 * terms of them. Lengths and distances come in squared and plain forms, and component comparisons
 * in All and Any forms. The unit directions are constants defined below the class.
 */
#pragma once

#include "engine/base/math.h"
#include "game/core/math/kvx_math.h"

#include <string>
#include <string_view>

namespace KVX::Math {

/// The framework's three-float vector. Right-handed cross product; angles in degrees.
struct KVXVector3 {
  float x = 0, y = 0, z = 0;

  constexpr KVXVector3() = default;
  constexpr KVXVector3(float x, float y) : x(x), y(y), z(0) {}
  constexpr KVXVector3(float x, float y, float z) : x(x), y(y), z(z) {}
  // Implicit in both directions, so engine calls take and return these vectors without casts.
  constexpr KVXVector3(const engine::Vec3& v) : x(v.x), y(v.y), z(v.z) {}  // NOLINT: converts at the boundary
  constexpr operator engine::Vec3() const { return {x, y, z}; }            // NOLINT

  // Declared here and defined after the class, since a constexpr value of the type needs the
  // complete type.
  static const KVXVector3 zero, one, right, left, up, down, forward, back;

  // Enough for comparing lengths and cheaper than magnitude; compare it with a squared limit.
  float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  // Works on a copy, and a near-zero vector comes back unscaled, so callers can't count on length
  // 1.
  KVXVector3 normalized() const {
    KVXVector3 copy = *this;
    copy.Normalize();
    return copy;
  }
  /// Scales to length 1 and returns the old length; a (near) zero vector is left as it is, and gives 0.
  float Normalize();

  friend constexpr KVXVector3 operator+(KVXVector3 a, KVXVector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend constexpr KVXVector3 operator-(KVXVector3 a, KVXVector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend constexpr KVXVector3 operator-(KVXVector3 a) { return {-a.x, -a.y, -a.z}; }
  friend constexpr KVXVector3 operator*(KVXVector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend constexpr KVXVector3 operator*(float s, KVXVector3 a) { return {a.x * s, a.y * s, a.z * s}; }
  // One division, then three multiplications. s must not be 0: components turn infinite, or NaN
  // where they were 0.
  friend KVXVector3 operator/(KVXVector3 a, float s) { return a * (1.0f / s); }
  // Exact comparison without tolerance; results of arithmetic are better compared by SqrDistance.
  friend constexpr bool operator==(KVXVector3 a, KVXVector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

  static float Dot(KVXVector3 a, KVXVector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Swapping the arguments flips the sign. right × up is (0, 0, 1), which is forward, and up ×
  // right is back.
  static KVXVector3 Cross(KVXVector3 a, KVXVector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  // The unsigned angle, 0 to 180 degrees; it doesn't tell to which side v1 lies.
  static float Angle(KVXVector3 v0, KVXVector3 v1);
  static float Distance(KVXVector3 a, KVXVector3 b) { return (a - b).magnitude(); }
  // Compare with the square of the distance meant: for within 3 units, test against 9.
  static float SqrDistance(KVXVector3 a, KVXVector3 b) { return (a - b).sqrMagnitude(); }
  static KVXVector3 Lerp(KVXVector3 from, KVXVector3 to, float t);
  /// Turns `from` toward `to` by the fraction t of the angle between them; `to` when they are (near) parallel.
  static KVXVector3 Rotate(KVXVector3 from, KVXVector3 to, float t);
  /// `direction` turned by a random fraction of `angle` degrees about a random axis.
  static KVXVector3 RandomDirection(KVXVector3 direction, float angle);

  // True only if the comparison holds on each axis. This is no total order: for (0, 5, 0) and (1,
  // 1, 1) both LessAll and GreaterAll are false.
  static bool LessAll(KVXVector3 a, KVXVector3 b) { return a.x < b.x && a.y < b.y && a.z < b.z; }
  static bool LessEqualAll(KVXVector3 a, KVXVector3 b) { return a.x <= b.x && a.y <= b.y && a.z <= b.z; }
  static bool GreaterAll(KVXVector3 a, KVXVector3 b) { return a.x > b.x && a.y > b.y && a.z > b.z; }
  static bool GreaterEqualAll(KVXVector3 a, KVXVector3 b) { return a.x >= b.x && a.y >= b.y && a.z >= b.z; }
  // One axis is enough. Without NaN, LessAny is the exact opposite of GreaterEqualAll, which suits
  // tests for leaving a box.
  static bool LessAny(KVXVector3 a, KVXVector3 b) { return a.x < b.x || a.y < b.y || a.z < b.z; }
  static bool LessEqualAny(KVXVector3 a, KVXVector3 b) { return a.x <= b.x || a.y <= b.y || a.z <= b.z; }
  static bool GreaterAny(KVXVector3 a, KVXVector3 b) { return a.x > b.x || a.y > b.y || a.z > b.z; }
  static bool GreaterEqualAny(KVXVector3 a, KVXVector3 b) { return a.x >= b.x || a.y >= b.y || a.z >= b.z; }

  void Set(float newX, float newY, float newZ) { x = newX, y = newY, z = newZ; }
  void Negate() { *this = -*this; }
  void ScaleBy(float s) { *this = *this * s; }
  void IncrementBy(KVXVector3 v) { *this = *this + v; }
  void DecrementBy(KVXVector3 v) { *this = *this - v; }

  /// "x,y,z" in the invariant format; missing parts are 0.
  static KVXVector3 Parse(std::string_view text);
  // Adds parentheses and spaces that Parse does not strip, so this is meant for display, not for
  // storing.
  std::string ToString() const;
};

// constexpr fixes these values at compile time, so they can be used by other static initialisers.
inline constexpr KVXVector3 KVXVector3::zero{0, 0, 0};
inline constexpr KVXVector3 KVXVector3::one{1, 1, 1};
inline constexpr KVXVector3 KVXVector3::right{1, 0, 0};
inline constexpr KVXVector3 KVXVector3::left{-1, 0, 0};
inline constexpr KVXVector3 KVXVector3::up{0, 1, 0};
inline constexpr KVXVector3 KVXVector3::down{0, -1, 0};
inline constexpr KVXVector3 KVXVector3::forward{0, 0, 1};
inline constexpr KVXVector3 KVXVector3::back{0, 0, -1};

}  // namespace KVX::Math
