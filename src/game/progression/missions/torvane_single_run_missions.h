#pragma once

#include "engine/scene/ref.h"
#include "game/core/manager.h"
#include "game/progression/missions/driver_mission.h"
#include "game/progression/types/achievement_type.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class NeverendingPlayer;
class PlayerDraft;
class PlayerKinematics;
class TorvaneEnvironment;
class TorvaneGameplay;
class UISharedData;

namespace torvane {
struct Achievement;
}

/// The single-run missions: the catalogue, four slots (one per location, in the location order Europe, Asia, NY,
/// USA), the in-run counting of the current location's mission, and its reward and evaluation after the run. It sits
/// on the gameplay managers' object, where the run's broadcasts through the level root reach it.
///
/// Collaborators (docs/architecture.md, "Collaborators"), all of which may be missing: the run's `TorvaneGameplay` and
/// the location beside it, the tutorial manager (then no run counts as the tutorial's), the achievements and the
/// shared run data (a run without the main scene's progression managers or the shell: then neither is told), the
/// interstitial gate (a scene without the start-up scene's services: then no advert follows a mission) and the
/// `UIManager` (then no page hears of a new or a skipped mission).
class TorvaneSingleRunMissions : public Manager<TorvaneSingleRunMissions> {
  TORVANE_COMPONENT(TorvaneSingleRunMissions, Manager<TorvaneSingleRunMissions>)

 public:
  using DriverMission = torvane::DriverMission;
  using MissionType = torvane::MissionType;
  using MissionCategory = torvane::MissionCategory;
  using MissionUnit = torvane::MissionUnit;
  using SingleRunMissionsReward = torvane::SingleRunMissionsReward;
  using SingleRunMissionsRewardType = torvane::SingleRunMissionsRewardType;
  using LockCondition = torvane::LockCondition;
  using MissionLevelLock = torvane::MissionLevelLock;

  static constexpr int numActiveMissions = 4;
  static constexpr std::string_view activeMissionSaveID = "actm_id";
  static constexpr std::string_view firstTimeGameStartID = "ftgs_id";
  static constexpr std::string_view forceSpecificTierCounterID = "fstc_id";
  static constexpr std::string_view forceSpecificSpecialVehicleCounterID = "fssvc_id";
  static constexpr std::string_view missionPassedCounterID = "miss_pc";

  static void Describe(engine::TypeInfo<TorvaneSingleRunMissions>& type);
  static TorvaneSingleRunMissions* Instance() { return Get(); }

  void OnCreate();
  void OnBegin();
  void OnFrame();
  void OnDestroy();

  /// Builds the catalogue, restores the slots and refills the empty ones.
  void Init(bool unused = false);

  // Slots.
  /// The mission of the run's location, or none before the slots exist.
  DriverMission* CurrentTierMission() const;
  const std::array<DriverMission*, numActiveMissions>& ActiveMissions() const { return activeMissions; }
  const std::vector<DriverMission*>& ReachComboList() const { return reachComboList; }
  std::vector<int>& MissionPassedIngame() { return missionPassedInGame; }
  /// Refills every slot that is empty or whose mission is completed and rewarded.
  void UpdateActiveMissions(bool firstTime);
  /// Favours a location at the next refill (a lot just unlocked).
  void AddMissionTierConstrain(torvane::Environments location);
  /// Favours a special vehicle at the next refill (just bought).
  void AddMissionSpecialVehicleConstrain(torvane::CarId carId);
  bool CanActivatePassedMissions() const { return canActivatePassedMissions; }
  void CanActivatePassedMissions(bool value) { canActivatePassedMissions = value; }
  bool CheckForMissionClassDuplicates(const DriverMission& mission) const;
  int ActiveMissionsRemaining() const;
  /// The slot of a location (Europe 0, Asia 1, NY 2, USA 3).
  static int SlotOf(torvane::Environments location);
  static torvane::Environments TierOfSlot(int slot);
  /// Every mission the component built, first-time ones included.
  std::vector<DriverMission*> AllMissions() const;

  // Rewards.
  void SetRewardTaken(DriverMission& mission);
  void EvaluateMissionPassed(DriverMission& mission);
  /// Counts a rewarded mission as passed at once, so that the count is saved with its reward; its evaluation later
  /// does not count it again.
  void CountMissionPassed(const DriverMission& mission);
  /// The skip: completes the current mission as if it had been reached in the run.
  void BuyCurrentTierMission();
  int MissionPassedCounter() const { return missionPassedCounter; }

