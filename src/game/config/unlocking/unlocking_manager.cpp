/*
 * Keeps one record per special vehicle, in the order of kVehicles, and takes it from locked,
 * through offered, to owned. Init fills the per-vehicle arrays from the configuration, Load builds
 * the records from those arrays and the stored preferences, and Save writes back the part that
 * play changes. Until Load has run the list is empty, so lookups find nothing and IsCarLocked
 * answers true for a vehicle. Changes to a record stay in memory until Save, while the
 * forced-spawn counter is stored as soon as it changes.
 */
#include "game/config/unlocking/unlocking_manager.h"

#include "engine/base/log.h"
#include "game/config/economy/torvane_economy.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/config/profile/progress_links.h"
#include "game/core/prefs/encrypted_player_prefs.h"

#include <fmt/format.h>

#include <cmath>

namespace {

using Prefs = EncryptedPlayerPrefs;
using torvane::CarId;
using torvane::TrasformType;

// The position here is also the index into the configuration arrays, the number in the preference
// keys and the value of the matching TrasformType. Firetruck is at 2, so its lock is stored as
// "special_2_locked"; a new order would hand one vehicle's saved state to another.
constexpr std::array<CarId, torvane::kSpecialVehicleCount> kVehicles{CarId::Bigfoot, CarId::Tank, CarId::Firetruck,
                                                                     CarId::Ufo, CarId::Plane};

std::string Key(size_t index, std::string_view suffix) { return fmt::format("special_{}_{}", index, suffix); }

template <size_t N>
void CopyInto(std::array<int, N>& target, const std::vector<int>& source) {
  // Stops at the shorter of the two: entries beyond a short source keep the value they had, and
  // surplus source values are ignored.
  for (size_t i = 0; i < N && i < source.size(); ++i) target[i] = source[i];
}

}  // namespace

int UnlockingManager::SpecialCarData::upgradeCost() const {
  const TorvaneEconomy* economy = TorvaneEconomy::Instance();
  // The price looked up is that of the level to be reached: a vehicle at level 0 asks for level 1.
  // Without an economy the answer is 0.
  return economy ? economy->GetSpecialVehicleUpgradePrice(type, level + 1) : 0;
}

UnlockingManager* UnlockingManager::Instance() {
  if (!instance) {
    // Assigned before Init, so that anything Init reaches finds this one instead of making another.
    instance = std::make_unique<UnlockingManager>();
    instance->Init();
  }
  return instance.get();
}

// Destroys the records with the manager, so a pointer taken from either before this call must not
// be used after it.
void UnlockingManager::ResetForTests() { instance.reset(); }

void UnlockingManager::Init() {
  if (const TorvaneDataLoader* config = TorvaneDataLoader::Instance()) {
    CopyInto(startLocked, config->GetSpecialCarsLockData());
    CopyInto(specialCarsCost, config->GetSpecialCarsPriceData());
    CopyInto(alternativeCosts, config->GetAlternativeSpecialCarsPriceData());
    CopyInto(specialCarsXPLevels, config->GetSpecialCarsXPLevelsData());
    const float forced = config->GetSpecialCarData("force_spawn_counter");
    // Converting NaN or an infinity to int is undefined in C++, so those count as 0. A finite
    // value loses its fraction: 3.7 gives 3.
    forceSpawnMaxTimes = std::isfinite(forced) ? static_cast<int>(forced) : 0;
    if (const size_t given = config->Data().rewards.specialCarsPrices.size(); given < kVehicles.size()) {
      engine::Log::Warning(
          "UnlockingManager: the configuration gives {} special vehicles of {}; the others stay locked", given,
          kVehicles.size());
    }
  } else {
    // The main scene started on its own, without the start-up scene's loader: a way to test, not a fault.
    engine::Log::Warning("UnlockingManager: no TorvaneDataLoader; the built-in special vehicles serve");
  }
  // With nothing stored the counter starts at -1, so no truck is forced before a purchase.
  forceSpecialVehicleCounter = Prefs::GetInt(forceSpecialVehicleCounterId, -1);
}

void UnlockingManager::Load() {
  // From the second call on the size already matches, so nothing is reallocated and the loop
  // overwrites the fields in place; pointers to the records stay valid.
  specialCarsDataList.resize(kVehicles.size());
  for (size_t i = 0; i < kVehicles.size(); ++i) {
    SpecialCarData& car = specialCarsDataList[i];
    car.type = kVehicles[i];
    car.startLocked = startLocked[i];
    car.cost = specialCarsCost[i];
    car.alternativeCost = alternativeCosts[i];
    car.unlockAtLevel = specialCarsXPLevels[i];
    car.currency = CurrencyType::SecondCurrency;
    car.alternativeCurrency = CurrencyType::FirstCurrency;
    // The configured start lock is only the fallback: once Save has written the key, the stored
    // value decides. Exactly 1 means locked, any other number unlocked.
    car.locked = Prefs::GetInt(Key(i, "locked"), startLocked[i]) == 1;
    car.canBeBought = Prefs::GetInt(Key(i, "bebought"), 0) == 1;
    car.level = Prefs::GetInt(Key(i, "level"), 0);
    // The repair is made in memory; the damaged preference is replaced at the next Save. The
    // warning comes first so that it still shows the bad number.
    if (car.level < 0) {
      engine::Log::Warning("UnlockingManager: the stored level {} of {} is damaged; it starts again at 0", car.level,
                           engine::EnumName(car.type));
      car.level = 0;
    }
  }
}

