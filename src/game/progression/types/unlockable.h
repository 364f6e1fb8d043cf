#pragma once

#include "game/run/game_enums.h"

#include <string>

namespace torvane {

/// Something a player level unlocks: a location (category 0), a car (1) or a special vehicle (2)
/// (`TorvaneRankManager::Unlockable`).
struct Unlockable {
  enum class Category : int32_t { Tier = 0, Car = 1, SpecialVehicle = 2 };

  Category category = Category::Tier;
  int rankLevel = 0;
  CarId carId = CarId::None;
  /// The location index (Europe 0, Asia 1, NY 2, USA 3) of a tier; 0 for a vehicle.
  int tierIndex = 0;
  /// The picture's sprite path.
  std::string sprite;
};

}  // namespace torvane
