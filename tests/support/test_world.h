#pragma once

#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::testing {

/// A world on a stepped clock, with its log captured: errors become part of the test's evidence.
class TestWorld {
 public:
  explicit TestWorld(std::string contentFolder = {}) {
    Log::Reset();
    Log::SetConsoleLevel(LogLevel::Error);
    Log::SetSink([this](LogLevel level, std::string_view text) {
      if (level == LogLevel::Error) errors.emplace_back(text);
    });
    WorldOptions options;
    options.contentFolder = std::move(contentFolder);
    options.frameClock = clock;
    options.wallClock = wallClock;
    world = std::make_unique<World>(options);
  }
  ~TestWorld() {
    world.reset();
    Log::Reset();
  }

  /// Runs `frames` frames of `seconds` each.
  void Step(int frames = 1, double seconds = 1.0 / 60) {
    for (int i = 0; i < frames; ++i) {
      clock->Advance(seconds);
      world->Frame();
    }
  }

  World* operator->() { return world.get(); }
  World& operator*() { return *world; }

  std::shared_ptr<ManualFrameClock> clock = std::make_shared<ManualFrameClock>();
  std::shared_ptr<ManualWallClock> wallClock = std::make_shared<ManualWallClock>();
  std::unique_ptr<World> world;
  std::vector<std::string> errors;
};

}  // namespace engine::testing
