#pragma once

#include "engine/base/math.h"
#include "engine/base/result.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// RGBA pixels, 8 bits a channel, rows top-down: screen read-backs, decoded PNGs and pictures made in code.
struct Image {
  /// The most pixels a decoded picture may have (64 MiB of RGBA): far above any picture the game shows.
  static constexpr int64_t kMaxDecodedPixels = int64_t{4096} * 4096;

  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  Image() = default;
  Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}

  bool Empty() const { return width == 0 || height == 0; }
  uint8_t* At(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
  const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
  /// The pixel at (x, y) from the top left, as a colour 0..1.
  Color Pixel(int x, int y) const;
  void SetPixel(int x, int y, const Color& color);

  /// Half the size in each direction, each pixel the mean of a 2 x 2 block (an odd last row or column is dropped).
  Image Halved() const;

  /// PNG file bytes.
  std::vector<uint8_t> EncodePng() const;
  Status WritePng(const std::string& path) const;
  /// Decodes PNG (or any format the image decoder knows) bytes; `name` goes into the error. A PNG with a chunk that
  /// claims more bytes than the file holds, or a picture of more than kMaxDecodedPixels, is refused before any
  /// decoding.
  static Result<Image> DecodePng(std::span<const uint8_t> bytes, std::string_view name);
  /// The width and height a picture's header gives, without decoding it; `name` goes into the error.
  static Result<IVec2> ReadSize(std::span<const uint8_t> bytes, std::string_view name);
};

}  // namespace engine
