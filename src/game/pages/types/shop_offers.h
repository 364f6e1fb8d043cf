#pragma once

#include "engine/base/enum_names.h"

#include <cstdint>
#include <vector>

namespace torvane {

/// The currency shop's tabs (`UICurrencyPopup::ShopPopupTypes`).
enum class ShopPopupTypes : int32_t { None = -1, Money = 0, Diamonds = 1, Fuel = 2, FuelFreeze = 3 };
inline constexpr engine::EnumEntry<ShopPopupTypes> kShopPopupTypesNames[] = {
    {ShopPopupTypes::None, "None"}, {ShopPopupTypes::Money, "Money"},           {ShopPopupTypes::Diamonds, "Diamonds"},
    {ShopPopupTypes::Fuel, "Fuel"}, {ShopPopupTypes::FuelFreeze, "FuelFreeze"},
};
constexpr std::span<const engine::EnumEntry<ShopPopupTypes>> EnumNamesOf(ShopPopupTypes) {
  return kShopPopupTypesNames;
}

/// The packs of one tab marked as popular (`specialOffers`) or best value (`bestOffers`), by slot.
struct ShopOffers {
  ShopPopupTypes type = ShopPopupTypes::None;
  std::vector<int> specialOffers;
  std::vector<int> bestOffers;
};

}  // namespace torvane
