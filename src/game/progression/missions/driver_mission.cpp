/*
 * Turns a catalogue definition into a mission whose goal climbs with each reset and whose progress
 * survives in the encrypted preferences. Construction loads the saved state, and loading ends by
 * computing the goal and the long text from the saved index; a reset moves that index on and
 * writes everything back. Rewards are not stored but worked out on request from the done flag, the
 * player's level and the run's metres. Keys are built from the mission's id alone, so two missions
 * with the same id would overwrite each other's progress.
 */
#include "game/progression/missions/driver_mission.h"

#include "engine/base/random.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/config/unlocking/unlocking_manager.h"
#include "game/core/core_utils.h"
#include "game/core/prefs/encrypted_player_prefs.h"
#include "game/progression/missions/mission_texts.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace torvane {

namespace {

// Without a profile the player counts as level 1, so rewards and level windows still give a
// result.
int PlayerLevel() {
  const PlayerPersistentData* profile = PlayerPersistentData::Existing();
  return profile ? profile->Level() : 1;
}

// The fallback serves when no configuration loader exists; otherwise it is handed to the loader
// along with the name.
float RewardSetting(std::string_view name, float fallback) {
  const TorvaneDataLoader* config = TorvaneDataLoader::Instance();
  return config ? config->GetMissionsRewardData(name, fallback) : fallback;
}

// Flags are written as 1 or 0 and read as true only for 1.
bool ReadFlag(const std::string& key) { return EncryptedPlayerPrefs::GetInt(key, 0) == 1; }

}  // namespace

// ---- SingleRunMissionsReward ----

SingleRunMissionsReward::SingleRunMissionsReward()
    : base_value(static_cast<int>(RewardSetting("base_value", 4000))),
      increase_per_level(static_cast<int>(RewardSetting("increase_per_level", 100))),
      meters_multiplier(RewardSetting("meters_multiplier", 0.1f)) {}

// With the default settings a level 5 player is offered 4000 + 5 x 100 = 4500.
int SingleRunMissionsReward::GetRewardPassed() const { return base_value + PlayerLevel() * increase_per_level; }

// Exactly one of the two parts is paid and the other is zeroed, so a result from an earlier call
// cannot leak into `quantity`. The metres' points drop their fraction: 1234 metres at 0.1 give
// 123.
void SingleRunMissionsReward::ComputeReward(bool passed) {
  if (passed) {
    expPerMission = GetRewardPassed();
    expPerMeters = 0;
  } else {
    expPerMission = 0;
    expPerMeters = static_cast<int>(std::trunc(static_cast<double>(metersReward) * meters_multiplier));
  }
  quantity = expPerMission + expPerMeters;
}

// ---- LockCondition ----

LockCondition::LockCondition(std::vector<Environments> tiers, CarId vehicle, MissionType precedingType)
    : lockByTiers(std::move(tiers)), lockByVehicle(vehicle), lockByMission(precedingType) {}

// A tier outside the list does not lock the mission here; MatchTier is the test that rejects it.
// The preceding mission is not looked at either, that is CheckForReachComboAvailable's part.
bool LockCondition::IsLocked(Environments tier) const {
  if (std::find(lockByTiers.begin(), lockByTiers.end(), tier) != lockByTiers.end()) {
    // A missing profile leaves the tier open, whereas a missing unlocking manager below counts the
    // vehicle as locked.
    const PlayerPersistentData* profile = PlayerPersistentData::Existing();
    if (profile && profile->IsParkingLotLockedEnv(tier)) return true;
  }
  if (lockByVehicle != CarId::None) {
    UnlockingManager* unlocking = UnlockingManager::Instance();
    if (!unlocking || unlocking->IsCarLocked(lockByVehicle)) return true;
  }
  return false;
}

// An empty list means no restriction, so it matches every tier.
bool LockCondition::MatchTier(Environments tier) const {
  return lockByTiers.empty() || std::find(lockByTiers.begin(), lockByTiers.end(), tier) != lockByTiers.end();
}

bool LockCondition::MatchVehicle(CarId carId) const { return lockByVehicle == CarId::None || lockByVehicle == carId; }

bool LockCondition::MatchWrongLane(int lane, Environments location) {
  switch (location) {
    case Environments::USA: return lane == 0 || lane == 1;
    case Environments::Asia: return lane == 3 || lane == 4;
    default: return false;
  }
}

// Compares the numeric values of the mission types, so the enumerators' order is the unlocking
// order. The preceding type itself must be done too, while later types in the list are ignored.
bool LockCondition::CheckForReachComboAvailable(const std::vector<DriverMission*>& reachCombos) const {
  if (lockByMission == MissionType::None) return true;
  for (const DriverMission* mission : reachCombos) {
    if (static_cast<int>(mission->type) <= static_cast<int>(lockByMission) && !mission->Done()) return false;
  }
  return true;
}

