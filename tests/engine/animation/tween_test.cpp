/*
 * Checks the ease functions by value, then the tween system by its effect on nodes in a stepped
 * world. The ease tests call the functions directly. The others share a fixture with one node and
 * a swatch: they start tweens, let time pass with Seconds, and read the transform, the colour or a
 * callback's mark. Expected values follow from elapsed time over duration, so those numbers must
 * be changed together.
 */
#include "clip_fixture.h"
#include "engine/animation/easing.h"
#include "engine/animation/tween_system.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine::testing {
namespace {

// easeInBack at 0.5 is 2.70158 * 0.125 - 1.70158 * 0.25 = -0.0876975, below the start, and
// easeOutBack mirrors it to 1.0876975.
TEST(Easing, NamedEasingsGiveTheirTextbookValues) {
  struct Case {
    const char* name;
    float t;
    float expected;
  };
  // Worked from each ease's formula; Back overshoots by 1.70158, Bounce's second arc peaks at 0.75 + ...
  constexpr Case kCases[] = {
      {"linear", 0.3f, 0.3f},
      {"easeInQuad", 0.5f, 0.25f},
      {"easeOutQuad", 0.5f, 0.75f},
      {"easeInOutQuad", 0.25f, 0.125f},
      {"easeInCubic", 0.5f, 0.125f},
      {"easeOutCubic", 0.5f, 0.875f},
      {"easeInQuart", 0.5f, 0.0625f},
      {"easeInQuint", 0.5f, 0.03125f},
      {"easeInSine", 0.5f, 0.2928932f},
      {"easeOutSine", 0.5f, 0.7071068f},
      {"easeInExpo", 0.5f, 0.03125f},
      {"easeInCirc", 0.5f, 0.1339746f},
      {"easeInBack", 0.5f, -0.0876975f},
      {"easeOutBack", 0.5f, 1.0876975f},
      {"easeOutBounce", 0.5f, 0.765625f},
      {"easeInOutCubic", 0.75f, 0.9375f},
  };
  for (const Case& c : kCases) {
    auto ease = ParseEase(c.name);
    ASSERT_TRUE(ease) << c.name;
    EXPECT_NEAR(EaseValue(*ease, c.t), c.expected, 1e-5f) << c.name;
  }
  EXPECT_FALSE(ParseEase("easeOutWobble"));
}

TEST(Easing, EveryEaseRunsFromZeroToOneAndPunchComesBack) {
  // Walks the enum by number, so it relies on Punch being the last value and on there being no
  // gaps; an ease placed after Punch would go untested.
  for (int i = 0; i <= static_cast<int>(Ease::Punch); ++i) {
    const auto ease = static_cast<Ease>(i);
    EXPECT_EQ(ParseEase(EaseName(ease)), ease);
    EXPECT_NEAR(EaseValue(ease, 0), 0, 1e-5f) << EaseName(ease);
    EXPECT_NEAR(EaseValue(ease, 1), ease == Ease::Punch ? 0 : 1, 1e-5f) << EaseName(ease);
  }
  EXPECT_GT(EaseValue(Ease::Spring, 0.3f), 1) << "a spring overshoots";
  EXPECT_GT(EaseValue(Ease::Punch, 0.15f), 0.8f);
}

class Tweens : public ::testing::Test {
 protected:
  Tweens() {
    box = world->CreateNode("Box");
    paint = box->Add<ClipSwatch>();
  }
  AnimatedWorld world;
  Node* box = nullptr;
  ClipSwatch* paint = nullptr;
};

TEST_F(Tweens, AMoveFollowsItsEasingOnWorldPositionsAndCompletesOnce) {
  Node* parent = world->CreateNode("Parent");
  parent->SetPosition({100, 0, 0});
  // With false the box keeps its local position and so stands at 100 in the world; a move that
  // confused local with world space would end elsewhere.
  box->SetParent(parent, false);
  int completions = 0;
  world.Tweens().Move(*box, {110, 0, 0}, 1, {.ease = Ease::OutBack, .onComplete = [&] { ++completions; }});
  // Half of the one second, where OutBack gives 1.0876975: x is 100 + 10 * 1.0876975 = 110.877.
  world.Seconds(0.5);
  EXPECT_NEAR(box->Position().x, 100 + 10 * 1.0876975f, 1e-3f) << "past the target, as Back does";
  world.Seconds(0.6);
  EXPECT_NEAR(box->Position().x, 110, 1e-4f);
  world.Seconds(1);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(world.Tweens().IsTweening(*box));
}

TEST_F(Tweens, TwoIdenticalTweensStartedInOneFrameBothCompleteAndAMoveRunsWithAFade) {
  int exits = 0;
  for (int i = 0; i < 2; ++i) world.Tweens().MoveLocal(*box, {0, 5, 0}, 0.5f, {.onComplete = [&] { ++exits; }});
  world.Tweens().Alpha(*box, 0, 0.5f);
  world.Seconds(0.25);
  EXPECT_NEAR(box->LocalPosition().y, 2.5f, 1e-3f);
  EXPECT_NEAR(paint->color.a, 0.5f, 1e-3f);
  world.Seconds(1);
  EXPECT_EQ(exits, 2);
  EXPECT_EQ(paint->color.a, 0);
}

TEST_F(Tweens, ADelayedTweenCountsAsRunningAndANegativeDelayIsNone) {
  bool done = false;
  world.Tweens().Scale(*box, {3, 3, 3}, 0.5f, {.delay = 0.5f, .onComplete = [&] { done = true; }});
  world.Seconds(0.4);
  EXPECT_TRUE(world.Tweens().IsTweening(*box));
  EXPECT_EQ(box->LocalScale().x, 1) << "the start value is read when the delay is over";
  // 0.75 s in all: 0.5 s of delay, then half of the 0.5 s tween, so the scale is midway between 1
  // and 3.
  world.Seconds(0.35);
  EXPECT_NEAR(box->LocalScale().x, 2, 0.01f);
  world.Seconds(0.3);
  EXPECT_TRUE(done);

  Node* other = world->CreateNode("Other");
  world.Tweens().MoveLocal(*other, {10, 0, 0}, 1, {.delay = -1});
  // Were the negative delay taken as a head start, the move would be over by now and x would be
  // 10, not 5.
  world.Seconds(0.5);
  EXPECT_NEAR(other->LocalPosition().x, 5, 1e-3f);
}

TEST_F(Tweens, AZeroTimeTweenAppliesAndCompletesBeforeTheCallReturns) {
  int completions = 0;
  EXPECT_EQ(world.Tweens().Alpha(*box, 0, 0, {.onComplete = [&] { ++completions; }}), 0u);
  EXPECT_EQ(paint->color.a, 0);
  EXPECT_EQ(completions, 1);
  // A fade started in the same frame starts from the reset.
  world.Tweens().Alpha(*box, 1, 1);
  // Halfway from 0 to 1. Had the fade taken the old alpha of 1 as its start, it would read 1 here.
  world.Seconds(0.5);
  EXPECT_NEAR(paint->color.a, 0.5f, 1e-3f);
  EXPECT_EQ(completions, 1);
}

TEST_F(Tweens, ACallbackWhoseOwnerIsGoneNeverRuns) {
  Node* page = world->CreateNode("Page");
  ClipSwatch* owner = page->Add<ClipSwatch>();
  bool ran = false;
  world.Tweens().Value(0.0f, 1.0f, 0.5f, [&](float) { ran = true; }, {.owner = owner});
  // This tween moves the box, which lives on, but its owner sits on the page; losing the owner is
  // enough to drop it.
  world.Tweens().Move(*box, {1, 0, 0}, 0.5f, {.owner = owner, .onComplete = [&] { ran = true; }});
  EXPECT_TRUE(world.Tweens().IsTweening(*page)) << "a value tween targets its owner's object";
  world->DestroyNow(page);
  ran = false;
  world.Seconds(1);
  EXPECT_FALSE(ran);
  EXPECT_EQ(world.Tweens().Count(), 0u);
  EXPECT_TRUE(world.errors.empty());
}

TEST_F(Tweens, RealTimeTweensRunThroughAPauseAndScaledOnesWait) {
  world->Time().SetTimeScale(0);
  world.Tweens().MoveLocal(*box, {10, 0, 0}, 1, {.realTime = true});
  Node* paused = world->CreateNode("Paused");
  world.Tweens().MoveLocal(*paused, {10, 0, 0}, 1);
  world.Seconds(0.5);
  EXPECT_NEAR(box->LocalPosition().x, 5, 1e-3f);
  EXPECT_EQ(paused->LocalPosition().x, 0);
}

TEST_F(Tweens, PingPongRunsUntilCancelledAndCancellingCompletesNothing) {
  bool completed = false;
  world.Tweens().Scale(*box, {2, 2, 2}, 1, {.loop = TweenLoop::PingPong, .onComplete = [&] { completed = true; }});
  // One leg out and half a leg back gives 1.5. The next 0.75 s makes 2.25 s, a quarter into the
  // third leg, hence 1.25.
  world.Seconds(1.5);
  EXPECT_NEAR(box->LocalScale().x, 1.5f, 1e-3f) << "halfway back";
  world.Seconds(0.75);
  EXPECT_NEAR(box->LocalScale().x, 1.25f, 1e-3f) << "out again";
  Node* spinner = world->CreateNode("Spinner");
  // 720 degrees in 2 s is 360 a second, so 0.25 s gives 90. Two full turns end in the starting
  // orientation, so blending between orientations would not move at all.
  world.Tweens().RotateBy(*spinner, {0, 0, 720}, 2);
  world.Seconds(0.25);
  EXPECT_NEAR(spinner->LocalEulerAngles().z, 90, 1e-2f);
  world.Tweens().Cancel(*box);
  EXPECT_FALSE(world.Tweens().IsTweening(*box));
  EXPECT_TRUE(world.Tweens().IsTweening(*spinner));
  world.Tweens().CancelAll();
  world.Seconds(3);
  EXPECT_FALSE(completed);
  EXPECT_NEAR(spinner->LocalEulerAngles().z, 90, 1e-2f);
}

TEST_F(Tweens, ACompletionMayStartTheNextTweenOnTheSameObject) {
  auto& tweens = world.Tweens();
  // The callback runs while the system is being stepped, so the set of tweens grows in the middle
  // of its update.
  tweens.MoveLocal(*box, {1, 0, 0}, 0.5f, {.onComplete = [&] { tweens.MoveLocal(*box, {1, 1, 0}, 0.5f); }});
  world.Seconds(0.75);
  EXPECT_TRUE(tweens.IsTweening(*box));
  // 0.25 s into the second move gives 0.5; the wide tolerance leaves room for the handover between
  // the two moves.
  EXPECT_NEAR(box->LocalPosition().y, 0.5f, 0.11f);
  world.Seconds(0.5);
  EXPECT_NEAR(box->LocalPosition().y, 1, 1e-4f);
}

}  // namespace
}  // namespace engine::testing
