#pragma once

#include "engine/base/result.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The bytes of a text, for the byte-oriented functions of io/.
inline std::span<const uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

/// Standard base64 with padding ("+/" alphabet).
std::string Base64Encode(std::span<const uint8_t> bytes);
/// Decodes standard base64; white space is skipped, anything else outside the alphabet is an error.
Result<std::vector<uint8_t>> Base64Decode(std::string_view text);

/// Lower-case hexadecimal, two digits per byte.
std::string HexEncode(std::span<const uint8_t> bytes);
/// Decodes hexadecimal of either case.
Result<std::vector<uint8_t>> HexDecode(std::string_view text);

}  // namespace engine
