#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/run/player/ambient_controller.h"
#include "game/track/road/neverending_block.h"
#include "game/track/road/neverending_player.h"
#include "game/track/road/neverending_track_modified.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace track_testing {
namespace {

constexpr float kTopSpeed = 117;  // units per second
constexpr double kFrame = 1.0 / 60;

std::string ContentFolder() {
  const char* folder = std::getenv("TORVANE_CONTENT");
  return folder ? folder : "build/release/content";
}

/// The ambient a block instance belongs to, from its template's name ("city", "city_open", "tunnel_exit").
std::string AmbientOf(const std::string& block) { return block.substr(0, block.find('_')); }

// Europe's scenery streamed ahead of a stand-in car for 12 km, with the ambient controller fed the distance as the
// run's frame step feeds it: every ambient comes in the table's order, each opened and closed by its own pieces.
TEST(AmbientTour, ALongRunInEuropePassesThroughEveryAmbientInTurn) {
  engine::testing::TestWorld world(ContentFolder());
  engine::Node* car = world->CreateNode("Car");
  car->SetTag(engine::Name("Player"));
  auto* runner = car->Add<NeverendingPlayer>();
  const engine::Status loaded = world->LoadSceneNow("scenes/scene_eu.xml", engine::LoadMode::Additive);
  ASSERT_TRUE(loaded.Ok()) << loaded.Error();
  NeverendingTrackModified* streamer = NeverendingTrackModified::Instance();
  ASSERT_NE(streamer, nullptr);
  auto* ambients = streamer->GetNode()->Get<AmbientController>();
  ASSERT_NE(ambients, nullptr);
  streamer->GetNode()->Parent()->Broadcast(engine::Name("OnStartGame"));
  world.Step();

  std::vector<std::string> laid;  // block names in the order they joined the road
  const NeverendingBlock* tail = nullptr;
  for (double z = 0; z < 12000; z += kTopSpeed * kFrame) {
    car->SetPosition({0, 0, static_cast<float>(z)});
    ambients->Advance(runner->SessionMeters());
    world.Step(1, kFrame);
    const auto& branch = streamer->FirstBranch();
    ASSERT_TRUE(branch && branch->tail);
    if (branch->tail->component.Get() != tail) {
      tail = branch->tail->component.Get();
      laid.push_back(tail->GetNode()->GetName());
    }
  }

  const std::vector<std::string> tour{"beach", "city", "tunnel", "uptown"};
  std::vector<std::string> visited;
  for (size_t i = 0; i < laid.size(); ++i) {
    const std::string& name = laid[i];
    const std::string ambient = AmbientOf(name);
    if (visited.empty() || visited.back() != ambient) {
      visited.push_back(ambient);
      if (visited.size() > 1) {
        EXPECT_TRUE(name == ambient + "_open" || name == "tunnel_entrance")
            << "ambient " << ambient << " opens on " << name;
        EXPECT_TRUE(laid[i - 1].ends_with("_close") || laid[i - 1] == "tunnel_exit")
            << "the ambient before " << ambient << " ends on " << laid[i - 1];
      }
    }
  }
  ASSERT_GE(visited.size(), 5u) << "12 km pass through all four ambients and back to the first";
  for (size_t i = 0; i < visited.size(); ++i) EXPECT_EQ(visited[i], tour[i % tour.size()]) << "stretch " << i;
  EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

// Each location's scenery streamed ahead of a stand-in car for 12 km, slowly for the first two (so that quiet
// stretches come while they may) and then at top speed: the road is laid from the blocks made with the track, none
// made during the run, and what each block shows follows the run's difficulty.
class LocationRoad : public ::testing::TestWithParam<const char*> {};

TEST_P(LocationRoad, LaysEveryAmbientFromItsCachesWithTheLayersOfTheRunsDifficulty) {
  engine::testing::TestWorld world(ContentFolder());
  engine::Node* car = world->CreateNode("Car");
  car->SetTag(engine::Name("Player"));
  auto* runner = car->Add<NeverendingPlayer>();
  const engine::Status loaded =
      world->LoadSceneNow(std::string("scenes/scene_") + GetParam() + ".xml", engine::LoadMode::Additive);
  ASSERT_TRUE(loaded.Ok()) << loaded.Error();
  NeverendingTrackModified* streamer = NeverendingTrackModified::Instance();
  ASSERT_NE(streamer, nullptr);
  auto* ambients = streamer->GetNode()->Get<AmbientController>();
  ASSERT_NE(ambients, nullptr);
  const size_t made = streamer->AllInstances().size();
  streamer->GetNode()->Parent()->Broadcast(engine::Name("OnStartGame"));
  world.Step();

  std::map<std::string, std::set<std::string>> layersByTemplate;  // the layers each regular block was laid with
  const NeverendingBlock* tail = nullptr;
  for (double z = 0; z < 12000;) {
    z += (z < 2000 ? 40 : kTopSpeed) * kFrame;
    car->SetPosition({0, 0, static_cast<float>(z)});
    ambients->Advance(runner->SessionMeters());
    world.Step(1, kFrame);
    const auto& branch = streamer->FirstBranch();
    ASSERT_TRUE(branch && branch->tail);
    const NeverendingBlock* laid = branch->tail->component.Get();
    if (laid == tail) continue;
    tail = laid;
    if (laid->Layers().size() < 4) continue;  // an opening or closing block
    ASSERT_GE(laid->activeLayer, 0) << laid->GetNode()->GetName();
    const std::string& layer = laid->Layers()[laid->activeLayer].name;
    layersByTemplate[laid->GetNode()->GetName()].insert(layer);
    const int difficulty = runner->GetDifficultyValue();
    // The difficulty is read a frame after the block was laid.
    if (layer == "Easy") {
      EXPECT_LE(difficulty, 34);
    } else if (layer == "Hard") {
      EXPECT_GE(difficulty, 67);
    }
  }

  EXPECT_EQ(streamer->AllInstances().size(), made) << "blocks were made during the run";
  EXPECT_EQ(layersByTemplate.size(), 16u) << "four ambients of four blocks each, all laid";
  std::set<std::string> layers;
  for (const auto& [name, used] : layersByTemplate) layers.insert(used.begin(), used.end());
  EXPECT_EQ(layers, (std::set<std::string>{"Busy", "Easy", "Hard", "Relax"}));
  for (const std::string& error : world.errors) ADD_FAILURE() << error;
}

INSTANTIATE_TEST_SUITE_P(EveryLocation, LocationRoad, ::testing::Values("eu", "as", "ny", "us"));

}  // namespace
}  // namespace track_testing
