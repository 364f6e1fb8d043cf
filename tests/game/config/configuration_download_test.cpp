/*
 * Runs the configuration loader against a local web server and checks which configuration version
 * is in use during a launch and at the next start. The fixture makes encrypted archives with the
 * zip command, changing version numbers in the built-in files, and the server hands them out,
 * refuses or stalls. A launch reads the configuration first and only then steps until the download
 * ends, so a downloaded archive shows its effect one start later. The data folder is the state
 * that successive launches of a test share.
 */
#include "config_test_support.h"
#include "engine/base/log.h"
#include "support/loopback_server.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace torvane {
namespace {

namespace fs = std::filesystem;
using testing::LoaderWorld;

// Both the archives and the loader's settings use this one, except in the case that is keyed
// differently on purpose. One test also checks that it does not appear in a log line.
constexpr const char* kPassword = "night drive 42";

// Serves "config_v4.zip" and "versions.txt" under /cfg/ on 127.0.0.1. The archive's answer is set per case.
class ContentServer {
 public:
  enum class Answer { Archive, NotFound, Stall };

  ContentServer() {
    http_.Routes().Get("/cfg/versions.txt",
                       [](const httplib::Request&, httplib::Response& reply) { reply.set_content("7", "text/plain"); });
    http_.Routes().Get("/cfg/config_v4.zip", [this](const httplib::Request&, httplib::Response& reply) {
      // The lock covers the answer and the archive, which Serve changes from the test while a
      // request may be handled. It is a unique_lock because Stall takes the lock as an argument.
      std::unique_lock lock(http_.Mutex());
      if (answer_ == Answer::NotFound) {
        reply.status = 404;
        return;
      }
      // The 10 s hold is far longer than the 1 s timeout used with this answer, so the loader
      // gives up first.
      if (answer_ == Answer::Stall) http_.Stall(lock, std::chrono::seconds(10));
      reply.set_content(archive_, "application/zip");
    });
    http_.Listen();
  }

  void Serve(Answer answer, std::string archive = {}) {
    std::lock_guard lock(http_.Mutex());
    answer_ = answer;
    archive_ = std::move(archive);
  }
  std::string Address() const { return http_.Url("/cfg/"); }

