/*
 * Answers questions about the parsed configuration held in `data`, section by section: general,
 * garage, rewards and road. Nothing here alters `data`; a getter finds its entry and hands back a
 * value or a reference into the tables. What differs is the answer to a missing entry. The Strict
 * helpers log an error and give an empty object or NaN, OrDefault quietly gives the caller's
 * default, and several getters have a fixed fallback of their own such as -1, 0 or true. A caller
 * has to know which kind it is using before it does arithmetic on the result.
 */
#include "engine/base/log.h"
#include "game/config/loader/torvane_data_loader.h"

#include <algorithm>
#include <cmath>

namespace {

using torvane::NamedValues;

// NaN compares unequal to everything, itself included, so a caller has to test for it with
// std::isnan; an == check would miss it, and sums made with it become NaN too.
constexpr float kNotFound = std::numeric_limits<float>::quiet_NaN();

// One shared constant per type. Being static, it outlives the call, which is what lets the getters
// below return a reference even when there is no entry to refer to.
template <class Value>
const Value& Empty() {
  static const Value empty{};
  return empty;
}

/// The value under `key`, or an empty one after logging which key was missing.
template <class Map, class Key>
const typename Map::mapped_type& Strict(const Map& map, const Key& key, std::string_view getter) {
  auto found = map.find(key);
  if (found != map.end()) return found->second;
  // The branch is chosen at compile time because a text key cannot be cast to int. Enum and
  // integer keys are therefore logged as their number, not their name.
  if constexpr (std::is_convertible_v<Key, std::string_view>) {
    engine::Log::Error("TorvaneDataLoader::{}: no \"{}\" in the configuration", getter, std::string_view(key));
  } else {
    engine::Log::Error("TorvaneDataLoader::{}: no entry {} in the configuration", getter, static_cast<int>(key));
  }
  // For a number this is 0, for an array all zeros and for a list no elements, so apart from the
  // log a caller cannot tell it from an entry configured that way.
  return Empty<typename Map::mapped_type>();
}

// Separate from Strict because an empty float would be 0, which could pass for a configured zero;
// NaN cannot.
float StrictFloat(const NamedValues<float>& map, std::string_view key, std::string_view getter) {
  auto found = map.find(key);
  if (found != map.end()) return found->second;
  engine::Log::Error("TorvaneDataLoader::{}: no \"{}\" in the configuration", getter, key);
  return kNotFound;
}

// A section absent from the configuration and a key absent from its section are treated alike:
// both give the default, and neither is logged.
template <class V>
V OrDefault(const std::optional<NamedValues<V>>& map, std::string_view key, V defaultValue) {
  if (!map) return defaultValue;
  auto found = map->find(key);
  return found == map->end() ? defaultValue : found->second;
}

// Returns a copy with at least one entry per special vehicle, so that callers may index it by
// vehicle. A list of two entries keeps those two and reads `missing` for the remaining vehicles.
template <class V>
std::vector<V> PerSpecialVehicle(const std::vector<V>& list, V missing) {
  std::vector<V> copy = list;
  // Only a short list is resized; without this check, resize would cut a list that is longer than
  // the vehicle count.
  if (copy.size() < static_cast<size_t>(torvane::kSpecialVehicleCount))
    copy.resize(torvane::kSpecialVehicleCount, missing);
  return copy;
}

}  // namespace

// ---- "general" ----

