/*
 * Finds which car stands at a place in a location's list by reading the id from the car template's
 * parsed document. The overloads narrow step by step: scene's run manager, location list,
 * template.
 */
#include "game/progression/types/location_cars.h"

#include "engine/base/enum_names.h"
#include "engine/base/log.h"
#include "engine/io/xml.h"
#include "engine/scene/prefab.h"
#include "game/run/gameplay/torvane_gameplay.h"

namespace torvane {

CarId TemplateCarId(const engine::Prefab& carTemplate) {
  const std::shared_ptr<const engine::XmlDocument> document = carTemplate.Parsed();
  if (!document) return CarId::None;
  const engine::XmlElement root = engine::Prefab::RootNode(*document);
  const engine::XmlElement kinematics = root.Child("PlayerKinematics");
  const std::optional<std::string_view> name = kinematics ? kinematics.Attribute("carId") : std::nullopt;
  if (!name) return CarId::None;
  const std::optional<CarId> car = engine::ParseEnum<CarId>(*name);
  // Only a name that matches no car is logged; a template without a document, element or attribute
  // gives None silently.
  if (!car) engine::Log::Error("{}: no car \"{}\"", document->Where(kinematics), *name);
  return car.value_or(CarId::None);
}

CarId LocationCar(const TorvaneGameplay& gameplay, int locationIndex, int carIndex) {
  const auto& cars = gameplay.GetCarsFromIndex(locationIndex);
  // With three cars in the list, kWheelCarIndex (3) is past the end and gives None.
  if (carIndex < 0 || carIndex >= static_cast<int>(cars.size()) || !cars[static_cast<size_t>(carIndex)]) {
    return CarId::None;
  }
  return TemplateCarId(*cars[static_cast<size_t>(carIndex)]);
}

CarId LocationCar(int locationIndex, int carIndex) {
  if (const TorvaneGameplay* gameplay = TorvaneGameplay::Instance()) {
    return LocationCar(*gameplay, locationIndex, carIndex);
  }
  // Static, so the warning appears once per process, even though the rank manager asks for every
  // location on each rebuild.
  static bool warned = false;
  if (!warned) engine::Log::Warning("No run manager in the scene: no location has cars to unlock or give");
  warned = true;
  return CarId::None;
}

}  // namespace torvane
