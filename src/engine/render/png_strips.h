#pragma once

#include "engine/base/result.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace engine {

/// Reads a PNG file a few rows at a time, as RGBA with 8 bits a channel whatever the file stores (palette, grey, no
/// alpha, 16 bits), so that a large picture need never lie whole in memory: only the rows asked for, the decoder's
/// window and one row of its own. An interlaced file cannot be read that way and is decoded whole on opening, then
/// handed out the same.
class PngStrips {
 public:
  /// Opens `path` and reads its header; fails, naming the file, if it is missing or not a PNG.
  static Result<PngStrips> Open(const std::string& path);

  PngStrips(PngStrips&&) noexcept;
  PngStrips& operator=(PngStrips&&) noexcept;
  ~PngStrips();

  int Width() const;
  int Height() const;
  /// Rows not yet read.
  int RowsLeft() const;
  /// Decodes the next rows, top-down, into `out`: as many whole rows (Width() * 4 bytes each) as fit, at most those
  /// left. Returns how many; fails, naming the file, if its data is broken or cut short.
  Result<int> Read(std::span<uint8_t> out);

  /// The decoder's state, kept apart so that the library's header stays out of this one.
  struct Decoder;

 private:
  explicit PngStrips(std::unique_ptr<Decoder> decoder);
  std::unique_ptr<Decoder> decoder_;
};

/// Whether `bytes` begin as a PNG file does.
bool IsPng(std::span<const uint8_t> bytes);

}  // namespace engine
