/*
 * Saves a picture through stb_image_write, turning a bad size or a failed write into a Status
 * naming the path.
 */
#include "app/png_file.h"

#include <fmt/format.h>
#include <stb_image_write.h>

namespace app {

engine::Status WritePng(const std::string& path, int width, int height, std::span<const uint8_t> rgba) {
  // Widened before multiplying, so this product can't overflow int; a 2x3 picture needs exactly 24
  // bytes.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    return engine::Status::Failure(fmt::format("{}: no picture to save ({}x{})", path, width, height));
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    return engine::Status::Failure(fmt::format("{}: could not write the picture", path));
  }
  return {};
}

}  // namespace app
