#pragma once

#include <cstdint>

namespace torvane {

/// The two currencies (`PriceData::CurrencyType`): coins and diamonds.
enum class CurrencyType : int32_t { FirstCurrency = 0, SecondCurrency = 1 };

}  // namespace torvane
