#pragma once

#include "app/engine_setup.h"
#include "app/reachable_buttons.h"
#include "driver/autopilot.h"
#include "driver/frame_stats.h"
#include "driver/script.h"
#include "engine/base/clock.h"
#include "engine/base/result.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace driver {

/// The length of one stepped frame.
inline constexpr double kFrameSeconds = 1.0 / 60.0;

/// The clocks that the driver steps by hand: the frame clock by 1/60 s a frame, the wall clock along with it (and by
/// hours for `away`).
struct SteppedClocks {
  std::shared_ptr<engine::ManualFrameClock> frame = std::make_shared<engine::ManualFrameClock>();
  std::shared_ptr<engine::ManualWallClock> wall;
};

/// Runs a script against a running engine, acting only as a player can (touches, keys, the app's life cycle) and
/// reading the game's state through the DriverFields. Commands that print write one JSON line each to `out`.
class Runner {
 public:
  /// `allocations` counts the calling thread's allocations; null when they are not counted.
  Runner(app::Engine& engine, SteppedClocks clocks, std::FILE* out, uint64_t (*allocations)() = nullptr);
  ~Runner();
  Runner(const Runner&) = delete;

  /// Runs the commands in order; stops at the first that fails, or when the game logs an error. The failure reads
  /// "line N: COMMAND: why".
  engine::Status Run(std::span<const Command> script);
  /// Runs frames until the scene load finishes; a failure when it fails or takes over `seconds` of game time. An
  /// empty name starts from an empty world. Names separated by commas load one after the other, each replacing the
  /// last but for its persistent objects.
  engine::Status LoadStartScene(const std::string& scenes, double seconds = 60);
  /// One frame of 1/60 s; the autopilot, when on, presses its keys first.
  void StepFrame();
  /// An error whose text holds `text` is one the script expects (a fault it provokes): it stops nothing. Run fails
  /// when such an error was never logged.
  void ExpectError(std::string text) { expectedErrors_.push_back({std::move(text), 0}); }
  /// How many logged errors were expected ones.
  int ExpectedErrorsSeen() const;
  /// Seeds the monkey's choices; the same seed and script give the same taps. Each `monkey` line goes on where the
  /// last one stopped, so a long session cut into checked pieces does not repeat itself.
  void SeedMonkey(uint64_t seed) { monkeyRandom_.seed(seed); }
  /// Adds the fields that the runner keeps itself: `inRunSeconds`, the game seconds since the in-run page last came
  /// (pauses included; 0 off it), which tells a run that never ends; `clockSeconds`, the game seconds stepped so far;
  /// `residentMiB`, the process's resident memory; `shopClosable`, false while the currency shop is in front, out of
  /// any transition, with buttons but no home button to close it. The runner must outlive them.
  void AddRunnerFields();
  /// Seeds the autopilot's random lane changes; the same seed gives the same run.
  void SeedAutopilot(uint64_t seed) { autopilot_ = Autopilot(seed); }

