/*
 * Maps keys to names and back by using a key's number as an index: named keys first, in table
 * order, then the letters in a row. The enum and the table must change together.
 */
#include "engine/input/key.h"

#include <array>

namespace engine {

namespace {

constexpr std::array<std::string_view, static_cast<size_t>(Key::A)> kNamedKeys{"",     "left", "right", "up",
                                                                               "down", "back", "space", "return"};

// Lower-case letters, each a one-character view into this text.
constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz";

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
  // An alias in one direction only: KeyName gives "back" for this key.
  if (name == "escape") return Key::Back;
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
    return static_cast<Key>(static_cast<int>(Key::A) + (name[0] - 'a'));
  }
  // Slot 0 belongs to Unknown, which no name may yield.
  for (size_t i = 1; i < kNamedKeys.size(); ++i) {
    if (kNamedKeys[i] == name) return static_cast<Key>(i);
  }
  return std::nullopt;
}

std::string_view KeyName(Key key) {
  const auto index = static_cast<size_t>(key);
  if (index < kNamedKeys.size()) return kNamedKeys[index];
  if (index < static_cast<size_t>(kKeyCount)) return kLetters.substr(index - static_cast<size_t>(Key::A), 1);
  return {};
}

}  // namespace engine
