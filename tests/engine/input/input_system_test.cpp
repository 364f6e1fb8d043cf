/*
 * Checks how injected touches, keys and app events become the state a frame sees. Press, move and
 * release calls are queued, and each Input call takes in what is due and sets the phases for one
 * frame. What cannot share a frame waits for the next, so a quick tap is not lost. The last test
 * drives the same pass through a world's Step.
 */
#include "engine/input/input_system.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace engine {
namespace {

std::vector<TouchPhase> Phases(const InputSystem& input) {
  std::vector<TouchPhase> phases;
  for (const Touch& touch : input.Touches()) phases.push_back(touch.phase);
  return phases;
}

using Phase = TouchPhase;

TEST(Touches, ATouchGoesThroughItsPhasesFrameByFrame) {
  InputSystem input;
  input.PressTouch(0, {100, 50});
  input.Input();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.Touches()[0].phase, Phase::Began);
  EXPECT_EQ(input.Touches()[0].position, Vec2(100, 50));
  EXPECT_EQ(input.Touches()[0].deltaPosition, Vec2(0));

  input.Input();
  EXPECT_EQ(input.Touches()[0].phase, Phase::Stationary);

  input.MoveTouch(0, {110, 45});
  input.MoveTouch(0, {130, 40});
  // Two moves before one pass merge: from (100, 50) by way of (110, 45) to (130, 40) is a delta of
  // (30, -10).
  input.Input();
  EXPECT_EQ(input.Touches()[0].phase, Phase::Moved);
  EXPECT_EQ(input.Touches()[0].deltaPosition, Vec2(30, -10)) << "the whole move since the last frame";

  input.ReleaseTouch(0, {131, 40});
  // The release brings its own position, so the touch ends at x 131 without a Moved frame before
  // it.
  input.Input();
  EXPECT_EQ(input.Touches()[0].phase, Phase::Ended);
  EXPECT_EQ(input.Touches()[0].position, Vec2(131, 40));

  input.Input();
  EXPECT_EQ(input.TouchCount(), 0);
}

TEST(Touches, AClickShorterThanAFrameIsReportedOverTwoFrames) {
  InputSystem input;
  input.PressTouch(0, {10, 10});
  input.ReleaseTouch(0, {10, 10});
  // ... and a second click of the same finger right after it, still before the first frame.
  input.PressTouch(0, {20, 20});
  input.ReleaseTouch(0, {20, 20});
  // One phase per frame, and the second press waits until the first touch has ended; the empty
  // fifth frame shows that nothing is left over.
  const std::vector<std::vector<Phase>> expected{{Phase::Began}, {Phase::Ended}, {Phase::Began}, {Phase::Ended}, {}};
  for (size_t frame = 0; frame < expected.size(); ++frame) {
    input.Input();
    EXPECT_EQ(Phases(input), expected[frame]) << "frame " << frame;
  }
}

TEST(Touches, FingersAreIndependentAndKeepTheOrderTheyWentDownIn) {
  InputSystem input;
  input.PressTouch(3, {1, 1});
  input.PressTouch(0, {2, 2});
  // Comes before the first pass, so finger 3 has to show Began first and its release is put off to
  // the second frame.
  input.ReleaseTouch(3);
  input.Input();
  ASSERT_EQ(input.TouchCount(), 2);
  EXPECT_EQ(input.Touches()[0].fingerId, 3);
  EXPECT_EQ(input.Touches()[1].fingerId, 0);
  input.MoveTouch(0, {5, 2});
  input.Input();
  EXPECT_EQ(input.FindTouch(3)->phase, Phase::Ended) << "finger 3's release waited a frame";
  EXPECT_EQ(input.FindTouch(0)->phase, Phase::Moved) << "without holding finger 0 back";
  // Touches cut off this way report Canceled, not Ended. Finger 3 is gone by then, as its Ended
  // frame has passed.
  input.ReleaseAll();
  input.Input();
  EXPECT_EQ(input.FindTouch(0)->phase, Phase::Canceled);
  EXPECT_EQ(input.FindTouch(3), nullptr);
}

