/*
 * Defines the currency enumeration together with its table of names, which links each value to its
 * text.
 */
#pragma once

#include "engine/base/enum_names.h"

#include <array>
#include <cstdint>
#include <span>

namespace torvane {

/// The two currencies (`PriceData::CurrencyType`): coins and diamonds.
enum class CurrencyType : int32_t { FirstCurrency = 0, SecondCurrency = 1 };

inline constexpr std::array<engine::EnumEntry<CurrencyType>, 2> kCurrencyTypeNames{
    {{CurrencyType::FirstCurrency, "FirstCurrency"}, {CurrencyType::SecondCurrency, "SecondCurrency"}}};
// The argument's value is unused; its type alone selects this overload.
constexpr std::span<const engine::EnumEntry<CurrencyType>> EnumNamesOf(CurrencyType) { return kCurrencyTypeNames; }

}  // namespace torvane
