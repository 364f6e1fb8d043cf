/*
 * Applies the rules of the profile to its values in memory: prices, experience, best values,
 * location locks, car records and selections. Adding currency, unlocking a car and buying a car
 * end in a full save; spending, experience, best values and lot locks wait for one the caller
 * makes, while selections and first-time flags write their own keys at once. Experience goes
 * through UpdateExperiencePoints, which CreditExperience calls in a loop. Other subsystems are
 * reached through ProgressLinks, and each link is tested before its call because it may be empty.
 */
#include "engine/base/log.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/config/profile/progress_links.h"
#include "game/core/prefs/encrypted_player_prefs.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

using Prefs = EncryptedPlayerPrefs;
using torvane::CarId;
using torvane::CurrencyType;
using torvane::Environments;

constexpr int kVeteranLevel = 10;

/// The slot of a location's best values; -1 for None and anything else.
int LocationSlot(Environments env) {
  const auto value = static_cast<int>(env);
  return value >= 0 && value < PlayerPersistentData::kLots ? value : -1;
}

bool IsLot(int index) { return index >= 0 && index < PlayerPersistentData::kLots; }

}  // namespace

// ---- currencies ----

bool PlayerPersistentData::CanAfford(CurrencyType currency, float cost) const {
  switch (currency) {
    case CurrencyType::FirstCurrency: return coins >= cost;
    // Diamonds are compared as a float with the uncut cost: 10 diamonds do not cover 10.5, though
    // BuyItem would take only 10.
    case CurrencyType::SecondCurrency: return static_cast<float>(diamonds) >= cost;
  }
  return false;
}

void PlayerPersistentData::IncrementCurrency(CurrencyType currency, float value) {
  if (currency == CurrencyType::FirstCurrency) coins += value;
  if (currency == CurrencyType::SecondCurrency) diamonds += static_cast<int>(value);
  Save(true);
}

void PlayerPersistentData::BuyItem(CurrencyType currency, float cost, const BuyFeedback& feedback) {
  const ProgressLinks& links = GetProgressLinks();
  if (links.playBuySound) links.playBuySound();
  // The price leaves memory before the popup opens, so whatever the popup reads from the profile
  // is already the new balance.
  if (currency == CurrencyType::FirstCurrency) coins -= cost;
  if (currency == CurrencyType::SecondCurrency) diamonds -= static_cast<int>(cost);
  if (feedback.showPopup && links.openBuyPopup) {
    links.openBuyPopup(feedback.titleText, feedback.descriptionText, static_cast<int>(feedback.itemBougth),
                       feedback.itemName);
  }
}

// ---- experience and level ----

float PlayerPersistentData::CurrentExperiencePerc() const {
  // Guards the division; a threshold of 0, its value until a level is set, counts as a full bar.
  if (nextLevelExperienceThreshold <= 0) return 1;
  return static_cast<float>(playerExperiencePoints) / static_cast<float>(nextLevelExperienceThreshold);
}

// The start level has its own threshold and later ones grow by a fixed step from the base. With
// the defaults, level 1 needs 5000, level 2 needs 10000 + 2000 * 0 = 10000, and level 3 needs
// 12000.
int PlayerPersistentData::GetExperienceThresholdByLevel(int level) const {
  if (level == startPlayerLevel) return firstXPThreshold;
  return baseXPThreshold + deltaXPThreshold * (level - 1 - startPlayerLevel);
}

// Forecasts with the multiplier applied to the points, while UpdateExperiencePoints adds its
// points exactly as given. Reaching the threshold exactly counts as a level-up in both.
bool PlayerPersistentData::WillRankUpAfterUpdate(int points) const {
  const ProgressLinks& links = GetProgressLinks();
  const float multiplier = links.experienceMultiplier ? links.experienceMultiplier() : 1.0f;
  return static_cast<float>(playerExperiencePoints) + static_cast<float>(points) * multiplier >=
         static_cast<float>(nextLevelExperienceThreshold);
}

void PlayerPersistentData::UpdateExperiencePoints(int pointToAdd, bool canCheckForLevelPassedPopup) {
  playerExperiencePoints += pointToAdd;
  // One level per call: what is left over may already pass the next threshold, and waits for the next call.
  const bool levelUp = playerExperiencePoints >= nextLevelExperienceThreshold;
  if (levelUp) {
    ++playerLevel;
    // The old threshold must be subtracted before it is replaced. At level 1 with 4800 points,
    // adding 700 gives 5500: level 2, 500 points left, next threshold 10000.
    playerExperiencePoints -= nextLevelExperienceThreshold;
    nextLevelExperienceThreshold = GetExperienceThresholdByLevel(playerLevel);
  }
  const ProgressLinks& links = GetProgressLinks();
  if (levelUp && canCheckForLevelPassedPopup) {
    if (links.openRankUpPopup) links.openRankUpPopup(playerLevel);
    // Levels rise by one per call, so equality catches the moment; without the popup flag nothing
    // is reported here, and CreditExperience does it itself.
    if (playerLevel == kVeteranLevel && links.reportAchievement) links.reportAchievement("LEVEL_VETERAN", 1);
  }
  if (links.storeProgress) links.storeProgress(playerLevel, playerExperiencePoints);
}

