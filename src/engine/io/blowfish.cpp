#include "engine/io/blowfish.h"

#include <fmt/format.h>
#include <nettle/blowfish.h>

namespace engine {

struct Blowfish::Schedule {
  blowfish_ctx context;
};

Blowfish::Blowfish() : schedule_(std::make_unique<Schedule>()) {}
Blowfish::~Blowfish() = default;
Blowfish::Blowfish(Blowfish&&) noexcept = default;
Blowfish& Blowfish::operator=(Blowfish&&) noexcept = default;

Result<Blowfish> Blowfish::Create(std::span<const uint8_t> key) {
  if (key.size() < kMinKeyBytes || key.size() > kMaxKeyBytes) {
    return Result<Blowfish>::Failure(
        fmt::format("blowfish: a key has {} to {} bytes, not {}", kMinKeyBytes, kMaxKeyBytes, key.size()));
  }
  Blowfish cipher;
  // The return value only flags a weak key; the schedule is complete either way, and the keys we are given are
  // fixed by the other side, so a weak one must still work.
  static_cast<void>(blowfish_set_key(&cipher.schedule_->context, key.size(), key.data()));
  return cipher;
}

namespace {

template <class Step>
Result<std::vector<uint8_t>> InBlocks(std::span<const uint8_t> input, Step step) {
  if (input.size() % Blowfish::kBlockBytes != 0) {
    return Result<std::vector<uint8_t>>::Failure(
        fmt::format("blowfish: {} bytes is not a whole number of {}-byte blocks", input.size(), Blowfish::kBlockBytes));
  }
  std::vector<uint8_t> output(input.size());
  if (!input.empty()) step(output.data(), input.data(), input.size());
  return output;
}

}  // namespace

Result<std::vector<uint8_t>> Blowfish::EncryptEcb(std::span<const uint8_t> plain) const {
  return InBlocks(plain, [this](uint8_t* out, const uint8_t* in, size_t size) {
    blowfish_encrypt(&schedule_->context, size, out, in);
  });
}

Result<std::vector<uint8_t>> Blowfish::DecryptEcb(std::span<const uint8_t> cipher) const {
  return InBlocks(cipher, [this](uint8_t* out, const uint8_t* in, size_t size) {
    blowfish_decrypt(&schedule_->context, size, out, in);
  });
}

}  // namespace engine
