// The driver's players: `play`, which taps through the menus as a new player would and drives runs to the reward
// page, and `monkey`, which taps, swipes and presses at random to find a state in which nothing can be done.
#include "app/driver_fields.h"
#include "app/reachable_buttons.h"
#include "driver/runner.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"
#include "game/ui/shell/page_names.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace driver {
namespace {

using engine::Status;

/// Seconds between the player's taps: about what a person takes to read a screen.
constexpr double kThinkSeconds = 0.5;
/// A run without steering ends by its clock well within this; the menus between runs take seconds.
constexpr double kSecondsPerRun = 900;
/// `monkey` fails when nothing at all could be done for this long.
constexpr double kStuckSeconds = 30;
/// `monkey` fails when the same popup stays in front this long.
constexpr double kStuckPopupSeconds = 180;
/// A popup in front this long, out of any change, is probed: can it be left?
constexpr double kProbeAfterSeconds = 1;
/// After the first probe of a screen, one popup shown there in this many is probed again.
constexpr int kProbeOneIn = 8;
/// The longest a probe waits for one of its acts to settle, and the time it gives what follows.
constexpr double kProbeSettleSeconds = 4;
constexpr double kSettleSeconds = 0.4;
/// A probe that has tried everything waits this long before it tries it all once more.
constexpr double kProbePatienceSeconds = 10;
/// How long after the last calm frame a change counts as just begun, and how often a choice then is a tap on what
/// was there before it.
constexpr double kChangeSeconds = 0.6;
constexpr int kChangeTapOneIn = 3;
/// Steps of the monkey kept to name the path to a fault.
constexpr size_t kMonkeyPathLength = 40;
/// `play` fails when outside a run the same page and popup stay this long.
constexpr double kStuckScreenSeconds = 120;
constexpr int kScreenWidth = 960;
constexpr int kScreenHeight = 640;

// Buttons by the last part of their path, in order of preference.
constexpr std::array<std::string_view, 15> kDecline{"NoThanks", "btNoThanks", "Decline",      "btDecline", "NoButton",
                                                    "btNo",     "No",         "CancelButton", "btCancel",  "Close",
                                                    "btClose",  "SkipButton", "btSkip",       "Later",     "btLater"};
constexpr std::array<std::string_view, 9> kGoOn{"OkButton",       "ResumeButton", "ClaimButton",   "btClaim",  "btOk",
                                                "ContinueButton", "btContinue",   "CollectButton", "btCollect"};
constexpr std::array<std::string_view, 1> kHome{"btHome"};
constexpr std::array<std::string_view, 5> kPlay{"PlayButton", "btPlay", "Play", "PlayBt", "GoButton"};
// In the garage, when the car on show cannot be driven: the car before it in the same location, and the locations.
constexpr std::string_view kPreviousCar = "ArrowLeftButton";
constexpr std::array<std::string_view, 4> kLocations{"location1", "location2", "location3", "location4"};
constexpr int kCarsPerLocation = 5;
/// A Play in the garage that leaves the screen as it was for this long started nothing (a locked location).
constexpr double kPlayIgnoredSeconds = 2;

std::string_view LastName(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

/// Where a player taps in the tutorial: the left or the right half of the screen, or its middle.
constexpr double kLeftHalfX = kScreenWidth * 0.2;
constexpr double kRightHalfX = kScreenWidth * 0.8;
constexpr double kMiddleX = kScreenWidth * 0.5;
constexpr double kTapY = kScreenHeight * 0.6;
/// The tutorial's free drive ends once each half has been tapped more than this many times.
constexpr int kFreeDriveTapsPerSide = 4;
/// The right outer lane, where the tutorial's slipstream popup asks for a tap toward the road.
constexpr int kRightmostLane = 4;

bool IsUnder(std::string_view path, std::string_view object) {
  return path.find(fmt::format("/{}/", object)) != std::string_view::npos;
}

/// The popup object that one of the buttons belongs to ("RatePopup"), for a popup that the `popup` field does not
/// report but a player sees and can answer; empty when there is none.
std::string_view UnreportedPopup(const std::vector<app::ReachableButton>& buttons) {
  constexpr std::string_view kSuffix = "Popup";
  for (const app::ReachableButton& button : buttons) {
    std::string_view path = button.path;
    for (size_t end = path.find('/', 1); end != std::string_view::npos; end = path.find('/', end + 1)) {
      const std::string_view head = path.substr(0, end);
      const std::string_view name = LastName(head);
      if (name.size() > kSuffix.size() && name.ends_with(kSuffix)) return name;
    }
  }
  return {};
}

/// How a player who buys nothing finds a car to drive in the garage: when the car on show is not theirs, or its
/// location is locked, the cars before it in turn, then each other location once, then the same again from there.
/// A newly unlocked car or location is shown first, so a garage entered after a level-up starts on one for sale.
class GarageSearch {
 public:
  /// Forgets the search when the garage is left: the next visit may start anywhere.
  void Reset() { *this = GarageSearch(); }

  /// The car on show was offered for sale and declined, or its Play started nothing.
  void NotDrivable() { lookElsewhere_ = true; }
  bool LookingElsewhere() const { return lookElsewhere_; }

  /// The next tap of the search, or none when every reachable location has been tried.
  std::optional<app::ReachableButton> Next(const std::vector<app::ReachableButton>& buttons) {
    if (carsTried_ < kCarsPerLocation - 1) {
      for (const app::ReachableButton& button : buttons) {
        if (LastName(button.path) != kPreviousCar) continue;
        ++carsTried_;
        lookElsewhere_ = false;
        return button;
      }
    }
    // The location buttons show only the others: the one on show is not reachable.
    for (std::string_view name : kLocations) {
      if (std::find(locationsTried_.begin(), locationsTried_.end(), name) != locationsTried_.end()) continue;
      for (const app::ReachableButton& button : buttons) {
        if (LastName(button.path) != name || !IsUnder(button.path, kGaragePage)) continue;
        locationsTried_.push_back(name);
        carsTried_ = 0;
        lookElsewhere_ = false;
        return button;
      }
    }
    return std::nullopt;
  }

 private:
  bool lookElsewhere_ = false;
  int carsTried_ = 0;
  std::vector<std::string_view> locationsTried_;
};

bool Spends(std::string_view path) {
  const std::string_view name = LastName(path);
  return name.find("Buy") != std::string_view::npos || name.find("Pay") != std::string_view::npos;
}

/// The first button, among those under `object` (all when empty), whose name comes first in `names`.
std::optional<app::ReachableButton> Pick(const std::vector<app::ReachableButton>& buttons, std::string_view object,
                                         std::span<const std::string_view> names) {
  for (std::string_view name : names) {
    for (const app::ReachableButton& button : buttons) {
      if (!object.empty() && !IsUnder(button.path, object)) continue;
      if (LastName(button.path) == name && !Spends(button.path)) return button;
    }
  }
  return std::nullopt;
}

/// The quit question's "yes", which neither player may ever press: on the alert's hidden object, or on the popup that
/// draws it.
bool QuitsTheGame(const app::ReachableButton& button) {
  return (IsUnder(button.path, "__alert") || IsUnder(button.path, "AlertDialog")) &&
         (button.label == "Yes" || button.label == "yes");
}

/// What `play` chose among the menus' buttons.
struct MenuChoice {
  std::optional<app::ReachableButton> button;
  bool lookAgain = false;  // nothing to tap yet: look again without a frame between
  std::string failure;     // the play cannot go on
};

/// What `play` keeps of the menus between its taps: the garage's search for a car to drive, the location asked for,
/// and the garage's last Play.
class MenuWalk {
 public:
  MenuWalk(std::string_view location, int64_t playIgnoredFrames) : playIgnoredFrames_(playIgnoredFrames) {
    // The garage's button of the location asked for, tapped once a visit: the button of the location on show does
    // nothing, so one tap is enough either way.
    for (size_t i = 0; i < kPlayLocations.size(); ++i) {
      if (kPlayLocations[i] == location) locationButton_ = kLocations[i];
    }
  }

  /// The button a player who buys nothing taps now on `page` under `popup`, at the runner's `frame`.
  MenuChoice Choose(const std::vector<app::ReachableButton>& buttons, const std::string& page, const std::string& popup,
                    int64_t frame) {
    MenuChoice made;
    std::optional<app::ReachableButton>& choice = made.button;
    if (page != kGaragePage) {
      garage_.Reset();
      locationTapped_ = false;
    }
    if (page != kGaragePage || popup != "none") garagePlayFrame_ = -1;
    if (garagePlayFrame_ >= 0 && frame - garagePlayFrame_ >= playIgnoredFrames_) {
      garagePlayFrame_ = -1;
      garage_.NotDrivable();
    }
    const std::string_view unreported =
        popup == "none" && page != kIngamePage ? UnreportedPopup(buttons) : std::string_view();
    if (!unreported.empty()) {
      choice = Pick(buttons, unreported, kDecline);
      if (!choice) choice = Pick(buttons, unreported, kGoOn);
    }
    if (choice) {
      // An unreported popup is answered first.
    } else if (popup != "none") {
      choice = Pick(buttons, popup, kDecline);
      if (choice && page == kGaragePage && popup == kBuyConfirmPopup) garage_.NotDrivable();
      if (!choice) choice = Pick(buttons, popup, kGoOn);
      // A shop or the wheel closes by the home button above it, and the back key would ask to quit instead.
      if (!choice) choice = Pick(buttons, "TopLeftObjects", kHome);
    } else if (page == kGaragePage && garage_.LookingElsewhere()) {
      choice = garage_.Next(buttons);
      if (!choice) made.failure = "no car to drive in the garage: every car in reach is for sale or locked";
    } else if (page == kGaragePage && !locationButton_.empty() && !locationTapped_) {
      locationTapped_ = true;
      for (const app::ReachableButton& button : buttons) {
        if (LastName(button.path) == locationButton_ && IsUnder(button.path, kGaragePage)) choice = button;
      }
      made.lookAgain = !choice;
    } else if (page == kGaragePage && garagePlayFrame_ >= 0) {
      // Play was tapped: wait to see whether it leads anywhere.
    } else if (page != kIngamePage) {
      choice = Pick(buttons, page == "none" ? "" : page, kPlay);
      if (!choice) choice = Pick(buttons, "RewarBottomBar", kPlay);
      if (!choice) choice = Pick(buttons, "", kPlay);
      // A locked location on show has no Play at all: a car is looked for elsewhere.
      if (!choice && page == kGaragePage) {
        garage_.NotDrivable();
        choice = garage_.Next(buttons);
      }
    }
    return made;
  }

  /// The chosen button is being tapped.
  void Tapped(const app::ReachableButton& button, const std::string& page, const std::string& popup, int64_t frame) {
    if (page == kGaragePage && popup == "none" && LastName(button.path) == "PlayButton") garagePlayFrame_ = frame;
  }

 private:
  int64_t playIgnoredFrames_;
  std::string_view locationButton_;
  bool locationTapped_ = false;
  GarageSearch garage_;
  // The frame of the garage's last Play, while no popup or other page has come since; negative when none.
  int64_t garagePlayFrame_ = -1;
};

/// Outside a run the screen must change now and then: taps that lead nowhere are a dead end.
class ScreenWatch {
 public:
  /// Fails once the same page and popup have stood outside a run for too long.
  Status See(const std::string& page, const std::string& popup) {
    const std::string screen = page + "/" + popup;
    sameScreen_ = screen == lastScreen_ || page == kIngamePage ? sameScreen_ + kFrameSeconds : 0;
    if (screen != lastScreen_) sameScreen_ = 0;
    lastScreen_ = screen;
    if (page != kIngamePage && sameScreen_ > kStuckScreenSeconds) {
      return Status::Failure(
          fmt::format("the taps led nowhere for {} s (page {}, popup {})", kStuckScreenSeconds, page, popup));
    }
    return {};
  }
  /// Waiting that does not count: the screen is not stuck.
  void Waited() { sameScreen_ = 0; }

 private:
  std::string lastScreen_;
  double sameScreen_ = 0;
};

Status NothingToTap(const std::vector<app::ReachableButton>& buttons, const std::string& page,
                    const std::string& popup) {
  std::string reachable;
  for (const app::ReachableButton& button : buttons) reachable += (reachable.empty() ? "" : ", ") + button.path;
  return Status::Failure(fmt::format("nothing to tap for {} s (page {}, popup {}; reachable: {})", kStuckSeconds, page,
                                     popup, reachable.empty() ? "none" : reachable));
}

}  // namespace

size_t Runner::PickLeastTapped(const std::vector<app::ReachableButton>& buttons, const std::string& screen,
                               int draw) const {
  // Each button weighs 1 / (1 + its taps so far on this screen); `draw` of kWeightSteps picks a point along their sum.
  std::vector<double> weights;
  weights.reserve(buttons.size());
  double sum = 0;
  for (const app::ReachableButton& button : buttons) {
    const auto tapped = monkeyTaps_.find(screen + button.path);
    weights.push_back(1.0 / (1.0 + (tapped == monkeyTaps_.end() ? 0.0 : static_cast<double>(tapped->second))));
    sum += weights.back();
  }
  double point = sum * static_cast<double>(draw) / kWeightSteps;
  for (size_t i = 0; i < weights.size(); ++i) {
    if (point < weights[i]) return i;
    point -= weights[i];
  }
  return buttons.size() - 1;
}

std::string Runner::FieldNow(const char* name) {
  const app::DriverFields::Field* field = app::DriverFields::Find(name);
  return field ? app::FieldText(field->read(engine_.GetWorld())) : std::string();
}

Status Runner::Play(int runs, std::string_view location) {
  if (runs <= 0) return {};
  MenuWalk menus(location, FramesFor(kPlayIgnoredSeconds));
  if (!app::DriverFields::Find("page")) return Status::Failure("play needs the game's menus, which are not loaded");
  int finished = 0;
  bool driving = false;
  std::string lastPage = FieldNow("page");
  double idle = 0;
  ScreenWatch watch;
  int freeDriveTaps = 0;
  // A player steers: the good autopilot drives each run unless the script chose another way to drive.
  const AutopilotMode scriptedMode = autopilot_.Mode();
  const AutopilotMode drivingMode = scriptedMode == AutopilotMode::Off ? AutopilotMode::Good : scriptedMode;
  auto steer = [this](AutopilotMode mode) {
    if (autopilot_.Mode() != mode) autopilot_.SetMode(mode, *engine_.GetWorld().Input());
  };
  struct GiveBackTheWheel {
    decltype(steer)& hand;
    AutopilotMode mode;
    ~GiveBackTheWheel() { hand(mode); }
  } giveBack{steer, scriptedMode};
  // Waiting for fuel does not count against the runs' time.
  int64_t limit = FramesFor(kSecondsPerRun * runs);
  bool waitingForFuel = false;
  for (int64_t frame = 0; frame < limit; ++frame) {
    if (quit_) return Status::Failure("the game has quit");
    if (!firstError_.empty()) return {};  // Run reports the error
    const std::string page = FieldNow("page");
    const std::string popup = FieldNow("popup");
    if (page == kIngamePage) driving = true;
    steer(page == kIngamePage && popup == "none" ? drivingMode : scriptedMode);
    if (page == kRewardPage && lastPage != kRewardPage && driving) {
      driving = false;
      engine::Log::Info("play: run {} of {} reached the reward page", finished + 1, runs);
      if (++finished == runs) return {};
    }
    lastPage = page;
    idle += kFrameSeconds;
    if (Status moving = watch.See(page, popup); !moving) return moving;
    if (FieldNow("busy") == "true" || idle < kThinkSeconds) {
      StepFrame();
      continue;
    }
    // With an empty tank Play only offers fuel for sale: a player who buys nothing waits for the tank to refill.
    if (page != kIngamePage && popup == "none" && FieldNow("fuel") == "0") {
      if (!waitingForFuel) engine::Log::Info("play: out of fuel, waiting for the tank to refill");
      waitingForFuel = true;
      watch.Waited();
      ++limit;
      StepFrame();
      continue;
    }
    waitingForFuel = false;
    if (page == kIngamePage && FieldNow("tutorial") == "true") {
      std::optional<double> x = TutorialTap(freeDriveTaps);
      if (x) {
        idle = 0;
        engine::Log::Info("play: tutorial tap at x {} (step {})", *x, FieldNow("tutorialStep"));
        if (Status tapped = Touch(*x, kTapY, *x, kTapY, 0); !tapped) return tapped;
        continue;
      }
      StepFrame();
      continue;
    }
    freeDriveTaps = 0;
    const auto buttons = app::ReachableButtons::Now(engine_.GetWorld());
    const MenuChoice choice = menus.Choose(buttons, page, popup, frames_);
    if (!choice.failure.empty()) return Status::Failure(choice.failure);
    if (choice.lookAgain) continue;
    if (choice.button && !QuitsTheGame(*choice.button)) {
      idle = 0;
      engine::Log::Info("play: tap {} (page {}, popup {})", choice.button->path, page, popup);
      menus.Tapped(*choice.button, page, popup, frames_);
      const double x = choice.button->x + choice.button->width * 0.5;
      const double y = choice.button->y + choice.button->height * 0.5;
      if (Status tapped = Touch(x, y, x, y, 0); !tapped) return tapped;
      continue;
    }
    if (page != kIngamePage && idle > kStuckSeconds) return NothingToTap(buttons, page, popup);
    if (popup != "none" && idle > 10 * kThinkSeconds) {
      // A popup without a button of its own to decline or go on: the back key, as a player would.
      idle = 0;
      engine::Log::Info("play: back key (page {}, popup {})", page, popup);
      if (Status pressed = Key("back", true, true); !pressed) return pressed;
      continue;
    }
    StepFrame();
  }
  return Status::Failure(fmt::format("{} of {} runs reached the reward page in {} s (page {}, popup {})", finished,
                                     runs, kSecondsPerRun * runs, FieldNow("page"), FieldNow("popup")));
}

std::optional<double> Runner::TutorialTap(int& freeDriveTaps) {
  const std::string popup = FieldNow("tutorialPopup");
  if (popup == "ready") {
    // The slipstream popup by the car's lane: toward the road from an outer lane, else either side.
    if (FieldNow("tutorialStep") != "1") return kMiddleX;
    return FieldNow("lane") == std::to_string(kRightmostLane) ? kLeftHalfX : kRightHalfX;
  }
  if (popup != "none" || FieldNow("tutorialStep") != "0" || FieldNow("popup") != "none") return std::nullopt;
  // The free drive: taps on both halves in turn until the first popup comes.
  if (freeDriveTaps >= 2 * kFreeDriveTapsPerSide + 2) return std::nullopt;
  return freeDriveTaps++ % 2 == 0 ? kLeftHalfX : kRightHalfX;
}

void Runner::NoteMonkeyPath(std::string event) {
  monkeyPath_.push_back(std::move(event));
  while (monkeyPath_.size() > kMonkeyPathLength) monkeyPath_.pop_front();
}

void Runner::NoteMonkeyScreen() {
  const std::string screen = fmt::format("page {}, popups {}", FieldNow("page"), FieldNow("popupStack"));
  if (screen == monkeyPathScreen_) return;
  monkeyPathScreen_ = screen;
  NoteMonkeyPath("[" + screen + "]");
}

Status Runner::MonkeyTap(const app::ReachableButton& button, std::string_view how) {
  const double x = button.x + button.width * 0.5;
  const double y = button.y + button.height * 0.5;
  engine::Log::Info("monkey: tap {}{} (page {}, popup {})", button.path, how, FieldNow("page"), FieldNow("popup"));
  NoteMonkeyPath(fmt::format("tap {}{}", LastName(button.path), how));
  return Touch(x, y, x, y, 0);
}

void Runner::MonkeySettle(double seconds) {
  for (int64_t frame = FramesFor(seconds); frame > 0 && FieldNow("busy") == "true"; --frame) StepFrame();
  for (int64_t frame = FramesFor(kSettleSeconds); frame > 0; --frame) StepFrame();
  NoteMonkeyScreen();
}

Status Runner::ProbePopup(const std::string& popup) {
  auto inStack = [this, &popup] {
    const std::string stack = " " + FieldNow("popupStack") + " ";
    return stack.find(" " + popup + " ") != std::string::npos;
  };
  auto removed = [this] { return std::stoll("0" + FieldNow("popupsRemoved")); };
  const std::string page = FieldNow("page");
  NoteMonkeyPath("probe " + popup);
  std::set<std::string> backTried;
  std::set<std::string> tapped;
  std::vector<std::string> tried;
  bool left = false;
  // An act on the popup itself that took an entry out of the stack left it, even when the next of its kind (a
  // friend's second gift) stands in its place.
  auto act = [&](const std::string& front, auto&& perform) -> Status {
    const int64_t before = removed();
    if (Status done = perform(); !done) return done;
    MonkeySettle(kProbeSettleSeconds);
    if (front == popup && removed() > before) left = true;
    return {};
  };
  // Two rounds: a popup busy with its own animation (a wheel that turns holds the home button back) gets time
  // between them.
  for (int round = 0; round < 2 && !left; ++round) {
    if (round > 0) {
      NoteMonkeyPath("wait");
      for (int64_t frame = FramesFor(kProbePatienceSeconds); frame > 0 && inStack(); --frame) StepFrame();
      backTried.clear();
      tapped.clear();
    }
    for (int action = 0; action < kProbeActions && !left; ++action) {
      MonkeySettle(kProbeSettleSeconds);
      if (quit_ || !firstError_.empty() || !inStack()) return {};
      const std::string front = FieldNow("popup");
      if (backTried.insert(front).second) {
        engine::Log::Info("monkey: probe {}: back key (page {}, popup {})", popup, FieldNow("page"), front);
        NoteMonkeyPath("back key");
        tried.push_back("back key on " + front);
        if (Status done = act(front, [&] { return Key("back", true, true); }); !done) return done;
        continue;
      }
      std::vector<app::ReachableButton> buttons = app::ReachableButtons::Now(engine_.GetWorld());
      std::erase_if(buttons, [&](const app::ReachableButton& button) {
        return QuitsTheGame(button) || Spends(button.path) || tapped.contains(front + button.path);
      });
      // The likely ways out first, those on the popup in front before any other.
      std::optional<app::ReachableButton> choice = Pick(buttons, front, kDecline);
      if (!choice) choice = Pick(buttons, front, kGoOn);
      if (!choice) choice = Pick(buttons, "TopLeftObjects", kHome);
      if (!choice) choice = Pick(buttons, "", kDecline);
      if (!choice) choice = Pick(buttons, "", kGoOn);
      if (!choice) {
        for (const app::ReachableButton& button : buttons) {
          if (IsUnder(button.path, front)) {
            choice = button;
            break;
          }
        }
      }
      if (!choice && !buttons.empty()) choice = buttons.front();
      if (!choice) {
        // No button left to try: a popup that asks for a tap anywhere.
        if (!tapped.insert(front + "/screen").second) break;
        NoteMonkeyPath("tap the middle of the screen");
        tried.push_back("the middle of the screen");
        if (Status done = act(front, [&] { return Touch(kMiddleX, kTapY, kMiddleX, kTapY, 0); }); !done) return done;
        continue;
      }
      tapped.insert(front + choice->path);
      tried.push_back(std::string(LastName(choice->path)));
      if (Status done = act(front, [&] { return MonkeyTap(*choice, " (probe)"); }); !done) return done;
    }
  }
  MonkeySettle(kProbeSettleSeconds);
  if (left || !inStack() || quit_ || !firstError_.empty()) return {};
  std::string triedText;
  for (const std::string& each : tried) triedText += (triedText.empty() ? "" : ", ") + each;
  std::string path;
  for (const std::string& step : monkeyPath_) path += (path.empty() ? "" : " > ") + step;
  return Status::Failure(fmt::format("the popup {} over the page {} could not be left: still open after {}; path: {}",
                                     popup, page, triedText.empty() ? "nothing to try" : triedText, path));
}

int Runner::MonkeyChance(int outOf) { return static_cast<int>(monkeyRandom_() % static_cast<uint64_t>(outOf)); }

Status Runner::Monkey(double seconds) {
  auto chance = [this](int outOf) { return MonkeyChance(outOf); };
  const int64_t end = frames_ + FramesFor(seconds);
  // Lines of monkey in a row, with no frame between them, count as one.
  if (frames_ != monkeyLastFrame_) {
    monkeyStuckSince_ = -1;
    monkeyPopupSince_ = -1;
  }
  struct KeepLastFrame {
    int64_t& last;
    const int64_t& frames;
    ~KeepLastFrame() { last = frames; }
  } keepLastFrame{monkeyLastFrame_, frames_};
  while (frames_ < end) {
    if (quit_) return Status::Failure("the game has quit");
    if (!firstError_.empty()) return {};  // Run reports the error
    NoteMonkeyScreen();
    std::vector<app::ReachableButton> buttons = app::ReachableButtons::Now(engine_.GetWorld());
    const bool alert = std::any_of(buttons.begin(), buttons.end(), QuitsTheGame);
    std::erase_if(buttons, QuitsTheGame);
    const bool busy = FieldNow("busy") == "true";
    const std::string screen = FieldNow("page") + "/" + FieldNow("popup");
    const std::string popup = FieldNow("popup");
    if (Status moving = MonkeyWatch(buttons, busy, popup); !moving) return moving;
    if (!busy && !buttons.empty()) {
      monkeyLastButtons_ = buttons;
      monkeyLastButtonsScreen_ = screen;
      monkeyLastButtonsFrame_ = frames_;
    }
    // A popup that has stood in front for a moment is left as a player would leave it: the first time on each
    // screen, and now and then after.
    if (!busy && !popup.empty() && popup != "none" && popup != kLoadingPopup && !monkeyPopupProbed_ &&
        frames_ - monkeyPopupSince_ >= FramesFor(kProbeAfterSeconds)) {
      monkeyPopupProbed_ = true;
      if (monkeyProbedScreens_.insert(screen).second || chance(kProbeOneIn) == 0) {
        if (Status probed = ProbePopup(popup); !probed) return probed;
        StepFrame();
        continue;
      }
    }
    // While a change runs, or just after it, a finger that was on its way lands on a button of the screen before:
    // presses are held back then, or reach what is still there of the page that is leaving.
    const bool changing = busy || screen != monkeyLastButtonsScreen_;
    if (changing && !monkeyLastButtons_.empty() && frames_ - monkeyLastButtonsFrame_ <= FramesFor(kChangeSeconds) &&
        chance(kChangeTapOneIn) == 0) {
      const app::ReachableButton button =
          monkeyLastButtons_[static_cast<size_t>(chance(static_cast<int>(monkeyLastButtons_.size())))];
      if (Status done = MonkeyTap(button, " (during a change)"); !done) return done;
      StepFrame();
      continue;
    }
    if (Status done = MonkeyAct(buttons, screen, alert); !done) return done;
    StepFrame();
  }
  return {};
}

Status Runner::MonkeyWatch(const std::vector<app::ReachableButton>& buttons, bool busy, const std::string& popup) {
  // In a run the keys steer, and a transition ends by itself; otherwise a screen with no button is a dead end.
  // A popup that stays in front through minutes of taps on everything reachable has no way out.
  const bool inRun = FieldNow("page") == kIngamePage;
  if (popup != monkeyPopup_ || monkeyPopupSince_ < 0) {
    monkeyPopup_ = popup;
    monkeyPopupSince_ = frames_;
    monkeyPopupProbed_ = false;
  }
  if (!popup.empty() && popup != "none" && frames_ - monkeyPopupSince_ >= FramesFor(kStuckPopupSeconds)) {
    return Status::Failure(fmt::format("the popup {} stayed in front for {} s of taps (page {})", popup,
                                       kStuckPopupSeconds, FieldNow("page")));
  }
  // The dead end is timed in frames, since one choice of the monkey may take many.
  if (buttons.empty() && !inRun && !busy) {
    if (monkeyStuckSince_ < 0) monkeyStuckSince_ = frames_;
    if (frames_ - monkeyStuckSince_ >= FramesFor(kStuckSeconds)) {
      return Status::Failure(fmt::format("nothing could be done for {} s (page {}, popup {})", kStuckSeconds,
                                         FieldNow("page"), FieldNow("popup")));
    }
  } else {
    monkeyStuckSince_ = -1;
  }
  return {};
}

Status Runner::MonkeyAct(const std::vector<app::ReachableButton>& buttons, const std::string& screen, bool alert) {
  auto chance = [this](int outOf) { return MonkeyChance(outOf); };
  const int roll = chance(100);
  Status done;
  if (roll < 50 && !buttons.empty()) {
    // Counted by screen: the home button that closes a shop is not worn out by its use on every page.
    const app::ReachableButton& button = buttons[PickLeastTapped(buttons, screen, chance(kWeightSteps))];
    ++monkeyTaps_[screen + button.path];
    done = MonkeyTap(button, "");
  } else if (roll < 62 && !alert) {
    const double x = chance(kScreenWidth);
    const double y = chance(kScreenHeight);
    NoteMonkeyPath(fmt::format("touch {} {}", x, y));
    done = Touch(x, y, x, y, chance(3) * 0.1);
  } else if (roll < 70 && !alert) {
    NoteMonkeyPath("swipe");
    done = Touch(chance(kScreenWidth), chance(kScreenHeight), chance(kScreenWidth), chance(kScreenHeight),
                 0.1 + chance(5) * 0.1);
  } else if (roll < 82) {
    const char* key = chance(2) == 0 ? "left" : "right";
    done = Key(key, true, false);
    for (int held = chance(30); held > 0; --held) StepFrame();
    if (done) done = Key(key, false, true);
  } else if (roll < 87) {
    engine::Log::Info("monkey: back key (page {}, popup {})", FieldNow("page"), FieldNow("popup"));
    NoteMonkeyPath("back key");
    done = Key("back", true, true);
  } else if (roll < 90) {
    NoteMonkeyPath("focus lost");
    engine::World& world = engine_.GetWorld();
    world.SendAppFocus(false);
    for (int away = 30 + chance(150); away > 0; --away) StepFrame();
    world.SendAppFocus(true);
  } else {
    for (int wait = 10 + chance(80); wait > 0; --wait) StepFrame();
  }
  return done;
}

}  // namespace driver
