#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

/// The keys the game reads. Escape, and a phone's back button, are Back.
enum class Key : uint8_t {
  Unknown,
  Left,
  Right,
  Up,
  Down,
  Back,
  Space,
  Return,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
};

inline constexpr int kKeyCount = static_cast<int>(Key::Z) + 1;

/// By the names scripts use: "left", "right", "up", "down", "back" (or "escape"), "space", "return", "a" to "z".
std::optional<Key> KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

}  // namespace engine
