/*
 * Keeps one process-wide list of layer names and turns scene text into layer numbers and bit
 * masks. The list is built on first use, and lookups, renames and Reset all work on that same
 * copy. ParseMask splits its text and hands each item to Parse, which tries a number before a
 * name.
 */
#include "engine/scene/layer_table.h"

#include "engine/scene/field_codec.h"

#include <array>

namespace engine {

// ---- layers ----

namespace {

std::array<std::string, LayerTable::kCount>& LayerNames() {
  static std::array<std::string, LayerTable::kCount> names = [] {
    std::array<std::string, LayerTable::kCount> defaults;
    defaults[0] = "Default";
    defaults[1] = "TransparentFX";
    defaults[2] = "Ignore Raycast";
    defaults[4] = "Water";
    defaults[5] = "UI";
    return defaults;
  }();
  return names;
}

std::string_view TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

int LayerTable::Index(std::string_view name) {
  // Unnamed layers hold "", so without this check an empty name would match the first of them,
  // layer 3 by default.
  if (name.empty()) return -1;
  const auto& names = LayerNames();
  for (int layer = 0; layer < kCount; ++layer) {
    if (names[layer] == name) return layer;
  }
  return -1;
}

const std::string& LayerTable::NameOf(int layer) {
  static const std::string kNone;
  return layer >= 0 && layer < kCount ? LayerNames()[layer] : kNone;
}

void LayerTable::SetName(int layer, std::string_view name) {
  if (layer >= 0 && layer < kCount) LayerNames()[layer] = name;
}

bool LayerTable::Parse(std::string_view text, int& layer) {
  text = TrimBlanks(text);
  int number = 0;
  if (ParseNumber(text, number)) {
    // A number out of range fails here and is never tried as a name.
    if (number < 0 || number >= kCount) return false;
    layer = number;
    return true;
  }
  const int named = Index(text);
  if (named < 0) return false;
  layer = named;
  return true;
}

bool LayerTable::ParseMask(std::string_view text, uint32_t& mask) {
  text = TrimBlanks(text);
  if (text == "Everything") return mask = ~0u, true;
  if (text == "Nothing" || text.empty()) return mask = 0, true;
  uint32_t built = 0;
  for (std::string_view item : SplitList(text)) {
    int layer = 0;
    if (!Parse(item, layer)) return false;
    // "Default, UI" sets bits 0 and 5, giving 33. The caller's mask is written only after every
    // item has parsed.
    built |= 1u << layer;
  }
  mask = built;
  return true;
}

void LayerTable::Reset() {
  auto& names = LayerNames();
  names = {};
  names[0] = "Default";
  names[1] = "TransparentFX";
  names[2] = "Ignore Raycast";
  names[4] = "Water";
  names[5] = "UI";
}

}  // namespace engine
