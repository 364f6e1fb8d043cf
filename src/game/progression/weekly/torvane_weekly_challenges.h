#pragma once

#include "game/core/manager.h"
#include "game/core/sessions/torvane_sessions_manager.h"

#include <string>
#include <string_view>

/// Two weekly goals, metres and coins, on a seven-day persistent countdown ("wct"); each reset raises them. They
/// are kept and counted but shown nowhere. It sits on the gameplay managers' object and answers the profile's
/// "Load" and "Save".
///
/// Collaborators (docs/architecture.md, "Collaborators"), all of which may be missing: the start-up scene's sessions
/// and configuration (the main scene loaded without the start-up scene: the goals then run on no countdown and pay
/// no diamonds) and the `UIManager` (a scene without the interface: the reward page is then not told of a reset).
class TorvaneWeeklyChallenges : public Manager<TorvaneWeeklyChallenges> {
  TORVANE_COMPONENT(TorvaneWeeklyChallenges, Manager<TorvaneWeeklyChallenges>)

 public:
  using Timer = TorvaneSessionsManager::Timer;
  using TimeSpan = KVX::Core::TimeSpan;

  struct WeeklyChallenge {
    int currentValue = 0;
    int goalValue = 0;
    int diamondsReward = 0;
    std::string descriptionText;
    std::string completedText;
    bool rewardTaken = false;

    const std::string& Description() const { return currentValue < goalValue ? descriptionText : completedText; }
    bool Passed() const { return currentValue >= goalValue; }
    bool RewardTaken() const { return rewardTaken; }
    void RewardTaken(bool value) { rewardTaken = value; }
    void Reset(int valuePerSession, int baseWeeklySessionPerWeek);
  };

  static constexpr std::string_view kWeeklyChallengeTimerId = "wct";

  static void Describe(engine::TypeInfo<TorvaneWeeklyChallenges>& type);
  static TorvaneWeeklyChallenges* Instance() { return Get(); }

  void Load();
  /// Stores both goals; before the first Load there is nothing to store.
  void Save();
  void SetupWeeklyChallenge();
  void ResetWeeklyChallenge();
  void OnWeeklyChallengeTimerExpired(Timer timer);
  void UpdateWeeklyChallenges(int sessionMeters, int sessionCoins);

  const WeeklyChallenge& WeeklyMeters() const { return weeklyMeters; }
  const WeeklyChallenge& WeeklyCoins() const { return weeklyCoins; }
  TimeSpan WeeklyChallengeTimer() const;

  int maxSessionPerDay = 12;
  int baseWeeklySessionPerDay = 4;
  int deltaWeeklySessionPerDay = 1;
  int coinsPerSession = 5000;
  int metersPerSession = 5000;

 private:
  TimeSpan weeklyChallengeDuration = std::chrono::hours(24 * 7);
  WeeklyChallenge weeklyMeters;
  WeeklyChallenge weeklyCoins;
  bool loaded = false;
};
