#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

namespace engine {

/// One name of an enumeration. A type takes part by declaring, beside itself,
///   constexpr std::span<const EnumEntry<E>> EnumNamesOf(E) { return kENames; }
/// which scene fields, saved values and logs then use.
template <class E>
struct EnumEntry {
  E value;
  std::string_view name;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
  { EnumNamesOf(e) } -> std::convertible_to<std::span<const EnumEntry<E>>>;
};

/// The name of a value, or "" when it has none.
template <NamedEnum E>
std::string_view EnumName(E value) {
  for (const auto& entry : EnumNamesOf(E{})) {
    if (entry.value == value) return entry.name;
  }
  return {};
}

template <NamedEnum E>
std::optional<E> ParseEnum(std::string_view name) {
  for (const auto& entry : EnumNamesOf(E{})) {
    if (entry.name == name) return entry.value;
  }
  return std::nullopt;
}

}  // namespace engine
