#pragma once

#include "engine/scene/component.h"
#include "game/core/time/utc_date.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// Schedules the notifications that call the player back while the game is not in front: reminders after 1, 2, 3,
/// 5, 7, 15 and 30 days, a note when the fuel freeze ends or the tank is full again, and the daily bonus. All are
/// scheduled when the game goes to the background or quits and cancelled when it comes back. None fires in the quiet
/// hours: one due from 22:00 to 06:59 local time moves to 07:00, 30 minutes apart per moved notification.
///
/// Collaborators, all optional, asked for at each scheduling: without the start-up scene's fuel manager no fuel
/// note is scheduled, and without the configuration the freeze's note is not either; without the main scene's
/// daily bonus manager no daily bonus note is.
class TorvaneLocalNotifications : public engine::Component {
  TORVANE_COMPONENT(TorvaneLocalNotifications, engine::Component)

 public:
  static constexpr int DAY_SECONDS = 86400;
  static constexpr int kReminderDays[] = {1, 2, 3, 5, 7, 15, 30};

  static void Describe(engine::TypeInfo<TorvaneLocalNotifications>& type);
  static TorvaneLocalNotifications* Instance();

  void OnCreate();
  void OnDestroy();
  void OnAppPause(bool paused);
  void OnAppFocus(bool focused);
  void OnAppQuit();

  void Init();
  void ScheduleLocalNotifications();
  void ScheduleNotificationWithSafeTimeSpan(const std::string& notificationString, int secondsDelay);
  void CancelAllNotify();
  /// Has no effect: a trial notification that no build of the game sends.
  void TestLocalNotifications() {}
  /// Has no effect: the iOS build's way of scheduling, which no build made here uses.
  void NotifyIOS(int /*timeDelay*/, const std::string& /*str*/) {}

  /// Seconds from `now` (the device's local time of day, as seconds since a local midnight) to the notification
  /// due after `secondsDelay`, moved out of the night as the `delayedBefore`-th moved one; and whether it moved.
  static int SafeDelaySeconds(int64_t localNowSeconds, int secondsDelay, int delayedBefore, bool& moved);

  /// The start date itself when it falls on `desiredDay`, else the first later date that does; the time of day is
  /// kept.
  static KVX::Core::UtcDate GetNextDateForDay(KVX::Core::UtcDate startDate, std::chrono::weekday desiredDay);

  /// The local clock is the world's wall clock plus the device's offset from UTC; a fixed offset replaces the
  /// device's (tests and the driver), none restores it.
  static void SetUtcOffsetSeconds(std::optional<int> offset) { utcOffsetOverride = offset; }

  const std::vector<std::string>& NotificationStrings() const { return notificationStrings; }

 private:
  int64_t LocalNowSeconds() const;

  static inline int numDelayedNotifications = 0;
  static inline std::optional<int> utcOffsetOverride;
  bool initialized = false;
  std::vector<std::string> notificationStrings;
  std::string notificationFuelFreeze;
  std::string notificationFuelRefilled;
  std::string notificationDailyBonus[3];
};
