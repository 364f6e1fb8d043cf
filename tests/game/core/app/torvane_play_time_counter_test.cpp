/*
 * Checks that play time adds up over two runs, using preferences that outlive the counter. Crash
 * drops unsaved changes, so a value read after it must have been flushed earlier.
 */
#include "game/core/app/torvane_play_time_counter.h"

#include "engine/scene/node.h"
#include "game/core/app/test_services.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

namespace {

using torvane::testing::TestServices;

TEST(PlayTimeCounter, CountsOnlyForegroundTimeAcrossRuns) {
  // Declared before the world, so the preferences are still open when the world is destroyed.
  TestServices services;
  engine::testing::TestWorld world;
  TorvanePlayTimeCounter::ResetInstance();
  engine::Node* node = world->CreateNode("PlayTime");
  node->Add<TorvanePlayTimeCounter>();
  world.Step(60, 1);
  world->SendAppPause(true);
  EXPECT_NEAR(services.preferences->GetFloat(TorvanePlayTimeCounter::kPlayTimeKey), 60, 1.1);
  // These 500 seconds must not count: the total expected below is 60 + 60 = 120, with room for one
  // lost step.
  world.Step(500, 1);  // in the background
  world->SendAppPause(false);
  world.Step(60, 1);
  world->SendAppPause(true);
  world->SendAppQuit();
  world->DestroyNow(node);
  services.Crash();
  EXPECT_NEAR(services.preferences->GetFloat(TorvanePlayTimeCounter::kPlayTimeKey), 120, 1.1) << "flushed";

  // A new counter stands for the next run. It continues from the stored 120, so about 29 seconds
  // of session give 149.
  TorvanePlayTimeCounter::ResetInstance();
  TorvanePlayTimeCounter* counter = world->CreateNode("PlayTime")->Add<TorvanePlayTimeCounter>();
  world.Step(30, 1);
  EXPECT_NEAR(counter->GetSessionTime(), 29, 1.1);
  // No pause or quit follows, so reading the play time is what has to save it before the crash.
  counter->SetSaveOnRead(true);
  EXPECT_NEAR(counter->GetPlayTime(), 149, 1.1);
  services.Crash();
  EXPECT_NEAR(services.preferences->GetFloat(TorvanePlayTimeCounter::kPlayTimeKey), 149, 1.1) << "saved on read";
}

}  // namespace
