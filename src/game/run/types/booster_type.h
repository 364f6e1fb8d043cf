/*
 * Defines the booster kinds with fixed numeric values and pairs each with its name, so that code
 * can list them or translate between the two.
 */
#pragma once

#include "engine/base/enum_names.h"

#include <cstdint>

namespace torvane {

/// The pre-run boosters; `TorvaneBooster::BoosterType`.
enum class BoosterType : int32_t {
  Turbo = 0,
  Shield = 1,
  SpecialCar = 2,
  DoubleCoins = 3,
  DoubleExp = 4,
  MoreCheckpointTime = 5,
  SurprisePack = 6,
  MultiplePack = 7,
  // One past the last booster, so it serves as a size and is not a booster itself.
  Count = 8,
};
inline constexpr engine::EnumEntry<BoosterType> kBoosterTypeNames[] = {
    {BoosterType::Turbo, "Turbo"},
    {BoosterType::Shield, "Shield"},
    {BoosterType::SpecialCar, "SpecialCar"},
    {BoosterType::DoubleCoins, "DoubleCoins"},
    {BoosterType::DoubleExp, "DoubleExp"},
    {BoosterType::MoreCheckpointTime, "MoreCheckpointTime"},
    {BoosterType::SurprisePack, "SurprisePack"},
    {BoosterType::MultiplePack, "MultiplePack"},
    {BoosterType::Count, "Count"},
};
// Only the argument's type matters, to select this overload; its value is ignored.
constexpr std::span<const engine::EnumEntry<BoosterType>> EnumNamesOf(BoosterType) { return kBoosterTypeNames; }

}  // namespace torvane
