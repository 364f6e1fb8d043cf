#pragma once

#include "engine/scene/field_codec.h"
#include "engine/scene/layer_table.h"

#include <cstdint>
#include <string_view>

namespace engine {

/// A set of object layers (0..31), for cameras' culling masks. Written in scenes as names or numbers separated by
/// commas ("Default, UI", "5"), or "Everything" / "Nothing"; a name is looked up in the layer table.
struct LayerMask {
  uint32_t bits = 0xFFFFFFFFu;

  bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer & 1u) != 0; }
  static LayerMask Of(int layer) { return {1u << layer}; }
  friend bool operator==(LayerMask, LayerMask) = default;
};

template <>
struct FieldCodec<LayerMask> : PlainCodec<LayerMask> {
  static bool ParseText(std::string_view text, LayerMask& out, LoadContext& context);
};

}  // namespace engine
