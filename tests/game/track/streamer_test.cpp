/*
 * Checks how the streamer lays road ahead of the runner, recycles it behind, and picks the next
 * block by ambient, difficulty, relaxed stretches and exit rules. Most tests drive the car through
 * world steps and read the result from the first branch's list of placed blocks, whose head is the
 * oldest road and whose back is the newest. The selection rules are also tested alone, through
 * static functions that take a numbered block list and need no streamer. The fixture's 120 m
 * look-ahead and default 50 m blocks set the distances used here, so changing either shifts the
 * frame in which a block appears.
 */
#include "road_fixture.h"

#include "allocation_count/counting_allocator.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "game/track/road/tree_activation.h"

#include <gmock/gmock.h>

#include <list>
#include <map>

namespace track_testing {
namespace {

using torvane::AmbientName;

/// Every object of a tree is active in the hierarchy.
bool WhollyActive(const engine::Node& node) {
  // Active in the hierarchy takes the parents into account, so an inactive ancestor fails the
  // whole tree at its root.
  if (!node.ActiveInHierarchy()) return false;
  for (const engine::Node* child : node.Children()) {
    if (!WhollyActive(*child)) return false;
  }
  return true;
}

class Streamer : public RoadFixture {};

// The opening block is 30 m long, unlike the 50 m road, so a second block placed by the wrong
// length would show in its position.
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
  // 30 m of opening block plus 50 m of road.
  EXPECT_FLOAT_EQ(placed[1]->GetMaxEndTrackPosition(), 80);
}

TEST_F(Streamer, KeepsTheRoadAheadAndRecyclesAtMostOneBlockPerFrame) {
  NeverendingBlock* road = MakeBlock({.name = "Road", .cacheSize = NeverendingBlock::CacheSize::Big});
  MakeStreamer({Ambient(AmbientName::BEACH, {road})});
  streamer->OnStartGame();
  world.Step();
  // The start lays two blocks, 100 m in all, so reaching 120 takes at least one more.
  EXPECT_GE(Placed().back()->GetMaxEndTrackPosition(), 120) << "laid up to the look-ahead";
  const size_t before = Placed().size();

  // Ten metres a frame is well below the 50 m block length, so laying and recycling can keep in
  // step.
  DriveTo(400, 40);
  EXPECT_LE(Placed().size(), before + 1) << "as many recycled as laid at a steady pace";
  DriveTo(700);  // leaves several blocks behind in one frame
  for (int i = 0; i < 10; ++i) {
    // The head moves on by one block length, 50 m, for each block recycled; a larger move in one
    // step would mean two went at once.
    const float head = Placed().front()->GetNode()->Position().z;
    world.Step();
    EXPECT_LE(Placed().front()->GetNode()->Position().z - head, 50) << "one recycle per frame";
  }
  // After the ten frames the road has caught up with the jump: its head is behind the runner and
  // its end is beyond the look-ahead again.
  EXPECT_LT(Placed().front()->GetNode()->Position().z, runner->TrackPos());
  EXPECT_GT(Placed().back()->GetMaxEndTrackPosition(), runner->TrackPos() + 120);
}

TEST_F(Streamer, LaysAndRecyclesBlocksInASteadyRunWithoutAllocating) {
  NeverendingBlock* road = MakeBlock({.name = "Road", .cacheSize = NeverendingBlock::CacheSize::Big});
  NeverendingBlock* bend = MakeBlock({.name = "Bend", .length = 30, .cacheSize = NeverendingBlock::CacheSize::Big});
  MakeStreamer({Ambient(AmbientName::BEACH, {road, bend})});
  streamer->OnStartGame();
  DriveTo(1500, 150);  // the caches and the runner's lists reach their size
  // Read before the counter is sampled, because Placed() builds a vector and would itself
  // allocate.
  const float headBefore = Placed().front()->GetNode()->Position().z;

  const uint64_t before = allocation_count::AllocationsOnThisThread();
  // 2500 m in 250 frames keeps the 10 m per frame of the warm-up, so no list needs to grow past
  // the size it reached there.
  DriveTo(4000, 250);
  EXPECT_EQ(allocation_count::AllocationsOnThisThread() - before, 0u);
  // Guards against a run that allocates nothing because it lays nothing: 2000 m of 30 m and 50 m
  // blocks is at least 40 blocks.
  EXPECT_GT(Placed().front()->GetNode()->Position().z, headBefore + 2000) << "dozens of blocks were laid meanwhile";
  // A node handed out again describes its new block only.
  for (auto node = streamer->FirstBranch()->head; node; node = node->next) {
    // Each template holds one road object, so a second entry would be left over from the block the
    // node described before.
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
  // The road reaches 150 m after the step above. At 70 m the look-ahead asks for 190, which the 50
  // m closing block covers by ending at 200, so the opening block stays pending.
  DriveTo(70);
  world.Step();  // the closing block is laid; the opening one waits for the next push
  ASSERT_TRUE(streamer->SpawnFirstAmbientBlock());
  ASSERT_NE(streamer->PendingFirstBlock(), nullptr);

  streamer->OnGameover();
  EXPECT_FALSE(streamer->SpawnFirstAmbientBlock());
  EXPECT_EQ(streamer->PendingFirstBlock(), nullptr);
  EXPECT_EQ(streamer->PendingLastBlock(), nullptr);
  // An instance still marked as used or left active here would carry over into the next run.
  for (engine::Node* instance : streamer->AllInstances()) {
    EXPECT_FALSE(instance->ActiveSelf()) << instance->GetName();
    EXPECT_FALSE(instance->Get<NeverendingBlock>()->used) << instance->GetName();
  }
  EXPECT_FALSE(car->ActiveSelf()) << "the runner ends and puts the car away";

  // The next run lays the first ambient's road only, each instance once.
  car->SetPosition({0, 0, 0});
  streamer->OnStartGame();
  // A change that outlived the game over would bring a City block into this road, and an instance
  // wrongly handed out twice would make both entries the same pointer.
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
  // Taken after the change is requested, so Beach blocks already on the road are not counted as
  // laid.
  const NeverendingBlock* last = Placed().back();
  // Steps of 10 m call for at most one new 50 m block each, so watching the back of the list
  // misses none. The 2000 m bound ends the loop if laying stops.
  for (float z = 10; laid.size() < 4 && z < 2000; z += 10) {
    DriveTo(z);
    // Instances are compared by pointer, not by name, since two City blocks in a row share a name.
    if (Placed().back() != last) laid.push_back(NameOf(last = Placed().back()));
  }
  EXPECT_THAT(laid, ::testing::ElementsAre("BeachClosing", "CityOpening", "City", "City"));
}

TEST_F(Streamer, WhenNoBlockFitsItTakesTheAmbientsLeastRecentlyUsedAndSaysSo) {
  // Both blocks ask for a difficulty the run's start does not reach.
  NeverendingBlock* hard = MakeBlock({.name = "Hard", .layers = {Layer{"Layer", 0, 60, 100}}});
  // The last two layer values are the difficulty range: 60 to 100 and 80 to 100 both exclude the 0
  // at which a run starts.
  NeverendingBlock* harder = MakeBlock({.name = "Harder", .layers = {Layer{"Layer", 0, 80, 100}}});
  MakeStreamer({Ambient(AmbientName::BEACH, {hard, harder})});
  std::vector<std::string> warnings;
  engine::Log::SetSink([&](engine::LogLevel level, std::string_view text) {
    if (level == engine::LogLevel::Warning) warnings.emplace_back(text);
  });
  // Must be read before the start, because each draw moves its chosen id to the back of the list.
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
  // A 20 m stem with two 30 m paths, so both exits lie 50 m from the entry.
  NeverendingBlock* fork = MakeFork(20, 30);
  // The fork is the ambient's closing block: it is placed in place of the drawn straight one.
  MakeStreamer({Ambient(AmbientName::BEACH, {road}, nullptr, fork), Ambient(AmbientName::EU_CITY, {road})});
  streamer->OnStartGame();
  streamer->ChangeAmbient(AmbientName::EU_CITY);
  DriveTo(60);
  const auto placed = Placed();
  ASSERT_EQ(NameOf(placed.back()), "Fork");
  const NeverendingBlock* forkInstance = placed.back();
  // The counts differ because the first branch stays listed, still holding the placed road, after
  // it stops being open.
  ASSERT_EQ(streamer->Branches().size(), 3u) << "the first branch and one per exit";
  ASSERT_EQ(streamer->OpenBranches().size(), 2u) << "the forked branch no longer grows; its exits do";
  for (int exit = 0; exit < 2; ++exit) {
    // Link 0 is the entry, so exit n of the fork is link n + 1, while the branch's own links hold
    // exits alone and start at 0.
    const auto& branch = forkInstance->links[exit + 1]->branch;
    ASSERT_TRUE(branch) << "exit " << exit;
    EXPECT_EQ(streamer->FirstBranch()->links[exit], branch);
    EXPECT_EQ((*branch->trackBranch)[0], forkInstance->links[exit + 1]->firstBranchToken.Get());
  }
  // Both paths have the same length, so the two exits must end at the same track position.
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
  // Equal bounds leave no chance in when the relaxed stretch comes.
  streamer->relaxDeltaTimeMin = streamer->relaxDeltaTimeMax = 1;
  streamer->OnStartGame();
  world.Step(70);  // past the relax time
  const size_t before = Placed().size();
  std::vector<NeverendingBlock*> during;
  // The length is not yet positive before the stretch begins, so the empty check keeps the loop
  // going until a block has been collected.
  for (float z = 10; streamer->RelaxRailsLength() > 0 || during.empty(); z += 10) {
    DriveTo(z);
    // The same block can be added on several steps, which does no harm as the checks below look at
    // each entry by itself.
    if (Placed().size() > before) during.push_back(Placed().back());
    if (z > 3000) break;
  }
  // Blocks laid while relaxing: 40 m each, until 100 m are used up.
  ASSERT_GE(during.size(), 1u);
  for (NeverendingBlock* block : during) {
    EXPECT_EQ(NameOf(block), "Road");
    EXPECT_EQ(block->activeLayer, 1) << "the Relax layer";
  }
  // The loop ends at any value of zero or less; -1 is the value that marks no relaxed stretch.
  EXPECT_EQ(streamer->RelaxRailsLength(), -1);
}

/// Blocks with ids 0.. in the order given, as a streamer numbers them.
std::vector<engine::Ref<NeverendingBlock>> Numbered(std::vector<NeverendingBlock*> blocks) {
  std::vector<engine::Ref<NeverendingBlock>> numbered;
  for (NeverendingBlock* block : blocks) {
    // The id is the size before the block is appended, so it equals the block's index in the list,
    // which the selection functions rely on.
    block->id = static_cast<int>(numbered.size());
    numbered.emplace_back(block);
  }
  return numbered;
}

TEST_F(Streamer, ABlockFitsByItsAmbientItsRelaxedRoadItsDifficultyAndThePreviousExitsLists) {
  const auto blocks = Numbered({MakeBlock({.name = "Easy", .layers = {Layer{"Layer", 0, 0, 50}}}),
                                MakeBlock({.name = "Hard", .layers = {Layer{"Layer", 0, 60, 100}}}),
                                MakeBlock({.name = "Busy", .excludeFromRelax = true}),
                                MakeBlock({.name = "Calm", .layers = {Layer{"Relax", 0, 0, 100}}})});
  NeverendingBlockLink* onlyHard = world->CreateNode("OnlyHard")->Add<NeverendingBlockLink>();
  onlyHard->whiteList = {blocks[1]};
  // The Hard block is on both lists on purpose, to show that the white list wins.
  onlyHard->blackList = {blocks[1], blocks[0]};
  NeverendingBlockLink* notEasy = world->CreateNode("NotEasy")->Add<NeverendingBlockLink>();
  notEasy->blackList = {blocks[0]};
  using Choice = NeverendingTrack::BlockChoice;
  // Fields a case does not name keep their defaults. Calm spans 0 to 100 yet is refused at
  // difficulty 10, because its one layer is the Relax layer, which counts on relaxed road alone.
  const struct {
    int id;
    Choice choice;
    bool fits;
    const char* why;
  } cases[] = {
      {0, {.difficulty = 10}, true, "within its layer's difficulty"},
      {1, {.difficulty = 10}, false, "below its layer's difficulty"},
      {1, {.difficulty = 70}, true, "within its layer's difficulty"},
      {3, {.difficulty = 10}, false, "a relaxed layer spans no difficulty"},
      {3, {.relaxing = true}, true, "relaxed road takes any block not excluded"},
      {2, {.relaxing = true}, false, "excluded from relaxed road"},
      {2, {.difficulty = 10}, true, "excluded from relaxed road only"},
      {1, {.difficulty = 70, .rules = onlyHard}, true, "a white list admits its blocks whatever the black list says"},
      {0, {.difficulty = 10, .rules = onlyHard}, false, "a white list rejects every other block"},
      {0, {.difficulty = 10, .rules = notEasy}, false, "black-listed"},
      {2, {.difficulty = 10, .rules = notEasy}, true, "not black-listed"},
      {0, {.difficulty = 10, .minId = 1, .maxId = 3}, false, "outside the ambient's ids"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NeverendingTrack::Fits(blocks, c.id, c.choice), c.fits) << "block " << c.id << ": " << c.why;
  }
}

TEST_F(Streamer, TheDrawFavoursTheEarliestCandidateOfAShortSetAndFallsBackToTheLeastRecentlyUsedInRange) {
  const auto blocks =
      Numbered({MakeBlock({.name = "Fits"}), MakeBlock({.name = "TooHard", .layers = {Layer{"Layer", 0, 60, 100}}}),
                MakeBlock({.name = "FitsToo"})});
  engine::Random random(11);
  // Passed in again for each draw, though it holds iterators into a list that ends with each pass,
  // so a draw must not read entries left from the one before.
  std::vector<std::list<int>::iterator> slots;
  int first = 0;
  constexpr int kDraws = 2000;
  for (int i = 0; i < kDraws; ++i) {
    // Rebuilt for each draw, as the draw reorders it and would otherwise change which candidate
    // comes first. TooHard appears twice and never fits at difficulty 10, leaving 0 and 2 as
    // candidates.
    std::list<int> lru{1, 0, 1, 2};
    const auto drawn = NeverendingTrack::DrawBlockId(lru, slots, 5, blocks, {.difficulty = 10}, random);
    ASSERT_FALSE(drawn.fellBack);
    ASSERT_TRUE(drawn.id == 0 || drawn.id == 2);
    ASSERT_EQ(lru.back(), drawn.id) << "the chosen entry moves to the tail";
    ASSERT_EQ(lru.size(), 4u);
    first += drawn.id == 0;
  }
  // Two candidates in five slots: the first takes four draws in five.
  EXPECT_NEAR(static_cast<double>(first) / kDraws, 0.8, 0.04);

  NeverendingBlockLink* onlyFirst = world->CreateNode("OnlyFirst")->Add<NeverendingBlockLink>();
  onlyFirst->whiteList = {blocks[0]};
  std::list<int> lru{0, 1, 2};
  // The white list admits block 0 alone and the range starts at 1, so nothing fits. The fallback
  // ignores the white list but keeps to the range, passing over 0 to take 1.
  auto drawn = NeverendingTrack::DrawBlockId(lru, slots, 5, blocks, {.rules = onlyFirst, .minId = 1}, random);
  EXPECT_TRUE(drawn.fellBack);
  EXPECT_EQ(drawn.id, 1) << "nothing fits: the least recently used id of the range";
  EXPECT_EQ(lru, (std::list<int>{0, 2, 1}));
  drawn = NeverendingTrack::DrawBlockId(lru, slots, 5, blocks, {.minId = 5, .maxId = 9}, random);
  // The fallback flag is set here too, so it does not by itself mean that a usable id was found.
  EXPECT_EQ(drawn.id, -1) << "no id in range";
  EXPECT_TRUE(drawn.fellBack);
}

TEST_F(Streamer, GuardsAgainstAMissingRunnerAndAnEmptyBranchList) {
  NeverendingBlock* road = MakeBlock({.name = "Road"});
  // The tag must go before the streamer is built, so that no object carries it when the streamer
  // comes up.
  car->SetTag(engine::Name("Untagged"));
  runner = nullptr;
  MakeStreamer({Ambient(AmbientName::BEACH, {road})});
  streamer->controller = nullptr;
  streamer->OnStartGame();
  world.Step(3);
  // Three steps add nothing to the two starting blocks, because the look-ahead is measured from a
  // runner.
  EXPECT_EQ(Placed().size(), 2u) << "the road is laid and waits for a runner";
  EXPECT_TRUE(world.errors.empty());

  NeverendingPlayer* lonely = world->CreateNode("Lonely")->Add<NeverendingPlayer>();
  // Neither a null branch nor one without a head block may become the active branch, and the step
  // that follows must cope with a runner that has none.
  lonely->StartRunning(nullptr);
  lonely->StartRunning(std::make_shared<NeverendingTrack::BlocksBranch>());
  EXPECT_EQ(lonely->ActiveBranch(), nullptr);
  world.Step();
}

}  // namespace
}  // namespace track_testing
