#pragma once

#include "game/core/manager.h"
#include "game/core/time/utc_date.h"
#include "game/progression/types/daily_bonus.h"
#include "game/run/game_enums.h"
#include "game/run/types/booster_type.h"

#include <optional>
#include <string_view>
#include <vector>

/// The daily bonus: once per counted day (24 hours from the session begin at which the last day was counted) it
/// advances a five-day streak or breaks it, raises the flags that make the UI root open the daily popup or the
/// streak buy-back, and credits a day's reward when the popup asks. The streak lives in the encrypted store.
///
/// Collaborators (docs/architecture.md, "Collaborators"), all of which may be missing. The start-up scene's sessions,
/// configuration, fuel and gift mailbox: the main scene loaded without the start-up scene has none, and then no day
/// is counted, the list of days is empty, a fuel day pays nothing and no gift count is reset. The shell's `UIRoot`,
/// the `UIManager` and the `TorvaneUITransitionManager`, which the main scene makes after this manager (and which a
/// scene without the interface lacks): the popups are then only flagged, never opened, and the currency bar is not
/// refreshed.
class TorvaneDailyBonusManager : public Manager<TorvaneDailyBonusManager> {
  TORVANE_COMPONENT(TorvaneDailyBonusManager, Manager<TorvaneDailyBonusManager>)

 public:
  using DailyBonus = torvane::DailyBonus;
  using DailyBonusData = torvane::DailyBonusData;

  static constexpr int MaxDailyBonusDays = 5;
  static constexpr std::string_view kFirstTimeEnteredKey = "ftek";
  static constexpr std::string_view kDaysCounterKey = "dck";
  static constexpr std::string_view kPrevDaysCounterKey = "pdck";
  static constexpr std::string_view kLastDayKey = "ldk";
  static constexpr std::string_view kLastDayValidKey = "ldvk";
  static constexpr std::string_view kShowDailyBonusKey = "sdbk";
  static constexpr std::string_view kDaysInARowKey = "dark";
  static constexpr std::string_view kShowSequenceKey = "ssk";
  static constexpr std::string_view kFirstTimeMissionPopupKey = "ft_mpop";
  static constexpr std::string_view kNextBoosterKey = "nextBoosterToWin";
  static constexpr std::string_view kNextCarKey = "nextCarToWin";
  /// The day (its counted session begin, and its streak day) whose reward was paid.
  static constexpr std::string_view kPaidDayKey = "dbpd";

  static void Describe(engine::TypeInfo<TorvaneDailyBonusManager>& type);
  static TorvaneDailyBonusManager* Instance() { return Get(); }

  void OnCreate();
  void OnDestroy();

  /// The daily check; `forceDailyBonus` also asks the UI root to show the popup.
  void SetupDailyBonus(bool forceDailyBonus);
  void OnDailyBonusSessionBegin();
  void Initialize();
  void SetupAvailableDailyBonusCars();
  /// Credits the reward at list index `daysInaRow` (0 = day 1, negative = the last), or `misteryReward` when given.
  void AssignDailyBonusReward(int daysInaRow, std::optional<DailyBonusData> misteryReward = std::nullopt);
  /// The reward of a day counted from 1; none outside the list.
  const DailyBonusData* GetDailyBonusReward(int popupDayCounter) const;
  /// The buy-back: the broken streak's day becomes today's.
  void RestoreDailyBonusStreak();
  /// Whether the reward of the day counted last was paid: the popup pays it once, however often it shows.
  bool TodayPaid() const;
  void MarkTodayPaid();

  const DailyBonusData& RewardGained() const { return rewardItem; }
  const std::vector<DailyBonusData>& BonusList() const { return bonusList; }
  torvane::BoosterType CurrentRewardBooster() const { return nextBoosterToWin; }
  torvane::CarId CurrentRewardCar() const { return nextCarToWin; }
  const std::vector<torvane::CarId>& CarAvailableForReward() const { return carAvailableForReward; }
  int DaysRemaining() const;
  int DaysPassed() const { return MaxDailyBonusDays - DaysRemaining(); }
  int DaysInARow() const;
  int DailyBonusDaysCounter() const { return dailyBonusDaysCounter; }
  static double GetDailyBonusNotificationTime() { return 86400.0; }
  void TestDailyBonus(int days);

  bool DailyPopupHasToShow() const;
  void DailyPopupHasToShow(bool value);
  bool DailyBonusSequencePopupHasToShow() const;
  void DailyBonusSequencePopupHasToShow(bool value);
  bool ShowFirstTimeMissionPopup() const;
  void ShowFirstTimeMissionPopup(bool value);
  bool ForceActiveMissionsUpdate() const { return forceActiveMissionsUpdate; }
  void ForceActiveMissionsUpdate(bool value) { forceActiveMissionsUpdate = value; }
  bool NewsBadgdesActive() const { return newsBadgdesActive; }
  void NewsBadgdesActive(bool value) { newsBadgdesActive = value; }

 private:
  void RequestPopup() const;

  DailyBonusData rewardItem;
  std::vector<DailyBonusData> bonusList;
  bool initialized = false;
  int dailyBonusDaysCounter = -1;
  std::vector<torvane::CarId> carAvailableForReward;
  torvane::BoosterType nextBoosterToWin = torvane::BoosterType::Turbo;
  torvane::CarId nextCarToWin = torvane::CarId::None;
  bool forceActiveMissionsUpdate = false;
  bool newsBadgdesActive = false;
};
