#include "engine/render/image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {
uint8_t ToByte(float value) { return static_cast<uint8_t>(std::lround(Clamp01(value) * 255.0f)); }

// Whether every chunk of a PNG claims no more bytes than the file holds; true for anything that is no PNG. The
// decoder reserves room for a chunk's claimed length before it reads it, so a hundred damaged bytes from a server
// could otherwise ask for gigabytes.
bool ChunksFit(std::span<const uint8_t> bytes) {
  static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  constexpr size_t kChunkHead = 8;    // length and type
  constexpr size_t kChunkFrame = 12;  // and the checksum after the data
  if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0) return true;
  // Every chunk whose length can be read must end within the file, its checksum included.
  for (size_t at = sizeof kSignature; at + kChunkHead <= bytes.size();) {
    const uint32_t length = uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 |
                            uint32_t{bytes[at + 3]};
    if (uint64_t{length} + kChunkFrame > bytes.size() - at) return false;
    if (std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0) return true;
    at += kChunkFrame + length;
  }
  return true;
}
}  // namespace

Color Image::Pixel(int x, int y) const {
  const uint8_t* p = At(x, y);
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Image::SetPixel(int x, int y, const Color& color) {
  uint8_t* p = At(x, y);
  p[0] = ToByte(color.r);
  p[1] = ToByte(color.g);
  p[2] = ToByte(color.b);
  p[3] = ToByte(color.a);
}

Image Image::Halved() const {
  Image half(width / 2, height / 2);
  for (int y = 0; y < half.height; ++y) {
    for (int x = 0; x < half.width; ++x) {
      const uint8_t* a = At(2 * x, 2 * y);
      const uint8_t* b = At(2 * x + 1, 2 * y);
      const uint8_t* c = At(2 * x, 2 * y + 1);
      const uint8_t* d = At(2 * x + 1, 2 * y + 1);
      uint8_t* out = half.At(x, y);
      for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>((a[i] + b[i] + c[i] + d[i] + 2) / 4);
    }
  }
  return half;
}

std::vector<uint8_t> Image::EncodePng() const {
  std::vector<uint8_t> bytes;
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(context);
        const auto* begin = static_cast<const uint8_t*>(data);
        out->insert(out->end(), begin, begin + size);
      },
      &bytes, width, height, 4, rgba.data(), width * 4);
  return bytes;
}

Status Image::WritePng(const std::string& path) const {
  if (Empty()) return Status::Failure(path + ": the picture is empty");
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    return Status::Failure(path + ": cannot write the PNG file");
  }
  return {};
}

namespace {

/// Why these bytes must not go to the decoder, or empty. The decoder trusts a PNG chunk's declared length and
/// reserves it before reading, so a few bytes that claim a chunk of a gigabyte would take a gigabyte; and it reserves
/// a picture's pixels from its header.
std::string Undecodable(std::span<const uint8_t> bytes) {
  if (!ChunksFit(bytes)) return "a chunk runs past the end of the file";
  int w = 0, h = 0, channels = 0;
  if (stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels) &&
      int64_t{w} * h > Image::kMaxDecodedPixels) {
    return fmt::format("{} x {} pixels is larger than any picture the game shows", w, h);
  }
  return {};
}

}  // namespace

Result<Image> Image::DecodePng(std::span<const uint8_t> bytes, std::string_view name) {
  if (const std::string why = Undecodable(bytes); !why.empty()) {
    return Result<Image>::Failure(fmt::format("{}: not a readable picture ({})", name, why));
  }
  int w = 0, h = 0, channels = 0;
  uint8_t* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!pixels)
    return Result<Image>::Failure(fmt::format("{}: not a readable picture ({})", name, stbi_failure_reason()));
  if (w <= 0 || h <= 0) {
    // Some formats the decoder knows may declare no pixels at all.
    stbi_image_free(pixels);
    return Result<Image>::Failure(fmt::format("{}: a picture of no pixels", name));
  }
  Image image(w, h);
  std::memcpy(image.rgba.data(), pixels, image.rgba.size());
  stbi_image_free(pixels);
  return image;
}

Result<IVec2> Image::ReadSize(std::span<const uint8_t> bytes, std::string_view name) {
  IVec2 size{0, 0};
  int channels = 0;
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &size.x, &size.y, &channels)) {
    return Result<IVec2>::Failure(fmt::format("{}: not a readable picture ({})", name, stbi_failure_reason()));
  }
  return size;
}

}  // namespace engine
