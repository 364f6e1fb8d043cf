/*
 * Runs the game from a script with no sound device: it reads the flags, parses the script, builds
 * an engine on hand-stepped clocks and lets a runner play the script on it. Flags, script and
 * profile folder are settled before the engine is created, so a mistake there ends the program
 * early. A run passes only if the script finishes, any recording asked for is written and the log
 * holds no error beyond the expected ones. The order of declarations in main matters, because its
 * locals are torn down in reverse.
 */
#include "allocation_count/counting_allocator.h"
#include "app/engine_setup.h"
#include "app/run_driver_fields.h"
#include "app/settings.h"
#include "app/traffic_driver_fields.h"
#include "app/ui_driver_view.h"
#include "driver/runner.h"
#include "driver/save_journal.h"
#include "driver/script.h"
#include "engine/audio/audio_system.h"
#include "engine/base/clock.h"
#include "engine/base/log.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <vector>

namespace {

/// The driver's own flags, next to every setting of the game.
struct DriverFlags {
  std::string script;
  std::string date;
  app::PixelSize size{960, 640};
  bool noRender = false;
  std::string soundRecording;
  std::string saveJournal;
  std::vector<std::string> expectedErrors;
};

void AddDriverFlags(CLI::App& parser, DriverFlags& flags) {
  parser.description("torvane-drive: runs the game from a script, off-screen, on a clock of 1/60 s a frame.");
  // get_option throws for a name that is not registered, so the game's settings must be on the
  // parser before this runs. default_str changes only the help text; main fills in the actual
  // folder and seed.
  parser.get_option("--data-dir")->default_str("a fresh temporary folder");
  parser.get_option("--seed")->description("Seed of the random generator")->default_str("1");
  app::AddPixelSize(parser, "--size", flags.size, "Size of the off-screen picture");
  parser.add_flag("--no-render", flags.noRender, "Draw nothing (and make no graphics context)");
  parser.add_option("--record-sound", flags.soundRecording, "Mix the sound on the driver's clock and write it here")
      ->type_name("FILE.wav");
  parser
      .add_option("--save-journal", flags.saveJournal,
                  "Append a line for each opening and save of the profile, with its digest, to this file")
      ->type_name("FILE");
  // A vector option would otherwise take several arguments at once and could swallow the SCRIPT
  // that follows. One value per flag, with all repeats kept, lets the flag be given many times.
  parser
      .add_option("--expect-error", flags.expectedErrors,
                  "An error the script provokes: one whose text holds TEXT stops nothing, and must be logged")
      ->type_name("TEXT")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  parser.add_option("--date", flags.date, "Wall clock at the start, UTC (default: now)")
      ->type_name("2027-01-31T12:00:00Z")
      ->check(CLI::Validator(
          [](std::string& text) {
            // The parsed ticks are thrown away: an empty string accepts the text, and main parses
            // it again.
            int64_t ticks = 0;
            return engine::ParseIsoDate(text.c_str(), ticks) ? std::string()
                                                             : "expected a date like 2027-01-31T12:00:00Z";
          },
          ""));
  parser.add_option("SCRIPT", flags.script, "The script to run; - reads standard input")->required();
}

bool ReadScript(const std::string& path, std::string& text) {
  if (path == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return true;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream content;
  // Inserting an empty file sets the fail bit on `content`, which is not looked at, so an empty
  // script is read as empty text and not as a failure.
  content << file.rdbuf();
  text = content.str();
  return true;
}

/// A fresh profile for one run, removed at the end.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "torvane-drive-XXXXXX").string();
    // mkdtemp writes the final name into `pattern` itself. On failure the path stays empty, which
    // main tests for and the destructor skips.
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TemporaryFolder() {
    // A destructor must not throw, so a folder that cannot be removed is left behind silently.
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// Returns the exit code, so that main can report and leave in one statement. `where` brings its
// own separator and is empty when the trouble does not lie in the script.
int Fail(const std::string& where, const std::string& why) {
  std::fprintf(stderr, "torvane-drive: %s%s\n", where.c_str(), why.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  DriverFlags flags;
  app::SettingsParse parse = app::ParseSettings(argc, argv, app::SettingsGroup::GameOnly,
                                                [&flags](CLI::App& parser) { AddDriverFlags(parser, flags); });
  if (!parse.run) {
    // An ending with code 0 is an answer the user asked for and goes to standard output; anything
    // else is an error.
    std::fputs(parse.message.c_str(), parse.exitCode == 0 ? stdout : stderr);
    return parse.exitCode;
  }
  app::Settings& settings = parse.settings;

  std::string text;
  if (!ReadScript(flags.script, text)) return Fail("", "cannot read the script " + flags.script);
  auto script = driver::ParseScript(text);
  if (!script) return Fail(flags.script + ": ", script.Error());

  TemporaryFolder temporary;
  // The temporary folder is made in any case, but failing to make it matters only when no data
  // folder was given.
  if (settings.dataFolder.empty()) {
    if (temporary.Path().empty()) return Fail("", "cannot make a temporary profile folder");
    settings.dataFolder = temporary.Path();
  }

  driver::SteppedClocks clocks;
  int64_t start = engine::SystemWallClock().NowTicks();
  // The result needs no test here, as the check on --date has already refused text that does not
  // parse. Without the flag, `start` stays at the system's time.
  if (!flags.date.empty()) engine::ParseIsoDate(flags.date.c_str(), start);
  // Set before the journal, the engine options and the runner are given the clocks, so that all
  // three are handed this one.
  clocks.wall = std::make_shared<engine::ManualWallClock>(start);

  // Watching before the engine opens the profile, so that its first line is the profile as found.
  std::optional<driver::SaveJournal> journal;
  if (!flags.saveJournal.empty()) journal.emplace(flags.saveJournal, clocks.wall);

  app::EngineOptions options;
  options.contentFolder = settings.contentFolder;
  options.dataFolder = settings.dataFolder;
  // A seed of 0 becomes 1. The monkey and the autopilot are seeded below from this value and not
  // from the raw setting.
  options.seed = settings.seed == 0 ? 1 : settings.seed;
  options.frameClock = clocks.frame;
  options.wallClock = clocks.wall;
  options.display = flags.noRender ? app::Display::None : app::Display::Offscreen;
  options.size = flags.size;
  options.soundDevice = false;
  options.recordSound = !flags.soundRecording.empty();
  options.language = settings.language;
  options.online = settings.online;
  auto engine = app::Engine::Create(options);
  if (!engine) return Fail("", engine.Error());

  driver::AddEngineFields();
  app::AddUiDriverView();
  app::AddRunDriverFields();
  app::AddTrafficDriverFields();
  // The world exists only from here on, although the journal was opened earlier.
  if (journal) journal->Watch(&(*engine)->GetWorld());
  // Saves made while the engine closes are still journalled, without reading a world that is going.
  struct StopWatching {
    std::optional<driver::SaveJournal>& journal;
    // Runs before the engine's destructor, on the early returns below as well, because this object
    // is declared after the engine. The journal is declared before both and so outlives them.
    ~StopWatching() {
      if (journal) journal->Watch(nullptr);
    }
  } stopWatching{journal};
  driver::Runner runner(**engine, clocks, stdout, &allocation_count::AllocationsOnThisThread);
  for (const std::string& text : flags.expectedErrors) runner.ExpectError(text);
  runner.AddRunnerFields();
  runner.SeedMonkey(options.seed);
  runner.SeedAutopilot(options.seed);
  if (auto loaded = runner.LoadStartScene(settings.scene); !loaded) return Fail("", loaded.Error());
  // Kept and not tested at once, so that the recording below is written first.
  const auto ran = runner.Run(*script);
  // What was heard is kept even when the script fails: it is often what shows why.
  if (options.recordSound) {
    const engine::AudioSystem* audio = (*engine)->GetWorld().Audio();
    // Asking for a recording makes it a condition of the run: without an audio system on the
    // loopback output, the program fails even if the script passed.
    if (!audio || audio->Output() != engine::AudioOutput::Loopback) {
      return Fail("", "no sound could be mixed for the recording");
    }
    if (auto written = audio->WriteRecording(flags.soundRecording); !written) return Fail("", written.Error());
  }
  if (!ran) return Fail(flags.script + ": ", ran.Error());
  // The runner fails at the first error it sees; this also counts any from before it started.
  if (const int errors = engine::Log::ErrorCount() - runner.ExpectedErrorsSeen(); errors > 0) {
    return Fail(flags.script + ": ", fmt::format("the game logged {} error(s); the log above names them", errors));
  }
  return 0;
}