float TorvaneDataLoader::GetMissionsModificationsData(std::string_view key, float defaultValue) const {
  return OrDefault(data.general.missionsModifications, key, defaultValue);
}
float TorvaneDataLoader::GetMissionsRewardData(std::string_view key, float defaultValue) const {
  return OrDefault(data.general.missionsReward, key, defaultValue);
}
int TorvaneDataLoader::GetSkipPopupData(std::string_view key, int defaultValue) const {
  return OrDefault(data.general.skipMissionPopup, key, defaultValue);
}
// Callers rely on the position of each number: base, step, exponent.
std::array<float, 3> TorvaneDataLoader::GetSlipstreamRewardData() const {
  return {data.general.slipstreamBase, data.general.slipstreamStep, data.general.slipstreamExponent};
}
std::array<int, 2> TorvaneDataLoader::GetCrashData() const {
  return {data.general.crashNormal, data.general.crashSpecialVehicle};
}
std::array<float, 2> TorvaneDataLoader::GetHelicopterData() const {
  return {data.general.helicopterCoins, data.general.helicopterCoinsDeltaTime};
}
float TorvaneDataLoader::GetSlipstreamData(std::string_view key) const {
  return StrictFloat(data.general.slipstreamData, key, "GetSlipstreamData");
}
// Lets a caller ask first, since GetSlipstreamData logs an error for a missing key.
bool TorvaneDataLoader::HasSlipstreamData(std::string_view key) const {
  return data.general.slipstreamData.find(key) != data.general.slipstreamData.end();
}
// Any name other than "acceleration_list" selects the second list, misspelt ones included. An
// absent section gives an empty list without a log.
const std::vector<float>& TorvaneDataLoader::GetSlipstreamAdvancedData(std::string_view list) const {
  if (!data.general.slipstreamAdvancedData) return Empty<std::vector<float>>();
  return (*data.general.slipstreamAdvancedData)[list == "acceleration_list" ? 0 : 1];
}
std::array<int, 3> TorvaneDataLoader::GetFacebookPopupData() const {
  return {data.general.facebookInitialCounter, data.general.facebookDeltaCounter, data.general.facebookMaxTimesShown};
}
float TorvaneDataLoader::GetFacebookLoggedPopupData(std::string_view key) const {
  return StrictFloat(data.general.facebookLoggedPopupData, key, "GetFacebookLoggedPopupData");
}
std::array<int, 2> TorvaneDataLoader::GetPopupStoreData() const {
  return {data.general.popupStoreFrequency, data.general.popupStoreMaxForSession};
}
float TorvaneDataLoader::GetCheckpointData(std::string_view key) const {
  return StrictFloat(data.general.checkpointTimeData, key, "GetCheckpointData");
}

// ---- garage, shops, boosters, save-me ----

const torvane::PlayerExternalData& TorvaneDataLoader::GetPlayerData(CarId carId) const {
  return Strict(data.garage.carsData, carId, "GetPlayerData");
}
// This table is keyed by the car's enum name, while GetPlayerData uses the id itself, so the names
// in the configuration must match what EnumName gives.
torvane::CarsUpgradesMultipliers TorvaneDataLoader::GetCarUpgradeMultiplierData(CarId carId) const {
  return Strict(data.garage.carsUpgradesMultipliers, engine::EnumName(carId), "GetCarUpgradeMultiplierData");
}
// A car that is not listed has a discount of 0, and that is not logged.
float TorvaneDataLoader::GetCarsUpgradesDiscount(CarId carId) const {
  auto found = data.garage.carsUpgradesDiscount.find(engine::EnumName(carId));
  return found == data.garage.carsUpgradesDiscount.end() ? 0 : found->second;
}
// Fuel and FuelFreeze share one table; a type with no table gets an empty list.
const std::vector<std::array<int, 2>>& TorvaneDataLoader::GetShopData(torvane::ShopPopupTypes shopType) const {
  switch (shopType) {
    case torvane::ShopPopupTypes::Money: return data.garage.shopCoinsData;
    case torvane::ShopPopupTypes::Fuel:
    case torvane::ShopPopupTypes::FuelFreeze: return data.garage.shopFuelData;
    default: return Empty<std::vector<std::array<int, 2>>>();
  }
}
// Types without a flag of their own, FuelFreeze among them, answer true.
bool TorvaneDataLoader::GetShowShopPerc(torvane::ShopPopupTypes shopType) const {
  if (shopType == torvane::ShopPopupTypes::Money) return data.garage.showCoinsShopPerc;
  if (shopType == torvane::ShopPopupTypes::Fuel) return data.garage.showFuelShopPerc;
  return true;
}
// Both arms of the conditional are existing objects of one type, so the result refers to the map
// entry or the shared empty value and not to a temporary.
const torvane::ShopOffers& TorvaneDataLoader::GetOffersData(torvane::ShopPopupTypes type) const {
  auto found = data.garage.offersData.find(type);
  return found == data.garage.offersData.end() ? Empty<torvane::ShopOffers>() : found->second;
}
// Written out instead of using Strict so that the log shows the booster's name and a missing price
// is NaN, not 0, which would read as free.
float TorvaneDataLoader::GetBoostPrice(torvane::BoosterType type) const {
  auto found = data.garage.boostsData.find(type);
  if (found != data.garage.boostsData.end()) return found->second;
  engine::Log::Error("TorvaneDataLoader::GetBoostPrice: no \"{}\" in the configuration", engine::EnumName(type));
  return kNotFound;
}
const std::array<float, 3>& TorvaneDataLoader::GetSaveMeData(torvane::SaveMeButtonType type) const {
  return Strict(data.garage.saveMeData, type, "GetSaveMeData");
}

