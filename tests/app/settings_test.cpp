/*
 * Checks how command-line flags, a settings file and the environment become the game's settings.
 * Parsing never ends the process itself: it returns a run flag, and when that is false the caller
 * finds an exit code and a message instead, with 0 for help and version and 2 for a mistake. The
 * file tests write a real file and pass its path as a flag, and the environment test restores what
 * it changed.
 */
#include "app/settings.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace app {
namespace {

// Parses with the window flags allowed; the arguments do not include the program's name.
SettingsParse Parse(std::vector<std::string> arguments) { return ParseSettings(arguments, SettingsGroup::WithWindow); }

TEST(Settings, DefaultsSuitAFirstStart) {
  const SettingsParse parse = Parse({});
  ASSERT_TRUE(parse.run) << parse.message;
  EXPECT_EQ(parse.settings.windowSize, (PixelSize{960, 640}));
  EXPECT_FALSE(parse.settings.fullScreen);
  EXPECT_EQ(parse.settings.scene, "preloader");
  EXPECT_EQ(parse.settings.language, "");
  EXPECT_EQ(parse.settings.seed, 0u);
  EXPECT_TRUE(parse.settings.dataFolder.empty());
  EXPECT_FALSE(parse.settings.contentFolder.empty());
}

TEST(Settings, FlagsSetTheirValues) {
  const SettingsParse parse =
      Parse({"--data-dir", "/tmp/profile", "--window-size", "1280x720", "--fullscreen", "--language", "de", "--seed",
             "42", "--scene", "garage", "--screenshot", "shot.png", "--screenshot-after", "1.5"});
  ASSERT_TRUE(parse.run) << parse.message;
  const Settings& s = parse.settings;
  EXPECT_EQ(s.dataFolder, "/tmp/profile");
  EXPECT_EQ(s.windowSize, (PixelSize{1280, 720}));
  EXPECT_TRUE(s.fullScreen);
  EXPECT_EQ(s.language, "de");
  EXPECT_EQ(s.seed, 42u);
  EXPECT_EQ(s.scene, "garage");
  EXPECT_EQ(s.screenshot, "shot.png");
  EXPECT_DOUBLE_EQ(s.screenshotAfter, 1.5);
}

TEST(Settings, BadValuesStopWithCodeTwoAndSayWhich) {
  struct Case {
    std::vector<std::string> arguments;
    std::string mentions;
  };
  // A delay is refused when no screenshot was asked for, and a negative one is refused even with a
  // screenshot. A size needs exactly two positive numbers, so 960, 0x640 and 960x640x3 all fail.
  const std::vector<Case> cases{
      {{"--window-size", "960"}, "--window-size"},
      {{"--window-size", "0x640"}, "--window-size"},
      {{"--window-size", "960x640x3"}, "--window-size"},
      {{"--window-size", "-960x640"}, "--window-size"},
      {{"--language", "deu"}, "--language"},
      {{"--language", "DE"}, "--language"},
      {{"--seed", "many"}, "--seed"},
      {{"--screenshot-after", "2"}, "--screenshot"},
      {{"--screenshot", "a.png", "--screenshot-after", "-1"}, "--screenshot-after"},
      {{"--no-such-setting"}, "--no-such-setting"},
      {{"--settings", "/nonexistent/torvane.ini"}, "torvane.ini"},
  };
  for (const Case& c : cases) {
    const SettingsParse parse = Parse(c.arguments);
    EXPECT_FALSE(parse.run) << c.arguments[0];
    EXPECT_EQ(parse.exitCode, 2) << c.arguments[0];
    EXPECT_NE(parse.message.find(c.mentions), std::string::npos) << parse.message;
  }
}

TEST(Settings, HelpAndVersionStopWithCodeZero) {
  const SettingsParse help = Parse({"--help"});
  EXPECT_FALSE(help.run);
  EXPECT_EQ(help.exitCode, 0);
  for (const char* flag : {"--data-dir", "--window-size", "--fullscreen", "--language", "--settings", "--version"}) {
    EXPECT_NE(help.message.find(flag), std::string::npos) << flag;
  }
  const SettingsParse version = Parse({"--version"});
  EXPECT_FALSE(version.run);
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_NE(version.message.find(GameVersion()), std::string::npos);
}

TEST(Settings, WindowFlagsAreNotTheDriversBusiness) {
  // The same kind of flag is accepted under WithWindow, so it is the group alone that makes it a
  // mistake here.
  const SettingsParse parse = ParseSettings({"--window-size", "800x600"}, SettingsGroup::GameOnly);
  EXPECT_FALSE(parse.run);
  EXPECT_EQ(parse.exitCode, 2);
}

class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs that go on side by side from writing to each other's file.
    path_ = std::filesystem::temp_directory_path() / ("torvane-settings-" + std::to_string(::getpid()) + ".ini");
  }
  void TearDown() override { std::filesystem::remove(path_); }
  // The stream is a temporary that closes at the end of its statement, so the text is on file
  // before the path is handed out. Opening truncates, which lets one test call this repeatedly
  // with the same path.
  std::string Write(const std::string& text) {
    std::ofstream(path_) << text;
    return path_.string();
  }
  std::filesystem::path path_;
};

TEST_F(SettingsFile, IsReadAndFlagsWinOverIt) {
  const std::string file = Write("# my settings\nwindow-size = 800x600\nlanguage = fr\nfullscreen = true\n");
  const SettingsParse parse = Parse({"--settings", file, "--language", "es"});
  ASSERT_TRUE(parse.run) << parse.message;
  // The size has no flag and comes from the file, while the language is given in both places and
  // the flag's es beats the file's fr.
  EXPECT_EQ(parse.settings.windowSize, (PixelSize{800, 600}));
  EXPECT_TRUE(parse.settings.fullScreen);
  EXPECT_EQ(parse.settings.language, "es");
}

TEST_F(SettingsFile, RefusesUnknownKeysAndBadValues) {
  // The first text misspells the key and the second gives a known key a value that is not a size.
  for (const char* text : {"windowsize = 800x600\n", "window-size = big\n"}) {
    const SettingsParse parse = Parse({"--settings", Write(text)});
    EXPECT_FALSE(parse.run) << text;
    EXPECT_EQ(parse.exitCode, 2) << text;
  }
}

/// Sets environment variables for one test and puts the old values back.
class ScopedEnvironment {
 public:
  // Notes the present value before changing it. The value is copied into a string because the
  // pointer from getenv may not survive the setenv that follows.
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    setenv(name, value, 1);
  }
  ~ScopedEnvironment() {
    // Goes backwards so that a name set twice ends at its first saved value. XDG_DATA_HOME below
    // is saved as the original and then as /srv/data; undoing in reverse puts back /srv/data first
    // and the original last.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) {
        setenv(it->first.c_str(), it->second->c_str(), 1);
      } else {
        // A variable that did not exist is removed again, since an empty one is not the same as
        // none.
        unsetenv(it->first.c_str());
      }
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(Settings, DataFolderFollowsXdg) {
  ScopedEnvironment environment;
  environment.Set("XDG_DATA_HOME", "/srv/data");
  environment.Set("HOME", "/home/player");
  EXPECT_EQ(DefaultDataFolder(), "/srv/data/torvane");
  // A relative XDG_DATA_HOME does not count, so the folder falls back to .local/share under HOME.
  environment.Set("XDG_DATA_HOME", "relative/is/ignored");
  EXPECT_EQ(DefaultDataFolder(), "/home/player/.local/share/torvane");
}

}  // namespace
}  // namespace app
