/*
 * Computes the game's prices and mission values by scaling the average coins and experience of a
 * run with tuning from TorvaneDataLoader. OnCreate publishes the single instance and copies both
 * averages, and the price methods then combine them with multipliers they ask the loader for on
 * each call. Without a loader the price methods return 0 and missions get the bare averages. Most
 * float results pass through ToPrice before they become whole numbers.
 */
#include "game/config/economy/torvane_economy.h"

#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/config/profile/player_data.h"
#include "game/core/asserts.h"
#include "game/core/collaborators.h"

#include <cmath>
#include <limits>

namespace {

using torvane::BoosterType;
using torvane::CarId;

/// A price as an int; a value the file could not give (a missing multiplier makes it infinite or NaN) prices at 0.
int ToPrice(float value) {
  if (!std::isfinite(value)) return 0;
  // Half the int range leaves room for the average that GetCarUpgradeCost adds afterwards. The
  // full maximum would round up to 2^31 as a float, which an int cannot hold.
  constexpr float kLimit = static_cast<float>(std::numeric_limits<int>::max() / 2);
  return static_cast<int>(std::fmax(-kLimit, std::fmin(value, kLimit)));
}

// Rounds up to the next hundred: 1201 becomes 1300, while 1200 stays.
float Ceil100(float value) { return 100.0f * std::ceil(value / 100.0f); }
float Ceil50(float value) { return 50.0f * std::ceil(value / 50.0f); }

/// The garage's car groups cost more the later their location opens: europe 1, oriental 2, american 3, muscle 4.
int GroupFactor(CarId car) {
  // The group is found by a substring of the enum member's name, so renaming a car can change its
  // price. Names with none of the three words get factor 1.
  const std::string_view name = engine::EnumName(car);
  if (name.find("oriental") != std::string_view::npos) return 2;
  if (name.find("american") != std::string_view::npos) return 3;
  if (name.find("muscle") != std::string_view::npos) return 4;
  return 1;
}

// Ties a stat's name to its level field and its multiplier field through member pointers, so one
// formula serves all the stats.
struct UpgradeStat {
  std::string_view name;
  int PlayerData::*level;
  float torvane::CarsUpgradesMultipliers::*multiplier;
};
constexpr UpgradeStat kUpgradeStats[] = {
    {"acceleration", &PlayerData::acceleration, &torvane::CarsUpgradesMultipliers::acceleration_mult},
    {"maxSpeed", &PlayerData::maxSpeed, &torvane::CarsUpgradesMultipliers::maxSpeed_mult},
    {"resistance", &PlayerData::resistance, &torvane::CarsUpgradesMultipliers::resistance_mult},
    {"turboSpeed", &PlayerData::turboSpeed, &torvane::CarsUpgradesMultipliers::turbo_speed_mult},
};

/// Boosters whose configured value is their price; the others scale the average coins of a run.
bool HasFixedPrice(BoosterType type) {
  return type == BoosterType::DoubleCoins || type == BoosterType::DoubleExp || type == BoosterType::SurprisePack ||
         type == BoosterType::MultiplePack;
}

// The result is a position in the loader's list of special car multipliers, so these numbers must
// follow that list's order. -1 marks a car that is not a special vehicle.
int SpecialVehicleIndex(CarId car) {
  switch (car) {
    case CarId::Bigfoot: return 0;
    case CarId::Tank: return 1;
    case CarId::Firetruck: return 2;
    case CarId::Ufo: return 3;
    case CarId::Plane: return 4;
    default: return -1;
  }
}

}  // namespace

void TorvaneEconomy::OnCreate() {
  KVX::Core::Asserts::Assert(!instance.Get(), "a second TorvaneEconomy is created");
  instance = this;
  GetNode()->SetPersistent(true);
  // Made before it in the start-up scene; missing, every price is 0.
  config = KVX::Core::Require(*this, TorvaneDataLoader::Instance(), "TorvaneDataLoader, whose tuning it prices by");
  if (!config) return;
  // Copied once, so a later change of the loader's averages does not reach the prices.
  avgCoinsForRun = config->GetAvgCoinsForRun();
  avgXPForRun = config->GetAvgXPForRun();
}

