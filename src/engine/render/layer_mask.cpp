#include "engine/render/layer_mask.h"

#include <array>
#include <string>

namespace engine {

namespace {
std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> initial;
    initial[0] = "Default";
    return initial;
  }();
  return names;
}
}  // namespace

int LayerTable::Find(std::string_view name) {
  const auto& names = Names();
  for (int layer = 0; layer < 32; ++layer) {
    if (!names[layer].empty() && names[layer] == name) return layer;
  }
  return -1;
}

void LayerTable::Set(int layer, std::string_view name) {
  if (layer >= 0 && layer < 32) Names()[layer] = name;
}

void LayerTable::Reset() {
  auto& names = Names();
  for (auto& name : names) name.clear();
  names[0] = "Default";
}

bool FieldCodec<LayerMask>::ParseText(std::string_view text, LayerMask& out, LoadContext& context) {
  if (text == "Everything") return out.bits = 0xFFFFFFFFu, true;
  if (text == "Nothing") return out.bits = 0, true;
  uint32_t bits = 0;
  for (std::string_view item : SplitList(text)) {
    int layer = LayerTable::Find(item);
    if (layer < 0 && (!ParseNumber(item, layer) || layer < 0 || layer > 31)) {
      context.Error(fmt::format("unknown layer \"{}\"", item));
      return false;
    }
    bits |= 1u << layer;
  }
  out.bits = bits;
  return true;
}

}  // namespace engine
