/*
 * Reads the steady and the wall clock and turns ISO dates into ticks. Frame time counts from the
 * clock's construction, while wall time and parsed dates share the tick scale that starts in year
 * 1, so they can be compared directly.
 */
#include "engine/base/clock.h"

#include <chrono>
#include <cstdio>
#include <cstring>

namespace engine {
namespace {
int64_t SteadyNanos() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day last and keeps it from shifting the
  // other months.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 1970-01-01 becomes year 1969, day 306: 4 * 146097 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}
}  // namespace

SteadyFrameClock::SteadyFrameClock() : startNanos_(SteadyNanos()) {}

double SteadyFrameClock::Seconds() const { return (SteadyNanos() - startNanos_) * 1e-9; }

int64_t SystemWallClock::NowTicks() const {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  return kUnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
}

bool ParseIsoDate(const char* text, int64_t& ticks) {
  int year, month, day, hour = 0, minute = 0, second = 0, consumed = 0;
  const int fields =
      std::sscanf(text, "%4d-%2d-%2dT%2d:%2d:%2d%n", &year, &month, &day, &hour, &minute, &second, &consumed);
  // A scan that stops early never reaches %n, so the shorter form is scanned again to learn where
  // it ends.
  if (fields == 5) {
    consumed = 0;
    std::sscanf(text, "%4d-%2d-%2dT%2d:%2d%n", &year, &month, &day, &hour, &minute, &consumed);
  } else if (fields == 3) {
    std::sscanf(text, "%4d-%2d-%2d%n", &year, &month, &day, &consumed);
  } else if (fields != 6) {
    return false;
  }
  const char* rest = text + consumed;
  if (*rest == 'Z') ++rest;
  if (*rest != '\0') return false;
  // Second 60 is accepted and counts as the start of the next minute.
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) return false;
  const int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  const int64_t seconds = days * 86400 + hour * 3600 + minute * 60 + second;
  ticks = kUnixEpochTicks + seconds * kTicksPerSecond;
  return true;
}

}  // namespace engine