int PlayerPersistentData::CreditExperience(int points, int maximumLevel) {
  int added = 0;
  const int levelBefore = playerLevel;
  while (points > 0 && (maximumLevel <= 0 || playerLevel < maximumLevel)) {
    // Each step stops at the next threshold, so one call gains at most one level and leaves no
    // surplus. From level 1 with 0 points, 18000 goes in as 5000, 10000 and 3000, ending at level
    // 3 with 3000. The minimum of 1 keeps the loop moving when the points already reach the
    // threshold.
    const int step = std::min(points, std::max(1, nextLevelExperienceThreshold - playerExperiencePoints));
    UpdateExperiencePoints(step, false);
    points -= step;
    added += step;
  }
  // Compares the levels before and after the loop, so a credit that jumps from 9 to 12 still
  // reports, and only once.
  if (levelBefore < kVeteranLevel && playerLevel >= kVeteranLevel) {
    if (const ProgressLinks& links = GetProgressLinks(); links.reportAchievement)
      links.reportAchievement("LEVEL_VETERAN", 1);
  }
  return added;
}

// ---- best values ----

int PlayerPersistentData::GetPrevBestMeters() const {
  const int slot = LocationSlot(CurrentEnvironment());
  return slot < 0 ? 0 : prevBestMeters[static_cast<size_t>(slot)];
}

int PlayerPersistentData::GetBestMeters(Environments env) const {
  const int slot = LocationSlot(env);
  return slot < 0 ? 0 : bestMeters[static_cast<size_t>(slot)];
}

int PlayerPersistentData::GetBestScore(Environments env) const {
  const int slot = LocationSlot(env);
  return slot < 0 ? 0 : bestScore[static_cast<size_t>(slot)];
}

void PlayerPersistentData::SetBestMeters(int newBestMeters) {
  const int slot = LocationSlot(CurrentEnvironment());
  if (slot < 0) return;
  const auto i = static_cast<size_t>(slot);
  // Only a real record moves the previous best: with 900 stored, 1200 makes the previous 900,
  // while another 1200 changes nothing.
  if (bestMeters[i] >= newBestMeters) return;
  prevBestMeters[i] = bestMeters[i];
  bestMeters[i] = newBestMeters;
}

void PlayerPersistentData::SetBestScore(int newBestScore) {
  const int slot = LocationSlot(CurrentEnvironment());
  if (slot >= 0 && bestScore[static_cast<size_t>(slot)] < newBestScore)
    bestScore[static_cast<size_t>(slot)] = newBestScore;
}

// ---- location tiers ----

bool PlayerPersistentData::IsParkingLotLocked(int index) const {
  // An index outside the lots reads as not locked.
  return IsLot(index) && parkingLotLocked[static_cast<size_t>(index)] == 1;
}

std::vector<int> PlayerPersistentData::GetParkingLotLocked() const {
  std::vector<int> locked;
  for (int i = 0; i < kLots; ++i) {
    if (IsParkingLotLocked(i)) locked.push_back(i);
  }
  return locked;
}

int PlayerPersistentData::GetParkingLotCost(int index) const {
  return IsLot(index) ? static_cast<int>(parkingLotCost[static_cast<size_t>(index)]) : 0;
}

int PlayerPersistentData::IsParkingLotLockedByLevel(int level) const {
  const TorvaneDataLoader* config = TorvaneDataLoader::Instance();
  if (!config) return -1;
  const std::vector<float>& thresholds = config->GetTiersPlayerLevelThreshold();
  for (size_t i = 0; i < thresholds.size() && i < parkingLotLocked.size(); ++i) {
    // The level must equal the threshold, cut to a whole number; levels between two tiers match
    // none.
    if (static_cast<int>(thresholds[i]) == level) return parkingLotLocked[i];
  }
  return -1;
}

bool PlayerPersistentData::IsParkingLotLockedEnv(Environments env) const {
  return IsParkingLotLocked(torvane::EnvironmentIdx(env));
}

