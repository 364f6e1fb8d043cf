#pragma once

#include "game/run/game_enums.h"

#include <string>

namespace torvane {

/// The content path of a garage car's picture, rendered from its model into the car pictures' atlas
/// ("sprites/car_pictures.json#car_3_europe"); empty for a special vehicle or no car.
std::string CarPicturePath(CarId car);

}  // namespace torvane
