/*
 * Runs short driver scripts against an engine with no display or sound device, and checks what a
 * recording component saw, what was printed and which error came back. The fixture hands the
 * engine and the runner the same stepped clocks, so frame counts and times can be compared
 * exactly. One runner serves a whole test, so frames and clocks carry over from one `Run` to the
 * next. A script that fails to parse and one that fails while running both come back as a failed
 * `Status`.
 */
#include "app/driver_fields.h"
#include "app/engine_setup.h"
#include "driver/runner.h"
#include "engine/base/log.h"
#include "engine/input/input_system.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace driver {
namespace {

/// Writes down the life cycle and the clocks as the game would see them.
class LifeRecorder : public engine::Component {
  TORVANE_COMPONENT(LifeRecorder, engine::Component)

 public:
  void OnFrame() {
    ++frames;
    lastWallTicks = GetWorld().GetWallClock().NowTicks();
    events.push_back("frame");
  }
  void OnAppPause(bool paused) { events.push_back(paused ? "pause" : "resume"); }
  void OnLateFrame() {
    const engine::InputSystem& input = *GetWorld().Input();
    for (const engine::Touch& touch : input.Touches()) {
      // Indexed by the phase's number, so the names must keep the order of the engine's touch
      // phases.
      static constexpr const char* kPhases[] = {"began", "moved", "stationary", "ended", "canceled"};
      touches.push_back(
          fmt::format("{} {} {}", kPhases[static_cast<int>(touch.phase)], touch.position.x, touch.position.y));
    }
    if (input.GetKeyDown(engine::Key::Left)) touches.push_back("left down");
    if (input.GetKeyUp(engine::Key::Left)) touches.push_back("left up");
  }
  int frames = 0;
  int64_t lastWallTicks = 0;
  std::vector<std::string> events;
  std::vector<std::string> touches;
};

// A fixed wall time, 1.8 billion seconds after the Unix epoch, so that the expected ticks do not
// depend on the day of the run.
constexpr int64_t kStart = engine::kUnixEpochTicks + 1'800'000'000LL * engine::kTicksPerSecond;

class DriverRunner : public ::testing::Test {
 protected:
  void SetUp() override {
    // The log and the driver's field list are shared by the whole process, so both are reset
    // before and after each test.
    engine::Log::Reset();
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    folder_ = std::filesystem::temp_directory_path() /
              ("torvane-runner-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    clocks_.wall = std::make_shared<engine::ManualWallClock>(kStart);
    app::EngineOptions options;
    options.dataFolder = folder_.string();
    options.display = app::Display::None;
    options.soundDevice = false;
    options.frameClock = clocks_.frame;
    options.wallClock = clocks_.wall;
    auto made = app::Engine::Create(options);
    ASSERT_TRUE(made) << made.Error();
    engine_ = std::move(*made);
    recorder_ = engine_->GetWorld().CreateNode("Recorder")->Add<LifeRecorder>();
    app::DriverFields::Reset();
    AddEngineFields();
    out_ = std::tmpfile();
    runner_ = std::make_unique<Runner>(*engine_, clocks_, out_);
  }
  void TearDown() override {
    // The runner refers to the engine and is given `out_`, so it goes first. `out_` is still null
    // if creating the engine failed in `SetUp`, since this runs then too.
    runner_.reset();
    engine_.reset();
    if (out_) std::fclose(out_);
    app::DriverFields::Reset();
    engine::Log::Reset();
    std::filesystem::remove_all(folder_);
  }

  engine::Status Run(const std::string& text) {
    auto script = ParseScript(text);
    if (!script) return engine::Status::Failure(script.Error());
    return runner_->Run(*script);
  }

  std::vector<std::string> Printed() {
    std::vector<std::string> lines;
    std::rewind(out_);
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, out_)) lines.emplace_back(buffer);
    return lines;
  }

  std::filesystem::path folder_;
  SteppedClocks clocks_;
  std::unique_ptr<app::Engine> engine_;
  LifeRecorder* recorder_ = nullptr;
  std::FILE* out_ = nullptr;
  std::unique_ptr<Runner> runner_;
};

TEST_F(DriverRunner, WaitStepsSixtyFramesASecondOnBothClocks) {
  // A wait takes whole frames, rounded up: 1 s is 60, and 0.01 s, which is 0.6 of a frame, is one
  // more.
  ASSERT_TRUE(Run("wait 1\nwait 0.01"));
  EXPECT_EQ(recorder_->frames, 61);
  EXPECT_NEAR(engine_->GetWorld().Time().RealTime(), 61.0 / 60.0, 1e-9);
  // Adding 30 before dividing by 60 rounds to the nearest tick. The total is reckoned from the
  // start, so an error per frame must not build up in the clock.
  EXPECT_EQ(recorder_->lastWallTicks, kStart + (61 * engine::kTicksPerSecond + 30) / 60);
}

