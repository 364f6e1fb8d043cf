#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/type_info.h"
#include "game/progression/types/achievement_type.h"

#include <string>

/// The game's entry to the platform's leaderboards and achievements. This platform has none: reports are dropped,
/// the views open nothing and every achievement id is empty.
class TorvaneSocial : public engine::Component {
  TORVANE_COMPONENT(TorvaneSocial, engine::Component)

 public:
  static void Describe(engine::TypeInfo<TorvaneSocial>& type);
  static TorvaneSocial* Instance() { return instance.Get(); }

  void OnCreate();
  void OnDestroy();

  void Init() {}
  void SetImplementation() {}
  void ReportLeaderboardTotalMeters(int /*meters*/) {}
  void ReportLeaderboardBestMeters(int /*meters*/) {}
  void ReportAchievementDone(const std::string& /*id*/, float /*perc*/) {}
  std::string GetAchievementID(torvane::AchievementType /*type*/) const { return {}; }
  /// No id names a type here: -1, with a failed assertion in debug builds.
  int GetAchievementType(const std::string& achievementId) const;
  void ShowLeaderboards() {}
  void ShowAchievements() {}

 private:
  inline static engine::Ref<TorvaneSocial> instance;
};
