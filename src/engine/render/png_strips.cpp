#include "engine/render/png_strips.h"

#include <fmt/format.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace engine {

struct PngStrips::Decoder {
  std::string path;
  FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  int width = 0;
  int height = 0;
  int next = 0;
  /// An interlaced file's pixels, decoded whole; empty for a file read row by row.
  std::vector<uint8_t> whole;
  std::array<char, 256> error{};

  ~Decoder() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (file) std::fclose(file);
  }
  size_t RowBytes() const { return static_cast<size_t>(width) * 4; }
};

namespace {

using Decoder = PngStrips::Decoder;

void OnError(png_structp png, png_const_charp message) {
  auto* decoder = static_cast<Decoder*>(png_get_error_ptr(png));
  std::snprintf(decoder->error.data(), decoder->error.size(), "%s", message);
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// The functions below run under the decoder's error jump, which skips their frames: they hold nothing that needs
// destroying, and the caller reads the message from the decoder.

/// Reads the header and sets the transforms to RGBA 8; false on an error.
bool ReadHeader(Decoder& decoder, bool& interlaced) {
  png_structp png = decoder.png;
  png_infop info = decoder.info;
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, decoder.file);
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);
  png_uint_32 width = 0, height = 0;
  int depth = 0, colour = 0, interlace = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
  // Palettes, grey under 8 bits and transparency chunks become 8-bit channels with alpha; 16 bits keep their high
  // byte; what has no alpha is given an opaque one.
  png_set_expand(png);
  png_set_strip_16(png);
  if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  if (!(colour & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS)) {
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
  }
  interlaced = interlace != PNG_INTERLACE_NONE;
  if (interlaced) png_set_interlace_handling(png);
  png_read_update_info(png, info);
  decoder.width = static_cast<int>(width);
  decoder.height = static_cast<int>(height);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) png_error(png, "unexpected row layout");
  return true;
}

bool ReadRows(Decoder& decoder, uint8_t* out, int rows) {
  png_structp png = decoder.png;
  if (setjmp(png_jmpbuf(png))) return false;
  for (int row = 0; row < rows; ++row) png_read_row(png, out + row * decoder.RowBytes(), nullptr);
  return true;
}

bool ReadWhole(Decoder& decoder, png_bytep* rows) {
  png_structp png = decoder.png;
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  return true;
}

std::string Failure(const Decoder& decoder, std::string_view what) {
  return fmt::format("{}: {} ({})", decoder.path, what, decoder.error.data());
}

}  // namespace

bool IsPng(std::span<const uint8_t> bytes) { return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0; }

Result<PngStrips> PngStrips::Open(const std::string& path) {
  using R = Result<PngStrips>;
  auto decoder = std::make_unique<Decoder>();
  decoder->path = path;
  decoder->file = std::fopen(path.c_str(), "rb");
  if (!decoder->file) return R::Failure(path + ": cannot open the picture");
  std::array<uint8_t, 8> signature{};
  if (std::fread(signature.data(), 1, signature.size(), decoder->file) != signature.size() || !IsPng(signature)) {
    return R::Failure(path + ": not a PNG file");
  }
  decoder->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, decoder.get(), OnError, OnWarning);
  if (decoder->png) decoder->info = png_create_info_struct(decoder->png);
  if (!decoder->info) return R::Failure(path + ": out of memory for the PNG decoder");
  bool interlaced = false;
  if (!ReadHeader(*decoder, interlaced)) return R::Failure(Failure(*decoder, "not a readable PNG header"));
  if (interlaced) {
    // Each pass lands on rows all over the picture: only the whole of it can be handed out in order.
    decoder->whole.resize(decoder->RowBytes() * decoder->height);
    std::vector<png_bytep> rows(decoder->height);
    for (int row = 0; row < decoder->height; ++row) rows[row] = decoder->whole.data() + row * decoder->RowBytes();
    if (!ReadWhole(*decoder, rows.data())) return R::Failure(Failure(*decoder, "broken picture data"));
  }
  return PngStrips(std::move(decoder));
}

PngStrips::PngStrips(std::unique_ptr<Decoder> decoder) : decoder_(std::move(decoder)) {}
PngStrips::PngStrips(PngStrips&&) noexcept = default;
PngStrips& PngStrips::operator=(PngStrips&&) noexcept = default;
PngStrips::~PngStrips() = default;

int PngStrips::Width() const { return decoder_->width; }
int PngStrips::Height() const { return decoder_->height; }
int PngStrips::RowsLeft() const { return decoder_->height - decoder_->next; }

Result<int> PngStrips::Read(std::span<uint8_t> out) {
  Decoder& decoder = *decoder_;
  const int rows = std::min(RowsLeft(), static_cast<int>(out.size() / decoder.RowBytes()));
  if (!decoder.whole.empty()) {
    std::memcpy(out.data(), decoder.whole.data() + decoder.next * decoder.RowBytes(), rows * decoder.RowBytes());
  } else if (!ReadRows(decoder, out.data(), rows)) {
    return Result<int>::Failure(Failure(decoder, "broken picture data"));
  }
  decoder.next += rows;
  return rows;
}

}  // namespace engine
