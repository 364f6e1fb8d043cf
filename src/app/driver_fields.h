#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace engine {
class World;
}

namespace app {

/// A value that the driver reads off the running game: a flag, a count, a measure or a name.
using FieldValue = std::variant<bool, int64_t, double, std::string>;

/// The named values that the driver's `state`, `until` and `expect` read. The driver adds the engine's own
/// (`objects`, `errors`, `hash`); the app adds the game's as the game grows:
///   DriverFields::Add("runState", [](engine::World& world) -> FieldValue { ... });
/// A reader only reads: it must not change the game.
class DriverFields {
 public:
  using Reader = std::function<FieldValue(engine::World&)>;
  struct Field {
    std::string name;
    Reader read;
  };

  /// Adds a field, or replaces the reader of one of the same name. `state` prints fields in the order added.
  static void Add(std::string name, Reader read);
  /// The field of that name, or null.
  static const Field* Find(std::string_view name);
  static std::span<const Field> All();
  /// Forgets every field, so that tests start from none.
  static void Reset();
};

/// The text of a value as a script would write it: true, 12, 0.5, StartPage.
std::string FieldText(const FieldValue& value);

}  // namespace app
