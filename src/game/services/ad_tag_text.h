#pragma once

#include "engine/base/result.h"

#include <string>
#include <string_view>

namespace RIGA {

/// The two addresses an ad tag carries: the picture's and the tracking pixel's.
struct AdTagAddresses {
  std::string image;
  std::string tracking;
};

/// The first position of `needle` in `text`, letters compared without regard to case; npos when it is absent.
size_t FindIgnoringCase(std::string_view text, std::string_view needle);

/// Reads an ad tag's text: the picture is the "http..." address that ends at the first ".jpg" (any case), the
/// tracking pixel the first `img src=\'...\'` after it. The failure says which part is missing.
engine::Result<AdTagAddresses> ReadAdTag(std::string_view tag);

}  // namespace RIGA