TrasformType LockCondition::GetSpecialVehicleNeeded() const {
  return UnlockingManager::FromCarIdToTrasformType(lockByVehicle);
}

// ---- MissionLevelLock ----

MissionLevelLock::MissionLevelLock(int minimum, int maximum, int start, int step, int cap)
    : levelBounds{minimum, maximum}, data{start, step, cap} {}

// Both bounds belong to the window: with bounds 5 and 10, levels 5 and 10 match and 11 does not.
std::optional<std::array<int, 3>> MissionLevelLock::GetLockData(int level) const {
  if (level >= levelBounds[0] && level <= levelBounds[1]) return data;
  return std::nullopt;
}

// ---- DriverMission ----

DriverMission::DriverMission(const MissionDefinition& definition)
    : id(definition.id),
      category(definition.category),
      type(definition.type),
      startGoalValue(definition.goal[0]),
      incrementGoalValue(definition.goal[1]),
      maxCap(definition.goal[2]),
      unit(definition.unit) {
  // The texts must be in place before load(), which builds the long description from them.
  for (const std::string& key : definition.prefixKeys) descriptionPrefix.push_back(MissionText(key));
  for (const std::string& key : definition.postfixKeys) descriptionPostfix.push_back(MissionText(key));
  descriptionShortPrefix = MissionText(definition.shortPrefixKey);
  descriptionShortPostfix = MissionText(definition.shortPostfixKey);
  policeSingle = MissionText("mission_police_car_single");
  if (definition.hasLock)
    lockedBy = std::make_shared<LockCondition>(definition.tiers, definition.vehicle, definition.precedingType);
  description = descriptionPrefix.empty() ? std::string() : descriptionPrefix.front();
  // Loading comes first, since saving first would replace the stored progress with the member
  // defaults. The save then stores the values as load() corrected them.
  load();
  save();
}

void DriverMission::SetDone(bool value) {
  done = value;
  EncryptedPlayerPrefs::SetInt(id + "_d", done ? 1 : 0);
}

void DriverMission::SetRewardTaken(bool value) {
  rewardTaken = value;
  EncryptedPlayerPrefs::SetInt(id + "_rt", rewardTaken ? 1 : 0);
}

void DriverMission::SetActive(int slot) {
  active = slot;
  EncryptedPlayerPrefs::SetInt(id + "_a", active);
}

void DriverMission::SetJustPassed(bool value) {
  justPassed = value;
  EncryptedPlayerPrefs::SetInt(id + "_jp", justPassed ? 1 : 0);
}

// During a run the counter changes in memory only; it reaches the preferences at the next save(),
// which writes it whatever `inMatch` says.
void DriverMission::SetCounter(float value) {
  counter = value;
  if (!inMatch) EncryptedPlayerPrefs::SetFloat(id + "_c", counter);
}

TrasformType DriverMission::SpecialVehicleNeeded() const {
  return lockedBy ? lockedBy->GetSpecialVehicleNeeded() : TrasformType::None;
}

std::string DriverMission::GoalUnitIngame() const {
  switch (unit) {
    case MissionUnit::Meters: return MissionText("meters_short");
    case MissionUnit::Seconds: return MissionText("seconds_short");
    default: return {};
  }
}

std::string DriverMission::MissionPrefix() const {
  if (IsReachComboType(type)) return descriptionShortPrefix + " " + std::to_string(reachComboIndex);
  return descriptionShortPrefix;
}

std::string DriverMission::MissionPostfix() const {
  if (type == MissionType::DestroyPolice && checkCounter == 1) return policeSingle;
  return descriptionShortPostfix;
}

// `metersReward` has to be set before this call for an unfinished mission. The reference is to the
// mission's own member, so a later call changes what an earlier caller still holds.
SingleRunMissionsReward& DriverMission::Reward() {
  missionReward.type = rewardType;
  missionReward.ComputeReward(done);
  return missionReward;
}

// A hit is refused if the slot's previous mission had the diamond, and the refusal clears the
// slot's flag so the next one may win again. At 100 percent one slot therefore alternates:
// diamond, none, diamond. A slot outside 0 to 3 has no history, so the roll alone decides.
void DriverMission::CheckForDiamondReward(int slot, std::array<bool, 4>& lastMissionWasSpecial) {
  const int percent = static_cast<int>(RewardSetting("diamond_perc", 100));
  const int roll = torvane_detail::PlatformRandom().Range(0, 100000);
  const bool hit = roll % 100 < percent;
  const bool previous = slot >= 0 && slot < 4 && lastMissionWasSpecial[static_cast<size_t>(slot)];
  giveDiamond = hit && !previous;
  if (slot >= 0 && slot < 4) lastMissionWasSpecial[static_cast<size_t>(slot)] = giveDiamond;
  save();
}

