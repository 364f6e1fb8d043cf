#pragma once

#include "engine/base/result.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {

/// The Blowfish block cipher in ECB mode: each 8-byte block is enciphered on its own, with no padding added.
class Blowfish {
 public:
  static constexpr size_t kBlockBytes = 8;
  static constexpr size_t kMinKeyBytes = 4;
  static constexpr size_t kMaxKeyBytes = 56;

  /// Fails unless the key has kMinKeyBytes to kMaxKeyBytes bytes.
  static Result<Blowfish> Create(std::span<const uint8_t> key);

  ~Blowfish();
  Blowfish(Blowfish&&) noexcept;
  Blowfish& operator=(Blowfish&&) noexcept;

  /// Fails unless the data is a whole number of blocks.
  Result<std::vector<uint8_t>> EncryptEcb(std::span<const uint8_t> plain) const;
  Result<std::vector<uint8_t>> DecryptEcb(std::span<const uint8_t> cipher) const;

 private:
  Blowfish();
  struct Schedule;
  std::unique_ptr<Schedule> schedule_;
};

}  // namespace engine
