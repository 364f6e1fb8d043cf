/*
 * Carries out parsed script commands against a running engine and reports the outcome as a status
 * or as JSON lines. Run hands each command to Execute, and game time passes through StepFrame,
 * which sets both clocks, lets the autopilot act, runs one world frame and records its cost.
 * Expect, until, note and steer read the game through the registered DriverFields. Logged errors
 * arrive through a sink set in the constructor: the first unexpected one stays in firstError_,
 * where waiting loops notice it and return early so that Run can report it.
 */
#include "driver/runner.h"

#include "app/driver_fields.h"
#include "app/game_fields.h"
#include "app/reachable_buttons.h"
#include "app/run_driver_fields.h"
#include "engine/base/log.h"
#include "engine/input/input_system.h"
#include "engine/input/key.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/ui/shell/page_names.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

namespace driver {
namespace {

using engine::Status;
using Json = nlohmann::ordered_json;

// Real time from the steady clock, untouched by the stepped clocks. Its starting point is
// arbitrary, so only the difference of two readings means anything.
double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Each alternative of the variant keeps its own JSON type, so a number is printed as a number and
// not as quoted text.
Json ToJson(const app::FieldValue& value) {
  return std::visit([](const auto& v) { return Json(v); }, value);
}

// A dump without indentation stays on one line, since line breaks inside strings are escaped. The
// flush lets a program reading through a pipe see the answer before the next command runs.
void PrintLine(std::FILE* out, const Json& line) {
  const std::string text = line.dump();
  std::fprintf(out, "%s\n", text.c_str());
  std::fflush(out);
}

/// Frames a car is given after a steering tap before the next one.
constexpr int kSteerSettleFrames = 12;

/// How far behind and ahead of the car the autopilot looks, world units: the camera shows the road to about 166
/// ahead, and cars alongside matter to a lane change.
constexpr float kLookBehind = 8;
constexpr float kLookAhead = 160;

}  // namespace

// These readers capture nothing and work on the world passed at each read, so unlike those of
// AddRunnerFields they do not depend on a Runner staying alive.
void AddEngineFields() {
  // Counts are cast to int64_t because Note and Steer recognise a whole number by that alternative
  // of FieldValue.
  app::DriverFields::Add(
      "objects", [](engine::World& world) -> app::FieldValue { return static_cast<int64_t>(world.NodeCount()); });
  app::DriverFields::Add(
      "errors", [](engine::World&) -> app::FieldValue { return static_cast<int64_t>(engine::Log::ErrorCount()); });
  // The hash is text, padded with zeros to 16 digits, so it can be compared but Note refuses it.
  app::DriverFields::Add(
      "hash", [](engine::World& world) -> app::FieldValue { return fmt::format("{:016x}", world.PoseHash()); });
  // The messages that reached no component so far, "Name:count" joined by spaces.
  app::DriverFields::Add("unreceived", [](engine::World& world) -> app::FieldValue {
    std::string text;
    // The separator is written before every entry but the first: two messages A and B, seen 2 and
    // 1 times, give "A:2 B:1", and no messages give an empty text.
    for (const auto& [message, count] : world.UnreceivedMessages()) {
      text += fmt::format("{}{}:{}", text.empty() ? "" : " ", message.Text(), count);
    }
    return text;
  });
}

// The wall clock has no default and is read here, so the caller must supply one. startTicks_ reads
// the member clocks_, because the parameter has been moved from by then; this relies on clocks_
// being declared before startTicks_ in the class.
Runner::Runner(app::Engine& engine, SteppedClocks clocks, std::FILE* out, uint64_t (*allocations)())
    : engine_(engine),
      clocks_(std::move(clocks)),
      out_(out),
      allocations_(allocations),
      startTicks_(clocks_.wall->NowTicks()),
      statsStartWall_(WallSeconds()) {
  // The sink is in place from construction, so errors logged while the start scene loads count
  // too, both as unexpected and as expected ones.
  engine::Log::SetSink([this](engine::LogLevel level, std::string_view text) {
    if (level != engine::LogLevel::Error) return;
    // An error is credited to the first entry whose text it contains, and to no other. With "disk"
    // listed before "disk full", the error "disk full" raises only the count of "disk".
    for (ExpectedError& expected : expectedErrors_) {
      if (text.find(expected.text) != std::string_view::npos) {
        ++expected.seen;
        return;
      }
    }
    // Later errors are often consequences of the first, so only the first is kept. It is not
    // cleared again: once set, it fails the rest of this runner's work.
    if (firstError_.empty()) firstError_ = std::string(text);
  });
}

// The sink holds a pointer to this runner, so it must be gone before the members it writes to are.
Runner::~Runner() { engine::Log::SetSink(nullptr); }

void Runner::AddRunnerFields() {
  // Turns on the page reading at the end of StepFrame; without it inRunFrames_ would stay 0.
  watchRuns_ = true;
  app::DriverFields::Add("inRunSeconds", [this](engine::World&) -> app::FieldValue {
    return static_cast<double>(inRunFrames_) * kFrameSeconds;
  });
  // Counts stepped frames only: the hours skipped by Away move the clocks but not this field.
  app::DriverFields::Add("clockSeconds", [this](engine::World&) -> app::FieldValue {
    return static_cast<double>(frames_) * kFrameSeconds;
  });
  // Blob shadows in the last frame drawn; 0 without drawing.
  app::DriverFields::Add("contactShadows", [this](engine::World&) -> app::FieldValue {
    return static_cast<int64_t>(engine_.LastFrameDraws().contactShadows);
  });
  // Draw calls of the last frame, over every camera; 0 without drawing.
  app::DriverFields::Add("drawCalls", [this](engine::World&) -> app::FieldValue {
    return static_cast<int64_t>(engine_.LastFrameDraws().drawCalls);
  });
  // The most draw calls of one frame since the last `stats`, which starts the count again.
  app::DriverFields::Add("drawCallsMax", [this](engine::World&) -> app::FieldValue {
    return static_cast<int64_t>(stats_.DrawCallsMax());
  });
  // Draws in the last frame that a kept picture stood in for; 0 without drawing.
  app::DriverFields::Add("cachedDraws", [this](engine::World&) -> app::FieldValue {
    return static_cast<int64_t>(engine_.LastFrameDraws().cachedDraws);
  });
  app::DriverFields::Add("residentMiB", [](engine::World&) -> app::FieldValue { return ResidentMiB(); });
  // The currency shop closes only by the home button: in front without it, the player is shut in.
  app::DriverFields::Add("shopClosable", [this](engine::World& world) -> app::FieldValue {
    // While a transition runs nothing is reachable, and it ends by itself.
    if (FieldNow("popup") != kCurrencyPopup || FieldNow("busy") == "true") return true;
    const auto buttons = app::ReachableButtons::Now(world);
    // A shop without a single reachable button is not judged here; only one that offers buttons,
    // none of them home, counts as shut.
    if (buttons.empty()) return true;
    return std::any_of(buttons.begin(), buttons.end(),
                       [](const app::ReachableButton& button) { return button.path.ends_with("/btHome"); });
  });
}

// The order matters: the clocks are set and the autopilot's keys are down before the world runs
// its frame, and the draw counts are read once drawing has finished.
void Runner::StepFrame() {
  ++frames_;
  ++statsFrames_;
  // Both clocks follow the frame count, so that thousands of steps add no rounding drift.
  const double seconds = static_cast<double>(frames_) * kFrameSeconds + awaySeconds_;
  clocks_.frame->Set(seconds);
  clocks_.wall->Set(startTicks_ + std::llround(seconds * static_cast<double>(engine::kTicksPerSecond)));

  if (autopilot_.Mode() != AutopilotMode::Off) {
    autopilot_.Step(app::LookAtRoad(engine_.GetWorld(), kLookBehind, kLookAhead), *engine_.GetWorld().Input(),
                    kFrameSeconds);
  }

  // The counter is read right around the world frame and its drawing, so the autopilot's own
  // allocations are left out. Without a counter the frame is recorded with -1, meaning not
  // counted.
  const uint64_t allocationsBefore = allocations_ ? allocations_() : 0;
  const auto start = std::chrono::steady_clock::now();
  engine_.GetWorld().Frame();
  engine_.FinishDrawing();
  const auto end = std::chrono::steady_clock::now();
  const int64_t allocations = allocations_ ? static_cast<int64_t>(allocations_() - allocationsBefore) : -1;
  stats_.AddFrame(std::chrono::duration<double, std::milli>(end - start).count(), engine_.LastFrameDraws(),
                  allocations);
  if (watchRuns_) {
    // Read after the frame, so the page is the one this frame ended on. Any frame that ends on
    // another page sets the count back to 0, and the next run starts from 1.
    inRunFrames_ = FieldNow("page") == kIngamePage ? inRunFrames_ + 1 : 0;
  }
}

// Rounds up to whole frames. The small subtraction absorbs division error, so that 0.1 s is 6
// frames and not 7 when the quotient lands just above 6. A time of 0.01 s is 0.6 of a frame and
// gives 1; zero or less gives 0.
int64_t Runner::FramesFor(double seconds) {
  if (seconds <= 0) return 0;
  return std::max<int64_t>(1, static_cast<int64_t>(std::ceil(seconds / kFrameSeconds - 1e-9)));
}

// Stops at the first scene that fails. The time limit holds for each scene separately, not for the
// list as a whole.
Status Runner::LoadStartScene(const std::string& scenes, double seconds) {
  // "preloader,main" loads each in turn, as the start-up's own page does once it exists.
  size_t from = 0;
  // An empty text never enters the loop, and a trailing comma ends it, since `from` then equals
  // the size. An empty name between two commas reaches LoadOneScene, which loads nothing for it.
  while (from < scenes.size()) {
    size_t comma = scenes.find(',', from);
    if (comma == std::string::npos) comma = scenes.size();
    if (Status loaded = LoadOneScene(scenes.substr(from, comma - from), seconds); !loaded) return loaded;
    from = comma + 1;
  }
  return {};
}

Status Runner::LoadOneScene(const std::string& scene, double seconds) {
  if (scene.empty()) return {};
  const std::shared_ptr<engine::SceneLoad> load = engine_.GetWorld().LoadScene(scene);
  // A load that is already finished costs no frame. With 60 s the loop steps at most 3600 frames
  // and fails if the load is still running after them.
  for (int64_t frame = 0; !load->Done() && !load->Failed(); ++frame) {
    if (frame >= FramesFor(seconds)) {
      return Status::Failure(fmt::format("the scene \"{}\" did not load in {} s", scene, seconds));
    }
    StepFrame();
  }
  if (load->Failed()) return Status::Failure(fmt::format("cannot load the scene \"{}\": {}", scene, load->Error()));
  // A load that finished still fails if any unexpected error was logged since the runner was made,
  // even before this scene.
  if (!firstError_.empty()) return Status::Failure(fmt::format("loading \"{}\" logged: {}", scene, firstError_));
  return {};
}

// Expected errors are looked at only after every command has passed, so a failing command is
// reported ahead of an error that never came.
Status Runner::Run(std::span<const Command> script) {
  for (const Command& command : script) {
    // A quit is accepted as the last command; anything after it fails without being executed.
    if (quit_) return Status::Failure(fmt::format("line {}: {}: the game has quit", command.line, command.source));
    Status status = Execute(command);
    // A logged error replaces only a success, so a command's own failure keeps its more exact
    // message. WaitUntil, Steer, Play and Monkey count on this when they return success early
    // because firstError_ is set.
    if (status && !firstError_.empty()) status = Status::Failure(fmt::format("the game logged: {}", firstError_));
    if (!status) return Status::Failure(fmt::format("line {}: {}: {}", command.line, command.source, status.Error()));
  }
  for (const ExpectedError& expected : expectedErrors_) {
    if (expected.seen == 0) {
      return Status::Failure(fmt::format("the game never logged the expected error \"{}\"", expected.text));
    }
  }
  return {};
}

int Runner::ExpectedErrorsSeen() const {
  int seen = 0;
  for (const ExpectedError& expected : expectedErrors_) seen += expected.seen;
  return seen;
}

// Runs one command to its end, including the frames it needs. Expect, the printing commands, note
// and give step no frame, so several in a row see the same moment of the game.
Status Runner::Execute(const Command& command) {
  const auto& n = command.numbers;
  switch (command.kind) {
    case CommandKind::Wait:
      // The frame count is worked out once; a wait of 0 steps nothing.
      for (int64_t i = FramesFor(n[0]); i > 0; --i) StepFrame();
      return {};
    case CommandKind::Until: return WaitUntil(command);
    case CommandKind::Expect: {
      bool holds = false;
      std::string actual;
      // A failed Check means the question could not be asked, such as an unknown field, and is
      // passed on as it is. A comparison that is merely false is reported below with the value
      // found.
      if (Status checked = Check(command, holds, actual); !checked) return checked;
      if (holds) return {};
      return Status::Failure(fmt::format("{} is {}", command.word, actual));
    }
    // Equal end points and no duration make a tap: Touch then takes two frames, one after the
    // press and one after the release.
    case CommandKind::TapAt: return Touch(n[0], n[1], n[0], n[1], 0);
    case CommandKind::TapButton: {
      const auto buttons = app::ReachableButtons::Now(engine_.GetWorld());
      auto button = FindButton(buttons, command.word);
      if (!button) return Status::Failure(button.Error());
      // Scripted taps and keys go into the monkey's path as well, so a popup that a later monkey
      // cannot leave is reported with the steps that led to it. The screen is noted first, so that
      // the act stands after the screen it was made on.
      NoteMonkeyScreen();
      NoteMonkeyPath("tap " + command.word);
      const double x = button->x + button->width * 0.5;
      const double y = button->y + button->height * 0.5;
      return Touch(x, y, x, y, 0);
    }
    case CommandKind::Swipe: return Touch(n[0], n[1], n[2], n[3], n[4]);
    case CommandKind::Finger: return Finger(command);
    case CommandKind::Key:
      NoteMonkeyScreen();
      NoteMonkeyPath("key " + command.word);
      return Key(command.word, true, true);
    // The key stays down over the commands that follow until a release names it.
    case CommandKind::Hold: return Key(command.word, true, false);
    case CommandKind::Release: return Key(command.word, false, true);
    case CommandKind::Away: Away(n[0]); return {};
    case CommandKind::Quit:
      engine_.GetWorld().SendAppQuit();
      // Run refuses further commands from here on, and Play and Monkey test the same flag in their
      // loops.
      quit_ = true;
      return {};
    case CommandKind::Shot: return engine_.SaveScreen(command.word);
    case CommandKind::State: PrintState(); return {};
    case CommandKind::Buttons: PrintButtons(); return {};
    case CommandKind::Stats: PrintStats(); return {};
    case CommandKind::Steer: return Steer(command);
    case CommandKind::Note: return Note(command);
    case CommandKind::Give:
      if (!app::GiveToProfile(command.word, static_cast<int64_t>(n[0]))) {
        return Status::Failure("the profile is not loaded yet");
      }
      return {};
    case CommandKind::Debug: {
      // The shortcuts stand for a debug control: the run's managers answer them, and only while a run is loaded.
      engine::Node* managers = engine_.GetWorld().FindWithTag(engine::Name("GameplayManagers"));
      if (!managers || !managers->Send(engine::Name(command.word), {}, false)) {
        return Status::Failure(fmt::format("nothing answers \"{}\": no run is loaded", command.word));
      }
      return {};
    }
    case CommandKind::Autopilot:
      // A name that is no known mode turns the autopilot off instead of failing the command.
      autopilot_.SetMode(AutopilotModeFromName(command.word).value_or(AutopilotMode::Off), *engine_.GetWorld().Input());
      return {};
    case CommandKind::Play: return Play(static_cast<int>(n[0]), command.word);
    case CommandKind::Monkey: return Monkey(n[0]);
  }
  return Status::Failure("unknown command");
}

// Reads the field once and compares it. `holds` and `actualText` are written only on success, so
// callers look at the status first.
Status Runner::Check(const Command& command, bool& holds, std::string& actualText) {
  const app::DriverFields::Field* field = app::DriverFields::Find(command.word);
  if (!field) {
    std::string known;
    for (const auto& each : app::DriverFields::All()) known += known.empty() ? each.name : ", " + each.name;
    return Status::Failure(fmt::format("no field \"{}\" (fields: {})", command.word, known));
  }
  const app::FieldValue actual = field->read(engine_.GetWorld());
  std::string expected = command.value;
  if (command.relativeToNote) {
    // The expected value becomes the offset plus each noted value times its sign. If `objects` was
    // noted as 40, a term with sign +1 and an offset of 5 expect 45. A term without a field name
    // means the field being checked.
    double sum = command.notedOffset;
    for (const Command::NotedTerm& term : command.notedTerms) {
      const std::string& name = term.field.empty() ? command.word : term.field;
      const auto noted = notes_.find(name);
      if (noted == notes_.end()) return Status::Failure(fmt::format("no \"note {}\" came before", name));
      sum += term.sign * noted->second;
    }
    // The sum replaces the command's literal value and goes through the same comparison as text
    // typed in the script.
    expected = fmt::format("{}", sum);
  }
  auto compared = CompareField(actual, command.op, expected);
  if (!compared) return Status::Failure(compared.Error());
  holds = *compared;
  actualText = app::FieldText(actual);
  return {};
}

// Keeps numbers only, as doubles, so that Check can add them up; text and other kinds are refused.
// Noting a field again replaces its earlier value.
Status Runner::Note(const Command& command) {
  const app::DriverFields::Field* field = app::DriverFields::Find(command.word);
  if (!field) return Status::Failure(fmt::format("no field \"{}\"", command.word));
  const app::FieldValue value = field->read(engine_.GetWorld());
  if (const auto* whole = std::get_if<int64_t>(&value)) {
    notes_[command.word] = static_cast<double>(*whole);
  } else if (const auto* real = std::get_if<double>(&value)) {
    notes_[command.word] = *real;
  } else {
    return Status::Failure(fmt::format("{} is not a number", command.word));
  }
  return {};
}

// Checks before each frame and once more after the last, so a condition that already holds costs
// no frame and one that comes true on the final frame still counts. One second means up to 60
// frames and 61 checks; a limit of 0 is a single check.
Status Runner::WaitUntil(const Command& command) {
  const int64_t limit = FramesFor(command.numbers[0]);
  for (int64_t frame = 0;; ++frame) {
    bool holds = false;
    std::string actual;
    if (Status checked = Check(command, holds, actual); !checked) return checked;
    if (holds) return {};
    if (frame >= limit) {
      return Status::Failure(fmt::format("{} is still {} after {} s", command.word, actual, command.numbers[0]));
    }
    if (!firstError_.empty()) return {};  // Run reports the error
    StepFrame();
  }
}

// Both fields are read anew on each pass, so the steer follows a target that changes. From lane 1
// to a target of 3 it taps right, lets the car settle, reads lane 2, taps right again, and returns
// when it reads 3.
Status Runner::Steer(const Command& command) {
  const app::DriverFields::Field* target = app::DriverFields::Find(command.word);
  const app::DriverFields::Field* lane = app::DriverFields::Find("lane");
  if (!target || !lane) return Status::Failure(fmt::format("no field \"{}\" or \"lane\"", command.word));
  auto read = [this](const app::DriverFields::Field& field) -> std::optional<int64_t> {
    const app::FieldValue value = field.read(engine_.GetWorld());
    // A real number or text gives nothing here, which ends the steer with a failure: lanes are
    // compared as whole numbers only.
    if (const auto* whole = std::get_if<int64_t>(&value)) return *whole;
    return std::nullopt;
  };
  const int64_t limit = FramesFor(command.numbers[0]);
  bool tappedOnce = false;
  for (int64_t frame = 0; frame < limit; ++frame) {
    const std::optional<int64_t> want = read(*target);
    const std::optional<int64_t> now = read(*lane);
    if (!want || !now) return Status::Failure(fmt::format("{} and lane must be whole numbers", command.word));
    // A negative target means there is none at the moment, so it must not count as reached even if
    // the lane read the same.
    if (*want >= 0 && *want == *now) return {};
    if (!firstError_.empty()) return {};
    // A target that goes once the car has moved for it (a car rammed off the road) ends the steer.
    if (*want < 0 && tappedOnce) return {};
    // Waiting for a target uses up the time limit one frame at a time.
    if (*want < 0) {
      StepFrame();
      continue;
    }
    // One tap per lane, then a few frames for the car to take it.
    if (Status tapped = Key(*want < *now ? "left" : "right", true, true); !tapped) return tapped;
    tappedOnce = true;
    for (int settle = 0; settle < kSteerSettleFrames; ++settle) StepFrame();
    // The limit is counted in frames, so those stepped inside this pass are charged to it: the
    // settling ones, and the two that Key steps for the press and the release.
    frame += kSteerSettleFrames + 2;
  }
  return Status::Failure(fmt::format("lane is not {} after {} s", command.word, command.numbers[0]));
}

// Blocks until the finger is up again. That is why the finger is not marked in fingersDown_: no
// other command can ask for one meanwhile.
Status Runner::Touch(double x1, double y1, double x2, double y2, double seconds) {
  engine::InputSystem& input = *engine_.GetWorld().Input();
  // Script points count from the top left and are converted to the input system's coordinates
  // once, before the finger goes down.
  const engine::Vec2 from = input.FromTopLeft({static_cast<float>(x1), static_cast<float>(y1)});
  const engine::Vec2 to = input.FromTopLeft({static_cast<float>(x2), static_cast<float>(y2)});
  const auto free = std::find(fingersDown_.begin(), fingersDown_.end(), false);
  if (free == fingersDown_.end()) return Status::Failure("every finger is held by a touch down");
  const int finger = static_cast<int>(free - fingersDown_.begin());
  input.PressTouch(finger, from);
  StepFrame();
  // A swipe of 0.1 s makes 6 moves, at 1/6, 2/6 and so on up to the end point itself, and takes 8
  // frames with the press and the release. For a tap there are no moves, so the division by
  // `moves` is never reached.
  const int64_t moves = FramesFor(seconds);
  for (int64_t move = 1; move <= moves; ++move) {
    input.MoveTouch(finger, glm::mix(from, to, static_cast<float>(move) / static_cast<float>(moves)));
    StepFrame();
  }
  input.ReleaseTouch(finger, to);
  StepFrame();
  return {};
}

Status Runner::Finger(const Command& command) {
  engine::InputSystem& input = *engine_.GetWorld().Input();
  const auto finger = static_cast<int>(command.numbers[0]);
  // The number indexes the array directly, so it must be from 0 to below kScriptFingers. `down` is
  // a reference: setting it updates what Touch consults when it looks for a free finger.
  bool& down = fingersDown_[static_cast<size_t>(finger)];
  const bool pressing = command.word == "down";
  // One comparison covers both misuses: a press needs the finger up, while a move or a release
  // needs it down.
  if (pressing == down) {
    return Status::Failure(fmt::format("finger {} is {}", finger, down ? "already down" : "not down"));
  }
  // A release carries no point, so the coordinates are read only in the other branch.
  if (command.word == "up") {
    input.ReleaseTouch(finger);
    down = false;
  } else {
    const engine::Vec2 at =
        input.FromTopLeft({static_cast<float>(command.numbers[1]), static_cast<float>(command.numbers[2])});
    if (pressing) {
      input.PressTouch(finger, at);
      down = true;
    } else {
      input.MoveTouch(finger, at);
    }
  }
  StepFrame();
  return {};
}

// The frame between press and release lets the game see the key down; released at once, the press
// could pass unnoticed. Hold and Release each use one half.
Status Runner::Key(const std::string& name, bool press, bool release) {
  const std::optional<engine::Key> key = engine::KeyFromName(name);
  if (!key) return Status::Failure(fmt::format("no key is called \"{}\"", name));
  engine::InputSystem& input = *engine_.GetWorld().Input();
  if (press) {
    input.PressKey(*key);
    StepFrame();
  }
  if (release) {
    input.ReleaseKey(*key);
    StepFrame();
  }
  return {};
}

void Runner::Away(double hours) {
  engine::World& world = engine_.GetWorld();
  // Pause and resume come as a pair with no frame between, as when a phone sleeps; both clocks move on meanwhile,
  // since real time keeps counting in the background.
  world.SendAppPause(true);
  // The hours are added to a running total that StepFrame includes too, so the clocks do not fall
  // back on the next frame. Two hours add 7200 s, while frames_ stays as it was.
  awaySeconds_ += hours * 3600.0;
  // This must stay the same sum as in StepFrame, or time would jump when the next frame sets the
  // clocks again.
  const double seconds = static_cast<double>(frames_) * kFrameSeconds + awaySeconds_;
  clocks_.frame->Set(seconds);
  clocks_.wall->Set(startTicks_ + std::llround(seconds * static_cast<double>(engine::kTicksPerSecond)));
  world.SendAppPause(false);
}

void Runner::PrintState() {
  Json line = Json::object();
  // The ordered JSON type keeps the fields in the order in which they are listed, not sorted by
  // name.
  for (const auto& field : app::DriverFields::All()) line[field.name] = ToJson(field.read(engine_.GetWorld()));
  PrintLine(out_, line);
}

void Runner::PrintButtons() {
  // Made as an array explicitly, so that a screen without reachable buttons prints [] and not
  // null.
  Json list = Json::array();
  for (const app::ReachableButton& button : app::ReachableButtons::Now(engine_.GetWorld())) {
    list.push_back(Json{{"path", button.path},
                        {"label", button.label},
                        {"rect", Json::array({button.x, button.y, button.width, button.height})}});
  }
  PrintLine(out_, Json{{"buttons", list}});
}

// Reports on the stretch since the last `stats`, or since the runner was made, and starts the next
// one. Game time comes from the frames stepped: 600 frames are 10 s, however long they really
// took.
void Runner::PrintStats() {
  const double now = WallSeconds();
  const StatsReport report =
      stats_.TakeReport(static_cast<double>(statsFrames_) * kFrameSeconds, now - statsStartWall_);
  statsFrames_ = 0;
  // The same reading ends this stretch and begins the next, so no real time is lost between two
  // reports.
  statsStartWall_ = now;
  // Three decimals: 16.66667 becomes 16.667.
  auto rounded = [](double value) { return std::round(value * 1000.0) / 1000.0; };
  // A negative allocation figure means that nothing was counted and is printed as null, which a
  // reader can tell from a true 0.
  Json line{
      {"frames", report.frames},
      {"frameMsMedian", rounded(report.frameMsMedian)},
      {"frameMsP99", rounded(report.frameMsP99)},
      {"drawCallsMax", report.drawCallsMax},
      {"trianglesMax", report.trianglesMax},
      {"allocationsPerFrame", report.allocationsPerFrame < 0 ? Json() : Json(rounded(report.allocationsPerFrame))},
      {"timesRealTime", rounded(report.timesRealTime)},
      {"peakRssMiB", rounded(report.peakRssMiB)}};
  PrintLine(out_, line);
}

}  // namespace driver