// ---- special vehicles, rewards, social, advertising ----

float TorvaneDataLoader::GetSpecialCarData(std::string_view key) const {
  return StrictFloat(data.rewards.specialCarsData, key, "GetSpecialCarData");
}
// Locks are padded with 1, whereas the levels, prices and upgrades below are padded with -1.
std::vector<int> TorvaneDataLoader::GetSpecialCarsLockData() const {
  return PerSpecialVehicle(data.rewards.specialCarsLocks, 1);
}
std::vector<int> TorvaneDataLoader::GetSpecialCarsXPLevelsData() const {
  return PerSpecialVehicle(data.rewards.specialCarsXPLevels, -1);
}
std::vector<int> TorvaneDataLoader::GetSpecialCarsPriceData() const {
  return PerSpecialVehicle(data.rewards.specialCarsPrices, -1);
}
std::vector<int> TorvaneDataLoader::GetAlternativeSpecialCarsPriceData() const {
  return PerSpecialVehicle(data.rewards.alternativeSpecialCarsPrices, -1);
}
std::vector<float> TorvaneDataLoader::GetSpecialCarsUpgradeData() const {
  return PerSpecialVehicle(data.rewards.specialCarsUpgrades, -1.0f);
}
const std::vector<torvane::WheelItem>& TorvaneDataLoader::GetWheelData(torvane::WheelItem::Level rewardLevel) const {
  return Strict(data.rewards.wheelData, rewardLevel, "GetWheelData");
}
// The level's numeric value is the index into the list. A negative level turns into a huge size_t
// in the cast, so the one bounds check covers it as well.
float TorvaneDataLoader::GetWheelDataPercentage(torvane::WheelItem::Level rewardLevel) const {
  const auto index = static_cast<size_t>(rewardLevel);
  return index < data.rewards.wheelDataPercentages.size() ? data.rewards.wheelDataPercentages[index] : -1;
}
int TorvaneDataLoader::GetWheelDataQuantities(torvane::WheelItem::Level rewardLevel) const {
  const auto index = static_cast<size_t>(rewardLevel);
  return index < data.rewards.wheelDataQuantities.size() ? data.rewards.wheelDataQuantities[index] : -1;
}
std::array<int, 2> TorvaneDataLoader::GetExtraSpinData() const {
  return {data.rewards.extraSpinQuantity, data.rewards.extraSpinCost};
}
const torvane::DailyBonusData& TorvaneDataLoader::GetBonusDataById(int bonusId) const {
  return Strict(data.rewards.dailyBonusDatas, bonusId, "GetBonusDataById");
}
int TorvaneDataLoader::GetLevelUpRewardData(std::string_view key, int defaultValue) const {
  return OrDefault(data.rewards.levelUpReward, key, defaultValue);
}
float TorvaneDataLoader::GetConsumableBonusesData(std::string_view key, float defaultValue) const {
  return OrDefault(data.rewards.consumableBonuses, key, defaultValue);
}
// The index counts from 0 and is checked while still signed, before the cast to size_t.
const torvane::ConsumableBonus& TorvaneDataLoader::GetLevelBonus(int index) const {
  if (index >= 0 && index < GetLevelBonusCount()) return data.rewards.levelBonuses[static_cast<size_t>(index)];
  engine::Log::Error("TorvaneDataLoader::GetLevelBonus: no bonus {} of {}", index, GetLevelBonusCount());
  return Empty<torvane::ConsumableBonus>();
}
// A level with an entry of its own gets that entry; any other level gets a computed number of
// diamonds. With the defaults below, level 9 gives 1 + 1 * (9 / 10) = 1 and level 25 gives 1 + 1 *
// (25 / 10) = 3, the division being an integer one.
torvane::ConsumableBonus TorvaneDataLoader::GetLevelBonusAlternative(int level) const {
  auto found = data.rewards.levelBonusesAlternative.find(level);
  if (found != data.rewards.levelBonusesAlternative.end()) return found->second;
  // The consumable-bonus manager's level-up diamonds, with its defaults.
  const int start = GetLevelUpRewardData("first_time", 1);
  const int increase = GetLevelUpRewardData("increase", 1);
  // At least 1, because the next line divides by it and a configured 0 would be a division by
  // zero.
  const int threshold = std::max(1, GetLevelUpRewardData("increase_every_levels", 10));
  return {torvane::ConsumableType::OnlyDiamonds, start + increase * (level / threshold), level, -1};
}