 private:
  engine::Status LoadOneScene(const std::string& scene, double seconds);
  engine::Status Execute(const Command& command);
  engine::Status WaitUntil(const Command& command);
  /// Taps toward the lane that an integer field names until the car's "lane" is it; a field below 0 is waited for.
  engine::Status Steer(const Command& command);
  engine::Status Note(const Command& command);
  engine::Status Check(const Command& command, bool& holds, std::string& actualText);
  /// A free finger (the lowest that no `touch down` holds) goes down at the first point (pixels from the top left),
  /// moves to the second over `seconds`, and comes up there, one frame after the last move.
  engine::Status Touch(double x1, double y1, double x2, double y2, double seconds);
  /// `touch down|move|up FINGER [X Y]`: one finger changes and a frame passes; the others stay as they are.
  engine::Status Finger(const Command& command);
  /// Presses and/or releases a key, each followed by a frame.
  engine::Status Key(const std::string& name, bool press, bool release);
  void Away(double hours);
  void PrintState();
  void PrintButtons();
  void PrintStats();
  /// `play RUNS [LOCATION]`: taps through the menus, declining every offer, until that many runs have reached the
  /// reward page; with a location, the garage is switched to it before its Play.
  engine::Status Play(int runs, std::string_view location);
  /// Where `play` taps now in a tutorial run (an x on the screen), or nothing while it should wait.
  std::optional<double> TutorialTap(int& freeDriveTaps);
  /// `monkey SECONDS`: seeded random taps, swipes, keys and focus losses; fails when for `kStuckSeconds` nothing at
  /// all could be done, or the same popup stays in front for `kStuckPopupSeconds`, over one line or several in a row.
  engine::Status Monkey(double seconds);
  /// Fails when the same popup has stayed in front, or nothing could be done, for too long.
  engine::Status MonkeyWatch(const std::vector<app::ReachableButton>& buttons, bool busy, const std::string& popup);
  /// One random act: a tap on a button, a touch or swipe anywhere (not while the quit question is up), a key,
  /// a loss of focus, or a wait.
  engine::Status MonkeyAct(const std::vector<app::ReachableButton>& buttons, const std::string& screen, bool alert);
  /// Uniform in [0, outOf), from the monkey's seeded random.
  int MonkeyChance(int outOf);
  /// The monkey's choice among the buttons, the less tapped so far on this screen (page and popup) the likelier, so
  /// that it does not spend its time in the first shop it finds; `draw` is uniform in [0, kWeightSteps).
  size_t PickLeastTapped(const std::vector<app::ReachableButton>& buttons, const std::string& screen, int draw) const;
  /// One tap of the monkey at the middle of a button, written down in its path.
  engine::Status MonkeyTap(const app::ReachableButton& button, std::string_view how);
  /// Writes the screen (page, popup) into the monkey's path when it has changed since the last entry.
  void NoteMonkeyScreen();
  void NoteMonkeyPath(std::string event);
  /// Frames until no change runs (at most `seconds`), then a few more for what follows it to settle.
  void MonkeySettle(double seconds);
  /// Tries to leave `popup` as a player would: the back key on each popup in front, then its reachable buttons, the
  /// likely ways out first, at most `kProbeActions` in all; fails, naming the path that led there, when the popup is
  /// still in the stack after them.
  engine::Status ProbePopup(const std::string& popup);
  static constexpr int kProbeActions = 8;
  static constexpr int kWeightSteps = 1 << 20;
  /// A reading of a field as text, "" when the field is missing.
  std::string FieldNow(const char* name);
  /// Frames that `seconds` of game time take, at least one for any time above zero.
  static int64_t FramesFor(double seconds);

  app::Engine& engine_;
  SteppedClocks clocks_;
  std::FILE* out_;
  uint64_t (*allocations_)();
  int64_t startTicks_;
  int64_t frames_ = 0;
  double awaySeconds_ = 0;
  bool quit_ = false;
  /// What `note FIELD` kept, by field.
  std::map<std::string, double> notes_;
  /// The fingers that a `touch down` holds now.
  std::array<bool, kScriptFingers> fingersDown_{};
  FrameStats stats_;
  Autopilot autopilot_{1};
  int64_t statsFrames_ = 0;
  double statsStartWall_;
  std::string firstError_;
  struct ExpectedError {
    std::string text;
    int seen = 0;
  };
  std::vector<ExpectedError> expectedErrors_;
  std::mt19937_64 monkeyRandom_{1};
  /// How often the monkey tapped each button, by screen and path.
  std::map<std::string, int64_t> monkeyTaps_;
  /// The frame since which the monkey has found nothing to do, or -1; carried over from one `monkey` line to the
  /// next.
  int64_t monkeyStuckSince_ = -1;
  int64_t monkeyLastFrame_ = -1;
  /// The popup in front, and the frame since which it has been; carried over as the dead end is.
  std::string monkeyPopup_;
  int64_t monkeyPopupSince_ = -1;
  /// Whether the popup in front has been probed since it came there.
  bool monkeyPopupProbed_ = false;
  /// The screens (page and popup) whose popup has been probed at least once.
  std::set<std::string> monkeyProbedScreens_;
  /// The last steps of the monkey, screens and acts, oldest first: the path to a fault.
  std::deque<std::string> monkeyPath_;
  std::string monkeyPathScreen_;
  /// The buttons reachable the last time no change ran, the screen they were on and the frame: a finger that was on
  /// its way lands on them while the next change runs.
  std::vector<app::ReachableButton> monkeyLastButtons_;
  std::string monkeyLastButtonsScreen_;
  int64_t monkeyLastButtonsFrame_ = -1;
  /// Frames since the in-run page last came, pauses included; 0 off it.
  int64_t inRunFrames_ = 0;
  bool watchRuns_ = false;
};

/// Adds the engine's own fields: `objects` (live objects), `errors` (logged so far) and `hash` (of every active
/// object's pose, as 16 hex digits).
void AddEngineFields();

}  // namespace driver
