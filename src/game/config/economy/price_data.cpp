/*
 * Prices a booster by casting its id to BoosterType and asking TorvaneEconomy, so both enums must
 * keep the same numbering from 0 to 7.
 */
#include "game/config/economy/price_data.h"

#include "game/config/economy/torvane_economy.h"

PriceData::PriceData(PriceDataId id, CurrencyType currency) : priceDataId(id), currencyType(currency) {
  ComputePrice();
}

float PriceData::ComputePrice() {
  const auto id = static_cast<int32_t>(priceDataId);
  if (id < 0 || id > static_cast<int32_t>(PriceDataId::BoosterMultiplePack)) return price;
  if (TorvaneEconomy* economy = TorvaneEconomy::Instance())
    price = economy->GetBoostPrice(static_cast<torvane::BoosterType>(id));
  return price;
}
