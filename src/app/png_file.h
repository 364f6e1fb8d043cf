#pragma once

#include "engine/base/result.h"

#include <cstdint>
#include <span>
#include <string>

namespace app {

/// Writes RGBA pixels, rows top first, as a PNG file.
engine::Status WritePng(const std::string& path, int width, int height, std::span<const uint8_t> rgba);

}  // namespace app
