#include "engine/physics/collider.h"
#include "engine/scene/node.h"
#include "game/run/gameplay/run_quick_start.h"
#include "game/run/player/player_draft.h"
#include "game/run/scoring/ui_shared_data.h"
#include "game/track/level/level_root.h"
#include "run_scene_fixture.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace run_testing {
namespace {

using torvane::GameplayStates;

class RunScene : public RunWorld {
 protected:
  void SetUp() override {
    const engine::Status loaded = world->LoadSceneNow(RunDataPath("quick_run.xml"));
    ASSERT_TRUE(loaded.Ok()) << loaded.Error();
    gameplay = TorvaneGameplay::Instance();
    ASSERT_NE(gameplay, nullptr);
  }
  PlayerKinematics* Car() const { return gameplay->Player(); }

  TorvaneGameplay* gameplay = nullptr;
};

TEST_F(RunScene, ARunGoesFromReadyGoThroughACheckpointToTheTimeOutAndTheCarStopsWithoutDrag) {
  ASSERT_TRUE(StepUntil([&] { return gameplay->GameState() == GameplayStates::Racing; }, 5));
  EXPECT_FALSE(gameplay->Gameplaystarted()) << "the clock waits for the go sign";
  ASSERT_TRUE(StepUntil([&] { return gameplay->Gameplaystarted(); }, 5)) << "ready and go end in RaceStarted";
  const float start = gameplay->GameplayTime();
  EXPECT_FLOAT_EQ(start, gameplay->checkpointTimeList.front());
  world.Step(80);
  EXPECT_FLOAT_EQ(gameplay->GameplayTime(), start) << "the clock stands still for 1.5 s after the start";
  world.Step(60);
  EXPECT_LT(gameplay->GameplayTime(), start);

  ASSERT_NE(Car(), nullptr);
  engine::Rigidbody* body = Car()->Body();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->Drag(), 0) << "the stop at the time-out must not lean on drag";
  EXPECT_GT(body->Velocity().z, 50) << "the car drives";

  // The checkpoint stands 600 units ahead: the clock gains the list's second entry and the extra second.
  float before = 0;
  ASSERT_TRUE(StepUntil(
      [&] {
        if (gameplay->CheckpointCounter() == 1) before = gameplay->GameplayTime();
        return gameplay->CheckpointCounter() == 2;
      },
      30));
  EXPECT_FLOAT_EQ(gameplay->GameplayTime(), std::trunc(before) + std::trunc(gameplay->checkpointTimeList[1]) + 1);
  EXPECT_EQ(gameplay->CheckpointCounter(), 2);

