#pragma once

#include "engine/base/enum_names.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace torvane {

/// The kinds of daily bonus (`TorvaneDailyBonusManager::DailyBonus`).
enum class DailyBonus : int32_t {
  Coin = 0,
  Diamond = 1,
  Fuel = 2,
  ExtraSpin = 3,
  Boost = 4,
  SpecialCar = 5,
  Mistery = 6
};
inline constexpr engine::EnumEntry<DailyBonus> kDailyBonusNames[] = {
    {DailyBonus::Coin, "Coin"},           {DailyBonus::Diamond, "Diamond"}, {DailyBonus::Fuel, "Fuel"},
    {DailyBonus::ExtraSpin, "ExtraSpin"}, {DailyBonus::Boost, "Boost"},     {DailyBonus::SpecialCar, "SpecialCar"},
    {DailyBonus::Mistery, "Mistery"},
};
constexpr std::span<const engine::EnumEntry<DailyBonus>> EnumNamesOf(DailyBonus) { return kDailyBonusNames; }

/// One day's bonus. A mystery bonus holds the rewards it draws from; the others hold none.
struct DailyBonusData {
  DailyBonus bonusType = DailyBonus::Coin;
  int quantity = 0;
  std::optional<std::vector<DailyBonusData>> misteryRewards;

  bool operator==(const DailyBonusData&) const = default;
};

}  // namespace torvane
