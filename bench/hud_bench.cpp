// What the in-run interface adds to a software frame: the real HUD's run (tests/data/hud/hud_run.xml) at 960 x 640,
// driven by the good autopilot, drawn every other frame with the interface's cameras and every other frame without
// them, so that a change in the machine's load falls on both halves alike. The HUD's logic runs in both; its share is
// the difference of the medians, and of the draw calls. The CPU time of the whole process (the software renderer's
// threads too) and of the main thread alone are given as well: they swing less with the machine's load than the
// frame's wall time does. Run from the build folder:
//   bench/torvane-bench --benchmark_filter=Hud
#include "app/driver_fields.h"
#include "app/engine_setup.h"
#include "app/run_driver_fields.h"
#include "app/settings.h"
#include "app/ui_driver_view.h"
#include "driver/runner.h"
#include "driver/script.h"
#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/render/camera.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kFramePairs = 900;
constexpr const char* kScene = "../../../tests/data/hud/hud_run.xml";
constexpr const char* kWarmUp = "until runState == Racing 5\nautopilot good\nwait 5\n";

/// The baked content beside the driver and the game, one folder up from this program.
std::string ContentFolder() {
  if (const char* set = std::getenv("TORVANE_CONTENT")) return set;
  const std::filesystem::path beside = app::DefaultContentFolder();
  if (std::filesystem::exists(beside)) return beside.string();
  return (beside.parent_path().parent_path() / "content").string();
}

/// CPU time of the whole process (every rasterizer thread too) or of this thread alone, in milliseconds.
double CpuMs(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

struct Half {
  std::vector<double> frameMs;
  std::vector<double> processCpuMs;
  std::vector<double> mainCpuMs;
  std::vector<int> drawCalls;
};

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double Median(const std::vector<int>& values) { return Median(std::vector<double>(values.begin(), values.end())); }

/// Every camera but the run's own: the interface's camera, and any other that draws over the road.
std::vector<engine::Camera*> InterfaceCameras(engine::World& world) {
  std::vector<engine::Camera*> cameras;
  world.FindAll(cameras);
  std::erase_if(cameras, [](engine::Camera* camera) { return camera->GetNode()->Tag() == engine::Name("MainCamera"); });
  return cameras;
}

void BM_HudShareOfARunFrame(benchmark::State& state) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  std::string folder = (std::filesystem::temp_directory_path() / "torvane-hud-bench-XXXXXX").string();
  if (!mkdtemp(folder.data())) {
    state.SkipWithError("cannot make a profile folder");
    return;
  }
  driver::SteppedClocks clocks;
  clocks.wall = std::make_shared<engine::ManualWallClock>(engine::SystemWallClock().NowTicks());
  app::EngineOptions options;
  options.contentFolder = ContentFolder();
  options.dataFolder = folder;
  options.seed = 3;
  options.frameClock = clocks.frame;
  options.wallClock = clocks.wall;
  options.display = app::Display::Offscreen;
  options.soundDevice = false;
  auto made = app::Engine::Create(options);
  if (!made) {
    state.SkipWithError(made.Error().c_str());
    return;
  }
  app::Engine& engine = **made;
  app::DriverFields::Reset();
  driver::AddEngineFields();
  app::AddUiDriverView();
  app::AddRunDriverFields();
  std::FILE* quiet = std::fopen("/dev/null", "w");
  {
    driver::Runner runner(engine, clocks, quiet);
    runner.SeedAutopilot(options.seed);
    const auto warmUp = driver::ParseScript(kWarmUp);
    engine::Status ready = runner.LoadStartScene(kScene);
    if (ready) ready = runner.Run(*warmUp);
    const std::vector<engine::Camera*> cameras = InterfaceCameras(engine.GetWorld());
    if (!ready || cameras.empty()) {
      state.SkipWithError(ready ? "the scene has no interface camera" : ready.Error().c_str());
    } else {
      Half shown, hidden;
      std::vector<int> hudCalls;
      for (auto _ : state) {
        for (int pair = 0; pair < kFramePairs; ++pair) {
          int callsWith = 0;
          for (const bool draw : {true, false}) {
            for (engine::Camera* camera : cameras) camera->SetEnabled(draw);
            const auto start = std::chrono::steady_clock::now();
            const double processStart = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
            const double mainStart = CpuMs(CLOCK_THREAD_CPUTIME_ID);
            runner.StepFrame();
            Half& half = draw ? shown : hidden;
            half.frameMs.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            half.processCpuMs.push_back(CpuMs(CLOCK_PROCESS_CPUTIME_ID) - processStart);
            half.mainCpuMs.push_back(CpuMs(CLOCK_THREAD_CPUTIME_ID) - mainStart);
            half.drawCalls.push_back(engine.LastFrameDraws().drawCalls);
            if (draw) callsWith = half.drawCalls.back();
          }
          // Two frames in a row see nearly the same road: their difference is the interface's own calls.
          hudCalls.push_back(callsWith - hidden.drawCalls.back());
        }
      }
      const double withHud = Median(shown.frameMs);
      const double withoutHud = Median(hidden.frameMs);
      state.counters["with_hud_ms"] = withHud;
      state.counters["without_hud_ms"] = withoutHud;
      state.counters["hud_ms"] = withHud - withoutHud;
      state.counters["hud_cpu_ms"] = Median(shown.processCpuMs) - Median(hidden.processCpuMs);
      state.counters["hud_main_cpu_ms"] = Median(shown.mainCpuMs) - Median(hidden.mainCpuMs);
      state.counters["with_hud_calls"] = Median(shown.drawCalls);
      state.counters["hud_calls"] = Median(hudCalls);
      state.counters["hud_calls_max"] = *std::max_element(hudCalls.begin(), hudCalls.end());
    }
  }
  std::fclose(quiet);
  made->reset();
  app::DriverFields::Reset();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_HudShareOfARunFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