TEST_F(DriverRunner, AwayPausesAndResumesWithNoFrameBetweenAndMovesTheWallClockOn) {
  // 0.05 s is 3 frames, and 0.02 s is 1.2, rounded up to 2. `away` counts in hours.
  ASSERT_TRUE(Run("wait 0.05\naway 2\nwait 0.02"));
  const std::vector<std::string> expected{"frame", "frame", "frame", "pause", "resume", "frame", "frame"};
  EXPECT_EQ(recorder_->events, expected);
  const int64_t twoHours = 2 * 3600 * engine::kTicksPerSecond;
  // Five frames ran, so besides the two hours the clock moved 5/60 s; one tick is allowed for
  // rounding.
  EXPECT_NEAR(static_cast<double>(recorder_->lastWallTicks - kStart - twoHours), 5.0 / 60 * engine::kTicksPerSecond,
              1.0);
}

TEST_F(DriverRunner, TouchesCountPixelsFromTheTopLeftAndKeysLastAFrame) {
  // The screen is 960 x 640; the input system counts from the bottom left.
  ASSERT_TRUE(Run("tap 100 40\nswipe 0 640 300 340 0.05\nkey left"));
  // y is turned over: the tap lands at 640 - 40 = 600, and the swipe runs from 640 - 640 = 0 to
  // 640 - 340 = 300. The finger lifts where the last move left it.
  const std::vector<std::string> expected{
      "began 100 600", "ended 100 600",                                                     // tap
      "began 0 0",     "moved 100 100", "moved 200 200", "moved 300 300", "ended 300 300",  // swipe over 3 frames
      "left down",     "left up",
  };
  EXPECT_EQ(recorder_->touches, expected);
}

/// Writes down each finger's phase, frame by frame.
class FingerRecorder : public engine::Component {
  TORVANE_COMPONENT(FingerRecorder, engine::Component)

 public:
  void OnLateFrame() {
    // Fingers touching in the same frame share one entry, and a frame without touches leaves none.
    std::string frame;
    for (const engine::Touch& touch : GetWorld().Input()->Touches()) {
      static constexpr const char* kPhases[] = {"began", "moved", "held", "ended", "canceled"};
      frame +=
          fmt::format("{}{} {}", frame.empty() ? "" : ", ", touch.fingerId, kPhases[static_cast<int>(touch.phase)]);
    }
    if (!frame.empty()) frames.push_back(frame);
  }
  std::vector<std::string> frames;
};

TEST_F(DriverRunner, FingersHeldByTouchStayDownAcrossCommandsAndTapsUseAFreeOne) {
  auto* fingers = engine_->GetWorld().CreateNode("Fingers")->Add<FingerRecorder>();
  ASSERT_TRUE(
      Run("touch down 0 100 300\ntouch down 1 800 300\ntap 480 320\ntouch move 0 120 300\n"
          "touch up 0\ntouch up 1"));
  const std::vector<std::string> expected{
      "0 began",
      "0 held, 1 began",
      "0 held, 1 held, 2 began",  // the tap takes the lowest finger not held
      "0 held, 1 held, 2 ended",
      "0 moved, 1 held",
      "0 ended, 1 held",
      "1 ended",
  };
  EXPECT_EQ(fingers->frames, expected);

  const auto twice = Run("touch down 3 10 10\ntouch down 3 20 20");
  ASSERT_FALSE(twice);
  EXPECT_NE(twice.Error().find("line 2: touch down 3 20 20: finger 3 is already down"), std::string::npos)
      << twice.Error();
  // Finger 4 was never pressed, so there is nothing to lift.
  EXPECT_FALSE(Run("touch up 4"));
}

