/*
 * Fills the device's notification queue when the player leaves and empties it on return. Init
 * loads the texts once, and scheduling does nothing until it has run. Each scheduling pass cancels
 * the old queue, then adds reminders, a fuel note and a daily bonus note. All of them go through
 * ScheduleNotificationWithSafeTimeSpan, which shifts night-time ones and counts the shifts in a
 * static counter that is reset at the start of each pass.
 */
#include "game/services/torvane_local_notifications.h"

#include "engine/base/clock.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/config/fuel/torvane_fuel_manager.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/core/asserts.h"
#include "game/progression/daily/torvane_daily_bonus_manager.h"
#include "game/services/ad_services.h"
#include "platform/local_notifications.h"

#include <fmt/format.h>

#include <cmath>
#include <ctime>
#include <random>

namespace {

engine::Ref<TorvaneLocalNotifications> instance;

std::minstd_rand& Random() {
  static std::minstd_rand random{std::random_device{}()};
  return random;
}

// Rounds towards negative infinity, where plain division rounds towards zero: FloorDiv(-1, 86400)
// is -1, not 0. This keeps the midnight before a negative time correct. The divisor is positive in
// each use here.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

void TorvaneLocalNotifications::Describe(engine::TypeInfo<TorvaneLocalNotifications>& type) {
  type.Handler("ScheduleLocalNotifications", &TorvaneLocalNotifications::ScheduleLocalNotifications)
      .Handler("CancelAllNotify", &TorvaneLocalNotifications::CancelAllNotify);
}

TorvaneLocalNotifications* TorvaneLocalNotifications::Instance() { return instance.Get(); }

void TorvaneLocalNotifications::OnCreate() {
  KVX::Core::Asserts::Assert(!instance, "a second local notifications component");
  instance = this;
  GetNode()->SetPersistent(true);
  Init();
}

void TorvaneLocalNotifications::OnDestroy() {
  KVX::Core::Asserts::Assert(instance.Get() == this, "the local notifications component was not the registered one");
  if (instance.Get() == this) instance = nullptr;
}

void TorvaneLocalNotifications::OnAppPause(bool paused) {
  if (paused) {
    ScheduleLocalNotifications();
  } else {
    CancelAllNotify();
  }
}

// The flag has the opposite sense to the one in OnAppPause: true means the player is back.
void TorvaneLocalNotifications::OnAppFocus(bool focused) {
  if (focused) {
    CancelAllNotify();
  } else {
    ScheduleLocalNotifications();
  }
}

void TorvaneLocalNotifications::OnAppQuit() { ScheduleLocalNotifications(); }

void TorvaneLocalNotifications::Init() {
  notificationStrings.clear();
  // Reads numbered texts from 1 until LocaleText hands back the key itself, which is taken as "no
  // such text". A gap in the numbering therefore ends the list, and later entries are not read.
  for (int n = 1;; ++n) {
    const std::string key = fmt::format("notifications_generic_text{}", n);
    std::string text = LocaleText(key);
    if (text == key) break;
    notificationStrings.push_back(std::move(text));
  }
  notificationFuelFreeze = LocaleText("notifications_timedevents_text1");
  notificationFuelRefilled = LocaleText("notifications_timedevents_text2");
  for (int i = 0; i < 3; ++i) notificationDailyBonus[i] = LocaleText(fmt::format("notifications_daily_bonus{}", i + 1));
  initialized = true;
}

void TorvaneLocalNotifications::CancelAllNotify() {
  if (platform::LocalNotifications* service = GetAdServices().notifications) service->CancelAll();
}

void TorvaneLocalNotifications::ScheduleLocalNotifications() {
  if (!initialized) return;
  // Pause, focus loss and quit can follow one another, so the queue is emptied first; otherwise
  // each of them would add the same notes again.
  CancelAllNotify();
  numDelayedNotifications = 0;

  // With an empty list, size() - 1 would wrap to a huge index, so the reminders are skipped.
  if (!notificationStrings.empty()) {
    std::uniform_int_distribution<size_t> pick(0, notificationStrings.size() - 1);
    for (int days : kReminderDays) {
      // The text is drawn afresh for each day, so two reminders may carry the same one.
      ScheduleNotificationWithSafeTimeSpan(notificationStrings[pick(Random())], days * DAY_SECONDS);
    }
  }

  if (const TorvaneFuelManager* fuel = TorvaneFuelManager::Instance()) {
    if (fuel->IsFuelFreezeActive()) {
      const auto left = std::chrono::duration_cast<std::chrono::seconds>(fuel->FuelFreezeTimer()).count();
      const TorvaneDataLoader* loader = TorvaneDataLoader::Instance();
      const float advance = loader ? loader->GetFuelFreezeNotificationTime() : 0.0f;
      // The note is scheduled only when the freeze has less time left than the configured advance.
      // With an advance of 900, 600 seconds left gives a note in 600 seconds and 1200 gives none.
      // Without a loader the advance is 0 and nothing passes.
      if (left >= 1 && static_cast<float>(left) < advance) {
        ScheduleNotificationWithSafeTimeSpan(notificationFuelFreeze, static_cast<int>(left));
      }
    } else {
      // Rounded up so that a fraction of a second still counts: 0.2 becomes 1 and is scheduled,
      // while 0 or less is not.
      const int untilFull = static_cast<int>(std::ceil(fuel->RemainingFuelTimer()));
      if (untilFull >= 1) ScheduleNotificationWithSafeTimeSpan(notificationFuelRefilled, untilFull);
    }
  }

  if (const TorvaneDailyBonusManager* bonus = TorvaneDailyBonusManager::Instance()) {
    std::uniform_int_distribution<int> pick(0, 2);
    ScheduleNotificationWithSafeTimeSpan(notificationDailyBonus[pick(Random())],
                                         static_cast<int>(bonus->GetDailyBonusNotificationTime()));
  }
}

// Works in local seconds. At 20:00 (72000) a delay of 10800 lands at 23:00; with one note moved
// before, the result is 86400 + 25200 + 1800 - 72000 = 41400 seconds, which is 07:30 the next
// morning.
int TorvaneLocalNotifications::SafeDelaySeconds(int64_t localNowSeconds, int secondsDelay, int delayedBefore,
                                                bool& moved) {
  const int64_t target = localNowSeconds + secondsDelay;
  const int64_t midnight = FloorDiv(target, DAY_SECONDS) * DAY_SECONDS;
  const int64_t hour = (target - midnight) / 3600;
  moved = hour >= 22 || hour <= 6;
  if (!moved) return secondsDelay;
  // A late evening target needs the following day's morning, hence the extra day; one after
  // midnight already belongs to the right day.
  const int64_t safe = midnight + (hour >= 22 ? DAY_SECONDS : 0) + 7 * 3600 + 30 * 60 * delayedBefore;
  return static_cast<int>(safe - localNowSeconds);
}

KVX::Core::UtcDate TorvaneLocalNotifications::GetNextDateForDay(KVX::Core::UtcDate startDate,
                                                                std::chrono::weekday desiredDay) {
  constexpr int64_t kTicksPerDay = int64_t{DAY_SECONDS} * engine::kTicksPerSecond;
  // Day 0 of the ticks, 0001-01-01, was a Monday.
  const unsigned startDay = static_cast<unsigned>((startDate.ticks / kTicksPerDay + 1) % 7);
  // Both weekdays count from Sunday as 0. Adding 7 keeps the unsigned difference from wrapping:
  // from Wednesday (3) to Monday (1) is (1 + 7 - 3) % 7 = 5 days.
  const unsigned daysAhead = (desiredDay.c_encoding() + 7 - startDay) % 7;
  return startDate + std::chrono::days(daysAhead);
}

int64_t TorvaneLocalNotifications::LocalNowSeconds() const {
  const int64_t utc = FloorDiv(GetWorld().GetWallClock().NowTicks() - engine::kUnixEpochTicks, engine::kTicksPerSecond);
  if (utcOffsetOverride) return utc + *utcOffsetOverride;
  const std::time_t now = static_cast<std::time_t>(utc);
  std::tm local{};
  localtime_r(&now, &local);
  // The offset is the one in force at the present moment, including daylight saving time.
  return utc + local.tm_gmtoff;
}

void TorvaneLocalNotifications::ScheduleNotificationWithSafeTimeSpan(const std::string& notificationString,
                                                                     int secondsDelay) {
  bool moved = false;
  const int delay = SafeDelaySeconds(LocalNowSeconds(), secondsDelay, numDelayedNotifications, moved);
  // Raised only after the delay is computed, so the first moved note gets no extra spacing and the
  // second gets 30 minutes.
  if (moved) numDelayedNotifications += 1;
  platform::LocalNotification notification;
  notification.delaySeconds = delay;
  notification.title = LocaleText("tor_vane");
  notification.text = notificationString;
  notification.iconColour[0] = 0;
  notification.iconColour[1] = 0.6f;
  notification.iconColour[2] = 1;
  notification.iconColour[3] = 1;
  if (platform::LocalNotifications* service = GetAdServices().notifications) service->Schedule(notification);
}

TORVANE_REGISTER(TorvaneLocalNotifications);
