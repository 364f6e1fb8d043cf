#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// An interned string: message names, tags and other identifiers that are compared often. Two Names are equal when
/// their texts are. The empty Name has id 0. Interning is process-wide and never forgets.
class Name {
 public:
  constexpr Name() = default;
  Name(std::string_view text);  // NOLINT: implicit on purpose, so "OnPause" passes where a Name is expected
  Name(const char* text) : Name(std::string_view(text)) {}
  Name(const std::string& text) : Name(std::string_view(text)) {}

  std::string_view Text() const;
  uint32_t Id() const { return id_; }
  bool Empty() const { return id_ == 0; }

  friend bool operator==(Name a, Name b) { return a.id_ == b.id_; }
  friend auto operator<=>(Name a, Name b) { return a.id_ <=> b.id_; }

 private:
  uint32_t id_ = 0;
};

}  // namespace engine

template <>
struct std::hash<engine::Name> {
  size_t operator()(engine::Name name) const noexcept { return name.Id() * 0x9E3779B97F4A7C15ull; }
};
