#pragma once

#include "game/progression/types/mission_types.h"
#include "game/run/game_enums.h"
#include "game/traffic/types/transform_type.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace torvane {

class DriverMission;

/// What a completed (or not completed) mission pays, in experience points.
struct SingleRunMissionsReward {
  SingleRunMissionsReward();

  /// Completed: the fixed reward that grows with the player's level; not completed: the metres' points.
  void ComputeReward(bool passed);
  /// The fixed reward on offer: base value + player level x increase per level.
  int GetRewardPassed() const;
  int ExpForMission() const { return expPerMission; }
  int ExpForMeters() const { return expPerMeters; }

  SingleRunMissionsRewardType type = SingleRunMissionsRewardType::Exp;
  int quantity = 0;
  /// The run's distance in metres, written by the reward page before it reads the reward.
  int metersReward = 0;
  int base_value = 4000;
  int increase_per_level = 100;
  float meters_multiplier = 0.1f;
  int expPerMission = 0;
  int expPerMeters = 0;
};

/// Where and with what a mission may be offered.
struct LockCondition {
  LockCondition(std::vector<Environments> tiers, CarId vehicle, MissionType precedingType);

  /// The tier is one of the mission's and its lot is still locked, or the mission's vehicle is still locked.
  bool IsLocked(Environments tier) const;
  bool MatchTier(Environments tier) const;
  bool MatchVehicle(CarId carId) const;
  /// A wrong-direction lane: 0 and 1 in USA, 3 and 4 in Asia, none elsewhere.
  static bool MatchWrongLane(int lane, Environments location);
  /// Every reach-combo mission up to the preceding type is done (`reachCombos` in catalogue order).
  bool CheckForReachComboAvailable(const std::vector<DriverMission*>& reachCombos) const;
  TrasformType GetSpecialVehicleNeeded() const;

  std::vector<Environments> lockByTiers;
  CarId lockByVehicle = CarId::None;
  MissionType lockByMission = MissionType::None;
};

/// A goal window by player level: inside it, the mission's goal triple is this one.
struct MissionLevelLock {
  MissionLevelLock(int minimum, int maximum, int start, int step, int cap);
  std::optional<std::array<int, 3>> GetLockData(int level) const;

  std::array<int, 2> levelBounds{};
  std::array<int, 3> data{};
};

/// The fixed values that make one mission of the catalogue.
struct MissionDefinition {
  const char* id;
  MissionCategory category;
  MissionUnit unit;
  std::vector<std::string> prefixKeys;
  std::vector<std::string> postfixKeys;
  std::string shortPrefixKey;
  std::string shortPostfixKey;
  MissionType type;
  std::array<int, 3> goal;  // start, step, cap (-1: none)
  std::vector<Environments> tiers;
  CarId vehicle = CarId::None;
  MissionType precedingType = MissionType::None;
  bool hasLock = false;
};

/// One single-run mission: its goal, which grows each time it is completed, its texts in the player's language and
/// its saved state (keys: the id followed by "_d", "_rt", "_a", "_jp", "_c", "_ci", "_gd").
class DriverMission {
 public:
  /// Translates the texts, loads the saved state, computes the goal and saves all seven keys.
  explicit DriverMission(const MissionDefinition& definition);

  bool Done() const { return done; }
  void SetDone(bool value);
  bool RewardTaken() const { return rewardTaken; }
  void SetRewardTaken(bool value);
  int Active() const { return active; }
  void SetActive(int slot);
  bool JustPassed() const { return justPassed; }
  void SetJustPassed(bool value);
  float Counter() const { return counter; }
  /// Saves only for a mission outside a run's catalogue (`inMatch` false).
  void SetCounter(float value);

  bool IsPassed() const { return counter >= static_cast<float>(checkCounter); }
  int CurrentLevel() const { return currentIndex; }
  bool DiamondRewardActive() const { return giveDiamond; }
  bool IsANonRepeatibleMission() const { return category == MissionCategory::ReachCombo; }
  TrasformType SpecialVehicleNeeded() const;

  /// The HUD's texts: the unit ("meters_short", "seconds_short" or nothing), and the short prefix and postfix.
  std::string GoalUnitIngame() const;
  std::string MissionPrefix() const;
  std::string MissionPostfix() const;

  /// Recomputes and returns the reward for the mission's state.
  SingleRunMissionsReward& Reward();
  /// Rolls the diamond bonus for the mission entering `slot`; never two in a row in one slot.
  void CheckForDiamondReward(int slot, std::array<bool, 4>& lastMissionWasSpecial);

  void save() const;
  void load();
  /// The next goal when `forceUpdateCounter`; recomputes the goal and the long text.
  void updateMission(bool forceUpdateCounter);
  /// Leaves the slot with the next goal; a completed reach-combo mission stays done.
  void resetMission();

  bool IsLocked(Environments tier) const { return lockedBy && lockedBy->IsLocked(tier); }
  bool MatchSpecificTier(Environments tier) const { return !lockedBy || lockedBy->MatchTier(tier); }
  bool MatchSpecificVehicle(CarId carId) const { return !lockedBy || lockedBy->MatchVehicle(carId); }
  bool MatchWrongLaneByEnv(int lane, Environments location) const {
    return lockedBy && LockCondition::MatchWrongLane(lane, location);
  }
  bool MatchReachComboSequence(const std::vector<DriverMission*>& reachCombos) const {
    return !lockedBy || lockedBy->CheckForReachComboAvailable(reachCombos);
  }
  bool MatchPlayerLevel() const;

  std::string id;
  std::string description;
  MissionCategory category = MissionCategory::RunFor;
  MissionType type = MissionType::None;
  bool inMatch = true;
  int checkCounter = 0;
  int currentIndex = 0;
  int startGoalValue = -1;
  int incrementGoalValue = -1;
  int maxCap = -1;
  MissionUnit unit = MissionUnit::Times;
  SingleRunMissionsReward missionReward;
  SingleRunMissionsRewardType rewardType = SingleRunMissionsRewardType::Exp;
  bool giveDiamond = false;
  std::shared_ptr<LockCondition> lockedBy;
  std::vector<std::string> descriptionPrefix;
  std::vector<std::string> descriptionPostfix;
  std::string descriptionShortPrefix;
  std::string descriptionShortPostfix;
  int reachComboIndex = 0;
  std::vector<MissionLevelLock> playerLevelLock;

 private:
  bool done = false;
  bool rewardTaken = false;
  int active = -1;
  bool justPassed = false;
  float counter = 0;
  std::string policeSingle;
};

}  // namespace torvane
