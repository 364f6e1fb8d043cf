/*
 * Checks how the runner turns its car's position into a token, a track position and a difficulty
 * on road the streamer has laid. Tests build the streamer from templates and start the game before
 * they move the car, because the start puts the runner on its first block. Some then step the
 * whole world, while others call the runner's late frame directly so that the road stays as the
 * start laid it.
 */
#include "road_fixture.h"

namespace track_testing {
namespace {

using torvane::AmbientName;

class Runner : public RoadFixture {};

/// Counts the runner's messages to its own object.
class Listener : public engine::Component {
  TORVANE_COMPONENT(Listener, engine::Component)

 public:
  static void Describe(engine::TypeInfo<Listener>& type) {
    // Messages are matched by these names, so they must equal what the runner sends.
    type.Handler("OnBlockChanged", &Listener::OnBlockChanged).Handler("OnBranchChanged", &Listener::OnBranchChanged);
  }
  void OnBlockChanged() { ++blockChanges; }
  void OnBranchChanged() { ++branchChanges; }
  int blockChanges = 0;
  int branchChanges = 0;
};

TEST_F(Runner, FollowsTokensAcrossBlocksAndCountsEachBlockChange) {
  auto* listener = car->Add<Listener>();
  NeverendingBlock* road = MakeBlock({.name = "Road", .length = 10, .cacheSize = NeverendingBlock::CacheSize::Big});
  MakeStreamer({Ambient(AmbientName::BEACH, {road})});
  streamer->OnStartGame();
  EXPECT_EQ(listener->blockChanges, 1) << "starting to run enters the first block";
  DriveTo(25);  // two block ends in one frame
  // With 10 m blocks, 25 m lies halfway along the third token (20 to 30). Crossing 10 and 20 adds
  // two changes to the one from the start.
  EXPECT_EQ(runner->LastTokenIndex(), 2);
  EXPECT_EQ(listener->blockChanges, 3);
  EXPECT_FLOAT_EQ(runner->TrackPos(), 25);
  EXPECT_NEAR(runner->TokenLongitudinal(), 0.5f, 1e-5f);
}

TEST_F(Runner, ACarExchangedInMidRunStartsAtTheHeadBlocksToken) {
  NeverendingBlock* road = MakeBlock({.name = "Road", .cacheSize = NeverendingBlock::CacheSize::Big});
  MakeStreamer({Ambient(AmbientName::BEACH, {road})});
  streamer->OnStartGame();
  DriveTo(600, 60);
  const auto& head = streamer->FirstBranch()->head;
  // With the head still at index 0, a runner that wrongly began at token 0 would pass the checks
  // below.
  ASSERT_GT(head->component->firstToken->TrackBranchIndex(), 0) << "blocks were recycled and laid again";

  engine::Node* swapped = world->CreateNode("Swapped");
  swapped->SetPosition(car->Position());
  auto* second = swapped->Add<NeverendingPlayer>();
  second->StartRunning(streamer->FirstBranch());
  EXPECT_EQ(second->LastTokenIndex(), head->component->firstToken->TrackBranchIndex());
  EXPECT_EQ(second->ActiveBlock(), head);
  world.Step();
  EXPECT_NEAR(second->TrackPos(), 600, 0.01f);
  EXPECT_EQ(second->LastToken(), runner->LastToken());
}

TEST_F(Runner, AtARoadsEndWithNoExitItStaysOnTheLastToken) {
  NeverendingBlock* road = MakeBlock({.name = "Road"});
  MakeStreamer({Ambient(AmbientName::BEACH, {road})});
  streamer->OnStartGame();
  car->SetPosition({0, 0, 150});
  runner->OnLateFrame();  // the streamer does not run: the road ends at 100
  EXPECT_EQ(runner->LastTokenIndex(), 1);
  EXPECT_FLOAT_EQ(runner->TrackPos(), 150) << "the last token extrapolates";
  EXPECT_TRUE(world.errors.empty());
}

TEST_F(Runner, DifficultyGrowsWithTheMetresOfTheRunFromZeroToAHundred) {
  NeverendingBlock* road = MakeBlock({.name = "Long", .length = 5000});
  MakeStreamer({Ambient(AmbientName::BEACH, {road})});
  streamer->OnStartGame();
  struct Case {
    float z;
    int difficulty;
  };
  // The values fit metres / 20, rounded half to even and held to 0..100: 30 m gives 1.5 and so 2,
  // 50 m gives 2.5 and also 2.
  for (const Case& c : {Case{0, 0}, Case{10, 0}, Case{30, 2}, Case{50, 2}, Case{1000, 50}, Case{2000, 100},
                        Case{4000, 100}, Case{-300, 0}}) {
    car->SetPosition({0, 0, c.z});
    runner->OnLateFrame();
    EXPECT_EQ(runner->GetDifficultyValue(), c.difficulty) << "at " << c.z << " m";
  }
  EXPECT_FLOAT_EQ(runner->Meters(), 0) << "never negative";
  // The car still stands at -300 from the last case, so the session runs from there: 100 - (-300)
  // = 400.
  runner->OnTutorialEnd();
  car->SetPosition({0, 0, 100});
  runner->OnLateFrame();
  EXPECT_FLOAT_EQ(runner->SessionMeters(), 400) << "counted from where the tutorial ended";
}

}  // namespace
}  // namespace track_testing
