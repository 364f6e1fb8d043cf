#pragma once

#include "game/core/manager.h"
#include "game/core/signal.h"
#include "game/core/time/utc_date.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class DateTimeManager;

/// Cuts the application's life into sessions and keeps named countdown timers that run on while it is closed or in
/// the background. A session begins at start-up (once trusted time has answered) and at every return to the
/// foreground, and ends at every trip to the background and at quit. Each begin advances every timer by the time
/// away, measured on trusted time from the last session end, and expires those whose date has passed; while a session
/// is open the timers count down frame by frame.
///
/// Stored in the enciphered preferences: "fl" (first launch), "fld"/"fldv", "lsbd"/"lsbdv", "lsed"/"lsedv" (first
/// session, last begin and last end with their validity), "session_counter_key", and the timers ("tc", then "tid",
/// "ted", "tet", "trt" with the index).
///
/// Collaborators: required, from its creation, the start-up scene's `DateTimeManager`, made before it (missing, the
/// sessions are reported and run on the device's clock, as unvalidated).
class TorvaneSessionsManager : public Manager<TorvaneSessionsManager> {
  TORVANE_COMPONENT(TorvaneSessionsManager, Manager<TorvaneSessionsManager>)

 public:
  using UtcDate = KVX::Core::UtcDate;
  using TimeSpan = KVX::Core::TimeSpan;

  /// One named timer. Ids in use: "ff" (fuel refill), "fs" (fuel freeze), "wct" (weekly challenge).
  struct Timer {
    std::string id;
    UtcDate expireDate;
    TimeSpan elapsedTime{};
    TimeSpan remainingTime{};
  };

  static void Describe(engine::TypeInfo<TorvaneSessionsManager>& type);
  static TorvaneSessionsManager* Instance() { return Get(); }

  void OnCreate();
  void OnBegin();
  void OnFrame();
  void OnAppPause(bool paused);
  void OnAppQuit();

  bool IsFirstSession() const { return firstLaunch; }
  int GetSessionCounter() const { return sessionCounter; }
  UtcDate GetCurrentSessionBegin() const { return currentSessionBegin; }
  bool IsCurrentSessionBeginValid() const { return currentSessionBeginDateIsValid; }
  int64_t GetSecondsPassedSinceLastSessionEnd() const { return secsPassedSinceLastSessionEnd; }
  /// Trusted now minus the session's begin; true when either may be trusted.
  bool GetSessionTimeSpan(TimeSpan& timeSpan) const;
  /// Whole days (rounded down) since the first session; true when either date may be trusted.
  bool GetDaysPassedSinceFirstSession(int& daysPassed) const;
  /// Whether the first session of this process still waits for trusted time. Meanwhile the application's pause,
  /// resume and quit change nothing.
  bool SessionBeginPending() const { return beginPending; }
  bool SessionOpen() const { return sessionGuard; }

  /// Starts or restarts a timer of `duration` from now. On a running timer without `resetTime` the time already
  /// counted stays counted: the remaining time, and the expiry, shrink by it. Stored at the next session end.
  void SetTimer(std::string_view id, TimeSpan duration, bool resetTime);
  /// The last timer moves into the removed one's slot.
  bool RemoveTimer(std::string_view id);
  bool TryGetTimer(std::string_view id, Timer& timer) const;
  bool HasTimer(std::string_view id) const;
  const std::vector<Timer>& Timers() const { return timers; }

  /// Stores the timers and the session end as of now, without flushing. The profile calls it before each flush once
  /// a session has begun, so that a purchase that set a timer is never saved without it. Nothing before that.
  void StoreTimersAndSessionEnd();

  KVX::Core::Signal onSessionBegin = KVX::Core::Signal::CreateVoid();
  KVX::Core::Signal onSessionEnd = KVX::Core::Signal::CreateVoid();
  KVX::Core::Signal onTimerExpired = KVX::Core::Signal::Create<Timer>("TorvaneSessionsManager::Timer");

 private:
  engine::Ref<DateTimeManager> trustedTime;
  void BeginSession();
  void FinishFirstBegin(UtcDate date, bool valid);
  void StartSession();
  void EndSession();
  void StoreSessionEnd();
  void LoadTimers();
  void StoreTimers();
  void UpdateTimersForTimeAway();
  void UpdateTimersByFrame();
  void RemoveTimerAt(size_t index);
  void ReportSessionBegin() const;
  void TrustedNow(UtcDate& now, bool& valid) const;
  int64_t TickCount() const;

  bool firstLaunch = true;
  UtcDate currentSessionBegin;
  bool currentSessionBeginDateIsValid = false;
  UtcDate firstSessionBegin;
  bool firstSessionDateIsValid = false;
  UtcDate lastSessionBegin;
  bool lastSessionBeginDateIsValid = false;
  UtcDate lastSessionEnd;
  bool lastSessionEndDateIsValid = false;
  int64_t secsPassedSinceLastSessionEnd = 0;
  bool firstUnpause = true;
  bool sessionGuard = false;
  bool beginPending = false;
  int64_t timersTimestamp = 0;
  std::vector<Timer> timers;
  bool sessionHasBegun = false;
  int sessionCounter = 0;
};
