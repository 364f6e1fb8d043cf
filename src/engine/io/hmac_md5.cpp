/*
 * Runs nettle's HMAC steps in their required order, key, message, then digest, on a local context,
 * so calls share no state.
 */
#include "engine/io/hmac_md5.h"

#include <nettle/hmac.h>

namespace engine {

std::array<uint8_t, 16> HmacMd5(std::span<const uint8_t> key, std::span<const uint8_t> message) {
  hmac_md5_ctx context;
  hmac_md5_set_key(&context, key.size(), key.data());
  hmac_md5_update(&context, message.size(), message.data());
  std::array<uint8_t, 16> digest{};
  hmac_md5_digest(&context, digest.size(), digest.data());
  return digest;
}

}  // namespace engine