TEST_F(DriverRunner, StatePrintsEveryFieldAsOneJsonLine) {
  ASSERT_TRUE(Run("state\nstats\nbuttons"));
  const auto lines = Printed();
  ASSERT_EQ(lines.size(), 3u);
  // `rfind` from position 0 matches only at the very start, so this compares the head of the line
  // and leaves the hash open. The one object is the recorder's node.
  EXPECT_EQ(lines[0].rfind("{\"objects\":1,\"errors\":0,\"hash\":\"", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("{\"frames\":0,", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2], "{\"buttons\":[]}\n");
}

TEST_F(DriverRunner, UntilWaitsForTheFieldAndFailsWithTheLineAfterItsTime) {
  app::DriverFields::Add("frames",
                         [this](engine::World&) -> app::FieldValue { return static_cast<int64_t>(recorder_->frames); });
  ASSERT_TRUE(Run("until frames >= 30"));
  EXPECT_EQ(recorder_->frames, 30);

  const engine::Status late = Run("# comment\nuntil frames > 1000 2");
  ASSERT_FALSE(late);
  EXPECT_EQ(late.Error(), "line 2: until frames > 1000 2: frames is still 150 after 2 s");
  EXPECT_EQ(recorder_->frames, 150);
}

TEST_F(DriverRunner, ANotedValueLetsAScriptCheckChangesRatherThanTotals) {
  app::DriverFields::Add("frames",
                         [this](engine::World&) -> app::FieldValue { return static_cast<int64_t>(recorder_->frames); });
  // The note is taken at 30 frames; after 1 s the count is 90 = 30 + 60, and the `until` stops at
  // 120 = 30 + 90.
  ASSERT_TRUE(
      Run("wait 0.5\nnote frames\nwait 1\nexpect frames == noted+60\nuntil frames >= noted+90\n"
          "expect frames > noted\nexpect frames == noted+90"));
  // The new note holds 120 and 6 frames follow, so 126 is compared with 120 - 6 = 114.
  const engine::Status wrong = Run("note frames\nwait 0.1\nexpect frames == noted-6");
  EXPECT_EQ(wrong.Error(), "line 3: expect frames == noted-6: frames is 126");
  const engine::Status unnoted = Run("expect objects == noted");
  EXPECT_NE(unnoted.Error().find("no \"note objects\" came before"), std::string::npos) << unnoted.Error();
  // Notes of other fields add up: a second before, the frame count and twice it were noted.
  app::DriverFields::Add(
      "twice", [this](engine::World&) -> app::FieldValue { return static_cast<int64_t>(recorder_->frames * 2); });
  // The notes are 126 and 252, and the count reaches 186 = 252 - 126 + 60; twice that is 372 = 126
  // + 126 + 120.
  ASSERT_TRUE(
      Run("note frames\nnote twice\nwait 1\nexpect frames == noted.twice-noted+60\n"
          "expect twice == noted.frames+noted.frames+120"));
  const engine::Status other = Run("expect frames == noted.nothing");
  EXPECT_NE(other.Error().find("no \"note nothing\" came before"), std::string::npos) << other.Error();
}

TEST_F(DriverRunner, FailsOnAFalseExpectationAnUnknownFieldOrALoggedError) {
  const engine::Status wrong = Run("expect objects == 2");
  EXPECT_EQ(wrong.Error(), "line 1: expect objects == 2: objects is 1");
  const engine::Status unknown = Run("expect page == StartPage");
  EXPECT_NE(unknown.Error().find("no field \"page\" (fields: objects, errors, hash, unreceived)"), std::string::npos)
      << unknown.Error();
  const engine::Status needsGame = Run("play 1");
  EXPECT_NE(needsGame.Error().find("needs the game"), std::string::npos) << needsGame.Error();

  // `state` succeeds when nothing was logged; the error logged before it is what fails it here.
  engine::Log::Error("the car fell through the road");
  const engine::Status logged = Run("state");
  EXPECT_EQ(logged.Error(), "line 1: state: the game logged: the car fell through the road");
}

TEST_F(DriverRunner, TheInRunClockCountsWhileTheInGamePageShowsAndRestartsWithEachRun) {
  std::string page = "GaragePage";
  // The field reads the local by reference, so each assignment below changes the page that the
  // next script sees.
  app::DriverFields::Add("page", [&page](engine::World&) -> app::FieldValue { return page; });
  runner_->AddRunnerFields();
  ASSERT_TRUE(Run("wait 1\nexpect inRunSeconds == 0\nexpect clockSeconds == 1"));
  page = "IngamePage";
  ASSERT_TRUE(Run("wait 2\nexpect inRunSeconds == 2"));
  page = "RewardPage";
  ASSERT_TRUE(Run("wait 0.5\nexpect inRunSeconds == 0"));
  page = "IngamePage";
  // The count is 0.5 and not 2.5, because leaving the page dropped the earlier two seconds.
  ASSERT_TRUE(Run("wait 0.5\nexpect inRunSeconds == 0.5\nexpect residentMiB > 1"));
}

TEST_F(DriverRunner, TheMonkeyCountsADeadEndAcrossLinesInARowButNotAcrossOtherCommands) {
  // Nothing here can be touched: a dead end.
  app::DriverFields::Add("page", [](engine::World&) -> app::FieldValue { return std::string("StartPage"); });
  // Each `monkey` line adds 20 s of dead end, under the limit of 30, and the wait between them
  // starts the count afresh.
  ASSERT_TRUE(Run("monkey 20\nwait 1\nmonkey 20"));
  const engine::Status stuck = Run("wait 0.1\nmonkey 20\nmonkey 20");
  ASSERT_FALSE(stuck);
  EXPECT_NE(stuck.Error().find("line 3: monkey 20: nothing could be done for 30 s"), std::string::npos)
      << stuck.Error();
}

}  // namespace
}  // namespace driver
