/*
 * Defines a wheel prize as a kind, a quantity and a pool, with name tables for the two enums.
 */
#pragma once

#include "engine/base/enum_names.h"

#include <cstdint>

namespace torvane {

/// The kinds of prize on the wheel (`UIWheelItem::WheelItem`).
enum class WheelItemType : int32_t { Car = 0, Coin = 1, Diamond = 2, Fuel = 3, ExtraSpin = 4, FuelFreeze = 5 };
inline constexpr engine::EnumEntry<WheelItemType> kWheelItemTypeNames[] = {
    {WheelItemType::Car, "Car"},   {WheelItemType::Coin, "Coin"},           {WheelItemType::Diamond, "Diamond"},
    {WheelItemType::Fuel, "Fuel"}, {WheelItemType::ExtraSpin, "ExtraSpin"}, {WheelItemType::FuelFreeze, "FuelFreeze"},
};
constexpr std::span<const engine::EnumEntry<WheelItemType>> EnumNamesOf(WheelItemType) { return kWheelItemTypeNames; }

/// One prize of the wheel's pools.
struct WheelItem {
  /// The prize pools, from the commonest to the rarest.
  enum class Level : int32_t { cheap = 0, medium = 1, rich = 2 };

  // Has to be spelled out, because declaring the constructor below removes the implicit default
  // one.
  WheelItem() = default;
  WheelItem(WheelItemType item, int quantity, Level level) : item(item), quantity(quantity), level(level) {}

  WheelItemType item = WheelItemType::Coin;
  int quantity = 0;
  Level level = Level::cheap;
};

// These texts follow the enum members' lower-case spelling; a new pool needs a line here too.
inline constexpr engine::EnumEntry<WheelItem::Level> kWheelLevelNames[] = {
    {WheelItem::Level::cheap, "cheap"},
    {WheelItem::Level::medium, "medium"},
    {WheelItem::Level::rich, "rich"},
};
constexpr std::span<const engine::EnumEntry<WheelItem::Level>> EnumNamesOf(WheelItem::Level) {
  return kWheelLevelNames;
}
// The enum has no count member of its own, so this number is kept by hand: cheap (0) to rich (2)
// makes 3. Adding a pool means raising it.
inline constexpr int kWheelLevelCount = 3;

}  // namespace torvane