void TorvaneEconomy::OnDestroy() {
  // The test keeps an object that is no longer the current instance from clearing its successor.
  if (instance.Get() == this) instance = nullptr;
}

// With factor 1, an average of 100, multiplier 2 and current level 2, the exponent is 3 / 1.5 - 1
// = 1. That gives 200, plus the average makes 300. A 20 percent discount leaves 240, which rounds
// up to 250.
int TorvaneEconomy::GetCarUpgradeCost(const PlayerData& carData, std::string_view type) const {
  const UpgradeStat* stat = nullptr;
  for (const UpgradeStat& each : kUpgradeStats) {
    if (each.name == type) stat = &each;
  }
  if (!stat) {
    engine::Log::Error("TorvaneEconomy::GetCarUpgradeCost: \"{}\" is no upgradable stat", type);
    return 0;
  }
  if (!config) return 0;
  const int nextLevel = carData.*stat->level + 1;
  const float multiplier = config->GetCarUpgradeMultiplierData(carData.carId).*stat->multiplier;
  const auto base = static_cast<float>(GroupFactor(carData.carId) * avgCoinsForRun);
  const int upgrade = ToPrice(Ceil100(base * std::pow(multiplier, static_cast<float>(nextLevel) / 1.5f - 1.0f)));
  const int cost = upgrade + avgCoinsForRun;
  const float discount = config->GetCarsUpgradesDiscount(carData.carId);
  // Written as a negation so that a not-a-number discount also returns the full cost.
  if (!(discount > 0)) return cost;
  const auto full = static_cast<float>(cost);
  return ToPrice(Ceil50(std::ceil(full - full * discount / 100.0f)));
}

// With an average of 100, multiplier 2 and level 3, the growth is 600 and the power 4, so 66.7 +
// 2400 rounds up to 2500. With multiplier 1 the price grows only linearly with the level.
int TorvaneEconomy::GetSpecialVehicleUpgradePrice(CarId carId, int level) const {
  float multiplier = 1;
  if (const int index = SpecialVehicleIndex(carId); index >= 0) {
    if (config) {
      const std::vector<float> multipliers = config->GetSpecialCarsUpgradeData();
      // The file's multiplier as it stands. A vehicle the file does not give (-1), or any multiplier below 0, whose
      // powers would swing the price between signs, prices as a garage car does.
      if (static_cast<size_t>(index) < multipliers.size() && multipliers[static_cast<size_t>(index)] >= 0)
        multiplier = multipliers[static_cast<size_t>(index)];
    }
  }
  const auto growth = static_cast<float>(2 * level * avgCoinsForRun);
  return ToPrice(Ceil100(static_cast<float>(avgCoinsForRun) / 1.5f +
                         std::pow(multiplier, static_cast<float>(level - 1)) * growth));
}

// For an average of 200, a configured 1.5 prices a turbo booster at 300, but a fixed-price booster
// at 1.5. The result is not rounded.
float TorvaneEconomy::GetBoostPrice(BoosterType type) const {
  if (!config) return 0;
  const float value = config->GetBoostPrice(type);
  return HasFixedPrice(type) ? value : static_cast<float>(avgCoinsForRun) * value;
}

int TorvaneEconomy::GetSaveMeCost(torvane::SaveMeButtonType type) const {
  if (!config) return 0;
  // Only the first value of the button's data enters the price, and fractions are cut off: 0.5
  // times 225 gives 112.
  return ToPrice(config->GetSaveMeData(type)[0] * static_cast<float>(avgCoinsForRun));
}

// Both values grow in even steps from the averages at index 0: an average of 200 coins and a step
// of 50 give 350 at index 3.
TorvaneEconomy::MissionEconomyData TorvaneEconomy::GetMissionData(int index) const {
  if (!config) return {avgCoinsForRun, avgXPForRun};
  return {avgCoinsForRun + index * config->GetMissionsCostData(), avgXPForRun + index * config->GetMissionsXpData()};
}

TORVANE_REGISTER(TorvaneEconomy);
