/*
 * Turns script text into checked commands, and supplies the comparison and button lookup that need
 * a command's words at run time. ParseScript takes the text line by line, splits each into words,
 * finds the first word in a table and hands all the words to ReadArguments, which fills the
 * Command itself or passes it to a reader for that kind. These argument readers return an empty
 * string when the arguments fit and otherwise the reason, to which ParseScript adds the line and
 * the usage. The first failure ends the parse, so a half-filled Command never gets out. Nothing
 * here keeps state between calls: CompareField and FindButton work only from what they are passed.
 */
#include "driver/script.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>

namespace driver {
namespace {

using engine::Result;

// One row per command word. `kind` is what the parser starts from, though a reader may change it,
// and `usage` is the text shown when the arguments do not fit. The views point at string literals,
// so they stay valid for the whole process.
struct Syntax {
  std::string_view name;
  CommandKind kind;
  std::string_view usage;
};

// A new command needs a row here and a case in ReadArguments. TapButton has no row: both forms of
// `tap` start as TapAt, and the number of arguments decides between them later. The usage strings
// repeat choices that are checked elsewhere (debug shortcuts, locations, give's kinds), so a
// change to one of those lists has to be made in both places.
constexpr std::array kSyntax{
    Syntax{"wait", CommandKind::Wait, "wait SECONDS"},
    Syntax{"until", CommandKind::Until, "until FIELD OP VALUE [SECONDS]"},
    Syntax{"expect", CommandKind::Expect, "expect FIELD OP VALUE"},
    Syntax{"tap", CommandKind::TapAt, "tap NAME | tap X Y"},
    Syntax{"swipe", CommandKind::Swipe, "swipe X1 Y1 X2 Y2 [SECONDS]"},
    Syntax{"touch", CommandKind::Finger, "touch down|move FINGER X Y | touch up FINGER"},
    Syntax{"key", CommandKind::Key, "key left|right|back|LETTER"},
    Syntax{"hold", CommandKind::Hold, "hold left|right|back|LETTER"},
    Syntax{"release", CommandKind::Release, "release left|right|back|LETTER"},
    Syntax{"autopilot", CommandKind::Autopilot, "autopilot off|careless|good"},
    Syntax{"play", CommandKind::Play, "play RUNS [Europe|Asia|NY|USA]"},
    Syntax{"monkey", CommandKind::Monkey, "monkey SECONDS"},
    Syntax{"away", CommandKind::Away, "away HOURS"},
    Syntax{"quit", CommandKind::Quit, "quit"},
    Syntax{"shot", CommandKind::Shot, "shot FILE.png"},
    Syntax{"state", CommandKind::State, "state"},
    Syntax{"buttons", CommandKind::Buttons, "buttons"},
    Syntax{"stats", CommandKind::Stats, "stats"},
    Syntax{"steer", CommandKind::Steer, "steer FIELD [SECONDS]"},
    Syntax{"note", CommandKind::Note, "note FIELD"},
    Syntax{"give", CommandKind::Give, "give coins|diamonds|spins|xp N"},
    Syntax{"debug", CommandKind::Debug, "debug SkipToReward|BigfootCheat|TankCheat|FiretruckCheat|UfoCheat|PlaneCheat"},
};

/// The run's debug entry points, each a message that the run's managers answer.
constexpr std::array<std::string_view, 6> kDebugShortcuts{"SkipToReward",   "BigfootCheat", "TankCheat",
                                                          "FiretruckCheat", "UfoCheat",     "PlaneCheat"};

struct OpName {
  std::string_view text;
  CompareOp op;
};
// Read in both directions: ReadComparison goes from text to operator, OpText from operator to
// text. The whole word is compared, so "<" standing before "<=" cannot catch it by its prefix.
constexpr std::array kOps{
    OpName{"==", CompareOp::Equal},       OpName{"!=", CompareOp::NotEqual}, OpName{"<", CompareOp::Less},
    OpName{"<=", CompareOp::LessOrEqual}, OpName{">", CompareOp::Greater},   OpName{">=", CompareOp::GreaterOrEqual},
};

/// Splits on blanks; a double-quoted word may hold blanks.
Result<std::vector<std::string>> Words(std::string_view line) {
  // A quote is special only where a word starts. `tap "Buy now"` gives tap and Buy now, while in
  // `a"b` the quote is an ordinary character. There is no escape, so a quoted word cannot itself
  // hold a double quote.
  std::vector<std::string> words;
  size_t at = 0;
  while (at < line.size()) {
    if (line[at] == ' ' || line[at] == '\t') {
      ++at;
      continue;
    }
    if (line[at] == '"') {
      // The search starts after the opening quote, so `""` finds its close at once and yields an
      // empty word rather than none.
      const size_t close = line.find('"', at + 1);
      if (close == std::string_view::npos) return Result<std::vector<std::string>>::Failure("unclosed quote");
      words.emplace_back(line.substr(at + 1, close - at - 1));
      at = close + 1;
      continue;
    }
    // Here the character at `at` is neither blank nor quote, so the word has at least one
    // character and the outer loop moves forward.
    size_t end = at;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
    words.emplace_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

/// A number as scripts write it, whatever the process locale.
std::optional<double> Number(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  // All three tests are needed: from_chars stops quietly at the first character it cannot use, so
  // "12px" would pass as 12 without the check on `stop`, and it accepts "inf" and "nan", which
  // isfinite turns away. It also takes no leading blank or plus sign, so "+5" is refused.
  if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

/// Reads "noted", "noted.FIELD" and numbers joined by + and -, the first term a note.
bool ParseNotedSum(std::string_view text, Command& command) {
  // For "noted+noted.runCoins-2" the loop keeps the terms {"", +1} and {"runCoins", +1} and an
  // offset of -2. The flag is set before the text is known to be good, which does no harm because
  // a false return makes the whole parse fail.
  command.relativeToNote = true;
  double sign = 1;
  bool first = true;
  while (!text.empty()) {
    if (!first) {
      if (text[0] != '+' && text[0] != '-') return false;
      sign = text[0] == '-' ? -1 : 1;
      text.remove_prefix(1);
    }
    // A term runs up to the next sign, wherever that stands. So "noted+1e-5" is cut into "1e" and
    // "5" and refused, and a field whose name held + or - could not be written here. After a
    // trailing sign, as in "noted+", the term is empty and fails as a number.
    const size_t end = std::min(text.find_first_of("+-"), text.size());
    const std::string_view term = text.substr(0, end);
    text.remove_prefix(end);
    if (term == "noted" || term.starts_with("noted.")) {
      // "noted." is 6 characters long, so a field name starts at index 6. Plain "noted" has 5 and
      // leaves the field empty, which stands for the field being compared.
      const std::string_view field = term.size() > 6 ? term.substr(6) : std::string_view();
      if (term.size() == 6) return false;  // "noted." names no field
      command.notedTerms.push_back({std::string(field), sign});
    } else if (first) {
      return false;
    } else if (const auto number = Number(term)) {
      command.notedOffset += sign * *number;
    } else {
      return false;
    }
    first = false;
  }
  return !command.notedTerms.empty();
}

// Letters are lower case only: "a" is a key, "A" is not.
bool IsKeyName(std::string_view name) {
  if (name == "left" || name == "right" || name == "back") return true;
  return name.size() == 1 && name[0] >= 'a' && name[0] <= 'z';
}

/// Reads words `first` to `last` (those there are) as numbers into `command`; returns the reason when one is not.
std::string NumbersFrom(const std::vector<std::string>& words, size_t first, size_t last, Command& command) {
  // Word 0 is the command's own name, so arguments count from 1 and `last` is inclusive. Numbers
  // are appended, so the caller's later indexes into `numbers` hold only if it was empty before.
  for (size_t i = first; i <= last && i < words.size(); ++i) {
    const auto number = Number(words[i]);
    if (!number) return fmt::format("\"{}\" is not a number", words[i]);
    command.numbers.push_back(*number);
  }
  return {};
}

/// The first argument as a number of `what`, 0 or more.
std::string NonNegative(const std::vector<std::string>& words, std::string_view what, Command& command) {
  // The caller must have checked that there is an argument: with none, NumbersFrom reports no
  // error and adds nothing, and numbers[0] would not exist.
  if (auto error = NumbersFrom(words, 1, 1, command); !error.empty()) return error;
  return command.numbers[0] >= 0 ? std::string() : fmt::format("{} must not be negative", what);
}

/// `play RUNS [LOCATION]`.
std::string ReadPlay(const std::vector<std::string>& words, Command& command) {
  const size_t count = words.size() - 1;
  if (count != 1 && count != 2) return "expected a number of runs and an optional location";
  if (auto error = NonNegative(words, "runs", command); !error.empty()) return error;
  const double runs = command.numbers[0];
  // NonNegative has already refused values below 0, so this catches 0 and fractions such as 2.5.
  if (runs < 1 || runs != std::floor(runs)) return "runs must be a whole number, 1 or more";
  if (count == 2) {
    if (std::find(kPlayLocations.begin(), kPlayLocations.end(), words[2]) == kPlayLocations.end()) {
      return fmt::format("\"{}\" is not a location (Europe, Asia, NY or USA)", words[2]);
    }
    command.word = words[2];
  }
  return {};
}

/// `until FIELD OP VALUE [SECONDS]` and `expect FIELD OP VALUE`.
std::string ReadComparison(const std::vector<std::string>& words, Command& command) {
  const size_t count = words.size() - 1;
  // Only `until` may carry a fourth argument, its time-out; `expect` checks once, so a fourth word
  // there is a mistake.
  const size_t most = command.kind == CommandKind::Until ? 4 : 3;
  if (count < 3 || count > most) return "expected FIELD OP VALUE";
  command.word = words[1];
  const auto* op = std::find_if(kOps.begin(), kOps.end(), [&](const OpName& o) { return o.text == words[2]; });
  if (op == kOps.end()) return fmt::format("\"{}\" is not one of == != < <= > >=", words[2]);
  command.op = op->op;
  command.value = words[3];
  // Any value that starts with "noted" is taken as a sum, even if the field turns out to hold a
  // name. A value such as "notedly" is therefore a script error, not a text to compare.
  if (command.value.starts_with("noted")) {
    if (!ParseNotedSum(command.value, command)) {
      return fmt::format("\"{}\" is not a sum of noted, noted.FIELD and numbers (noted+N, noted-noted.FIELD)",
                         command.value);
    }
  }
  if (count == 4) {
    const auto seconds = Number(words[4]);
    if (!seconds || *seconds < 0) return fmt::format("the time-out \"{}\" is not a number of seconds", words[4]);
    command.numbers.push_back(*seconds);
  }
  return {};
}

/// `touch down|move FINGER X Y` and `touch up FINGER`.
std::string ReadFinger(const std::vector<std::string>& words, Command& command) {
  const size_t count = words.size() - 1;
  if (count < 2) return "expected down, move or up and a finger";
  const std::string& action = words[1];
  if (action != "down" && action != "move" && action != "up") return "expected down, move or up";
  command.word = action;
  // The action counts as an argument: `touch up 1` has 2, and `touch move 1 200 300` has 4 and
  // leaves numbers as {1, 200, 300}. The finger is thus numbers[0] in either form.
  if (count != (action == "up" ? 2u : 4u)) return action == "up" ? "expected one finger" : "expected FINGER X Y";
  if (auto error = NumbersFrom(words, 2, count, command); !error.empty()) return error;
  const double finger = command.numbers[0];
  return finger >= 0 && finger < kScriptFingers && finger == std::floor(finger)
             ? std::string()
             : fmt::format("a finger is a whole number from 0 to {}", kScriptFingers - 1);
}

/// `steer FIELD [SECONDS]`.
std::string ReadSteer(const std::vector<std::string>& words, Command& command) {
  const size_t count = words.size() - 1;
  if (count != 1 && count != 2) return "expected FIELD and optional seconds";
  command.word = words[1];
  // The default goes in first and is overwritten below, so numbers[0] holds the seconds whether or
  // not they were written. An explicit 0 is accepted.
  command.numbers.push_back(kDefaultSteerSeconds);
  if (count == 2) {
    const auto seconds = Number(words[2]);
    if (!seconds || *seconds < 0) return fmt::format("the time-out \"{}\" is not a number of seconds", words[2]);
    command.numbers[0] = *seconds;
  }
  return {};
}

/// `give coins|diamonds|spins|xp N`.
std::string ReadGive(const std::vector<std::string>& words, Command& command) {
  const size_t count = words.size() - 1;
  if (count != 2 || (words[1] != "coins" && words[1] != "diamonds" && words[1] != "spins" && words[1] != "xp")) {
    return "expected coins, diamonds, spins or xp and a number";
  }
  command.word = words[1];
  if (auto error = NumbersFrom(words, 2, 2, command); !error.empty()) return error;
  return command.numbers[0] >= 0 && command.numbers[0] == std::floor(command.numbers[0])
             ? std::string()
             : "the amount must be a whole number, 0 or more";
}

/// A command of one word from a fixed few: `key`, `hold`, `release`, `autopilot`, `debug`.
std::string ReadChoice(const std::vector<std::string>& words, Command& command) {
  const size_t count = words.size() - 1;
  switch (command.kind) {
    case CommandKind::Autopilot:
      if (count != 1 || (words[1] != "off" && words[1] != "careless" && words[1] != "good")) {
        return "expected off, careless or good";
      }
      break;
    case CommandKind::Debug:
      if (count != 1 || std::find(kDebugShortcuts.begin(), kDebugShortcuts.end(), words[1]) == kDebugShortcuts.end()) {
        return "expected one of the debug shortcuts";
      }
      break;
    // Key, Hold and Release share this branch. A new kind sent to ReadChoice without its own case
    // would be checked as a key name.
    default:
      if (count != 1 || !IsKeyName(words[1])) return "expected left, right, back or one letter";
  }
  command.word = words[1];
  return {};
}

/// Reads the command's arguments into `command`; returns the reason when they do not fit.
std::string ReadArguments(const std::vector<std::string>& words, Command& command) {
  // `words` holds at least the command's name, because ParseScript skips blank lines; otherwise
  // this subtraction would wrap round.
  const size_t count = words.size() - 1;
  switch (command.kind) {
    case CommandKind::Wait:
      if (count != 1) return "expected one number of seconds";
      return NonNegative(words, "seconds", command);
    case CommandKind::Away:
      if (count != 1) return "expected one number of hours";
      return NonNegative(words, "hours", command);
    case CommandKind::Monkey:
      if (count != 1) return "expected one number of seconds";
      return NonNegative(words, "seconds", command);
    case CommandKind::Play: return ReadPlay(words, command);
    case CommandKind::Until:
    case CommandKind::Expect: return ReadComparison(words, command);
    case CommandKind::TapAt:
    case CommandKind::TapButton:
      if (count == 1) {
        // One argument is a button's name, even if it looks like a number: `tap 5` looks for a
        // button called 5, and only two arguments are read as coordinates.
        command.kind = CommandKind::TapButton;
        command.word = words[1];
        return {};
      }
      if (count != 2) return "expected a button's name, or X Y";
      return NumbersFrom(words, 1, 2, command);
    case CommandKind::Swipe:
      if (count != 4 && count != 5) return "expected X1 Y1 X2 Y2 and optional seconds";
      if (auto error = NumbersFrom(words, 1, count, command); !error.empty()) return error;
      // Puts the duration at index 4 in both forms, after X1 Y1 X2 Y2, so the check below can read
      // it without asking how many words there were.
      if (count == 4) command.numbers.push_back(kDefaultSwipeSeconds);
      return command.numbers[4] > 0 ? std::string() : "a swipe takes more than 0 seconds";
    case CommandKind::Finger: return ReadFinger(words, command);
    case CommandKind::Key:
    case CommandKind::Hold:
    case CommandKind::Release:
    case CommandKind::Autopilot:
    case CommandKind::Debug: return ReadChoice(words, command);
    case CommandKind::Shot:
      if (count != 1) return "expected one file name";
      // Five characters is the least that leaves a name before the ending, so ".png" alone is
      // refused. The ending is matched exactly, and "a.PNG" fails.
      if (words[1].size() < 5 || words[1].substr(words[1].size() - 4) != ".png") return "the file must end in .png";
      command.word = words[1];
      return {};
    case CommandKind::Steer: return ReadSteer(words, command);
    case CommandKind::Note:
      if (count != 1) return "expected one field";
      command.word = words[1];
      return {};
    case CommandKind::Give: return ReadGive(words, command);
    case CommandKind::Quit:
    case CommandKind::State:
    case CommandKind::Buttons:
    case CommandKind::Stats: return count == 0 ? std::string() : "takes no arguments";
  }
  // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
  // when a new kind is left without a case.
  return "unknown command";
}

}  // namespace

Result<std::vector<Command>> ParseScript(std::string_view text) {
  std::vector<Command> commands;
  int lineNumber = 0;
  size_t at = 0;
  // `at` goes one past the size after the last line, which ends the loop whether or not the text
  // ends in a newline. A final newline just adds one empty line, skipped like other blank ones,
  // and an empty text gives an empty list.
  while (at <= text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    // Counted before blank and comment lines are skipped, so the number matches what an editor
    // shows.
    ++lineNumber;
    // Lets scripts with Windows line ends through; otherwise the last word would keep the carriage
    // return, and "5\r" would not be a number.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#') continue;
    line.remove_prefix(first);

    auto fail = [&](std::string_view why) {
      return Result<std::vector<Command>>::Failure(fmt::format("line {}: {}: {}", lineNumber, line, why));
    };
    auto words = Words(line);
    if (!words) return fail(words.Error());
    const auto* syntax =
        std::find_if(kSyntax.begin(), kSyntax.end(), [&](const Syntax& s) { return s.name == (*words)[0]; });
    if (syntax == kSyntax.end()) return fail("unknown command");

    Command command;
    command.kind = syntax->kind;
    command.line = lineNumber;
    // A copy, since `line` is a view of the caller's text, which may be gone by the time the
    // command runs.
    command.source = std::string(line);
    if (auto error = ReadArguments(*words, command); !error.empty()) {
      return fail(fmt::format("{} (usage: {})", error, syntax->usage));
    }
    // ReadComparison leaves `numbers` empty when no time-out is written, and that is the sign used
    // here. A written 0 is kept, not replaced by the default.
    if (command.kind == CommandKind::Until && command.numbers.empty()) command.numbers.push_back(kDefaultUntilSeconds);
    commands.push_back(std::move(command));
  }
  return commands;
}

std::string_view OpText(CompareOp op) {
  for (const OpName& name : kOps) {
    if (name.op == op) return name.text;
  }
  return "?";
}

Result<bool> CompareField(const app::FieldValue& actual, CompareOp op, std::string_view expected) {
  const bool ordering = op != CompareOp::Equal && op != CompareOp::NotEqual;
  // Compiled once for each pair of types passed below. The ordering cases exist for flags and
  // names too, but the `ordering` checks return before they could be used.
  auto decide = [op](auto a, auto b) {
    switch (op) {
      case CompareOp::Equal: return a == b;
      case CompareOp::NotEqual: return a != b;
      case CompareOp::Less: return a < b;
      case CompareOp::LessOrEqual: return a <= b;
      case CompareOp::Greater: return a > b;
      case CompareOp::GreaterOrEqual: return a >= b;
    }
    return false;
  };

  if (const auto* flag = std::get_if<bool>(&actual)) {
    if (ordering) return Result<bool>::Failure("a flag is only == or != to true or false");
    if (expected != "true" && expected != "false") {
      return Result<bool>::Failure(fmt::format("the field is a flag; \"{}\" is neither true nor false", expected));
    }
    return decide(*flag, expected == "true");
  }
  if (const auto* text = std::get_if<std::string>(&actual)) {
    if (ordering) return Result<bool>::Failure("a name is only == or != to another");
    return decide(std::string_view(*text), expected);
  }
  if (const auto* whole = std::get_if<int64_t>(&actual)) {
    // Whole numbers are compared as integers first because a double cannot tell big ones apart:
    // 9007199254740993 becomes 9007199254740992, and == would hold for two different values. Text
    // that is not wholly an int64, such as "2.5" or a number too large, falls through to the
    // comparison as doubles.
    int64_t exact = 0;
    const char* end = expected.data() + expected.size();
    if (auto [stop, error] = std::from_chars(expected.data(), end, exact); error == std::errc() && stop == end) {
      return decide(*whole, exact);
    }
  }
  // Notes are not resolved here: "noted+5" passed as written would fail as not a number, so a
  // caller has to work out the sum and pass its result as text.
  const auto number = Number(expected);
  if (!number) return Result<bool>::Failure(fmt::format("the field is a number; \"{}\" is not", expected));
  const double value = std::holds_alternative<int64_t>(actual) ? static_cast<double>(std::get<int64_t>(actual))
                                                               : std::get<double>(actual);
  return decide(value, *number);
}

engine::Result<app::ReachableButton> FindButton(std::span<const app::ReachableButton> buttons, std::string_view name) {
  using Found = engine::Result<app::ReachableButton>;
  auto endsInName = [name](const std::string& path) {
    // The character before the match must be a '/', so "Buy" finds "Shop/Buy" but not
    // "Shop/QuickBuy". A name may span several parts, as "Shop/Buy" does for "Main/Shop/Buy".
    if (path.size() < name.size() || path.compare(path.size() - name.size(), name.size(), name) != 0) return false;
    return path.size() == name.size() || path[path.size() - name.size() - 1] == '/';
  };
  std::vector<const app::ReachableButton*> matches;
  std::string reachable;
  for (const app::ReachableButton& button : buttons) {
    reachable += reachable.empty() ? button.path : ", " + button.path;
    if (endsInName(button.path)) matches.push_back(&button);
  }
  // An exact path gets no preference: with both "Buy" and "Shop/Buy" reachable, "Buy" is ambiguous
  // and fails, and the report lists the two so that the script can name a longer ending where
  // there is one.
  if (matches.size() == 1) return *matches[0];
  if (matches.size() > 1) {
    std::string paths;
    for (const auto* button : matches) paths += paths.empty() ? button->path : ", " + button->path;
    return Found::Failure(fmt::format("\"{}\" could be any of {}", name, paths));
  }
  return Found::Failure(
      fmt::format("no reachable button ends in \"{}\" (reachable: {})", name, reachable.empty() ? "none" : reachable));
}

}  // namespace driver
