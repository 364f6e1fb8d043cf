#pragma once

#include "game/run/game_enums.h"

#include <array>

namespace torvane {

/// Each location's rank-locked car, the third of its garage set, by location index (Europe, Asia, NY, USA).
/// The daily bonus and the prize wheel award these; the rank track shows them.
inline constexpr std::array<CarId, 4> kLocationThirdCars{CarId::Car_3_europe, CarId::Car_3_oriental,
                                                         CarId::Car_3_american, CarId::Car_3_muscle};

/// The special vehicles in their index order (Bigfoot, Tank, Firetruck, Ufo, Plane).
inline constexpr std::array<CarId, 5> kSpecialVehicles{CarId::Bigfoot, CarId::Tank, CarId::Firetruck, CarId::Ufo,
                                                       CarId::Plane};

}  // namespace torvane
