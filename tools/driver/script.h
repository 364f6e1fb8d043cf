#pragma once

#include "app/driver_fields.h"
#include "app/reachable_buttons.h"
#include "engine/base/result.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace driver {

enum class CommandKind {
  Wait,       // wait SECONDS
  Until,      // until FIELD OP VALUE [SECONDS]
  Expect,     // expect FIELD OP VALUE
  TapAt,      // tap X Y
  TapButton,  // tap NAME
  Swipe,      // swipe X1 Y1 X2 Y2 [SECONDS]
  Finger,     // touch down|move FINGER X Y · touch up FINGER: one finger of several, held across commands
  Key,        // key NAME
  Hold,       // hold NAME
  Release,    // release NAME
  Autopilot,  // autopilot off|careless|good
  Play,       // play RUNS [LOCATION]
  Monkey,     // monkey SECONDS
  Away,       // away HOURS
  Quit,       // quit: the system ends the app, with no pause first; the script ends there
  Shot,       // shot FILE.png
  State,
  Buttons,
  Stats,
  Steer,  // steer FIELD [SECONDS]: tap left or right until the car's lane is the field's (or it reads -1 after a tap)
  Note,   // note FIELD: remember the number it shows now, for values written "noted", "noted+N" or "noted-N"
  Give,   // give coins|diamonds|spins N: the profile gains that much and is saved, standing in for long play
  Debug,  // debug SHORTCUT: one of the run's debug shortcuts, as a debug control would call it
};

enum class CompareOp { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

/// One line of a script, checked and ready to run.
struct Command {
  CommandKind kind = CommandKind::State;
  int line = 0;
  /// The line as written, for failure reports.
  std::string source;
  /// Seconds, hours, runs, a finger or pixel coordinates, in the order written.
  std::vector<double> numbers;
  /// The field, button, key, file, autopilot mode or finger action (down, move, up).
  std::string word;
  CompareOp op = CompareOp::Equal;
  /// The value compared with, as written (quotes removed).
  std::string value;
  /// For a value written with notes, such as "noted", "noted+N", "noted-N" or "noted+noted.runCoins-2": compared
  /// with the sum of the numbers that `note` last kept, for this field ("noted") or another ("noted.FIELD"), each
  /// with its sign, plus `notedOffset`.
  bool relativeToNote = false;
  struct NotedTerm {
    std::string field;  // empty: the field compared
    double sign = 1;
  };
  std::vector<NotedTerm> notedTerms;
  double notedOffset = 0;
};

inline constexpr double kDefaultUntilSeconds = 30;
/// The locations that `play` can be sent to, in the order of the garage's location buttons (the tiers' order).
inline constexpr std::array<std::string_view, 4> kPlayLocations{"Europe", "Asia", "NY", "USA"};
inline constexpr double kDefaultSteerSeconds = 10;
inline constexpr double kDefaultSwipeSeconds = 0.25;
/// Fingers a script may hold at once with `touch`, numbered from 0.
inline constexpr int kScriptFingers = 10;

/// Parses a whole script, so that a mistake on line 40 is reported before line 1 runs. Blank lines and lines that
/// start with `#` are skipped. A failure reads "line N: why".
engine::Result<std::vector<Command>> ParseScript(std::string_view text);

/// Whether `actual OP expected` holds. A number field compares as a number, so `expected` must be one; a flag or a
/// name allows only == and !=. A mismatch of kinds is a failure, not false.
engine::Result<bool> CompareField(const app::FieldValue& actual, CompareOp op, std::string_view expected);

std::string_view OpText(CompareOp op);

/// The one button whose path ends in `name` at a '/' (or is `name`); a failure names what was reachable instead.
engine::Result<app::ReachableButton> FindButton(std::span<const app::ReachableButton> buttons, std::string_view name);

}  // namespace driver
