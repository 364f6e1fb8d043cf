#pragma once

#include "game/config/data/currency_type.h"

#include <cstdint>

/// The price of a booster: an amount, computed once at construction from the economy, and its currency. Without
/// the start-up scene's economy the amount stays as it was.
class PriceData {
 public:
  using CurrencyType = torvane::CurrencyType;
  /// Value for value the boosters of `TorvaneBooster::BoosterType`.
  enum class PriceDataId : int32_t {
    BoosterTurbo = 0,
    BoosterShield = 1,
    BoosterSpecialCar = 2,
    BoosterDoubleCoins = 3,
    BoosterDoubleExp = 4,
    BoosterMoreCheckpointTime = 5,
    BoosterSurprisePack = 6,
    BoosterMultiplePack = 7,
  };

  PriceData(PriceDataId id, CurrencyType currency);

  /// The booster's price from the economy, kept and returned; an id that is no booster keeps the price it has.
  float ComputePrice();
  float Price() const { return price; }
  CurrencyType Currency() const { return currencyType; }

  PriceDataId priceDataId;
  float price = 0;
  CurrencyType currencyType;
};