 private:
  Answer answer_ = Answer::NotFound;
  std::string archive_;
  // Declared last, so it is destroyed first, before the answer and archive that its handlers read.
  engine::testing::LoopbackServer http_;
};

class ConfigurationDownload : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping here leaves folder_ empty, and TearDown still runs after a skip; that is why it
    // tests the path before removing anything.
    if (std::system("zip -v >/dev/null 2>&1") != 0) GTEST_SKIP() << "the zip command is not installed";
    folder_ = fs::temp_directory_path() / fmt::format("config-download-{}", getpid());
    fs::create_directories(folder_ / "data");
    builtInConfig_ = testing::ReadFile(testing::ContentFolder() + "/config/config.xml");
    builtInTexts_ = testing::ReadFile(testing::ContentFolder() + "/config/translations.xml");
    // The tests rely on the built-in version being 1: ConfigOfVersion searches for that text, and
    // replacing at a position that was not found would throw.
    ASSERT_NE(builtInConfig_.find("<config version=\"1\">"), std::string::npos);
  }
  void TearDown() override {
    engine::Log::SetSink({});
    if (!folder_.empty()) fs::remove_all(folder_);
  }

  std::string ConfigOfVersion(int version) const {
    std::string text = builtInConfig_;
    // The 11 characters are the attribute with both quotes. Including the closing quote keeps the
    // search from matching a version="1.0" in an XML declaration.
    text.replace(text.find("version=\"1\""), 11, fmt::format("version=\"{}\"", version));
    return text;
  }
  /// An archive made by the zip command, as its bytes.
  std::string Archive(const std::string& config, const std::string& password = kPassword) {
    return Archive(config, builtInTexts_, password);
  }
  std::string Archive(const std::string& config, const std::string& texts, const std::string& password) {
    const fs::path work = folder_ / "zip";
    // The folder starts empty for each archive, since zip adds to an existing out.zip instead of
    // replacing it.
    fs::remove_all(work);
    fs::create_directories(work);
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before zip reads it.
    std::ofstream(work / "config.xml", std::ios::binary) << config;
    std::ofstream(work / "translations.xml", std::ios::binary) << texts;
    const std::string command =
        fmt::format("cd '{}' && zip -q -P '{}' out.zip config.xml translations.xml", work.string(), password);
    EXPECT_EQ(std::system(command.c_str()), 0);
    return testing::ReadFile((work / "out.zip").string());
  }

  ConfigurationSettings Settings(bool online, double timeoutSeconds = 5) const {
    ConfigurationSettings settings;
    // Without an address the loader is offline, and a launch uses just what is stored or built in.
    if (online) settings.contentServerAddress = server_.Address();
    settings.archivePassword = kPassword;
    settings.dataFolder = (folder_ / "data").string();
    settings.downloadTimeoutSeconds = timeoutSeconds;
    return settings;
  }

  /// One launch: the loader reads its configuration at once, then the download runs to its end. Returns the lines
  /// logged about the download.
  std::vector<std::string> Launch(ConfigurationSettings settings, int& versionInUse) {
    LoaderWorld game(std::move(settings));
    std::vector<std::string> lines;
    // The sink writes to a local vector, so it has to be taken off before the function returns.
    engine::Log::SetSink([&lines](engine::LogLevel, std::string_view text) { lines.emplace_back(text); });
    // Asked for before the first step, so this is the version the launch began with, whatever the
    // download brings.
    versionInUse = TorvaneDataLoader::Instance()->ConfigurationVersion();
    // The limit is above the default 5 s timeout, so a download normally ends by itself; one that
    // hangs fails the check below instead of blocking the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    while (game.loader->DownloadRunning() && std::chrono::steady_clock::now() < deadline) {
      game.world.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(game.loader->DownloadRunning());
    engine::Log::SetSink({});
    return lines;
  }
  int VersionAtNextStart() {
    int version = 0;
    Launch(Settings(false), version);
    return version;
  }

  ContentServer server_;
  fs::path folder_;
  std::string builtInConfig_;
  std::string builtInTexts_;
};

TEST_F(ConfigurationDownload, ANewerArchiveReplacesTheBuiltInConfigurationAtTheNextStart) {
  EXPECT_EQ(VersionAtNextStart(), 1) << "offline, nothing stored: the built-in file";
  server_.Serve(ContentServer::Answer::Archive, Archive(ConfigOfVersion(5)));
  int version = 0;
  const std::vector<std::string> lines = Launch(Settings(true), version);
  EXPECT_EQ(version, 1) << "asked for before the archive arrived";
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Download configuration OK!"), lines.end());
  for (const std::string& line : lines) EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
  EXPECT_EQ(VersionAtNextStart(), 5);
  // The partial file must be gone once the archive has taken its final name.
  EXPECT_FALSE(fs::exists(folder_ / "data" / "config_v4.zip.part"));
}

TEST_F(ConfigurationDownload, AnyBadAnswerLeavesTheLastGoodConfigurationAndSaysWhyOnce) {
  // Version 5 is stored beforehand as the last good one, while the bad answers are made from
  // version 6. Reading 5 therefore means the answer was refused, 6 that it was taken, and 1 that
  // the stored archive was lost.
  std::ofstream(folder_ / "data" / "config_v4.zip", std::ios::binary) << Archive(ConfigOfVersion(5));
  const std::string newer = Archive(ConfigOfVersion(6));
  const struct {
    const char* name;
    ContentServer::Answer answer;
    std::string archive;
    const char* reason;
  } cases[] = {
      {"truncated", ContentServer::Answer::Archive, newer.substr(0, newer.size() / 2), "zip"},
      {"wrongly keyed", ContentServer::Answer::Archive, Archive(ConfigOfVersion(6), "wrong key"), "cannot be read"},
      {"not a zip", ContentServer::Answer::Archive, "<html>hello</html>", "zip"},
      {"missing", ContentServer::Answer::NotFound, "", "404"},
      {"stalled", ContentServer::Answer::Stall, newer, "error"},
  };
  for (const auto& bad : cases) {
    SCOPED_TRACE(bad.name);
    server_.Serve(bad.answer, bad.archive);
    int version = 0;
    const std::vector<std::string> lines = Launch(Settings(true, 1), version);
    EXPECT_EQ(version, 5);
    std::vector<std::string> why;
    for (const std::string& line : lines) {
      if (line.starts_with("Download configuration error") || line.starts_with("Download configuration rejected")) {
        why.push_back(line);
      }
    }
    ASSERT_EQ(why.size(), 1u) << fmt::format("{}", fmt::join(lines, "\n"));
    EXPECT_NE(why.front().find(bad.reason), std::string::npos) << why.front();
    // A second, offline start shows that the bad answer did not overwrite the stored archive
    // either.
    EXPECT_EQ(VersionAtNextStart(), 5);
  }
}

