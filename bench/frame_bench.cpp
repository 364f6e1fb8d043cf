// The cost of the engine's own frame: stepping components, fixed steps and routines, without drawing.
#include "engine/base/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/routine.h"
#include "engine/scene/world.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

/// A stand-in for a car: moves every frame and every fixed step, as the game's movers do.
class Mover : public engine::Component {
  TORVANE_COMPONENT(Mover, engine::Component)

 public:
  void OnFixedStep() { speed += 0.01f; }
  void OnFrame() {
    engine::Node* node = GetNode();
    node->SetLocalPosition(node->LocalPosition() + engine::Vec3(0, 0, speed * Time().Delta()));
  }
  float speed = 10;
};

/// A routine that waits a frame at a time, like the game's many small timers.
class Blinker : public engine::Component {
  TORVANE_COMPONENT(Blinker, engine::Component)

 public:
  engine::Routine OnBegin() {
    for (;;) {
      co_await engine::NextFrame();
      ++blinks;
    }
  }
  int64_t blinks = 0;
};

struct SteppedWorld {
  SteppedWorld() {
    engine::WorldOptions options;
    options.frameClock = clock;
    options.wallClock = std::make_shared<engine::ManualWallClock>();
    world = std::make_unique<engine::World>(options);
  }
  void Frame() {
    clock->Advance(1.0 / 60.0);
    world->Frame();
  }
  std::shared_ptr<engine::ManualFrameClock> clock = std::make_shared<engine::ManualFrameClock>();
  std::unique_ptr<engine::World> world;
};

void BM_EmptyFrame(benchmark::State& state) {
  SteppedWorld stepped;
  for (auto _ : state) stepped.Frame();
}
BENCHMARK(BM_EmptyFrame);

/// Objects that move each frame and each fixed step, a tenth of them with a routine.
void BM_FrameOfMovingObjects(benchmark::State& state) {
  SteppedWorld stepped;
  const auto count = static_cast<int>(state.range(0));
  engine::Node* level = stepped.world->CreateNode("Level");
  for (int i = 0; i < count; ++i) {
    engine::Node* node = stepped.world->CreateNode("Car", level);
    node->Add<Mover>();
    if (i % 10 == 0) node->Add<Blinker>();
  }
  stepped.Frame();  // first-frame steps and routine starts stay out of the measure
  for (auto _ : state) stepped.Frame();
  state.counters["objects"] = count;
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameOfMovingObjects)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
