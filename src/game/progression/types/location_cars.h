#pragma once

#include "game/run/game_enums.h"

#include <array>
#include <memory>

namespace engine {
class Prefab;
}  // namespace engine
class TorvaneGameplay;

namespace torvane {

/// Where a location's special cars stand in its car list (`TorvaneGameplay::GetCarsFromIndex`, garage order): the
/// third, locked until a level and given by the daily bonus, and the fourth, which the prize wheel gives.
inline constexpr int kRankLockedCarIndex = 2;
inline constexpr int kWheelCarIndex = 3;

/// The car id a car template gives its PlayerKinematics, read from the template without building it; None when it
/// names none.
CarId TemplateCarId(const engine::Prefab& carTemplate);

/// The car at `carIndex` of a location's list in the run's car lists; None when the list has no car there.
CarId LocationCar(const TorvaneGameplay& gameplay, int locationIndex, int carIndex);
/// The same in the scene's run manager; None, with a warning the first time, in a scene without one.
CarId LocationCar(int locationIndex, int carIndex);

/// The special vehicles in their index order (Bigfoot, Tank, Firetruck, Ufo, Plane).
inline constexpr std::array<CarId, 5> kSpecialVehicles{CarId::Bigfoot, CarId::Tank, CarId::Firetruck, CarId::Ufo,
                                                       CarId::Plane};

}  // namespace torvane