  // In-run counting.
  bool IsActive() const { return isActive; }
  void IsActive(bool value) { isActive = value; }
  void ResetActiveGameMissions();
  void OnInitGameplayTime();
  void OnGenericMissionEvent(int missionType);
  void OnLaneChanged(int lanes);
  void OnDraft();
  void OnReachCombo(int combo);
  void OnDestroyspecificCar(int opponentId);
  void HitBarrier();
  void PlayerIsDead();
  void PlayerIsResurrected();
  /// Hands the distance achievements the run's metres not yet reported in this run.
  void OnEndSession();
  /// The same with the run's shown metres.
  void ReportSessionMeters(int shownMeters);
  void OnChangePlayerCar();
  void OnDestroyCarsTurboWrongLane(MissionType type, int lane);
  void OnDestroyCarsSpecialVehicle(torvane::CarId carId);
  void OnDestroyCarsSpecialWrongLane(torvane::CarId carId, int lane);
  void CheatPassMission();

  /// Developer operations.
  void ResetMissionsData();
  /// The tier's player-level threshold is 0 or above the player's level.
  bool MissonLockedByTier(int tierIndex) const;
  /// A reach-combo mission ("reachcombo" + number + "_" in its id) widens the reach-combo window by one, saved.
  void TryIncrementReachComboMissionWindow(const DriverMission& mission);
  int ReachComboMissionWindow() const { return reachComboMissionWindow; }
  /// Remember the real time since start-up; log the seconds since then.
  void InitTestTime();
  void PrintTestTime(int index) const;

  /// Mission ids that take the slots in slot order at start-up, in place of the saved or drawn ones ("" keeps a
  /// slot's own): a scene that stages a certain challenge names it here.
  std::vector<std::string> chosenMissions;

 private:
  void DoMissionEvent(MissionType type, float increment);
  void CompleteMission(DriverMission& mission);
  void NotifyMissionDone(DriverMission& mission);
  void ShowMissionsPanel(MissionType type);
  void AccrueFrame();
  void ReportDistanceAchievements(int shownMeters);
  void ReportMeters(torvane::AchievementType type, int shownMeters, int& reported);
  int FindSlot(const DriverMission& mission) const;
  bool IsFirstTimeMission(const DriverMission& mission) const;
  void LoadQueues();
  void SaveQueues();
  void LogSlots() const;
  void FindPlayer();
  void PlaceChosenMissions();
  torvane::Environments CurrentLocation() const;

  int reachComboMissionWindow = 3;
  double testTime = 0;
  std::vector<std::unique_ptr<DriverMission>> ownedMissions;
  std::vector<DriverMission*> missions;
  std::vector<DriverMission*> firstTimeMissions;
  std::vector<DriverMission*> reachComboList;
  std::array<DriverMission*, numActiveMissions> activeMissions{};
  bool slotsBuilt = false;
  std::vector<MissionCategory> activeMissionsType;
  std::vector<int> missionPassedInGame;
  std::vector<torvane::Environments> forceSpecificTierFlags;
  std::vector<torvane::CarId> forceSpecificSpecialVehicleFlags;
  std::array<bool, numActiveMissions> lastMissionWasSpecial{};
  int missionPassedCounter = 0;
  /// Missions counted at their reward and not evaluated yet.
  std::vector<std::string> countedMissions;
  bool canActivatePassedMissions = true;

  bool isActive = false;
  float previousMeters = 0;
  bool chooseRunTimeMission = true;
  DriverMission* missionUpdatedRunTime = nullptr;
  float achMetersMediumStartCounter = -1;
  float achMetersHardStartCounter = -1;
  /// Displayed metres of this run already handed to each distance achievement.
  int reportedMetersMedium = 0;
  int reportedMetersHard = 0;

  engine::Ref<UISharedData> uiSharedData;
  engine::Ref<TorvaneGameplay> gameplayManager;
  engine::Ref<TorvaneEnvironment> environmentManager;
  engine::Ref<NeverendingPlayer> playerRef;
  engine::Ref<PlayerKinematics> playerKinematics;
  engine::Ref<PlayerDraft> playerDraftRef;
};
