#pragma once

#include "engine/base/result.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

/// A JSON value: null, boolean, 64-bit integer, float, string, array, or object whose members keep their order.
/// Absent and null differ: Find gives nullptr for a missing member and a null value for `"key": null`.
class Json {
 public:
  enum class Type { Null, Bool, Int, Float, String, Array, Object };
  using Items = std::vector<Json>;
  using Members = std::vector<std::pair<std::string, Json>>;

  Json() = default;
  Json(std::nullptr_t) {}                                       // NOLINT: values convert implicitly
  Json(bool value) : value_(value) {}                           // NOLINT
  Json(int value) : value_(int64_t{value}) {}                   // NOLINT
  Json(long value) : value_(int64_t{value}) {}                  // NOLINT
  Json(long long value) : value_(int64_t{value}) {}             // NOLINT
  Json(double value) : value_(value) {}                         // NOLINT
  Json(std::string value) : value_(std::move(value)) {}         // NOLINT
  Json(std::string_view value) : value_(std::string(value)) {}  // NOLINT
  Json(const char* value) : value_(std::string(value)) {}       // NOLINT
  static Json Array(Items items = {});
  static Json Object(Members members = {});

  /// Parses one JSON document; the error gives the position and the cause.
  static Result<Json> Parse(std::string_view text);
  /// Compact text: members in order, integers in decimal, and every character outside printable ASCII written as
  /// \u and four lower-case hex digits (UTF-16 pairs beyond the first plane).
  std::string Dump() const;

  Type GetType() const { return static_cast<Type>(value_.index()); }
  bool IsNull() const { return GetType() == Type::Null; }
  bool IsBool() const { return GetType() == Type::Bool; }
  bool IsInt() const { return GetType() == Type::Int; }
  /// True for integers too: both are numbers.
  bool IsNumber() const { return IsInt() || GetType() == Type::Float; }
  bool IsString() const { return GetType() == Type::String; }
  bool IsArray() const { return GetType() == Type::Array; }
  bool IsObject() const { return GetType() == Type::Object; }

  /// The value, or the fallback when it has another type.
  bool AsBool(bool fallback = false) const;
  int64_t AsInt(int64_t fallback = 0) const;
  /// Integers convert.
  double AsFloat(double fallback = 0) const;
  std::string_view AsString(std::string_view fallback = {}) const;

  /// Objects: the member, or nullptr when it is absent (or this is no object).
  const Json* Find(std::string_view key) const;
  Json* Find(std::string_view key);
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }
  /// The member, or a shared null when it is absent, so that look-ups chain: json["a"]["b"].AsInt().
  const Json& operator[](std::string_view key) const;
  /// Sets a member, replacing one of the same key in place or appending. Anything but an object becomes an empty one
  /// first.
  Json& Set(std::string_view key, Json value);
  /// Removes a member; false when there was none.
  bool Erase(std::string_view key);
  /// Members of an object in order; empty for anything else.
  const Members& GetMembers() const;

  /// Arrays: the element, or a shared null past the end.
  const Json& operator[](size_t index) const;
  /// Appends to an array. Anything but an array becomes an empty one first.
  Json& Push(Json value);
  /// Elements of an array; empty for anything else.
  const Items& GetItems() const;

  /// Elements of an array or members of an object; 0 otherwise.
  size_t Size() const;

  bool operator==(const Json& other) const = default;

 private:
  std::variant<std::nullptr_t, bool, int64_t, double, std::string, Items, Members> value_;
};

}  // namespace engine
