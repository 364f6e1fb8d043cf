/*
 * Reads a layer mask from scene text through the layer table, and leaves the target as it was when
 * parsing fails.
 */
#include "engine/render/layer_mask.h"

#include <fmt/format.h>

namespace engine {

bool FieldCodec<LayerMask>::ParseText(std::string_view text, LayerMask& out, LoadContext& context) {
  uint32_t bits = 0;
  if (!LayerTable::ParseMask(text, bits)) {
    context.Error(fmt::format("\"{}\" is not a set of layers (names or numbers 0 to 31, or Everything)", text));
    return false;
  }
  out.bits = bits;
  return true;
}

}  // namespace engine
