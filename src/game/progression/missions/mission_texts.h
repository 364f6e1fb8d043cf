#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace torvane {

/// A text key in the player's language ("a+b": both, a space between); the empty key gives the empty text.
std::string MissionText(std::string_view key);
/// A goal with the language's thousands separator ("num_separator", "," by default).
std::string FormatMissionNumber(int64_t number);

}  // namespace torvane
