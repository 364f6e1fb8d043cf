/*
 * Runs coroutines on a single probe and steps the world by hand, so that the order of the
 * journal's lines shows when each stretch of a routine ran. StartRoutine runs the body up to its
 * first wait before it returns; later stretches need world.Step. The tests cover what holds a wait
 * back, what ends a routine early, and how delayed calls share the component's lifetime.
 */
#include "engine/scene/scheduler.h"
#include "engine/scene/world.h"
#include "probes.h"
#include "support/test_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

class Routines : public ::testing::Test {
 protected:
  void SetUp() override {
    Journal().clear();
    probe = world->CreateNode("host")->Add<Probe>();
    // The first step gets the probe's start-up lines out of the way before the second clear. It
    // also counts as frame 1, which the end-of-frame test relies on.
    world.Step();
    Journal().clear();
  }
  TestWorld world;
  Probe* probe = nullptr;
};

Routine Countdown(Probe& probe, float seconds) {
  probe.Note("start");
  co_await Seconds(seconds);
  probe.Note("done");
}

TEST_F(Routines, ScaledWaitsStopWithTheTimeScaleAndRealWaitsDoNot) {
  probe->StartRoutine(Countdown(*probe, 0.5f));
  // The probe is a parameter, not a capture: parameters are kept in the coroutine's own frame,
  // while the closure is gone once this statement ends.
  probe->StartRoutine([](Probe& p) -> Routine {
    co_await RealSeconds(0.5f);
    p.Note("real");
  }(*probe));
  world->Time().SetTimeScale(0);
  world.Step(60);
  EXPECT_THAT(Journal(), ElementsAre("host:start", "host:real"));
  world->Time().SetTimeScale(1);
  world.Step(31);
  EXPECT_THAT(Journal(), ElementsAre("host:start", "host:real", "host:done"));
}

TEST_F(Routines, TheyDieWhenTheirObjectIsDeactivatedButNotWhenTheComponentIsDisabled) {
  RoutineRef first = probe->StartRoutine(Countdown(*probe, 0.1f));
  probe->SetEnabled(false);
  world.Step(10);
  EXPECT_FALSE(first.IsRunning());
  RoutineRef second = probe->StartRoutine(Countdown(*probe, 0.1f));
  // The component is already disabled, so this adds no second disable line, and the routine is
  // over at once, without a step.
  probe->GetNode()->SetActive(false);
  EXPECT_FALSE(second.IsRunning());
  probe->GetNode()->SetActive(true);
  world.Step(10);
  EXPECT_THAT(Journal(), ElementsAre("host:start", "host:disable", "host:done", "host:start"));
}

TEST_F(Routines, AStretchThatDeactivatesItsOwnObjectRunsOnToItsNextWaitAndEndsThere) {
  probe->StartRoutine([](Probe& p) -> Routine {
    p.GetNode()->SetActive(false);
    p.Note("still running");
    co_await NextFrame();
    p.Note("never");
  }(*probe));
  // Three steps would give the NextFrame wait its chance to resume, so a missing last line means
  // the routine really ended.
  world.Step(3);
  EXPECT_THAT(Journal(), ElementsAre("host:disable", "host:still running"));
  EXPECT_EQ(world->GetScheduler().RunningCount(), 0u);
}

TEST_F(Routines, NestedRoutinesRunInsideTheirParentAndARoutineCanWaitForAnother) {
  RoutineRef inner = probe->StartRoutine(Countdown(*probe, 0.2f));
  probe->StartRoutine([](Probe& p, RoutineRef other) -> Routine {
    co_await other;
    p.Note("after other");
    co_await Countdown(p, 0.1f);
    p.Note("after nested");
  }(*probe, inner));
  world.Step(30);
  EXPECT_THAT(Journal(), ElementsAre("host:start", "host:done", "host:after other", "host:start", "host:done",
                                     "host:after nested"));
}

TEST_F(Routines, StoppingByNameEndsOnlyThatComponentsRoutinesOfThatName) {
  Probe* other = probe->GetNode()->Add<Probe>();
  probe->StartRoutine(Countdown(*probe, 0.1f), "count");
  other->StartRoutine(Countdown(*other, 0.1f), "count");
  probe->StartRoutine(Countdown(*probe, 0.1f), "keep");
  probe->StopRoutine("count");
  world.Step(10);
  // Both probes sit on the same node and write the same line. Of three routines one is stopped,
  // leaving the other probe's "count" and this one's "keep".
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "host:done"), 2);
}

TEST_F(Routines, EndOfFrameWaitsResumeAfterDrawingOfTheSameFrameThenOfTheNext) {
  std::vector<uint64_t> frames;
  probe->StartRoutine([](World& w, std::vector<uint64_t>& out) -> Routine {
    co_await EndOfFrame();
    out.push_back(w.Time().FrameCount());
    co_await EndOfFrame();
    out.push_back(w.Time().FrameCount());
  }(*world, frames));
  // These are frames 2, 3 and 4. The second wait moves on to frame 3 instead of resuming at once
  // in frame 2, and frame 4 finds the routine finished.
  world.Step(3);
  EXPECT_THAT(frames, ElementsAre(2u, 3u)) << "started in frame 2";
}

TEST_F(Routines, DelayedCallsRunByNameOnceOrRepeatedlyAndAreDroppedWithTheirComponent) {
  probe->Invoke("Ping", 0.1f);
  probe->InvokeRepeating("Blink", 0, 1.0f);
  world.Step(10);
  EXPECT_TRUE(probe->IsInvoking("Blink"));
  probe->CancelInvoke("Blink");
  EXPECT_FALSE(probe->IsInvoking());
  int ran = 0;
  probe->After(0.1f, [&] { ++ran; });
  probe->Destroy();
  world.Step(10);
  EXPECT_EQ(ran, 0);
  // There is no "blink off": the routine was still in its half-second wait when the component was
  // destroyed.
  EXPECT_THAT(Journal(), ElementsAre("host:blink on", "host:Ping", "host:disable", "host:destroy"));
}

}  // namespace
}  // namespace engine::testing
