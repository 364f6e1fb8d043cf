#pragma once

#include "game/core/manager.h"
#include "game/progression/types/achievement_type.h"

#include <map>
#include <string>

namespace torvane {

/// One long-term achievement: its counter towards `levelToReach`, saved under id + "_d", "_c" and "_s".
struct Achievement {
  std::string id;
  AchievementType type = AchievementType::COUNT;
  float levelToReach = 1;

  bool Done() const { return done; }
  /// Stores the flag and writes id + "_d" at once.
  void Done(bool value);
  bool Sent() const { return sent; }
  void Sent(bool value) { sent = value; }
  float Counter() const { return counter; }
  void Counter(float value) { counter = value; }
  /// Progress in percent, at most 100.
  float Perc() const;

  void Load();
  void Save() const;

 private:
  bool done = false;
  float counter = 0;
  bool sent = false;
};

}  // namespace torvane

/// The player's long-term achievements. Reports add to a counter per achievement; one that reaches its threshold
/// is done. While a run is on, progress of unfinished achievements is held back and handed over when it ends.
/// One per process, on an object that survives scene loads.
///
/// Collaborators (docs/architecture.md, "Collaborators"): the platform's achievements service may be missing (a scene
/// without the start-up scene's services: progress is then counted and saved, and reported nowhere).
class TorvaneAchievements : public Manager<TorvaneAchievements> {
  TORVANE_COMPONENT(TorvaneAchievements, Manager<TorvaneAchievements>)

 public:
  using AchievementType = torvane::AchievementType;
  using Achievement = torvane::Achievement;

  static void Describe(engine::TypeInfo<TorvaneAchievements>& type);
  static TorvaneAchievements* Instance() { return Get(); }

  void OnCreate();

  /// Adds `updateValue` to a known, unfinished achievement and completes it at its threshold.
  void AchievementEvent(AchievementType type, float updateValue);
  /// The same through the instance, for reporters that run with or without it.
  static void Notify(AchievementType type, float updateValue) {
    if (TorvaneAchievements* achievements = Instance()) achievements->AchievementEvent(type, updateValue);
  }
  void OnRunStarted();
  /// Reports every unacknowledged achievement with progress.
  void OnRunFinished();
  /// Reports again every done but unacknowledged achievement.
  void CheckForAchievementsToSend();
  Achievement* GetAchievement(AchievementType type);
  void OnAchievementProgressSent(AchievementType type);
  /// Rebuilds every record from the saved state.
  void Reset();
  void ResetAchievement(AchievementType type);
  bool IsRunning() const { return isRunning; }

  /// The threshold of each kind.
  static float Threshold(AchievementType type);

 private:
  void Send(const Achievement& achievement) const;

  bool isRunning = false;
  std::map<AchievementType, Achievement> achievements;
};
