#pragma once

#include "engine/base/clock.h"

#include <chrono>
#include <compare>
#include <cstdint>
#include <string>

namespace KVX::Core {

/// A span of time in 100-nanosecond ticks, the unit of dates.
using TimeSpan = std::chrono::duration<int64_t, std::ratio<1, engine::kTicksPerSecond>>;

/// A UTC date: 100-nanosecond ticks since 0001-01-01 00:00:00. Arithmetic stays inside 0001-01-01 to the last tick of
/// 9999-12-31, so a date read from storage can never overflow.
struct UtcDate {
  static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;

  int64_t ticks = 0;

  static UtcDate FromTicks(int64_t ticks);
  static UtcDate FromUnixSeconds(int64_t seconds);
  static UtcDate UnixEpoch() { return {engine::kUnixEpochTicks}; }

  friend auto operator<=>(const UtcDate&, const UtcDate&) = default;
  UtcDate operator+(TimeSpan span) const;
  UtcDate operator-(TimeSpan span) const { return *this + (-span); }
  TimeSpan operator-(const UtcDate& earlier) const { return TimeSpan(ticks - earlier.ticks); }
};

/// Whole seconds of a span, cut toward zero.
inline int64_t WholeSeconds(TimeSpan span) { return std::chrono::duration_cast<std::chrono::seconds>(span).count(); }
inline TimeSpan Seconds(int64_t seconds) { return std::chrono::seconds(seconds); }
inline TimeSpan Milliseconds(int64_t milliseconds) { return std::chrono::milliseconds(milliseconds); }
inline double TotalSeconds(TimeSpan span) { return static_cast<double>(span.count()) / engine::kTicksPerSecond; }

/// "2027-01-31 12:00:00", for the log.
std::string FormatUtcDate(UtcDate date);
/// "1.02:03:04" or "02:03:04" (days, hours, minutes, seconds), for the log.
std::string FormatTimeSpan(TimeSpan span);

}  // namespace KVX::Core
