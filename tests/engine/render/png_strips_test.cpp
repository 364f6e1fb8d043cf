/*
 * Checks that a PNG read strip by strip gives the same RGBA however the file stores it, and that
 * unreadable files fail with a message naming them. Pictures are made up from a formula, laid out
 * as file rows, encoded in memory by libpng and written to a temporary folder, from which the
 * reader opens them. What it returns is compared with values worked out from the same formula, so
 * the code that lays out rows and the code that predicts pixels must change together.
 */
#include "engine/render/png_strips.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <png.h>

#include <unistd.h>
#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine::testing {
namespace {

using ::testing::HasSubstr;

/// How a picture is stored in its file: the PNG colour type, bits a channel, and whether it is interlaced.
struct Stored {
  // Used only in failure messages, to tell which case went wrong.
  const char* name;
  int colour;
  int depth;
  bool interlaced;
};

constexpr int kWidth = 7;
// Not a multiple of three, so reading three rows at a time ends with a short strip.
constexpr int kHeight = 10;
constexpr std::array<png_color, 4> kPalette{{{200, 10, 20}, {0, 128, 255}, {40, 40, 40}, {255, 255, 0}}};
// Written as the file's tRNS chunk. Entry 2 is fully transparent, yet its colour is still expected
// back unchanged.
constexpr std::array<png_byte, 4> kPaletteAlpha{255, 128, 0, 64};

/// One sample (0..255) of channel `c` at (x, y): different across pixels and channels.
uint8_t Sample(int x, int y, int c) { return static_cast<uint8_t>(x * 31 + y * 17 + c * 59); }

/// The RGBA that the reader must give at (x, y) for each way of storing the same samples.
std::array<uint8_t, 4> Expected(const Stored& stored, int x, int y) {
  // Samples wrap at 256: channel 3 at (6, 9) is 186 + 153 + 177 = 516, stored as 4. Depth plays no
  // part here, as a 16-bit sample must come back as its high byte.
  const uint8_t v = Sample(x, y, 0), a = Sample(x, y, 3);
  switch (stored.colour) {
    case PNG_COLOR_TYPE_GRAY: return {v, v, v, 255};
    case PNG_COLOR_TYPE_GRAY_ALPHA: return {v, v, v, a};
    case PNG_COLOR_TYPE_RGB: return {v, Sample(x, y, 1), Sample(x, y, 2), 255};
    case PNG_COLOR_TYPE_PALETTE: {
      // The same index formula as in FileRow; the two must stay equal.
      const int index = (x + y) % 4;
      return {kPalette[index].red, kPalette[index].green, kPalette[index].blue, kPaletteAlpha[index]};
    }
    default: return {v, Sample(x, y, 1), Sample(x, y, 2), a};
  }
}

int Channels(int colour) {
  switch (colour) {
    case PNG_COLOR_TYPE_GRAY: return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    // Stands for RGBA. Palette pictures never get here, since FileRow writes their single index
    // byte itself.
    default: return 4;
  }
}

/// The file's row `y` in its own layout: 16-bit samples repeat the 8-bit one in their low byte plus one, which the
/// reader drops.
std::vector<png_byte> FileRow(const Stored& stored, int y) {
  std::vector<png_byte> row;
  for (int x = 0; x < kWidth; ++x) {
    if (stored.colour == PNG_COLOR_TYPE_PALETTE) {
      row.push_back(static_cast<png_byte>((x + y) % 4));
      continue;
    }
    const int channels = Channels(stored.colour);
    for (int c = 0; c < channels; ++c) {
      // Grey with alpha has its alpha second in the file, but the value comes from channel 3,
      // where Expected takes it from.
      const int source = stored.colour == PNG_COLOR_TYPE_GRAY_ALPHA && c == 1 ? 3 : c;
      // PNG stores 16-bit samples high byte first, so this byte is the one that must survive.
      row.push_back(Sample(x, y, source));
      if (stored.depth == 16) row.push_back(static_cast<png_byte>(Sample(x, y, source) + 1));
    }
  }
  return row;
}

void AppendBytes(png_structp png, png_bytep data, png_size_t size) {
  // The vector that Encode registered as the I/O pointer; libpng calls this repeatedly, so bytes
  // are added at the end.
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

/// Writes the rows with libpng's own encoder; false if it reports an error.
bool Encode(const Stored& stored, png_bytep* rows, std::vector<uint8_t>& out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // With no error handler given, libpng reports an error by jumping back here with a nonzero
  // value, so this must come before the calls that write.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, AppendBytes, nullptr);
  png_set_IHDR(png, info, kWidth, kHeight, stored.depth, stored.colour,
               stored.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // The palette goes in after the header, which tells libpng the colour type, and the alphas after
  // the palette they belong to.
  if (stored.colour == PNG_COLOR_TYPE_PALETTE) {
    png_set_PLTE(png, info, kPalette.data(), kPalette.size());
    png_set_tRNS(png, info, kPaletteAlpha.data(), kPaletteAlpha.size(), nullptr);
  }
  // Only the pointers are kept, so the caller's rows must live until png_write_png returns. That
  // call also makes the seven passes of an interlaced picture from these full rows.
  png_set_rows(png, info, rows);
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

class PngStripsTest : public ::testing::Test {
 protected:
  // The process id keeps test processes running at the same time out of each other's folders.
  PngStripsTest() : folder_(std::filesystem::temp_directory_path() / ("png_strips_" + std::to_string(getpid()))) {
    std::filesystem::create_directories(folder_);
  }
  ~PngStripsTest() override { std::filesystem::remove_all(folder_); }

  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = (folder_ / name).string();
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // its path is returned.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path;
  }

  static std::vector<uint8_t> File(const Stored& stored) {
    std::vector<std::vector<png_byte>> rows;
    std::vector<png_bytep> pointers;
    for (int y = 0; y < kHeight; ++y) rows.push_back(FileRow(stored, y));
    for (auto& row : rows) pointers.push_back(row.data());
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(Encode(stored, pointers.data(), bytes)) << stored.name;
    return bytes;
  }

 private:
  std::filesystem::path folder_;
};

TEST_F(PngStripsTest, EveryWayOfStoringAPictureReadsAsTheSameRgbaInStripsOfWholeRows) {
  const Stored cases[] = {
      {"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, false},
      {"rgb", PNG_COLOR_TYPE_RGB, 8, false},
      {"grey", PNG_COLOR_TYPE_GRAY, 8, false},
      {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false},
      {"palette", PNG_COLOR_TYPE_PALETTE, 8, false},
      {"16 bits", PNG_COLOR_TYPE_RGB_ALPHA, 16, false},
      {"16-bit grey", PNG_COLOR_TYPE_GRAY, 16, false},
      {"interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, true},
      {"interlaced palette", PNG_COLOR_TYPE_PALETTE, 8, true},
  };
  for (const Stored& stored : cases) {
    auto strips = PngStrips::Open(Write("picture.png", File(stored)));
    ASSERT_TRUE(strips) << stored.name << ": " << strips.Error();
    EXPECT_EQ(strips->Width(), kWidth);
    EXPECT_EQ(strips->Height(), kHeight);
    // Room for three rows and a half: strips of 3, 3, 3 and the last 1.
    std::vector<uint8_t> buffer(kWidth * 4 * 3 + kWidth * 2);
    std::vector<int> counts;
    std::vector<uint8_t> pixels;
    while (strips->RowsLeft() > 0) {
      // A row takes 7 * 4 = 28 bytes and the buffer holds 98, so three rows fit and the last 14
      // bytes must not receive half a row.
      const auto read = strips->Read(buffer);
      ASSERT_TRUE(read) << stored.name << ": " << read.Error();
      counts.push_back(read.Value());
      // Copies only the rows just read; after the last strip, the buffer beyond its first 28 bytes
      // is not part of the result.
      pixels.insert(pixels.end(), buffer.begin(), buffer.begin() + read.Value() * kWidth * 4);
    }
    EXPECT_THAT(counts, ::testing::ElementsAre(3, 3, 3, 1)) << stored.name;
    // Stops the test on a short result, since the comparison below indexes all 280 bytes.
    ASSERT_EQ(pixels.size(), static_cast<size_t>(kWidth * kHeight * 4)) << stored.name;
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const auto want = Expected(stored, x, y);
        // Counted rather than checked one by one, so a bad case gives one failure instead of up to
        // 70.
        wrong += !std::equal(want.begin(), want.end(), pixels.begin() + (y * kWidth + x) * 4);
      }
    }
    EXPECT_EQ(wrong, 0) << stored.name << ": pixels unlike the file's";
  }
}

TEST_F(PngStripsTest, AFileThatIsMissingForeignOrBrokenFailsNamingIt) {
  // This file exists but is empty, so it opens and fails on its content, unlike the next path.
  EXPECT_THAT(PngStrips::Open(Write("none.png", {})).Error(), HasSubstr("none.png: not a PNG file"));
  EXPECT_THAT(PngStrips::Open("/nonexistent/gone.png").Error(), HasSubstr("gone.png: cannot open"));
  EXPECT_THAT(PngStrips::Open(Write("text.png", {'h', 'e', 'l', 'l', 'o', ' ', 'p', 'n', 'g', '!'})).Error(),
              HasSubstr("text.png: not a PNG file"));

  // Cut inside the picture's data: the header reads, the rows fail partway, and the next read fails again.
  std::vector<uint8_t> bytes = File({"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, false});
  const std::string data = "IDAT";
  // Offset of the chunk's type name. The four bytes before it hold the data length, high byte
  // first, and the data starts four bytes after it.
  const auto chunk = std::search(bytes.begin(), bytes.end(), data.begin(), data.end()) - bytes.begin();
  // The two low bytes of the length are enough for a picture of 280 bytes.
  const size_t length = static_cast<size_t>(bytes[chunk - 2]) << 8 | bytes[chunk - 1];
  bytes.resize(chunk + 4 + length / 2);
  auto cut = PngStrips::Open(Write("cut.png", bytes));
  ASSERT_TRUE(cut) << cut.Error();
  // Room for all ten rows, so a single read has to run into the cut.
  std::vector<uint8_t> buffer(kWidth * 4 * kHeight);
  const auto read = cut->Read(buffer);
  ASSERT_FALSE(read);
  EXPECT_THAT(read.Error(), HasSubstr("cut.png: broken picture data"));

  // A header whose checksum is wrong.
  bytes = File({"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, false});
  // The signature, chunk length and type take 16 bytes and the width 4, so the height starts at
  // 20. The flip turns 10 into 16777226 while the stored checksum stays that of the old header.
  bytes[20] ^= 0x01;  // the height's high byte, inside the header chunk
  EXPECT_THAT(PngStrips::Open(Write("crc.png", bytes)).Error(), HasSubstr("crc.png: not a readable PNG header"));
}

}  // namespace
}  // namespace engine::testing
