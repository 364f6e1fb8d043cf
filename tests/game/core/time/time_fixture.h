#pragma once

#include "engine/io/http_client.h"
#include "game/core/app/test_services.h"
#include "game/core/time/date_time_manager.h"
#include "game/core/time/loopback_server.h"
#include "platform/local_device.h"
#include "support/test_world.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

namespace torvane::testing {

inline int64_t Ticks(const char* isoDate) {
  int64_t ticks = 0;
  engine::ParseIsoDate(isoDate, ticks);
  return ticks;
}

struct TimeOptions {
  bool useServer = true;  // else no time service address: the device clock is trusted
  bool online = true;
  ServicesSettings settings;
  /// The baked content the world loads its assets from; none by default.
  std::string contentFolder;
};

/// A world on stepped clocks with the core's services: preferences, an HTTP client, a device that is online or not,
/// and a loopback time service.
class TimeFixture {
 public:
  explicit TimeFixture(TimeOptions options = {}) : world(options.contentFolder), services(Settings(options)) {
    world.wallClock->Set(Ticks("2027-01-31T12:00:00Z"));
    deviceFolder_ = std::filesystem::path(services.Path()).parent_path() / "device";
    device = std::make_unique<platform::LocalDevice>(platform::LocalDeviceSettings{.dataFolder = deviceFolder_.string(),
                                                                                   .applicationVersion = "1.4.0",
                                                                                   .networkAllowed = options.online,
                                                                                   .clock = world.wallClock.get()});
    services.services.http = &http;
    services.services.device = device.get();
    SetAppServices(services.services);
  }

  /// The service's clock: the device's plus `offsetSeconds`, in milliseconds since 1970.
  void ServerTime(double offsetSeconds) {
    const int64_t ticks = world.wallClock->NowTicks() + static_cast<int64_t>(offsetSeconds * engine::kTicksPerSecond);
    server.Answer(std::to_string((ticks - engine::kUnixEpochTicks) / 10'000));
  }

  /// Frames of `seconds` each on both clocks, until `done` or `limit` frames, giving the network a moment each.
  int StepUntil(const std::function<bool()>& done, int limit = 2000, double seconds = 1.0 / 60) {
    int frames = 0;
    while (!done() && frames < limit) {
      Step(1, seconds);
      ++frames;
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return frames;
  }
  void Step(int frames, double seconds = 1.0 / 60) {
    for (int i = 0; i < frames; ++i) {
      world.wallClock->AdvanceSeconds(seconds);
      world.Step(1, seconds);
    }
  }
  /// The application away for `seconds`: no frames, both clocks move (the frame clock is the device's uptime).
  void Away(double seconds) {
    world.wallClock->AdvanceSeconds(seconds);
    world.clock->Advance(seconds);
  }

  DateTimeManager* AddTimeManager() { return world->CreateNode("DateTime")->Add<DateTimeManager>(); }

  KVX::Core::UtcDate DeviceNow() const { return {world.wallClock->NowTicks()}; }

  LoopbackServer server;
  engine::testing::TestWorld world;
  TestServices services;
  engine::HttpClient http;
  std::unique_ptr<platform::LocalDevice> device;

 private:
  ServicesSettings Settings(const TimeOptions& options) {
    ServicesSettings settings = options.settings;
    if (options.useServer) settings.timeServiceAddress = server.Url();
    return settings;
  }
  std::filesystem::path deviceFolder_;
};

}  // namespace torvane::testing