// ---- road ----

const torvane::PlayerPhysicParameters& TorvaneDataLoader::GetPlayerPhysicData(std::string_view type) const {
  return Strict(data.road.playerPhysicParameters, type, "GetPlayerPhysicData");
}
// Turns the share of speed lost into the share kept: 0.25 gives 0.75. The clamp holds odd settings
// in range, so 1.5 gives 0 instead of -0.5 and a negative reduction cannot speed the car up.
float TorvaneDataLoader::GetPlayerSpeedReductionPerHit() const {
  return std::clamp(1 - data.road.speedReductionPerHit, 0.0f, 1.0f);
}
const torvane::OpponentPhysicParameters& TorvaneDataLoader::GetOpponentPhysicData(std::string_view type) const {
  return Strict(data.road.opponentPhysicParameters, type, "GetOpponentPhysicData");
}
// There are two different failure values: an unknown `type` gives -1 without a log, while a
// missing `key` is logged and gives NaN.
float TorvaneDataLoader::GetTrafficData(std::string_view type, std::string_view key) const {
  NamedValues<float> torvane::TrafficSpawnSet::*table = nullptr;
  if (type == "init") table = &torvane::TrafficSpawnSet::init;
  if (type == "limit") table = &torvane::TrafficSpawnSet::limit;
  if (type == "increment") table = &torvane::TrafficSpawnSet::increment;
  if (!table) return -1;
  // The sets are stored by name and this getter reads the one called "data". If it is missing, an
  // empty set comes back and the key lookup fails in turn, so two errors are logged.
  const torvane::TrafficSpawnSet& set = Strict(data.road.trafficData, std::string_view("data"), "GetTrafficData");
  return StrictFloat(set.*table, key, "GetTrafficData");
}
// An unknown type falls through to an empty table, so it logs twice and ends as NaN.
float TorvaneDataLoader::GetPowerUpsData(std::string_view type, std::string_view key) const {
  return StrictFloat(Strict(data.road.powerUpsData, type, "GetPowerUpsData"), key, "GetPowerUpsData");
}
// Goes through Strict, so a missing key gives 0 here and in GetCentralMudData, not the NaN of the
// StrictFloat getters.
float TorvaneDataLoader::GetRoadworksData(std::string_view key) const {
  return static_cast<float>(Strict(data.road.roadWorksData, key, "GetRoadworksData"));
}
float TorvaneDataLoader::GetCentralMudData(std::string_view key) const {
  return static_cast<float>(Strict(data.road.centralMudData, key, "GetCentralMudData"));
}
const std::array<float, 3>& TorvaneDataLoader::GetPoliceData(std::string_view key) const {
  return Strict(data.road.policeSpawnData, key, "GetPoliceData");
}
// Reads the road section's spawn numbers by key; the overload without arguments reads the coin
// settings of the general section.
const std::array<float, 2>& TorvaneDataLoader::GetHelicopterData(std::string_view key) const {
  return Strict(data.road.helicopterSpawnData, key, "GetHelicopterData");
}