void PlayerPersistentData::UnlockParkingLot(int index) {
  if (!IsLot(index)) {
    engine::Log::Error("PlayerPersistentData::UnlockParkingLot: no lot {}", index);
    return;
  }
  const ProgressLinks& links = GetProgressLinks();
  const TorvaneDataLoader* config = TorvaneDataLoader::Instance();
  if (links.onSpecialVehicleBought && config) {
    const std::vector<float>& thresholds = config->GetTiersPlayerLevelThreshold();
    if (static_cast<size_t>(index) < thresholds.size())
      links.onSpecialVehicleBought(static_cast<int>(thresholds[static_cast<size_t>(index)]));
  }
  // The missions take a location, not a lot index: the two orders differ.
  if (links.addMissionTierConstrain) links.addMissionTierConstrain(torvane::EnvironmentFromIdx(index));
  if (links.reportAchievement) links.reportAchievement("NEW_SCENARIO_UNLOCKED", 1);
  // The lock changes in memory only, whereas the key below is written straight away.
  parkingLotLocked[static_cast<size_t>(index)] = 0;
  Prefs::SetInt("csc_advise", 0);
}

// ---- garage cars ----

PlayerData* PlayerPersistentData::GetPlayerData(CarId carId) {
  // Uses find because indexing the map would insert a record for an unknown id.
  auto found = playerDataList.find(carId);
  return found == playerDataList.end() ? nullptr : &found->second;
}

int PlayerPersistentData::IsCarLocked(int level) const {
  // The map runs in id order, so of several cars with the same level the lowest id wins, here and
  // in GetCarLockedId.
  for (const auto& [id, car] : playerDataList) {
    if (car.unlockAtLevel == level) return car.canBeBought ? 0 : 1;
  }
  return -1;
}

PlayerPersistentData::CarId PlayerPersistentData::GetCarLockedId(int level) const {
  for (const auto& [id, car] : playerDataList) {
    if (car.unlockAtLevel == level) return id;
  }
  return CarId::None;
}

void PlayerData::UnlockCar() {
  engine::Log::Info("***** UnlockCar {}", engine::EnumName(carId));
  lockedByDaily = false;
  canBeBought = true;
  PlayerPersistentData::Instance()->Save(true);
}

void PlayerData::BuyCar() {
  owned = true;
  lockedByDaily = false;
  // Takes no price itself: when BuyItem ran before, this save stores the payment and the car
  // together.
  PlayerPersistentData::Instance()->Save(true);
  const ProgressLinks& links = GetProgressLinks();
  if (unlockAtLevel > 0 && links.onSpecialVehicleBought) links.onSpecialVehicleBought(unlockAtLevel);
}

// The result is a snapshot of level and ownership at the time of the call; an owned car is
// unlocked at any level.
void PlayerData::UpdateStatus() { locked = PlayerPersistentData::Instance()->Level() < unlockAtLevel && !owned; }

int PlayerData::GetStatAmountByIndex(int index) const {
  switch (index) {
    case 1: return maxSpeed;
    case 2: return resistance;
    case 3: return turboSpeed;
    // Index 0 and every unlisted index give the acceleration.
    default: return acceleration;
  }
}

// ---- selections and first-time flags ----

void PlayerPersistentData::LoadGarageSelection() {
  // The current value is passed as the default, so a missing key keeps the selection.
  garageCategorySelection = Prefs::GetInt("selcat", garageCategorySelection);
  for (size_t i = 0; i < garageCarSelection.size(); ++i)
    garageCarSelection[i] = Prefs::GetInt(fmt::format("selcar{}", i), garageCarSelection[i]);
}

void PlayerPersistentData::SaveGarageSelection(int category, const std::array<int, kGarageCategories>& cars) {
  garageCategorySelection = category;
  Prefs::SetInt("selcat", category);
  garageCarSelection = cars;
  for (size_t i = 0; i < cars.size(); ++i) Prefs::SetInt(fmt::format("selcar{}", i), cars[i]);
}

void PlayerPersistentData::LoadSpecialCarSelection() {
  specialCarsSelection = Prefs::GetInt("scsel", specialCarsSelection);
}

void PlayerPersistentData::SaveSpecialCarSelection(int index) {
  specialCarsSelection = index;
  Prefs::SetInt("scsel", index);
}

void PlayerPersistentData::SaveFirstTimePlayed() {
  firstTimePlaying = false;
  Prefs::SetInt("ft_played", 0);
}

void PlayerPersistentData::SaveFirstTimeFuelFinished() {
  firstTimeFuelFinished = false;
  Prefs::SetInt("ft_fuel_finished", 0);
}
