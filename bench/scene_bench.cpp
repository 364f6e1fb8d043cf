// Scene loads and clones: the cost of building a location, and of copying a car or a row of the track at run time.

#include "engine/base/log.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/type_info.h"
#include "engine/scene/world.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace engine;

struct Waypoint {
  TORVANE_RECORD(Waypoint)
  Ref<Node> node;
  float speed = 0;
  static void Describe(TypeInfo<Waypoint>& type) {
    type.Field("node", &Waypoint::node).Field("speed", &Waypoint::speed);
  }
};

/// A component with the usual mix of fields: numbers, a vector, a reference and a list of records.
class BenchPart : public Component {
  TORVANE_COMPONENT(BenchPart, Component)

 public:
  static void Describe(TypeInfo<BenchPart>& type) {
    type.Field("mass", &BenchPart::mass)
        .Field("offset", &BenchPart::offset)
        .Field("label", &BenchPart::label)
        .Field("next", &BenchPart::next)
        .Field("route", &BenchPart::route);
  }
  void OnCreate() { ++created; }

  float mass = 1;
  Vec3 offset{0, 0, 0};
  std::string label;
  Ref<Node> next;
  std::vector<Waypoint> route;
  int created = 0;
};
TORVANE_REGISTER(BenchPart);

constexpr int kBlocks = 20;
constexpr int kPartsPerBlock = 10;

// A scene of kBlocks road blocks, each with kPartsPerBlock parts that reference their neighbours and one prefab
// instance: about the size of one location.
std::string WriteContent() {
  const auto folder = std::filesystem::temp_directory_path() / fmt::format("torvane_scene_bench_{}", ::getpid());
  std::filesystem::create_directories(folder / "scenes");
  std::filesystem::create_directories(folder / "prefabs");
  std::ofstream(folder / "prefabs" / "lamp.xml") << R"(<prefab>
  <node name="Lamp" position="0 4 0">
    <BenchPart mass="3" label="lamp" next="Light"/>
    <node name="Light"><BenchPart label="light" next="/Lamp"/></node>
  </node>
</prefab>
)";
  std::string scene = "<scene>\n";
  for (int block = 0; block < kBlocks; ++block) {
    scene += fmt::format("  <node name=\"Block{}\" position=\"0 0 {}\">\n", block, block * 40);
    for (int part = 0; part < kPartsPerBlock; ++part) {
      scene += fmt::format(
          "    <node name=\"Part{0}\" position=\"{0} 0 0\" rotation=\"0 {1} 0\">\n"
          "      <BenchPart mass=\"{0}.5\" offset=\"0 1.5 -2\" label=\"part\" next=\"../Part{2}\">\n"
          "        <route><item node=\"/Block0\" speed=\"3\"/><item node=\"..\" speed=\"4\"/></route>\n"
          "      </BenchPart>\n"
          "    </node>\n",
          part, part * 9, (part + 1) % kPartsPerBlock);
    }
    scene += "    <node name=\"Lamp\" prefab=\"prefabs/lamp.xml\"><BenchPart mass=\"5\"/></node>\n  </node>\n";
  }
  scene += "</scene>\n";
  std::ofstream(folder / "scenes" / "bench.xml") << scene;
  return folder.string();
}

const std::string& Content() {
  static const std::string folder = WriteContent();
  return folder;
}

// Each iteration replaces the last: the single-mode unload is part of the cost, as it is in the game.
void BM_SceneLoad(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Error);
  World world(WorldOptions{.contentFolder = Content()});
  for (auto _ : state) {
    if (!world.LoadSceneNow("bench")) state.SkipWithError("the bench scene did not load");
  }
  state.counters["objects"] = static_cast<double>(world.NodeCount());
}
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMicrosecond);

// A car-sized tree: a root with 30 parts, each with a component whose references point inside the tree.
void BM_Clone(benchmark::State& state) {
  World world;
  Node* car = world.CreateNode("Car");
  std::vector<Node*> parts;
  for (int i = 0; i < 30; ++i) parts.push_back(world.CreateNode(fmt::format("Part{}", i), car));
  for (int i = 0; i < 30; ++i) {
    auto* part = parts[i]->Add<BenchPart>();
    part->next = parts[(i + 1) % 30];
    part->route = {Waypoint{car, 1}, Waypoint{parts[i], 2}};
  }
  for (auto _ : state) {
    Node* copy = world.Clone(*car);
    benchmark::DoNotOptimize(copy);
    world.DestroyNow(copy);
  }
}
BENCHMARK(BM_Clone)->Unit(benchmark::kMicrosecond);

}  // namespace
