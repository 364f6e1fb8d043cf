#include "road_fixture.h"

#include "allocation_count/counting_allocator.h"
#include "engine/base/log.h"
#include "game/track/road/tree_activation.h"

#include <gmock/gmock.h>

#include <map>

namespace track_testing {
namespace {

using torvane::AmbientName;

/// Every object of a tree is active in the hierarchy.
bool WhollyActive(const engine::Node& node) {
  if (!node.ActiveInHierarchy()) return false;
  for (const engine::Node* child : node.Children()) {
    if (!WhollyActive(*child)) return false;
  }
  return true;
}

class Streamer : public RoadFixture {};

TEST_F(Streamer, StartsARunWithTwoBlocksFromTheOriginTheOpeningBlockFirstAndWhollyActive) {
  NeverendingBlock* road = MakeBlock({.name = "Road"});
  NeverendingBlock* opening = MakeBlock({.name = "Opening", .length = 30});
  MakeStreamer({Ambient(AmbientName::BEACH, {road}, opening)});
  streamer->OnStartGame();

  const auto placed = Placed();
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(NameOf(placed[0]), "Opening");
  EXPECT_EQ(placed[0]->GetNode()->Position(), engine::Vec3(0, 0, 0));
  EXPECT_EQ(placed[0]->GetNode()->Rotation(), engine::Quat(1, 0, 0, 0));
  EXPECT_EQ(placed[1]->GetNode()->Position(), engine::Vec3(0, 0, 30)) << "the second block starts at the first's exit";
  // The opening block used to come up without its children: no tokens for the runner, no road to see.
  EXPECT_TRUE(WhollyActive(*placed[0]->GetNode()));
  EXPECT_EQ(placed[0]->activeLayer, 0);
  EXPECT_EQ(runner->ActiveBlock()->component.Get(), placed[0]);
  EXPECT_FLOAT_EQ(placed[1]->GetMaxEndTrackPosition(), 80);
}

TEST_F(Streamer, KeepsTheRoadAheadAndRecyclesAtMostOneBlockPerFrame) {
  NeverendingBlock* road = MakeBlock({.name = "Road", .cacheSize = NeverendingBlock::CacheSize::Big});
  MakeStreamer({Ambient(AmbientName::BEACH, {road})});
  streamer->OnStartGame();
  world.Step();
  EXPECT_GE(Placed().back()->GetMaxEndTrackPosition(), 120) << "laid up to the look-ahead";
  const size_t before = Placed().size();

  DriveTo(400, 40);
  EXPECT_LE(Placed().size(), before + 1) << "as many recycled as laid at a steady pace";
  DriveTo(700);  // leaves several blocks behind in one frame
  for (int i = 0; i < 10; ++i) {
    const float head = Placed().front()->GetNode()->Position().z;
    world.Step();
    EXPECT_LE(Placed().front()->GetNode()->Position().z - head, 50) << "one recycle per frame";
  }
  EXPECT_LT(Placed().front()->GetNode()->Position().z, runner->TrackPos());
  EXPECT_GT(Placed().back()->GetMaxEndTrackPosition(), runner->TrackPos() + 120);
}

TEST_F(Streamer, LaysAndRecyclesBlocksInASteadyRunWithoutAllocating) {
  NeverendingBlock* road = MakeBlock({.name = "Road", .cacheSize = NeverendingBlock::CacheSize::Big});
  NeverendingBlock* bend = MakeBlock({.name = "Bend", .length = 30, .cacheSize = NeverendingBlock::CacheSize::Big});
  MakeStreamer({Ambient(AmbientName::BEACH, {road, bend})});
  streamer->OnStartGame();
  DriveTo(1500, 150);  // the caches and the runner's lists reach their size
  const float headBefore = Placed().front()->GetNode()->Position().z;

  const uint64_t before = allocation_count::AllocationsOnThisThread();
  DriveTo(4000, 250);
  EXPECT_EQ(allocation_count::AllocationsOnThisThread() - before, 0u);
  EXPECT_GT(Placed().front()->GetNode()->Position().z, headBefore + 2000) << "dozens of blocks were laid meanwhile";
  // A node handed out again describes its new block only.
  for (auto node = streamer->FirstBranch()->head; node; node = node->next) {
    ASSERT_EQ(node->objects.size(), 1u);
    EXPECT_EQ(node->objects[0]->GetNode()->Parent(), node->block.Get());
  }
}

TEST_F(Streamer, GameOverReleasesEveryInstanceAndForgetsAPendingAmbientChange) {
  NeverendingBlock* beach = MakeBlock({.name = "Beach"});
  NeverendingBlock* city = MakeBlock({.name = "City"});
  NeverendingBlock* cityOpening = MakeBlock({.name = "CityOpening"});
  NeverendingBlock* beachClosing = MakeBlock({.name = "BeachClosing"});
  MakeStreamer({Ambient(AmbientName::BEACH, {beach}, nullptr, beachClosing),
                Ambient(AmbientName::EU_CITY, {city}, cityOpening)});
  streamer->OnStartGame();
  world.Step();
  streamer->ChangeAmbient(AmbientName::EU_CITY);
  DriveTo(70);
  world.Step();  // the closing block is laid; the opening one waits for the next push
  ASSERT_TRUE(streamer->SpawnFirstAmbientBlock());
  ASSERT_NE(streamer->PendingFirstBlock(), nullptr);

  streamer->OnGameover();
  EXPECT_FALSE(streamer->SpawnFirstAmbientBlock());
  EXPECT_EQ(streamer->PendingFirstBlock(), nullptr);
  EXPECT_EQ(streamer->PendingLastBlock(), nullptr);
  for (engine::Node* instance : streamer->AllInstances()) {
    EXPECT_FALSE(instance->ActiveSelf()) << instance->GetName();
    EXPECT_FALSE(instance->Get<NeverendingBlock>()->used) << instance->GetName();
  }
  EXPECT_FALSE(car->ActiveSelf()) << "the runner ends and puts the car away";

  // The next run lays the first ambient's road only, each instance once.
  car->SetPosition({0, 0, 0});
  streamer->OnStartGame();
  const auto placed = Placed();
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(NameOf(placed[0]), "Beach");
  EXPECT_EQ(NameOf(placed[1]), "Beach");
  EXPECT_NE(placed[0], placed[1]) << "one instance placed twice leaves a hole";
}

TEST_F(Streamer, AnAmbientChangeLaysTheClosingThenTheOpeningBlockThenTheNewAmbient) {
  NeverendingBlock* beach = MakeBlock({.name = "Beach", .cacheSize = NeverendingBlock::CacheSize::Big});
  NeverendingBlock* city = MakeBlock({.name = "City", .cacheSize = NeverendingBlock::CacheSize::Big});
  MakeStreamer({Ambient(AmbientName::BEACH, {beach}, nullptr, MakeBlock({.name = "BeachClosing"})),
                Ambient(AmbientName::EU_CITY, {city}, MakeBlock({.name = "CityOpening"}))});
  streamer->OnStartGame();
  world.Step();
  streamer->ChangeAmbient(AmbientName::EU_CITY);
  std::vector<std::string> laid;
  const NeverendingBlock* last = Placed().back();
  for (float z = 10; laid.size() < 4 && z < 2000; z += 10) {
    DriveTo(z);
    if (Placed().back() != last) laid.push_back(NameOf(last = Placed().back()));
  }
  EXPECT_THAT(laid, ::testing::ElementsAre("BeachClosing", "CityOpening", "City", "City"));
}

TEST_F(Streamer, WhenNoBlockFitsItTakesTheAmbientsLeastRecentlyUsedAndSaysSo) {
  // Both blocks ask for a difficulty the run's start does not reach.
  NeverendingBlock* hard = MakeBlock({.name = "Hard", .layers = {Layer{"Layer", 0, 60, 100}}});
  NeverendingBlock* harder = MakeBlock({.name = "Harder", .layers = {Layer{"Layer", 0, 80, 100}}});
  MakeStreamer({Ambient(AmbientName::BEACH, {hard, harder})});
  std::vector<std::string> warnings;
  engine::Log::SetSink([&](engine::LogLevel level, std::string_view text) {
    if (level == engine::LogLevel::Warning) warnings.emplace_back(text);
  });
  const int leastRecent = streamer->BlockIdsLRU().front();
  streamer->OnStartGame();
  const auto placed = Placed();
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed[0]->id, leastRecent);
  EXPECT_NE(placed[1]->id, leastRecent) << "the fallback moves the chosen id to the back of the list";
  ASSERT_FALSE(warnings.empty());
  EXPECT_THAT(warnings.front(), ::testing::HasSubstr("no block fits"));
}

TEST_F(Streamer, AForkOpensOneBranchPerExitFromThePlacedBlock) {
  NeverendingBlock* road = MakeBlock({.name = "Road", .cacheSize = NeverendingBlock::CacheSize::Big});
  NeverendingBlock* fork = MakeFork(20, 30);
  // The fork is the ambient's closing block: it is placed in place of the drawn straight one.
  MakeStreamer({Ambient(AmbientName::BEACH, {road}, nullptr, fork), Ambient(AmbientName::EU_CITY, {road})});
  streamer->OnStartGame();
  streamer->ChangeAmbient(AmbientName::EU_CITY);
  DriveTo(60);
  const auto placed = Placed();
  ASSERT_EQ(NameOf(placed.back()), "Fork");
  const NeverendingBlock* forkInstance = placed.back();
  ASSERT_EQ(streamer->Branches().size(), 3u) << "the first branch and one per exit";
  ASSERT_EQ(streamer->OpenBranches().size(), 2u) << "the forked branch no longer grows; its exits do";
  for (int exit = 0; exit < 2; ++exit) {
    const auto& branch = forkInstance->links[exit + 1]->branch;
    ASSERT_TRUE(branch) << "exit " << exit;
    EXPECT_EQ(streamer->FirstBranch()->links[exit], branch);
    EXPECT_EQ((*branch->trackBranch)[0], forkInstance->links[exit + 1]->firstBranchToken.Get());
  }
  EXPECT_FLOAT_EQ(forkInstance->GetEndTrackPosition(0), forkInstance->GetEndTrackPosition(1));

  // The next frame lays each exit's first block at that exit.
  world.Step();
  for (int exit = 0; exit < 2; ++exit) {
    const auto& branch = forkInstance->links[exit + 1]->branch;
    ASSERT_TRUE(branch->head) << "exit " << exit;
    EXPECT_EQ(branch->head->block->Position(), forkInstance->links[exit + 1]->GetNode()->Position());
  }
}

TEST_F(Streamer, RelaxedStretchesUseTheRelaxLayerForAboutAHundredMetres) {
  const std::vector<Layer> layers{Layer{"Traffic", 0, 0, 100}, Layer{"Relax", 0, 0, 100}};
  NeverendingBlock* road =
      MakeBlock({.name = "Road", .length = 40, .layers = layers, .cacheSize = NeverendingBlock::CacheSize::Big});
  NeverendingBlock* tricky = MakeBlock({.name = "Tricky", .length = 40, .excludeFromRelax = true});
  MakeStreamer({Ambient(AmbientName::BEACH, {road, tricky})});
  streamer->relaxDeltaTimeMin = streamer->relaxDeltaTimeMax = 1;
  streamer->OnStartGame();
  world.Step(70);  // past the relax time
  const size_t before = Placed().size();
  std::vector<NeverendingBlock*> during;
  for (float z = 10; streamer->RelaxRailsLength() > 0 || during.empty(); z += 10) {
    DriveTo(z);
    if (Placed().size() > before) during.push_back(Placed().back());
    if (z > 3000) break;
  }
  // Blocks laid while relaxing: 40 m each, until 100 m are used up.
  ASSERT_GE(during.size(), 1u);
  for (NeverendingBlock* block : during) {
    EXPECT_EQ(NameOf(block), "Road");
    EXPECT_EQ(block->activeLayer, 1) << "the Relax layer";
  }
  EXPECT_EQ(streamer->RelaxRailsLength(), -1);
}

TEST_F(Streamer, GuardsAgainstAMissingRunnerAndAnEmptyBranchList) {
  NeverendingBlock* road = MakeBlock({.name = "Road"});
  car->SetTag(engine::Name("Untagged"));
  runner = nullptr;
  MakeStreamer({Ambient(AmbientName::BEACH, {road})});
  streamer->controller = nullptr;
  streamer->OnStartGame();
  world.Step(3);
  EXPECT_EQ(Placed().size(), 2u) << "the road is laid and waits for a runner";
  EXPECT_TRUE(world.errors.empty());

  NeverendingPlayer* lonely = world->CreateNode("Lonely")->Add<NeverendingPlayer>();
  lonely->StartRunning(nullptr);
  lonely->StartRunning(std::make_shared<NeverendingTrack::BlocksBranch>());
  EXPECT_EQ(lonely->ActiveBranch(), nullptr);
  world.Step();
}

}  // namespace
}  // namespace track_testing
