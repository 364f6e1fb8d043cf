/*
 * Builds, on request, one list of what the player has yet to unlock, lowest level first, and works
 * out the rank as a decimal number. A rebuild first runs the three checks, which refill member
 * vectors from the profile, the configuration and the unlocking manager, and then turns those
 * vectors into list entries. The checks must therefore come before the loops that read them. The
 * vectors keep nothing of value between rebuilds.
 */
#include "game/progression/rank/torvane_rank_manager.h"

#include "game/config/loader/torvane_data_loader.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/config/profile/progress_links.h"
#include "game/config/unlocking/unlocking_manager.h"
#include "game/progression/types/location_cars.h"

#include <algorithm>
#include <cmath>

using torvane::CarId;
using torvane::Unlockable;

void TorvaneRankManager::Describe(engine::TypeInfo<TorvaneRankManager>& type) {
  type.Field("tierSprites", &TorvaneRankManager::tierSprites)
      .Field("carSprites", &TorvaneRankManager::carSprites)
      .Field("specialVehiclesSprites", &TorvaneRankManager::specialVehiclesSprites)
      .Handler("Load", &TorvaneRankManager::Load)
      .Handler("Save", &TorvaneRankManager::Save);
}

float TorvaneRankManager::CurrentRank() const {
  const PlayerPersistentData* profile = PlayerPersistentData::Existing();
  // Without a profile the rank is that of a level 1 player with no experience.
  if (!profile) return 1;
  const int threshold = profile->NextExperienceLevelThreshold();
  // At level 3 with 50 of 200 experience this gives 3 + 0.25 = 3.25. A threshold of 0 or less adds
  // no fraction, which avoids a division by zero.
  const float rank = static_cast<float>(profile->Level()) +
                     (threshold > 0 ? static_cast<float>(profile->Experience()) / static_cast<float>(threshold) : 0.0f);
  // Rounding can reach the next whole level early: 3.996 becomes 4.0 while the profile is still at
  // level 3.
  return static_cast<float>(std::nearbyint(static_cast<double>(rank) * 100.0) / 100.0);
}

std::vector<Unlockable>& TorvaneRankManager::UnlockableItems() {
  UpdateUnlockableItems();
  return unlockablesList;
}

std::string TorvaneRankManager::SpriteAt(const std::vector<std::string>& sprites, int index,
                                         std::string_view fallback) const {
  // A negative index, one past the end and an empty entry all lead to the fallback, so callers may
  // pass an index unchecked.
  if (index >= 0 && index < static_cast<int>(sprites.size()) && !sprites[static_cast<size_t>(index)].empty()) {
    return sprites[static_cast<size_t>(index)];
  }
  return std::string(fallback);
}

void TorvaneRankManager::CheckForLockedTiers() {
  const PlayerPersistentData* profile = PlayerPersistentData::Existing();
  lockedTiers = profile ? profile->GetParkingLotLocked() : std::vector<int>{};
  const TorvaneDataLoader* config = TorvaneDataLoader::Instance();
  lockedTiersLevel = config ? config->GetTiersPlayerLevelThreshold() : std::vector<float>{};
}

void TorvaneRankManager::CheckForLockedCars() {
  lockedCars.clear();
  lockedCarsLevel.clear();
  lockedCarsTier.clear();
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  for (int tier = 0; tier < torvane::kLocationCount; ++tier) {
    const CarId car = torvane::LocationCar(tier, torvane::kRankLockedCarIndex);
    const auto* record = profile ? profile->GetPlayerData(car) : nullptr;
    // The filter comes before the three pushes, so position i describes the same car in all three
    // vectors.
    if (!record || record->owned) continue;
    lockedCars.push_back(car);
    lockedCarsLevel.push_back(record->unlockAtLevel);
    lockedCarsTier.push_back(tier);
  }
}

void TorvaneRankManager::CheckForLockedSpecialVehicles() {
  lockedSpecialVehicles.clear();
  UnlockingManager* unlocking = UnlockingManager::Instance();
  if (!unlocking) return;
  for (CarId vehicle : torvane::kSpecialVehicles) {
    if (const auto* record = unlocking->GetSpecialCarData(vehicle); record && record->locked) {
      lockedSpecialVehicles.push_back(vehicle);
    }
  }
}

void TorvaneRankManager::UpdateUnlockableItems() {
  unlockablesList.clear();
  CheckForLockedTiers();
  CheckForLockedCars();
  CheckForLockedSpecialVehicles();
  for (int tier : lockedTiers) {
    // A tier without a configured threshold gets level 0 and so sorts ahead of those with a
    // positive level.
    const float level = tier >= 0 && tier < static_cast<int>(lockedTiersLevel.size())
                            ? lockedTiersLevel[static_cast<size_t>(tier)]
                            : 0.0f;
    // The threshold loses its fraction: 4.9 is listed as level 4.
    unlockablesList.push_back({Unlockable::Category::Tier, static_cast<int>(std::trunc(level)), CarId::None, tier,
                               SpriteAt(tierSprites, tier, "unlock_tier")});
  }
  for (size_t i = 0; i < lockedCars.size(); ++i) {
    unlockablesList.push_back({Unlockable::Category::Car, lockedCarsLevel[i], lockedCars[i], 0,
                               SpriteAt(carSprites, lockedCarsTier[i], "unlock_car")});
  }
  UnlockingManager* unlocking = UnlockingManager::Instance();
  for (CarId vehicle : lockedSpecialVehicles) {
    // The check stored only the ids, so the record is fetched again for its level; without one the
    // level is 0.
    const auto* record = unlocking ? unlocking->GetSpecialCarData(vehicle) : nullptr;
    unlockablesList.push_back(
        {Unlockable::Category::SpecialVehicle, record ? record->unlockAtLevel : 0, vehicle, 0,
         SpriteAt(specialVehiclesSprites, static_cast<int>(UnlockingManager::FromCarIdToTrasformType(vehicle)),
                  "unlock_special")});
  }
  // Stability keeps the order of insertion among equal levels: at level 5 a tier comes before a
  // car, and a car before a special vehicle.
  std::stable_sort(unlockablesList.begin(), unlockablesList.end(),
                   [](const Unlockable& a, const Unlockable& b) { return a.rankLevel < b.rankLevel; });
}

TORVANE_REGISTER(TorvaneRankManager);
