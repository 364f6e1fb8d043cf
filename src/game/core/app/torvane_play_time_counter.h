#pragma once

#include "game/core/manager.h"

#include <string_view>

/// Adds up the real time the application spends in the foreground, across runs, in the plain preference
/// "total_play_time" (seconds), written and flushed at the end of every foreground period. Time in the background
/// never counts.
class TorvanePlayTimeCounter : public Manager<TorvanePlayTimeCounter> {
  TORVANE_COMPONENT(TorvanePlayTimeCounter, Manager<TorvanePlayTimeCounter>)

 public:
  static constexpr std::string_view kPlayTimeKey = "total_play_time";

  static TorvanePlayTimeCounter* Instance() { return Get(); }

  void OnCreate();
  void OnBegin();
  void OnAppPause(bool paused);
  void OnAppQuit();

  /// The total so far; also written when save-on-read is set.
  float GetPlayTime();
  float GetSessionTime();
  void SetSaveOnRead(bool enabled) { saveOnRead = enabled; }
  void OverridePlayTime(float time);
  void UpdatePlayTimeData();
  void SavePlayTime();

 private:
  void OpenPeriod();
  void EndPeriod();
  float RealTime() const;

  bool sessionGuard = false;
  float lastRecordedPlayTime = 0;
  float currentSessionTime = 0;
  float lastRecordedRealtimeSinceStartup = 0;
  bool saveOnRead = false;
};
