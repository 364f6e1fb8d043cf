#pragma once

#include <cstdint>

namespace engine {

/// Dates are 64-bit counts of 100 ns ticks since 0001-01-01 UTC.
inline constexpr int64_t kTicksPerSecond = 10'000'000;
inline constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

/// The source of real time for frames: seconds since the world started. The game uses the steady clock; the driver
/// and tests step it by hand.
class FrameClock {
 public:
  virtual ~FrameClock() = default;
  virtual double Seconds() const = 0;
};

/// The device's wall clock, in ticks. Injected so that fuel, daily rules and sessions can be tested.
class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual int64_t NowTicks() const = 0;
};

class SteadyFrameClock final : public FrameClock {
 public:
  SteadyFrameClock();
  double Seconds() const override;

 private:
  int64_t startNanos_;
};

/// A frame clock that moves only when told.
class ManualFrameClock final : public FrameClock {
 public:
  double Seconds() const override { return seconds_; }
  void Advance(double seconds) { seconds_ += seconds; }
  void Set(double seconds) { seconds_ = seconds; }

 private:
  double seconds_ = 0;
};

class SystemWallClock final : public WallClock {
 public:
  int64_t NowTicks() const override;
};

/// A wall clock that stands still unless set or moved.
class ManualWallClock final : public WallClock {
 public:
  explicit ManualWallClock(int64_t ticks = kUnixEpochTicks) : ticks_(ticks) {}
  int64_t NowTicks() const override { return ticks_; }
  void Set(int64_t ticks) { ticks_ = ticks; }
  void AdvanceSeconds(double seconds) { ticks_ += static_cast<int64_t>(seconds * kTicksPerSecond); }

 private:
  int64_t ticks_;
};

/// Parses "2027-01-31T12:00:00Z" (seconds and the Z optional) into ticks; false on anything else.
bool ParseIsoDate(const char* text, int64_t& ticks);

}  // namespace engine