void UnlockingManager::Save() const {
  // Before Load the list is empty and nothing is written, so an early Save cannot replace stored
  // progress with defaults.
  for (size_t i = 0; i < specialCarsDataList.size(); ++i) {
    const SpecialCarData& car = specialCarsDataList[i];
    Prefs::SetInt(Key(i, "locked"), car.locked ? 1 : 0);
    Prefs::SetInt(Key(i, "bebought"), car.canBeBought ? 1 : 0);
    Prefs::SetInt(Key(i, "level"), car.level);
  }
}

const UnlockingManager::SpecialCarData* UnlockingManager::Find(CarId carId) const {
  for (const SpecialCarData& car : specialCarsDataList) {
    if (car.type == carId) return &car;
  }
  return nullptr;
}

UnlockingManager::SpecialCarData* UnlockingManager::GetSpecialCarData(CarId carId) {
  // Casting const away is valid because this method is not const and the records themselves are
  // not const objects.
  return const_cast<SpecialCarData*>(Find(carId));
}

UnlockingManager::SpecialCarData* UnlockingManager::GetSpecialCarData(TrasformType trasformType) {
  // A type outside the table becomes CarId::None, which no loaded record carries, so the result is
  // null.
  return GetSpecialCarData(FromTrasformTypeToCarId(trasformType));
}

bool UnlockingManager::IsCarLocked(CarId carId) const {
  const SpecialCarData* car = Find(carId);
  return !car || car->locked;
}

bool UnlockingManager::IsCarLocked(TrasformType trasformType) const {
  return IsCarLocked(FromTrasformTypeToCarId(trasformType));
}

int UnlockingManager::IsCarLocked(int level) const {
  for (const SpecialCarData& car : specialCarsDataList) {
    if (car.unlockAtLevel == level) return car.locked ? 1 : 0;
  }
  return -1;
}

// An offer does not take a vehicle out of this search, since canBeBought is not tested: the same
// one is returned until BuySpecialCar clears its lock. With locked vehicles at levels 4 and 6 and
// a player at 6, the one earlier in the list comes first.
UnlockingManager::TrasformType UnlockingManager::GetUnlockedVehicleByXP() const {
  const int playerLevel = PlayerPersistentData::Instance()->Level();
  for (const SpecialCarData& car : specialCarsDataList) {
    // A vehicle with no unlock level is one the configuration left out.
    if (car.locked && car.unlockAtLevel >= 0 && car.unlockAtLevel <= playerLevel)
      return FromCarIdToTrasformType(car.type);
  }
  return TrasformType::None;
}

void UnlockingManager::UnlockSpecialCar(CarId carId) {
  // Leaves `locked` as it is; the purchase clears it.
  if (SpecialCarData* car = GetSpecialCarData(carId)) car->canBeBought = true;
}

void UnlockingManager::BuySpecialCar(CarId carId) {
  const ProgressLinks& links = GetProgressLinks();
  // Runs before the lookup, so it is told of whatever id was passed and sees the record as it was
  // before the purchase. The other hook runs last, when record and counter are already up to date.
  if (links.addMissionSpecialVehicleConstrain) links.addMissionSpecialVehicleConstrain(carId);
  SpecialCarData* car = GetSpecialCarData(carId);
  if (!car) return;
  car->canBeBought = false;
  car->locked = false;
  lastSpecialVechileUnlocked = carId;
  // Set, not added to: a second purchase starts the count again, now for the newer vehicle.
  forceSpecialVehicleCounter = forceSpawnMaxTimes;
  Prefs::SetInt(forceSpecialVehicleCounterId, forceSpecialVehicleCounter);
  if (links.onSpecialVehicleBought) links.onSpecialVehicleBought(car->unlockAtLevel);
}

void UnlockingManager::UpgradeSpecialCarLevel(CarId carId) {
  if (SpecialCarData* car = GetSpecialCarData(carId)) ++car->level;
}

bool UnlockingManager::ForceSpawnSpecialVehicleCounter() {
  // Counts down before the test. With forceSpawnMaxTimes at 2, the calls after a purchase leave 1,
  // 0 and -1 and answer true, true, false, so two trucks are forced. Each call uses up a turn, so
  // ask once per truck.
  --forceSpecialVehicleCounter;
  Prefs::SetInt(forceSpecialVehicleCounterId, forceSpecialVehicleCounter);
  return forceSpecialVehicleCounter >= 0;
}

UnlockingManager::TrasformType UnlockingManager::FromCarIdToTrasformType(CarId carId) {
  for (size_t i = 0; i < kVehicles.size(); ++i) {
    // The cast relies on TrasformType numbering the vehicles from 0 in the order of kVehicles.
    if (kVehicles[i] == carId) return static_cast<TrasformType>(i);
  }
  return TrasformType::None;
}

UnlockingManager::CarId UnlockingManager::FromTrasformTypeToCarId(TrasformType trasformType) {
  const auto index = static_cast<int>(trasformType);
  // The comparison is made on int, so a negative value is caught before the conversion to size_t
  // would turn it into a huge index.
  return index >= 0 && index < static_cast<int>(kVehicles.size()) ? kVehicles[static_cast<size_t>(index)] : CarId::None;
}