TEST(Touches, ScreenPointsCountFromTheBottomLeftAndDeviceFingersGetTheLowestFreeNumber) {
  InputSystem input;
  input.SetScreenSize(960, 640);
  // The vertical axis is flipped: 640 - 40 = 600.
  EXPECT_EQ(input.FromTopLeft({100, 40}), Vec2(100, 600));

  input.PressTouch(0, {0, 0});  // the mouse holds finger 0
  input.Input();
  EXPECT_EQ(input.FingerForDevice(77), 1);
  EXPECT_EQ(input.FingerForDevice(12), 2);
  EXPECT_EQ(input.FingerForDevice(77), 1) << "kept while held";
  // Passing true gives the finger's number one last time and frees it. Device 12 still holds 2, so
  // 99 gets 1.
  EXPECT_EQ(input.DeviceFinger(77, true), 1);
  EXPECT_EQ(input.FingerForDevice(99), 1) << "a freed number is reused";
}

TEST(Keys, KeysGoDownAreHeldAndComeUpAndATapWithinAFrameTakesTwo) {
  InputSystem input;
  input.PressKey(Key::Left);
  input.Input();
  EXPECT_TRUE(input.GetKeyDown(Key::Left));
  EXPECT_TRUE(input.GetKey(Key::Left));
  input.PressKey(Key::Left);  // a repeat changes nothing
  input.Input();
  EXPECT_FALSE(input.GetKeyDown(Key::Left));
  EXPECT_TRUE(input.GetKey(Key::Left));
  input.ReleaseKey(Key::Left);
  input.PressKey(Key::Back);
  // Back goes down and up before one pass, so its release is held over a frame, while the release
  // of Left, already held, takes effect at once.
  input.ReleaseKey(Key::Back);
  input.Input();
  EXPECT_TRUE(input.GetKeyUp(Key::Left));
  EXPECT_FALSE(input.GetKey(Key::Left));
  EXPECT_TRUE(input.BackPressed());
  input.Input();
  EXPECT_FALSE(input.BackPressed());
  EXPECT_TRUE(input.GetKeyUp(Key::Back));
  input.Input();
  EXPECT_FALSE(input.GetKeyUp(Key::Back));
}

TEST(Keys, ScriptsNameKeysAndEscapeIsBack) {
  EXPECT_EQ(KeyFromName("escape"), Key::Back);
  EXPECT_EQ(KeyFromName("back"), Key::Back);
  EXPECT_EQ(KeyFromName("q"), Key::Q);
  EXPECT_FALSE(KeyFromName("f13"));
  // Names and values must match both ways. The loop starts at 1, so value 0 is left out, and it
  // needs the keys to be numbered without gaps.
  for (int i = 1; i < kKeyCount; ++i) EXPECT_EQ(KeyFromName(KeyName(static_cast<Key>(i))), static_cast<Key>(i));
}

TEST(Input, TheWorldsInputPassTurnsInjectedInputIntoTheFramesStateAndFocusHoldsUntilLost) {
  testing::TestWorld world;
  InputSystem& input = world->AddSystem(std::make_unique<InputSystem>());
  // The world owns the system from AddSystem on; this makes it the one that Input returns and the
  // input pass runs.
  world->SetInput(&input);
  EXPECT_TRUE(input.HasFocus());
  world->Input()->PressTouch(0, {5, 5});
  EXPECT_EQ(input.TouchCount(), 0) << "nothing changes between input passes";
  world.Step();
  EXPECT_EQ(Phases(input), std::vector<Phase>{Phase::Began});

  // Unlike touches, app events change focus, size and the quit flag as soon as they are pushed,
  // with no Step between.
  input.PushAppEvent({AppEvent::Kind::FocusLost});
  input.PushAppEvent({AppEvent::Kind::Resized, {1280, 720}});
  input.PushAppEvent({AppEvent::Kind::Quit});
  EXPECT_FALSE(input.HasFocus());
  EXPECT_TRUE(input.QuitRequested());
  EXPECT_EQ(input.ScreenSize(), IVec2(1280, 720));
  // Taking the events also empties the list, so the second call finds none.
  EXPECT_EQ(input.TakeAppEvents().size(), 3u);
  EXPECT_TRUE(input.TakeAppEvents().empty());
}

}  // namespace
}  // namespace engine
