/*
 * Turns bytes into base64 or hexadecimal text and back with nettle, sizing each buffer with
 * nettle's own length macros before the call that fills it.
 */
#include "engine/io/text_encoding.h"

#include <nettle/base16.h>
#include <nettle/base64.h>

namespace engine {

std::string Base64Encode(std::span<const uint8_t> bytes) {
  std::string text(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
  base64_encode_raw(text.data(), bytes.size(), bytes.data());
  return text;
}

Result<std::vector<uint8_t>> Base64Decode(std::string_view text) {
  // The size is an upper bound, since padding and white space take up text but yield no bytes.
  // "TQ==" has 4 characters, so 3 bytes are reserved, 1 is written and the resize below cuts the
  // rest.
  std::vector<uint8_t> bytes(BASE64_DECODE_LENGTH(text.size()));
  base64_decode_ctx context;
  base64_decode_init(&context);
  size_t length = bytes.size();
  if (!base64_decode_update(&context, &length, bytes.data(), text.size(), text.data()) ||
      !base64_decode_final(&context)) {
    return Result<std::vector<uint8_t>>::Failure("base64: not valid base64 text");
  }
  bytes.resize(length);
  return bytes;
}

std::string HexEncode(std::span<const uint8_t> bytes) {
  std::string text(BASE16_ENCODE_LENGTH(bytes.size()), '\0');
  base16_encode_update(text.data(), bytes.size(), bytes.data());
  return text;
}

Result<std::vector<uint8_t>> HexDecode(std::string_view text) {
  std::vector<uint8_t> bytes(BASE16_DECODE_LENGTH(text.size()));
  base16_decode_ctx context;
  base16_decode_init(&context);
  size_t length = bytes.size();
  // The final call rejects text that stops after half a byte, such as "abc".
  if (!base16_decode_update(&context, &length, bytes.data(), text.size(), text.data()) ||
      !base16_decode_final(&context)) {
    return Result<std::vector<uint8_t>>::Failure("hex: not valid hexadecimal text");
  }
  bytes.resize(length);
  return bytes;
}

}  // namespace engine
