// The small answers about cars and locations: names, descriptions and which lanes carry oncoming traffic.

#include "game/config/loader/torvane_data_loader.h"
#include "game/run/environment/torvane_environment.h"
#include "game/run/gameplay/torvane_gameplay.h"

#include <array>
#include <string_view>

namespace {
using torvane::CarId;

/// The special vehicles' text keys: name, short and long description.
struct SpecialTextRow {
  CarId car;
  std::string_view name;
};
// The order of the rows counts: GetCarLocalizedDescrStr uses the number of a TrasformType as a
// position here, while SpecialName searches by car. A new row must suit both.
constexpr std::array kSpecialTexts{
    SpecialTextRow{CarId::Bigfoot, "bigfoot"},     SpecialTextRow{CarId::Tank, "tank"},
    SpecialTextRow{CarId::Firetruck, "firetruck"}, SpecialTextRow{CarId::Ufo, "ufo"},
    SpecialTextRow{CarId::Plane, "plane"},
};

// An empty result means the car has no row above, and GetCarName takes that as the sign to build a
// garage key instead.
std::string_view SpecialName(CarId car) {
  for (const auto& row : kSpecialTexts) {
    if (row.car == car) return row.name;
  }
  return {};
}

/// The name key of a garage car: the location's prefix and the car's place in it.
std::string GarageCarNameKey(CarId car) {
  struct Range {
    CarId first;
    std::string_view prefix;
  };
  constexpr std::array kRanges{Range{CarId::Car_1_europe, "eu"}, Range{CarId::Car_1_american, "usa"},
                               Range{CarId::Car_1_oriental, "asia"}, Range{CarId::Car_1_muscle, "ny"}};
  const int value = static_cast<int>(car);
  for (const Range& range : kRanges) {
    // The prefix comes from the range the car falls in, which relies on five consecutive CarId
    // values per location. Two places after Car_1_american gives offset 2 and the key
    // "usaCarName3"; an offset of -1 or 5 belongs to another range.
    const int offset = value - static_cast<int>(range.first);
    if (offset >= 0 && offset < 5) return std::string(range.prefix) + "CarName" + std::to_string(offset + 1);
  }
  return {};
}
}  // namespace

bool TorvaneGameplay::IsInWrongDirection(int lane) const {
  const TorvaneEnvironment* environment = environmentManager.Get();
  // Without an environment the location counts as Europe, which falls to the default case, so no
  // lane is reported as oncoming.
  const Environments location = environment ? environment->currentEnvironment : Environments::Europe;
  switch (location) {
    case Environments::Asia: return lane == 3 || lane == 4;
    case Environments::USA: return lane == 0 || lane == 1;
    default: return false;
  }
}

std::string TorvaneGameplay::GetCarName(CarId car) {
  const std::string_view special = SpecialName(car);
  return LocaleText(special.empty() ? GarageCarNameKey(car) : std::string(special));
}

std::string TorvaneGameplay::GetCarLocalizedStr(CarId car) { return LocaleText(SpecialName(car)); }

std::string TorvaneGameplay::GetCarLocalizedDescrStr(TrasformType type) {
  const int index = static_cast<int>(type);
  // The check must come before the table is indexed. Index 1 reads "tank" and asks for
  // "special_tank_short_descr"; a value outside the table returns an empty string with no lookup.
  if (index < 0 || index >= static_cast<int>(kSpecialTexts.size())) return {};
  return LocaleText("special_" + std::string(kSpecialTexts[static_cast<size_t>(index)].name) + "_short_descr");
}

std::string TorvaneGameplay::GetCarLocalizedLongDescrStr(CarId car) {
  // A car without a special name gets an empty string, not a lookup of a key with a gap in the
  // middle.
  const std::string_view special = SpecialName(car);
  return special.empty() ? std::string() : LocaleText("special_" + std::string(special) + "_long_descr");
}
