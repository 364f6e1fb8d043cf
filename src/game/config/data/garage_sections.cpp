/*
 * Reads the sections that describe what the player can buy: cars, their upgrades, shop packs,
 * offers, boosters and the save-me pop-up. Each function walks the children of its section and
 * adds them to a shared GarageSettings, reporting trouble through the SectionReader instead of a
 * return value. Entries stored before a failure may stay in the data, which does no harm because
 * ParseConfiguration discards it. Maps are filled with `emplace`, which refuses a key already
 * present, and that refusal is how duplicates are found.
 */
#include "game/config/data/section_reader.h"
#include "game/core/asserts.h"

namespace torvane::config_detail {
namespace {

// Only the exact text "coins" gives the first currency. Other text, empty or differently cased
// included, gives the second.
CurrencyType CurrencyOfText(const std::string& text) {
  return text == "coins" ? CurrencyType::FirstCurrency : CurrencyType::SecondCurrency;
}

}  // namespace

void ReadCars(const XMLNode& section, GarageSettings& data, SectionReader& reader) {
  for (const auto& car : section.children) {
    KVX::Core::Asserts::Assert(car->tagName == "car", "a <cars> entry that is not <car>");
    if (!car->HasAttribute("id")) reader.Fail("a <{}> lacks \"id\"", car->tagName);
    std::optional<CarId> id = reader.Enum<CarId>(reader.Text(*car, "id"), "car id");
    // Without a valid id there is no key to store the car under, so the section ends here.
    if (!id) return;
    PlayerExternalData record;
    record.minAcceleration = reader.RequiredInt(*car, "min_acceleration");
    record.maxAcceleration = reader.RequiredInt(*car, "max_acceleration");
    record.minMaxSpeed = reader.RequiredInt(*car, "min_speed");
    record.maxMaxSpeed = reader.RequiredInt(*car, "max_speed");
    record.minResistance = reader.RequiredInt(*car, "min_resistance");
    record.maxResistance = reader.RequiredInt(*car, "max_resistance");
    record.minTurboSpeed = reader.RequiredInt(*car, "min_turbospeed");
    record.maxTurboSpeed = reader.RequiredInt(*car, "max_turbospeed");
    record.buyCost = reader.RequiredInt(*car, "buyCost");
    // The lock follows from the price: a car with buyCost 0 starts unlocked, one with buyCost 500
    // starts locked.
    record.locked = record.buyCost > 0;
    record.upgradeCurrency = CurrencyType::FirstCurrency;
    record.buyCurrency = CurrencyOfText(reader.Text(*car, "currencyBuyType"));
    record.lockedByDaily = reader.Int(*car, "lockedByDaily", 0);
    // The -1 here and for the alternative cost marks a value the file does not give, which keeps
    // it apart from a real 0.
    record.unlockAtLevel = reader.Int(*car, "unlock_xp_level", -1);
    record.alternativeCost = reader.Int(*car, "alternativeCost", -1);
    record.alternativeBuyCurrency = CurrencyOfText(reader.Text(*car, "alternativeCurrencyType", "coins"));
    // One check covers all the reads above, so a car with a bad number is never stored.
    if (reader.Failed()) return;
    if (!data.carsData.emplace(*id, std::move(record)).second) {
      return reader.Fail("car {} is given twice", reader.Text(*car, "id"));
    }
  }
}

void ReadCarsUpdate(const XMLNode& section, GarageSettings& data, SectionReader& reader) {
  for (const auto& car : section.children) {
    // The id stays plain text here and is not matched against CarId, so an unknown car name is
    // stored without an error.
    const std::string id = reader.Text(*car, "id");
    CarsUpgradesMultipliers multipliers{reader.Float(*car, "acceleration"), reader.Float(*car, "max_speed"),
                                        reader.Float(*car, "resistance"), reader.Float(*car, "turbo_speed")};
    if (!data.carsUpgradesMultipliers.emplace(id, multipliers).second) {
      return reader.Fail("the upgrades of car '{}' are given twice", id);
    }
    // Cars without a discount get no entry, so a lookup must allow for a missing key. The result
    // of `emplace` can be ignored because a repeated id has already returned above.
    if (car->HasAttribute("discount")) data.carsUpgradesDiscount.emplace(id, reader.Float(*car, "discount"));
    if (reader.Failed()) return;
  }
}

void ReadShop(const XMLNode& section, GarageSettings& data, SectionReader& reader) {
  for (const auto& shop : section.children) {
    // The two pointers choose the target once, so the loop below serves both shops. Packs are
    // appended: a second <coins> element adds to the first one's packs.
    std::vector<std::array<int, 2>>* packs = nullptr;
    bool* showPercentage = nullptr;
    if (shop->tagName == "coins") {
      packs = &data.shopCoinsData;
      showPercentage = &data.showCoinsShopPerc;
    } else if (shop->tagName == "fuel") {
      packs = &data.shopFuelData;
      showPercentage = &data.showFuelShopPerc;
    } else {
      continue;
    }
    // The percentage flag is set inside this loop, so a shop element without packs leaves it at
    // its earlier value, true by default.
    for (const auto& pack : shop->children) {
      packs->push_back({reader.RequiredInt(*pack, "quantity"), reader.RequiredInt(*pack, "price")});
      *showPercentage = reader.Int(*shop, "show_perc") == 1;
    }
    if (reader.Failed()) return;
  }
}

void ReadSpecials(const XMLNode& section, GarageSettings& data, SectionReader& reader) {
  for (const auto& tab : section.children) {
    // The tag itself names the shop type, so an unknown tag fails the section, unlike in ReadShop,
    // where it is skipped.
    std::optional<ShopPopupTypes> type = reader.Enum<ShopPopupTypes>(tab->tagName, "shop type");
    if (!type) return;
    ShopOffers offers;
    offers.type = *type;
    for (const auto& mark : tab->children) {
      // Marks with other tags are ignored. An id may appear under both tags and then goes into
      // both lists.
      if (mark->tagName == "popular") offers.specialOffers.push_back(reader.RequiredInt(*mark, "id"));
      if (mark->tagName == "best") offers.bestOffers.push_back(reader.RequiredInt(*mark, "id"));
    }
    if (reader.Failed()) return;
    if (!data.offersData.emplace(*type, std::move(offers)).second) {
      return reader.Fail("the offers of {} are given twice", tab->tagName);
    }
  }
}

void ReadBoosts(const XMLNode& section, GarageSettings& data, SectionReader& reader) {
  for (const auto& boost : section.children) {
    std::optional<BoosterType> type = reader.Enum<BoosterType>(boost->tagName, "booster");
    if (!type) return;
    // "value" wins when both attributes are given; "multiplier" is read only in its absence.
    const float value =
        boost->HasAttribute("value") ? reader.Float(*boost, "value") : reader.Float(*boost, "multiplier");
    if (!data.boostsData.emplace(*type, value).second) return reader.Fail("booster {} is given twice", boost->tagName);
  }
}

void ReadSaveMe(const XMLNode& section, GarageSettings& data, SectionReader& reader) {
  for (const auto& child : section.children) {
    if (child->tagName == "Duration") {
      data.saveMePopupDuration = reader.Float(*child, "seconds");
    } else if (child->tagName == "Cost") {
      data.saveMePopupCost = reader.FloatList(*child, "diamonds");
    } else {
      // Whatever is neither Duration nor Cost must be a button name, so a misspelt tag fails the
      // section. Those two overwrite earlier values when repeated, whereas a repeated button is an
      // error.
      std::optional<SaveMeButtonType> button = reader.Enum<SaveMeButtonType>(child->tagName, "save-me button");
      if (!button) return;
      const std::array<float, 3> values{reader.Float(*child, "multiplier"), reader.Float(*child, "upgrade"),
                                        reader.Float(*child, "seconds")};
      if (!data.saveMeData.emplace(*button, values).second) {
        return reader.Fail("save-me button {} is given twice", child->tagName);
      }
    }
    if (reader.Failed()) return;
  }
}

}  // namespace torvane::config_detail
