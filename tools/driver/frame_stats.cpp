/*
 * Gathers the cost of each frame and condenses it into a report on demand, after which the
 * collector is empty again. All frame times are kept because percentiles need the whole set; the
 * rest shrinks to maxima and a sum. The memory figures come from the system and cover the whole
 * process, not the reported frames.
 */
#include "driver/frame_stats.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

#include <algorithm>
#include <cmath>

namespace driver {

void FrameStats::AddFrame(double milliseconds, const app::DrawCounts& draws, int64_t allocations) {
  frameMs_.push_back(milliseconds);
  drawCallsMax_ = std::max(drawCallsMax_, draws.drawCalls);
  trianglesMax_ = std::max(trianglesMax_, draws.triangles);
  if (allocations < 0) {
    // One uncounted frame voids the figure for the whole report, which then keeps its default of
    // -1.
    allocationsCounted_ = false;
  } else {
    allocations_ += allocations;
  }
}

StatsReport FrameStats::TakeReport(double gameSeconds, double wallSeconds) {
  StatsReport report;
  report.frames = static_cast<int>(frameMs_.size());
  report.frameMsMedian = Percentile(frameMs_, 0.5);
  report.frameMsP99 = Percentile(frameMs_, 0.99);
  report.drawCallsMax = drawCallsMax_;
  report.trianglesMax = trianglesMax_;
  if (allocationsCounted_ && report.frames > 0) {
    report.allocationsPerFrame = static_cast<double>(allocations_) / report.frames;
  } else if (allocationsCounted_) {
    report.allocationsPerFrame = 0;
  }
  report.timesRealTime = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
  report.peakRssMiB = PeakRssMiB();
  *this = FrameStats();
  return report;
}

double Percentile(std::vector<double>& samples, double share) {
  if (samples.empty()) return 0;
  // With 50 samples, 0.99 gives ceil(49.5) = 50, so index 49, the largest; with 4, 0.5 gives index
  // 1, not an average.
  const auto rank = static_cast<size_t>(std::ceil(share * static_cast<double>(samples.size())));
  const size_t index = std::clamp<size_t>(rank, 1, samples.size()) - 1;
  std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(index), samples.end());
  return samples[index];
}

double PeakRssMiB() {
  rusage usage = {};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux reports KiB
}

double ResidentMiB() {
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return 0;
  long total = 0;
  long resident = 0;
  const bool read = std::fscanf(statm, "%ld %ld", &total, &resident) == 2;
  std::fclose(statm);
  if (!read) return 0;
  // statm counts pages: 2560 of 4096 bytes make 10 MiB.
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace driver
