/*
 * Checks how the master `TimeSource` turns frames into game time, and how its nested pauses reach
 * the engine's time scale, the level and the application's own events. The fixture builds a
 * `TimeManager` and a level with a listener in a stepped world, and runs one frame before each
 * test. Tests then pause, resume or send application events, and read the source, the world's time
 * scale and what the listener heard.
 */
#include "engine/scene/node.h"
#include "game/core/time_manager.h"
#include "game/track/level/level_root.h"
#include "support/test_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using engine::testing::TestWorld;
using KVX::Core::TimeSource;

/// Hears the level's pause and resume, and what the master source said while they were delivered.
class PauseListener : public engine::Component {
  TORVANE_COMPONENT(PauseListener, engine::Component)

 public:
  static void Describe(engine::TypeInfo<PauseListener>& type) {
    type.Handler("OnPause", &PauseListener::OnPause).Handler("OnResume", &PauseListener::OnResume);
  }
  // The entry records the source's flag at the moment of delivery, which shows on which side of
  // the announcement the flag changes: a pause is announced before it is set, a resume after it is
  // cleared.
  void OnPause() {
    heard.push_back(TimeManager::Instance()->MasterSource()->IsPaused() ? "pause (paused)" : "pause (running)");
  }
  void OnResume() {
    heard.push_back(TimeManager::Instance()->MasterSource()->IsPaused() ? "resume (paused)" : "resume (running)");
  }
  std::vector<std::string> heard;
};
TORVANE_REGISTER(PauseListener);

class TimeSources : public ::testing::Test {
 protected:
  void SetUp() override {
    manager = world->CreateNode("Managers")->Add<TimeManager>();
    listener = world->CreateNode("Level")->Add<PauseListener>();
    listener->GetNode()->Add<LevelRoot>();
    // A plain pointer without ownership, good as long as the manager keeps its source.
    master = manager->MasterSource().get();
    world.Step();
  }
  TestWorld world;
  TimeManager* manager = nullptr;
  PauseListener* listener = nullptr;
  TimeSource* master = nullptr;
};

TEST_F(TimeSources, AFrameCountsAtMostATwelfthOfASecondTimesTheMultiplier) {
  struct Case {
    float multiplier;
    double frame;
    float delta;
  };
  // A frame of 0.5 s is cut to 1/12 s; 0.02 s at half speed gives 0.01; a negative multiplier
  // gives 0 instead of running time backwards; 0.01 s at double speed gives 0.02.
  for (const Case& each : {Case{1, 0.5, 1.0f / 12}, Case{0.5f, 0.02, 0.01f}, Case{-1, 0.02, 0}, Case{2, 0.01, 0.02f}}) {
    master->TimeMultiplier(each.multiplier);
    world.Step(1, each.frame);
    EXPECT_NEAR(master->DeltaTime(), each.delta, 1e-6) << "multiplier " << each.multiplier;
    EXPECT_NEAR(world->Time().TimeScale(), std::max(0.0f, each.multiplier), 1e-6);
  }
}

TEST_F(TimeSources, NestedPausesAnnounceOnceAndReceiversSeeTheSourceRunningDuringTheAnnouncement) {
  master->Pause();
  master->Pause();
  EXPECT_EQ(world->Time().TimeScale(), 0);
  // Two pauses need two resumes: after this one the game still stands, and nothing is announced.
  master->Resume();
  EXPECT_TRUE(master->IsPaused());
  EXPECT_EQ(world->Time().TimeScale(), 0);
  master->Resume();
  EXPECT_EQ(world->Time().TimeScale(), 1);
  EXPECT_THAT(listener->heard, ::testing::ElementsAre("pause (running)", "resume (running)"));
}

TEST_F(TimeSources, TimeSpentPausedNeverReachesTheSource) {
  const float before = master->TotalTime();
  master->Pause();
  world.Step(600, 1.0 / 60);
  EXPECT_EQ(master->DeltaTime(), 0);
  EXPECT_EQ(master->TimeMultiplier(), 0);
  EXPECT_EQ(master->TotalTime(), before);
  master->Resume();
  world.Step(1, 0.01);
  EXPECT_NEAR(master->DeltaTime(), 0.01, 1e-4) << "only the frame since the resume counts";
}

TEST_F(TimeSources, TheApplicationPausingDuringAPopupPauseOnlyDeepensTheNest) {
  master->Pause();
  // Drops the popup's own pause from the record, so that what is heard later can only come from
  // the application's events.
  listener->heard.clear();
  world->SendAppPause(true);
  // A repeated pause event adds no second level: one return and one `Resume` are enough to run
  // again.
  world->SendAppPause(true);
  world->SendAppPause(false);
  EXPECT_TRUE(master->IsPaused());
  EXPECT_TRUE(listener->heard.empty());
  master->Resume();
  EXPECT_FALSE(master->IsPaused());
}

TEST_F(TimeSources, LosingFocusPausesTheGameUnlessFocusIsNotManaged) {
  world->SendAppFocus(false);
  EXPECT_TRUE(master->IsPaused());
  world->SendAppFocus(true);
  EXPECT_FALSE(master->IsPaused());
  manager->managefocus = false;
  world->SendAppFocus(false);
  EXPECT_FALSE(master->IsPaused());
}

TEST_F(TimeSources, TheManagerAdvancesAddedSourcesAfterTheMaster) {
  auto ui = std::make_shared<TimeSource>();
  manager->AddSource(ui);
  master->Pause();
  world.Step(6, 0.05);
  // The paused master does not hold this source back. It gets the fixture's first frame of 1/60 s
  // plus six of 0.05 s, about 0.317 s.
  EXPECT_NEAR(ui->TotalTime(), 1.0 / 60 + 6 * 0.05, 1e-4) << "its first advance counts the real time since start";
  manager->RemoveSource(ui);
  const float frozen = ui->TotalTime();
  world.Step(3);
  EXPECT_EQ(ui->TotalTime(), frozen);
}

}  // namespace

namespace {

TEST_F(TimeSources, AResumeWithoutAPauseChangesNothingAndTheNextPauseStillStopsTheGame) {
  // If this call took the nesting to -1, the pause after it would only bring it back to 0 and the
  // game would run on.
  master->Resume();
  EXPECT_FALSE(master->IsPaused());
  master->Pause();
  EXPECT_TRUE(master->IsPaused());
  EXPECT_EQ(world->Time().TimeScale(), 0);
  EXPECT_TRUE(world.errors.empty());
}

}  // namespace
