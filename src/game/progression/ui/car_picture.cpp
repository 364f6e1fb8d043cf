#include "game/progression/ui/car_picture.h"

#include <cctype>

namespace torvane {

std::string CarPicturePath(CarId car) {
  if (!IsGarageCar(car)) return {};
  // The pictures are named after the cars, in lower case.
  std::string name(engine::EnumName(car));
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return "sprites/car_pictures.json#" + name;
}

}  // namespace torvane
