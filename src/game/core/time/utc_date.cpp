/*
 * Keeps date arithmetic inside the range of UtcDate by clamping at both ends, and turns dates and
 * spans into log text.
 */
#include "game/core/time/utc_date.h"

#include <fmt/format.h>

namespace KVX::Core {

UtcDate UtcDate::FromTicks(int64_t ticks) { return {ticks < 0 ? 0 : (ticks > kMaxTicks ? kMaxTicks : ticks)}; }

UtcDate UtcDate::FromUnixSeconds(int64_t seconds) { return UnixEpoch() + Seconds(seconds); }

UtcDate UtcDate::operator+(TimeSpan span) const {
  // Compares before adding, so the sum itself cannot overflow: with 5 ticks left below kMaxTicks,
  // a delta of 8 gives kMaxTicks.
  const int64_t delta = span.count();
  if (delta > 0 && ticks > kMaxTicks - delta) return {kMaxTicks};
  if (delta < 0 && ticks < -delta) return {0};
  return {ticks + delta};
}

std::string FormatUtcDate(UtcDate date) {
  using namespace std::chrono;
  // Division cuts toward zero, so dates before 1970 need one second less: one tick before the
  // epoch gives 0 - 1 = -1, printed as 23:59:59 of the day before.
  const int64_t unixSeconds = (date.ticks - engine::kUnixEpochTicks) / engine::kTicksPerSecond -
                              ((date.ticks - engine::kUnixEpochTicks) % engine::kTicksPerSecond < 0 ? 1 : 0);
  const sys_seconds moment{seconds(unixSeconds)};
  const sys_days day = floor<days>(moment);
  const year_month_day calendar{day};
  const hh_mm_ss clock{moment - day};
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", static_cast<int>(calendar.year()),
                     static_cast<unsigned>(calendar.month()), static_cast<unsigned>(calendar.day()),
                     clock.hours().count(), clock.minutes().count(), clock.seconds().count());
}

std::string FormatTimeSpan(TimeSpan span) {
  const int64_t total = WholeSeconds(span);
  // The sign is split off so that no part prints its own minus: -90 seconds gives "-00:01:30", and
  // 93784 gives "1.02:03:04".
  const int64_t magnitude = total < 0 ? -total : total;
  const char* sign = total < 0 ? "-" : "";
  const int64_t days = magnitude / 86400;
  const int64_t hours = magnitude / 3600 % 24;
  const int64_t minutes = magnitude / 60 % 60;
  const int64_t seconds = magnitude % 60;
  if (days > 0) return fmt::format("{}{}.{:02}:{:02}:{:02}", sign, days, hours, minutes, seconds);
  return fmt::format("{}{:02}:{:02}:{:02}", sign, hours, minutes, seconds);
}

}  // namespace KVX::Core
