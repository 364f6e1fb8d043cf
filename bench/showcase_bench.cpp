// The showcase scene as the game would run it: 31 cars driven by forces and colliding, a trigger, particles, a clip,
// tweens, sounds and a HUD. Frames with drawing on the software renderer at 960 x 640, and frames without drawing,
// reported as medians and 99th percentiles, and as multiples of real time.

#include "showcase/showcase_world.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <vector>

namespace showcase {
namespace {

constexpr int kWarmUpFrames = 300;

/// Median and 99th percentile of the frame times, in milliseconds, and how many frames of 1/60 s one frame's
/// time would simulate.
void Report(benchmark::State& state, std::vector<double>& seconds) {
  if (seconds.empty()) return;
  std::sort(seconds.begin(), seconds.end());
  const double median = seconds[seconds.size() / 2];
  const double p99 = seconds[std::min(seconds.size() - 1, seconds.size() * 99 / 100)];
  state.counters["median_ms"] = median * 1e3;
  state.counters["p99_ms"] = p99 * 1e3;
  state.counters["x_real_time"] = ShowcaseWorld::kFrame / median;
}

void BM_ShowcaseFrame(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Error);
  ShowcaseWorld world;
  if (!world.Error().empty()) {
    state.SkipWithError(world.Error().c_str());
    return;
  }
  world.Step(kWarmUpFrames);
  std::array<uint8_t, 4> pixel{};
  std::vector<double> seconds, stepped;
  seconds.reserve(1 << 16);
  stepped.reserve(1 << 16);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    world.Step();
    stepped.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    // Reading one pixel waits for the frame to be drawn, as a buffer swap would.
    world.Render()->Context().ReadPixels(1, 1, pixel.data());
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  Report(state, seconds);
  std::sort(stepped.begin(), stepped.end());
  state.counters["step_ms"] = stepped[stepped.size() / 2] * 1e3;
  state.counters["triangles"] = world.Render()->LastFrame().triangles;
  state.counters["drawCalls"] = world.Render()->LastFrame().drawCalls;
  if (const char* shot = std::getenv("TORVANE_BENCH_SHOT")) (void)world.Shot().WritePng(shot);
}
BENCHMARK(BM_ShowcaseFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_ShowcaseSimulate(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Error);
  ShowcaseWorld world({.draw = false});
  if (!world.Error().empty()) {
    state.SkipWithError(world.Error().c_str());
    return;
  }
  world.Step(kWarmUpFrames);
  std::vector<double> seconds;
  seconds.reserve(1 << 20);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    world.Step();
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  Report(state, seconds);
}
BENCHMARK(BM_ShowcaseSimulate)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
}  // namespace showcase
