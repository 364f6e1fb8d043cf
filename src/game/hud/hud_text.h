#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// The numbers the HUD and the end of a run write, with the player's thousands separator (texts by their key are
/// `LocaleText`'s).
namespace hud {

/// `value` with the shell's separator between thousands (without the shell, that of "num_separator", by default
/// ","): 12,345.
std::string FormatNumber(int64_t value);
/// The same with a given separator.
std::string FormatNumber(int64_t value, std::string_view separator);

}  // namespace hud
