#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace engine {

/// The keyed MD5 message authentication code (HMAC with MD5, 16 bytes). Keys of any length are accepted.
std::array<uint8_t, 16> HmacMd5(std::span<const uint8_t> key, std::span<const uint8_t> message);

}  // namespace engine
