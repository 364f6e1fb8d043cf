// Messages by name: the budget is 100 ns to one object's components and 50 us for a broadcast over 2,000 objects.
#include "engine/base/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using engine::Name;

/// Counts what it hears, so that the compiler cannot drop the delivery.
class Listener : public engine::Component {
  TORVANE_COMPONENT(Listener, engine::Component)

 public:
  static void Describe(engine::TypeInfo<Listener>& type) {
    type.Handler("OnPing", &Listener::OnPing).Handler("OnScore", &Listener::OnScore);
  }
  void OnPing() { ++heard; }
  void OnScore(int points) { heard += points; }
  int64_t heard = 0;
};

/// A component with no handlers, like most of an object's neighbours: the message must pass it cheaply.
class Bystander : public engine::Component {
  TORVANE_COMPONENT(Bystander, engine::Component)
};

struct BenchWorld {
  BenchWorld() {
    engine::WorldOptions options;
    options.frameClock = std::make_shared<engine::ManualFrameClock>();
    options.wallClock = std::make_shared<engine::ManualWallClock>();
    world = std::make_unique<engine::World>(options);
  }
  std::unique_ptr<engine::World> world;
};

/// One object with a listener among three components.
void BM_MessageToOneObject(benchmark::State& state) {
  BenchWorld bench;
  engine::Node* node = bench.world->CreateNode("Car");
  node->Add<Bystander>();
  auto* listener = node->Add<Listener>();
  node->Add<Bystander>();
  const Name ping("OnPing");
  for (auto _ : state) node->Send(ping);
  benchmark::DoNotOptimize(listener->heard);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MessageToOneObject);

void BM_MessageWithAnArgument(benchmark::State& state) {
  BenchWorld bench;
  engine::Node* node = bench.world->CreateNode("Car");
  auto* listener = node->Add<Listener>();
  const Name score("OnScore");
  for (auto _ : state) node->Send(score, 5);
  benchmark::DoNotOptimize(listener->heard);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MessageWithAnArgument);

/// A message that nobody on the object handles still costs a look-up per component.
void BM_MessageWithoutReceiver(benchmark::State& state) {
  BenchWorld bench;
  engine::Node* node = bench.world->CreateNode("Car");
  node->Add<Bystander>();
  node->Add<Listener>();
  const Name unknown("OnNothing");
  for (auto _ : state) benchmark::DoNotOptimize(node->Send(unknown));
}
BENCHMARK(BM_MessageWithoutReceiver);

/// A broadcast down a level of 2,000 objects: 20 groups of 99 objects under one root, each with a listener and a
/// bystander.
void BM_BroadcastOverTwoThousandObjects(benchmark::State& state) {
  BenchWorld bench;
  engine::Node* root = bench.world->CreateNode("Level");
  int objects = 1;
  for (int group = 0; group < 20; ++group) {
    engine::Node* parent = bench.world->CreateNode("Group", root);
    ++objects;
    for (int i = 0; i < 99 && objects < 2000; ++i, ++objects) {
      engine::Node* node = bench.world->CreateNode("Car", parent);
      node->Add<Listener>();
      node->Add<Bystander>();
    }
  }
  const Name ping("OnPing");
  for (auto _ : state) root->Broadcast(ping);
  state.counters["objects"] = objects;
  state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_BroadcastOverTwoThousandObjects)->Unit(benchmark::kMicrosecond);

}  // namespace
