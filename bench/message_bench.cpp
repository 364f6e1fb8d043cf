// Messages by name: one to an object of five components, and a broadcast down a tree of 2,000 objects.

#include "engine/base/log.h"
#include "engine/base/name.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/type_info.h"
#include "engine/scene/world.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

namespace {

using namespace engine;

/// Counts the messages it hears, one without an argument and one with an int.
class Listener : public Component {
  TORVANE_COMPONENT(Listener, engine::Component)

 public:
  static void Describe(TypeInfo<Listener>& type) {
    type.Handler("OnPing", &Listener::OnPing).Handler("OnScore", &Listener::OnScore);
  }
  void OnPing() { ++heard; }
  void OnScore(int points) { heard += points; }
  int heard = 0;
};

/// A component without handlers, so that a message also walks past components that ignore it.
class Bystander : public Component {
  TORVANE_COMPONENT(Bystander, engine::Component)
};

void BM_MessageToOneObject(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Error);
  World world;
  Node* node = world.CreateNode("Receiver");
  for (int i = 0; i < 4; ++i) node->Add<Bystander>();
  auto* listener = node->Add<Listener>();
  const Name message("OnScore");
  for (auto _ : state) node->Send(message, Arg(1));
  benchmark::DoNotOptimize(listener->heard);
}
BENCHMARK(BM_MessageToOneObject)->Unit(benchmark::kNanosecond);

// 2,000 objects: 40 groups of 49 children under one root, each with a listener and a bystander.
void BM_BroadcastOver2000Objects(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Error);
  World world;
  Node* root = world.CreateNode("Root");
  root->Add<Listener>();
  int objects = 1;
  for (int group = 0; objects < 2000; ++group) {
    Node* parent = world.CreateNode(fmt::format("Group{}", group), root);
    parent->Add<Listener>();
    ++objects;
    for (int child = 0; child < 49 && objects < 2000; ++child, ++objects) {
      Node* node = world.CreateNode("Item", parent);
      node->Add<Bystander>();
      node->Add<Listener>();
    }
  }
  const Name message("OnPing");
  for (auto _ : state) root->Broadcast(message);
  state.counters["objects"] = objects;
}
BENCHMARK(BM_BroadcastOver2000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