  // Traffic's pick-ups and checkpoints lengthen a run that nobody steers (a checkpoint reached in the roll-out
  // restarts the clock, and a pick-up may swap the car): the time-out still comes and the car comes to rest.
  ASSERT_TRUE(StepUntil([&] { return gameplay->GameplayTime() <= 0; }, 600));
  ASSERT_TRUE(StepUntil([&] { return Car() && Car()->PlayerIsDead(); }, 600)) << "the car comes to rest";
  PlayerKinematics* car = Car();
  EXPECT_LT(car->Body()->Velocity().z, PlayerKinematics::kStoppedSpeed);
  EXPECT_FALSE(gameplay->Gameplaystarted());
  ASSERT_TRUE(StepUntil([&] { return gameplay->GameState() == GameplayStates::Offgame; }, 10))
      << "the time-out sign ends and the run closes";
  // The in-run page's exit resets the level only after the run has put the car away: the car has had its share
  // already, so the next run's page finds it at the start and starts its readouts afresh.
  LevelRoot::Instance()->GetNode()->Broadcast(engine::Name("OnReset"));
  car = Car();
  EXPECT_EQ(car->Distance(), 0);
  EXPECT_FALSE(car->PlayerIsDead());
  EXPECT_FALSE(car->PlayerIsStopping());
  EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

TEST_F(RunScene, TheSharedDataScoresAndCountsDownToTheCheckpoint) {
  ASSERT_TRUE(StepUntil([&] { return gameplay->Gameplaystarted(); }, 10));
  world.Step(120);
  auto* shared = world->FindFirst<UISharedData>();
  ASSERT_NE(shared, nullptr);
  shared->UpdateSharedData();  // the frame's update ran before the car moved on in that frame
  const float driven = Car()->Distance();
  EXPECT_GT(driven, 0);
  EXPECT_EQ(shared->InterfaceDistance(), static_cast<int>(std::trunc(driven * 0.6666667f)));
  EXPECT_EQ(shared->CheckpointDistance(), shared->MaxCheckpointDistance() - static_cast<int>(std::trunc(driven)));
  EXPECT_EQ(shared->InterfaceDistanceScore(), 0) << "without a draft the combo is 0 and the road scores nothing";

  // A draft raises the combo: its coins go to the run's coins, and the score grows only with the road from then on.
  const int coinsBefore = gameplay->CoinsCollected();
  shared->IncreaseScoreMultiplier();
  EXPECT_EQ(shared->ScoreDistanceMultiplier(), 1);
  EXPECT_EQ(shared->InterfaceDistanceScore(), 0) << "the combo's coins are no score";
  EXPECT_TRUE(StepUntil([&] { return gameplay->CoinsCollected() > coinsBefore; }, 3)) << "the combo pays its coins";
}

// The configuration's slipstream "distance" (14 units in config.xml) is how far the draft ray looks from its origin,
// 3 units ahead of the car: a car 15.5 units past that origin gives no draft, one 12.5 past it does.
TEST_F(RunScene, TheDraftRayReachesTheConfiguredDistance) {
  ASSERT_TRUE(StepUntil([&] { return gameplay->Gameplaystarted(); }, 10));
  PlayerKinematics* car = Car();
  auto* draft = car->GetNode()->Get<PlayerDraft>();
  ASSERT_NE(draft, nullptr);
  engine::Node* lead = world->CreateNode("LeadCar");
  lead->Add<engine::BoxCollider>()->SetSize({2, 2, 0.5f});
  const auto following = [&](float pastOrigin, int frames) {
    for (int frame = 0; frame < frames; ++frame) {
      const engine::Vec3 at = car->GetNode()->Position();
      lead->SetPosition({at.x, 1, at.z + PlayerDraft::kRayAheadOfCar + pastOrigin});
      world.Step();
      if (draft->IsInDraft()) return true;
    }
    return false;
  };
  ASSERT_TRUE(StepUntil([&] { return !draft->IsInDraft(); }, 10));
  EXPECT_FALSE(following(15.5f, 30)) << "beyond the configured distance";
  EXPECT_TRUE(following(12.5f, 10)) << "within 14 units, past the default 10";
}

// One seed gives one game: a run with traffic and pick-ups, played twice in fresh worlds, matches pose for pose.
TEST(OneSeed, GivesOneRunWithTrafficStepForStep) {
  namespace fs = std::filesystem;
  const char* source = std::getenv("TORVANE_SOURCE");
  const fs::path scene = fs::path(source ? source : ".") / "tests/play/run/traffic_run.xml";
  const std::string path = fs::relative(scene, fs::absolute(ContentFolder())).string();
  const auto play = [&] {
    RunEngine run;
    const engine::Status loaded = run.world->LoadSceneNow(path);
    EXPECT_TRUE(loaded.Ok()) << loaded.Error();
    std::vector<uint64_t> poses;
    for (int second = 0; second < 20; ++second) {
      run.world.Step(60);
      poses.push_back(run.world->PoseHash());
    }
    EXPECT_TRUE(run.world.errors.empty()) << run.world.errors.front();
    return poses;
  };
  const std::vector<uint64_t> first = play();
  EXPECT_EQ(play(), first);
}

}  // namespace
}  // namespace run_testing
