#pragma once

#include <string>
#include <string_view>

namespace engine {

/// The capitals of a UTF-8 text, letter by letter, for titles and buttons in any of the game's languages: ASCII,
/// Latin-1, Latin Extended-A, Greek and Cyrillic letters gain their capital; everything else, ß and malformed bytes
/// included, is kept as it is.
std::string UpperCase(std::string_view text);

}  // namespace engine
