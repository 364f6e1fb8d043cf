#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// The names of the 32 layers, process-wide. By default "Default" is 0, "TransparentFX" 1, "Ignore Raycast" 2,
/// "Water" 4 and "UI" 5; the game names the layers from 8 on.
class LayerTable {
 public:
  static constexpr int kCount = 32;
  /// The layer of a name, or -1 when no layer has it.
  static int Index(std::string_view name);
  /// The name of a layer, or "" when it has none.
  static const std::string& NameOf(int layer);
  static void SetName(int layer, std::string_view name);
  /// Reads a layer written as a name or a number 0..31.
  static bool Parse(std::string_view text, int& layer);
  /// Reads a mask: "Everything", "Nothing", or layers by name or number separated by commas ("Default, UI", "5").
  static bool ParseMask(std::string_view text, uint32_t& mask);
  /// Back to the defaults, for tests.
  static void Reset();
};

}  // namespace engine
