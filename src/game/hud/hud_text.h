#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// The texts the HUD and the end of a run write: translations and numbers with the player's thousands separator.
namespace hud {

/// The translation of `key`, or the key itself without translations loaded.
std::string Translate(std::string_view key);
/// `value` with the separator of "num_separator" (default ",") between thousands: 12,345.
std::string FormatNumber(int64_t value);
/// The same with a given separator.
std::string FormatNumber(int64_t value, std::string_view separator);

}  // namespace hud