void DriverMission::save() const {
  EncryptedPlayerPrefs::SetInt(id + "_d", done ? 1 : 0);
  EncryptedPlayerPrefs::SetInt(id + "_rt", rewardTaken ? 1 : 0);
  EncryptedPlayerPrefs::SetInt(id + "_a", active);
  EncryptedPlayerPrefs::SetInt(id + "_jp", justPassed ? 1 : 0);
  EncryptedPlayerPrefs::SetFloat(id + "_c", counter);
  EncryptedPlayerPrefs::SetInt(id + "_ci", currentIndex);
  EncryptedPlayerPrefs::SetInt(id + "_gd", giveDiamond ? 1 : 0);
}

void DriverMission::load() {
  done = ReadFlag(id + "_d");
  rewardTaken = ReadFlag(id + "_rt");
  active = EncryptedPlayerPrefs::GetInt(id + "_a", -1);
  // Only -1 (no slot) and slots 0 to 3 are accepted; a stored 7 becomes -1.
  if (active < -1 || active > 3) active = -1;
  justPassed = ReadFlag(id + "_jp");
  counter = EncryptedPlayerPrefs::GetFloat(id + "_c", 0);
  // A NaN counter would never compare as reaching the goal, and an infinite one would pass at
  // once.
  if (!std::isfinite(counter)) counter = 0;
  currentIndex = std::max(0, EncryptedPlayerPrefs::GetInt(id + "_ci", 0));
  giveDiamond = ReadFlag(id + "_gd");
  // Runs last because the goal depends on the index just read; false keeps that index where it was
  // saved.
  updateMission(false);
}

void DriverMission::updateMission(bool forceUpdateCounter) {
  // With a cap, the goal stops there: a step that would jump over it lands on it instead.
  const bool atCap = maxCap > 0 && checkCounter >= maxCap;
  if (forceUpdateCounter && !atCap) currentIndex += 1;

  int start = startGoalValue;
  int step = incrementGoalValue;
  // If several windows contain the player's level, the last one in the list supplies the start and
  // step.
  for (const MissionLevelLock& window : playerLevelLock) {
    if (const auto data = window.GetLockData(PlayerLevel())) {
      start = (*data)[0];
      step = (*data)[1];
    }
  }
  // Computed in 64 bits so that a large index times the step cannot overflow before the cap is
  // applied. With start 500, step 250 and cap 1100, index 2 gives 1000 and index 3 gives 1250, cut
  // to 1100.
  const int64_t goal = static_cast<int64_t>(start) + static_cast<int64_t>(currentIndex) * step;
  checkCounter = static_cast<int>(maxCap > 0 ? std::min<int64_t>(goal, maxCap) : goal);
  if (maxCap > 0 && step > 0 && checkCounter >= maxCap) {
    // Keep the index where the goal first reaches the cap, so that it never runs on unseen.
    currentIndex = std::max(0, (maxCap - start + step - 1) / step);
  }

  // The long text takes the second wording when a definition has several, otherwise the only one.
  const std::string prefix =
      descriptionPrefix.empty() ? std::string() : descriptionPrefix[descriptionPrefix.size() > 1 ? 1 : 0];
  std::string postfix =
      descriptionPostfix.empty() ? std::string() : descriptionPostfix[descriptionPostfix.size() > 1 ? 1 : 0];
  if (IsReachComboType(type)) {
    // The combo number comes from the enumerator's value, so renumbering the types would change
    // the text: a value of 42 gives 2.
    reachComboIndex = type == MissionType::ReachCombo ? 1 : static_cast<int>(type) - 40;
    description = prefix + " " + std::to_string(reachComboIndex) + " " + postfix;
  } else {
    if (type == MissionType::DestroyPolice && checkCounter == 1) postfix = policeSingle;
    description = prefix + " " + FormatMissionNumber(checkCounter) + " " + postfix;
  }
}

void DriverMission::resetMission() {
  // `checkCounter` must still hold the finished goal here, as it decides whether the index may
  // advance or is already at the cap.
  updateMission(true);
  // Reach-combo missions keep the flag because the later ones in the sequence are offered only
  // while their predecessors report done.
  if (category != MissionCategory::ReachCombo) done = false;
  active = -1;
  counter = 0;
  justPassed = false;
  rewardTaken = false;
  save();
}

// A mission without windows suits every level; otherwise one matching window is enough.
bool DriverMission::MatchPlayerLevel() const {
  if (playerLevelLock.empty()) return true;
  const int level = PlayerLevel();
  return std::any_of(playerLevelLock.begin(), playerLevelLock.end(),
                     [&](const MissionLevelLock& window) { return window.GetLockData(level).has_value(); });
}

}  // namespace torvane
