#pragma once

// What the garage page's files share: the stat rows' keys and the small rules about prices and stats that more than
// one of them reads. Included by the garage page's sources alone.

#include "game/config/profile/player_persistent_data.h"
#include "game/pages/common/page_services.h"
#include "game/run/player/player_game_data.h"

#include <array>
#include <string_view>
#include <utility>

namespace garage_detail {

using CarId = torvane::CarId;
using CurrencyType = torvane::CurrencyType;

/// The stat rows' label keys and their upgrade-cost keys, in row order.
inline constexpr std::array<std::string_view, 4> kStatKeys{"acceleration", "max_speed", "resistance", "turbo_speed"};
inline constexpr std::array<std::string_view, 4> kStatCostKeys{"acceleration", "maxSpeed", "resistance", "turboSpeed"};

/// The currency shop's tab for a missing currency: 1 for diamonds, 0 for coins.
inline int Shop(CurrencyType currency) { return currency == CurrencyType::SecondCurrency ? 1 : 0; }

/// Shows the coin or the diamond icon of a price button.
inline void ShowIcons(engine::Node* button, CurrencyType currency) {
  pages::SetActive(button, "coin", currency == CurrencyType::FirstCurrency);
  pages::SetActive(button, "diamond", currency == CurrencyType::SecondCurrency);
}

inline int StatOf(const PlayerData& data, int index) { return data.GetStatAmountByIndex(index); }

inline int& StatRef(PlayerData& data, int index) {
  switch (index) {
    case 1: return data.maxSpeed;
    case 2: return data.resistance;
    case 3: return data.turboSpeed;
    default: return data.acceleration;
  }
}

/// A stat's range on the car's game data, in row order; 0 to 10 without one.
inline std::pair<int, int> StatRange(const PlayerGameData* game, int index) {
  if (!game) return {0, 10};
  switch (index) {
    case 1: return {game->minMaxSpeed, game->maxMaxSpeed};
    case 2: return {game->minResistance, game->maxResistance};
    case 3: return {game->minTurboSpeed, game->maxTurboSpeed};
    default: return {game->minAcceleration, game->maxAcceleration};
  }
}

}  // namespace garage_detail
