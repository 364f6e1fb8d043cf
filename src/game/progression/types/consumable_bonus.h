/*
 * Defines the kinds of level-up bonus with their names as text, and the record that ties a kind
 * and a quantity to a level.
 */
#pragma once

#include "engine/base/enum_names.h"

#include <cstdint>

namespace torvane {

/// What a level-up bonus gives (`TorvaneConsumableBonusManager::ConsumableType`).
enum class ConsumableType : int32_t {
  // Lies below zero because 0 is already a real kind, GemsPack; a zeroed value would therefore not
  // mean "no bonus".
  None = -1,
  GemsPack = 0,
  CoinsPack = 1,
  FuelPack = 2,
  FreeSpinsPack = 3,
  FuelFreeze = 4,
  Other = 5,
  OnlyDiamonds = 6,
  Car = 7,
  // Follows the last kind, so it equals the number of kinds from 0 to 7; None is not counted.
  Count = 8,
};
inline constexpr engine::EnumEntry<ConsumableType> kConsumableTypeNames[] = {
    {ConsumableType::None, "None"},
    {ConsumableType::GemsPack, "GemsPack"},
    {ConsumableType::CoinsPack, "CoinsPack"},
    {ConsumableType::FuelPack, "FuelPack"},
    {ConsumableType::FreeSpinsPack, "FreeSpinsPack"},
    {ConsumableType::FuelFreeze, "FuelFreeze"},
    {ConsumableType::Other, "Other"},
    {ConsumableType::OnlyDiamonds, "OnlyDiamonds"},
    {ConsumableType::Car, "Car"},
    {ConsumableType::Count, "Count"},
};
constexpr std::span<const engine::EnumEntry<ConsumableType>> EnumNamesOf(ConsumableType) {
  return kConsumableTypeNames;
}

/// A bonus granted on reaching a level (`TorvaneConsumableBonusManager::ConsumableBonus`).
struct ConsumableBonus {
  ConsumableType type = ConsumableType::None;
  int quantity = 0;
  int level = 0;
  // Starts at -1, unlike the two numbers above, so an untouched value differs from 0.
  int alternativeReward = -1;
};

}  // namespace torvane