// A readable archive replaces the stored one; at the next start each of its two files is weighed on its own against
// the built-in one: used when newer, the built-in file otherwise, and the built-in file for one that does not parse.
TEST_F(ConfigurationDownload, AReadableArchiveIsStoredAndEachOfItsFilesIsDecidedAtTheNextStart) {
  std::string texts = builtInTexts_;
  const std::string builtInRoot = "<translations version=\"1\">";
  texts.replace(texts.find(builtInRoot), builtInRoot.size(), "<translations version=\"4\">");
  std::string malformed = ConfigOfVersion(6);
  // The 32 characters are the whole element. Its value becomes a word where a number is expected,
  // so the archive opens but its configuration does not parse, and version 6 loses to the built-in
  // 1.
  malformed.replace(malformed.find("<avg_coins_per_run value=\"500\"/>"), 32, "<avg_coins_per_run value=\"lots\"/>");
  // The two numbers are the versions expected at the next start. In the first case configuration 3
  // beats the built-in 1 while the unchanged texts stay at 1; in the second, configuration 0 loses
  // to 1 but texts 4 win.
  const struct {
    const char* name;
    std::string archive;
    int configuration;
    int localization;
  } cases[] = {
      {"an older configuration, still newer than the built-in one", Archive(ConfigOfVersion(3)), 3, 1},
      {"a configuration older than the built-in one with newer texts", Archive(ConfigOfVersion(0), texts, kPassword), 1,
       4},
      {"a malformed configuration with newer texts", Archive(malformed, texts, kPassword), 1, 4},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    // Each case starts again from a stored version 5, a number that no case expects, so an archive
    // that was not replaced would be noticed.
    std::ofstream(folder_ / "data" / "config_v4.zip", std::ios::binary | std::ios::trunc)
        << Archive(ConfigOfVersion(5));
    server_.Serve(ContentServer::Answer::Archive, each.archive);
    int version = 0;
    const std::vector<std::string> lines = Launch(Settings(true, 1), version);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Download configuration OK!"), lines.end())
        << fmt::format("{}", fmt::join(lines, "\n"));
    LoaderWorld game(Settings(false));
    const TorvaneDataLoader* loader = TorvaneDataLoader::Instance();
    EXPECT_EQ(loader->ConfigurationVersion(), each.configuration);
    EXPECT_EQ(loader->LocalizationVersion(), each.localization);
  }
}

TEST_F(ConfigurationDownload, ADamagedStoredArchiveFallsBackToTheBuiltInFile) {
  std::ofstream(folder_ / "data" / "config_v4.zip", std::ios::binary) << "PK damaged";
  EXPECT_EQ(VersionAtNextStart(), 1);
  std::string malformed = ConfigOfVersion(4);
  // The unknown car is put after the existing ones, so the loader has already read good entries
  // when it meets the bad one. The price check below shows that the built-in values are in use
  // after that.
  malformed.replace(malformed.find("</cars>"), 7, "<car id=\"Nope\"/></cars>");
  std::ofstream(folder_ / "data" / "config_v4.zip", std::ios::binary | std::ios::trunc) << Archive(malformed);
  LoaderWorld game(Settings(false));
  TorvaneDataLoader* loader = TorvaneDataLoader::Instance();
  EXPECT_EQ(loader->ConfigurationVersion(), 1) << "a half-read download is dropped whole";
  EXPECT_EQ(loader->GetPlayerData(CarId::Car_5_muscle).buyCost, 25) << "and the built-in file is read in full";
}

}  // namespace
}  // namespace torvane
