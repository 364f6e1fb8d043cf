#pragma once

#include "app/engine_setup.h"

#include <cstdint>
#include <vector>

namespace driver {

/// What `stats` prints: the frames since the last `stats`.
struct StatsReport {
  int frames = 0;
  double frameMsMedian = 0;
  double frameMsP99 = 0;
  int drawCallsMax = 0;
  int trianglesMax = 0;
  /// Negative when allocations are not counted (outside the driver's binary).
  double allocationsPerFrame = -1;
  double timesRealTime = 0;
  double peakRssMiB = 0;
};

/// Collects frame costs between two `stats`.
class FrameStats {
 public:
  /// One frame: its cost until drawing finished, what it drew, and the allocations it made (-1: not counted).
  void AddFrame(double milliseconds, const app::DrawCounts& draws, int64_t allocations);
  /// Summarises the frames since the last report, which took `gameSeconds` of game time in `wallSeconds`, and starts
  /// over.
  StatsReport TakeReport(double gameSeconds, double wallSeconds);
  /// The most draw calls of one frame since the last report.
  int DrawCallsMax() const { return drawCallsMax_; }

 private:
  std::vector<double> frameMs_;
  int drawCallsMax_ = 0;
  int trianglesMax_ = 0;
  int64_t allocations_ = 0;
  bool allocationsCounted_ = true;
};

/// The value below which `share` (0..1) of the samples lie, by nearest rank; 0 for no samples. Reorders `samples`.
double Percentile(std::vector<double>& samples, double share);

/// The most memory this process has held, in MiB.
double PeakRssMiB();
/// The memory this process holds now, in MiB; 0 where the system does not say.
double ResidentMiB();

}  // namespace driver
