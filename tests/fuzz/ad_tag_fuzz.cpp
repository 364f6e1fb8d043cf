// Feeds arbitrary ad tags to the reader of their addresses, and arbitrary pictures to the PNG decoder that the ad's
// picture goes through. The first byte chooses which; an address that is read must lie inside the tag.
#include "engine/render/image.h"
#include "game/services/ad_tag_text.h"
#include "quiet_log.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietLog();
  if (size == 0) return 0;
  const std::span<const uint8_t> rest(data + 1, size - 1);
  if (data[0] % 2 == 1) {
    auto image = engine::Image::DecodePng(rest, "fuzz");
    if (image && image->rgba.size() != static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 4)
      __builtin_trap();
    return 0;
  }
  const std::string_view tag(reinterpret_cast<const char*>(rest.data()), rest.size());
  if (auto addresses = RIGA::ReadAdTag(tag)) {
    if (tag.find(addresses->image) == std::string_view::npos) __builtin_trap();
    if (tag.find(addresses->tracking) == std::string_view::npos) __builtin_trap();
  }
  return 0;
}
