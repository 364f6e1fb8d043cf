/*
 * Puts the preferences store and the lock on its folder through the ways a save can go wrong: a
 * killed process, a full disk, a read-only folder, damaged files and a second process. The fixture
 * gives each test an empty folder, and Open creates or reopens the one file in it. Whatever could
 * harm the test runner, such as lost rights, file size limits or SIGKILL, happens in a forked
 * child that reports through its exit code. The parent then reopens the file and checks what
 * survived.
 */
#include "engine/io/preferences.h"
#include "engine/io/data_folder_lock.h"

#include "engine/base/log.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <thread>
#include <utility>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Runs the body in a forked child and returns its exit code; the child never returns into the test runner.
int InChild(const std::function<int()>& body) {
  const pid_t child = fork();
  // _exit skips exit handlers and destructors, so the child does not clean up the fixture or flush
  // output that belongs to the parent.
  if (child == 0) _exit(body());
  int status = 0;
  waitpid(child, &status, 0);
  // A child killed by a signal gives 128 plus its number, for example 137 for SIGKILL (9), so it
  // is not mistaken for the small codes that the bodies return.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class PreferencesTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run side by side apart. A forked child uses the path
    // already stored here, so it works in its parent's folder.
    folder_ = fs::temp_directory_path() / ("preferences-test-" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    Log::SetConsoleLevel(LogLevel::Error);
  }
  void TearDown() override {
    // A test that stops halfway may leave the folder read-only, and its files could then not be
    // removed.
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(folder_);
    Log::Reset();
  }

  std::string File() const { return (folder_ / "preferences.db").string(); }
  Preferences Open() const {
    Result<Preferences> preferences = Preferences::Open(File());
    // A failure is only recorded here, since ASSERT cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(preferences.Ok()) << preferences.Error();
    return std::move(preferences.Value());
  }
  std::vector<std::string> FilesNamed(const std::string& prefix) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with(prefix)) names.push_back(name);
    }
    return names;
  }

  fs::path folder_;
};

TEST_F(PreferencesTest, KeepsTypedValuesAcrossASaveAndOnlyThen) {
  {
    Preferences preferences = Open();
    preferences.SetInt("coins", -1250);
    preferences.SetFloat("volume", 0.35f);
    preferences.SetString("name", "Zoë \"fast\"");
    preferences.SetString("gone", "x");
    preferences.DeleteKey("gone");
    EXPECT_TRUE(preferences.HasKey("coins"));
    EXPECT_FALSE(preferences.HasKey("gone"));
    ASSERT_TRUE(preferences.Save().Ok());
    // Set after the save and lost when the block ends: destroying the object does not save.
    preferences.SetInt("unsaved", 1);
  }
  Preferences preferences = Open();
  EXPECT_EQ(preferences.GetInt("coins"), -1250);
  // Compared for exact equality: the float must come back as the same value, not merely a close
  // one.
  EXPECT_EQ(preferences.GetFloat("volume"), 0.35f);
  EXPECT_EQ(preferences.GetString("name"), "Zoë \"fast\"");
  EXPECT_FALSE(preferences.HasKey("gone"));
  EXPECT_FALSE(preferences.HasKey("unsaved"));
  // A key of another type reads as the fallback.
  EXPECT_EQ(preferences.GetInt("volume", 7), 7);
  EXPECT_EQ(preferences.GetString("coins", "none"), "none");

  // Reload throws away the unsaved 5 and brings back the saved -1250.
  preferences.SetInt("coins", 5);
  ASSERT_TRUE(preferences.Reload().Ok());
  EXPECT_EQ(preferences.GetInt("coins"), -1250);

  // After DeleteAll and a save, the file holds only what was set in between.
  preferences.DeleteAll();
  preferences.SetInt("fresh", 1);
  ASSERT_TRUE(preferences.Save().Ok());
  Preferences reopened = Open();
  EXPECT_FALSE(reopened.HasKey("coins"));
  EXPECT_EQ(reopened.GetInt("fresh"), 1);
}

// A child saves rounds of related values as fast as it can and is killed at a random moment, many times over. Every
// reopened file must hold one whole round, and the rounds must only move forward.
TEST_F(PreferencesTest, ASaveIsWholeOrAbsentWhenTheProcessIsKilled) {
  constexpr int kKills = 40;
  constexpr int kKeys = 30;
  // A fixed seed makes the delays repeat from run to run, though where a kill lands in a save
  // still depends on scheduling.
  std::mt19937 random(12345);
  int lastRound = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    // The child reports each finished save through a pipe, so that every kill falls after at least one of them.
    int saved[2];
    ASSERT_EQ(pipe2(saved, O_CLOEXEC), 0);
    const pid_t child = fork();
    if (child == 0) {
      close(saved[0]);
      // The parent never reads the pipe, so a blocking write would stop the child for good once it
      // filled up, and the later kills would no longer land within a save.
      fcntl(saved[1], F_SETFL, O_NONBLOCK);
      Result<DataFolderLock> lock = DataFolderLock::Acquire(folder_.string());
      if (!lock) _exit(3);
      Result<Preferences> preferences = Preferences::Open(File());
      if (!preferences) _exit(2);
      for (;;) {
        // Counts on from the last round in the file, so the rounds keep rising across children and
        // an older state would show as a step back.
        const int round = preferences->GetInt("round") + 1;
        preferences->SetInt("round", round);
        for (int k = 0; k < kKeys; ++k) {
          // Each value carries its round number and about 500 bytes. Thirty of them make a save
          // long enough to be cut, and a mix of two rounds would show in the prefixes.
          preferences->SetString(fmt::format("key{}", k), fmt::format("{}:{}", round, std::string(500, 'a' + k % 26)));
        }
        if (!preferences->Save()) _exit(4);
        if (write(saved[1], "s", 1) < 0) {
          // A full pipe only means the parent has heard enough.
        }
      }
    }
    // With the parent's copy of the write end closed, a child that dies early hangs up the pipe.
    // The poll then returns at once, and the check of the exit status below tells why the child
    // stopped.
    close(saved[1]);
    pollfd firstSave{saved[0], POLLIN, 0};
    ASSERT_EQ(poll(&firstSave, 1, 10'000), 1) << "the child saved nothing in 10 s";
    // Up to 20 ms more, so that the kills fall at different points of later saves.
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution(0, 20000)(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Kept open until the child is gone. Without a reader, its next write would raise SIGPIPE, and
    // that death would pass the check for a signal below.
    close(saved[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with " << WEXITSTATUS(status);

    // The killed holder's lock is gone with it.
    ASSERT_TRUE(DataFolderLock::Acquire(folder_.string()).Ok());
    Preferences preferences = Open();
    const int round = preferences.GetInt("round");
    ASSERT_GE(round, lastRound);
    for (int k = 0; k < kKeys && round > 0; ++k) {
      ASSERT_EQ(preferences.GetString(fmt::format("key{}", k)),
                fmt::format("{}:{}", round, std::string(500, 'a' + k % 26)))
          << "after kill " << kill;
    }
    lastRound = round;
  }
  // Every child finished at least one save before its kill, so 40 kills must have brought the
  // round to 40 or more.
  EXPECT_GE(lastRound, kKills);
  // A kill must not leave a file that counts as damaged, or the rounds above might have been read
  // from the backup.
  EXPECT_THAT(FilesNamed("preferences.db.damaged"), testing::IsEmpty());
}

TEST_F(PreferencesTest, AFullDiskIsReportedAndKeepsTheLastGoodSave) {
  {
    Preferences preferences = Open();
    preferences.SetString("profile", "good");
    ASSERT_TRUE(preferences.Save().Ok());
  }
  // The child's file size limit stands in for a full disk: writes past it fail as they would on one.
  const int code = InChild([&] {
    // Going over the file size limit raises SIGXFSZ, which ends a process by default. When it is
    // ignored, the write fails with an error instead, which Save can report.
    signal(SIGXFSZ, SIG_IGN);
    Result<Preferences> preferences = Preferences::Open(File());
    if (!preferences) return 2;
    // The limit is 64 KiB and the value set below is 1 MiB, so the save cannot fit. The file is
    // opened before the limit applies.
    const rlimit limit{64 * 1024, 64 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    // Changed in the same save as the value that does not fit, so it shows whether part of a
    // failed save gets through.
    preferences->SetString("profile", "half-written");
    preferences->SetString("huge", std::string(1 << 20, 'h'));
    const Status saved = preferences->Save();
    // The child returns 0 if all is well, 1 if the save succeeded or its error does not name the
    // file, 2 if the file did not open and 3 if the changes no longer count as unsaved. They must
    // still count, so that a later save can try again.
    if (saved.Ok() || saved.Error().find(File()) == std::string::npos) return 1;
    return preferences->HasUnsavedChanges() ? 0 : 3;
  });
  ASSERT_EQ(code, 0);
  Preferences preferences = Open();
  EXPECT_EQ(preferences.GetString("profile"), "good");
  EXPECT_FALSE(preferences.HasKey("huge"));
}

TEST_F(PreferencesTest, AReadOnlyFolderIsReportedAndKeepsTheLastGoodSave) {
  {
    Preferences preferences = Open();
    preferences.SetInt("level", 4);
    ASSERT_TRUE(preferences.Save().Ok());
  }
  // Root writes anywhere, so the child gives up root first when it has it.
  constexpr uid_t kNobody = 65534;
  if (geteuid() == 0) {
    // The files are handed over while the process is still root, so that the child can read them
    // as the other user.
    for (const auto& entry : fs::recursive_directory_iterator(folder_)) chown(entry.path().c_str(), kNobody, kNobody);
    ASSERT_EQ(chown(folder_.c_str(), kNobody, kNobody), 0);
  }
  // Without write permission on the folder, files in it can be read but none can be created,
  // renamed or removed.
  fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
  const int code = InChild([&] {
    // The group goes first: once setuid has given up root, the process may no longer change its
    // group.
    if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) return 5;
    // The game still starts there, and plays from the last save.
    if (!DataFolderLock::Acquire(folder_.string())) return 6;
    Result<Preferences> preferences = Preferences::Open(File());
    if (!preferences) return 2;
    if (preferences->GetInt("level") != 4) return 4;
    preferences->SetInt("level", 5);
    const Status saved = preferences->Save();
    return saved.Ok() ? 1 : 0;
  });
  fs::permissions(folder_, fs::perms::owner_all);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(Open().GetInt("level"), 4);
}

TEST_F(PreferencesTest, TellsTheDigestOfWhatItOpensAndOfEachSaveAsItBeginsAndCommits) {
  std::vector<std::pair<Preferences::SaveEvent, uint64_t>> told;
  // The observer belongs to the class, not to one object, so it is set before Open in order to
  // hear the Opened event too.
  Preferences::SetSaveObserver(
      [&told](Preferences::SaveEvent event, uint64_t digest) { told.emplace_back(event, digest); });
  using Event = Preferences::SaveEvent;
  uint64_t saved = 0;
  {
    Preferences preferences = Open();
    const uint64_t empty = preferences.Digest();
    preferences.SetInt("coins", 900);
    preferences.SetString("car", "owned");
    saved = preferences.Digest();
    ASSERT_TRUE(preferences.Save().Ok());
    EXPECT_TRUE(preferences.Save().Ok()) << "nothing to write: nothing told";
    // The second save has nothing to write and must tell nothing, so the list stays at three
    // events. Saving and Saved carry the same digest, the one read before the save.
    EXPECT_THAT(told, testing::ElementsAre(testing::Pair(Event::Opened, empty), testing::Pair(Event::Saving, saved),
                                           testing::Pair(Event::Saved, saved)));
    EXPECT_NE(saved, empty);
  }
  told.clear();
  Preferences again = Open();
  EXPECT_THAT(told, testing::ElementsAre(testing::Pair(Event::Opened, saved))) << "the file holds what was saved";
  // Replaces the integer 900 with the text "900". The digest has to take in the type, or the two
  // would look the same.
  again.SetString("coins", "900");
  EXPECT_NE(again.Digest(), saved) << "the same bytes of another type are another profile";
  // The observer holds a reference to the local list and would outlive it, so it is taken out
  // before the test returns.
  Preferences::SetSaveObserver({});
}

TEST_F(PreferencesTest, SetsADamagedFileAsideAndUsesTheBackup) {
  const struct {
    const char* name;
    std::function<void(const std::string&)> damage;
  } cases[] = {
      {"overwritten", [](const std::string& path) { std::ofstream(path, std::ios::trunc) << "not a database at all"; }},
      {"scribbled table page",
       [](const std::string& path) {
         std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
         // Leaves the first 4,104 bytes as they were and overwrites the next 1,000, so the file
         // still starts like a proper one and the damage shows only further in. The stream is
         // opened without truncating, so the rest stays too.
         file.seekp(4096 + 8);
         const std::string junk(1000, '\xa5');
         file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty folder, or the file set aside by the case before would spoil
    // the count of one.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    {
      Preferences preferences = Open();
      preferences.SetInt("coins", 900);
      preferences.SetString("car", "pickup");
      ASSERT_TRUE(preferences.Save().Ok());
    }
    c.damage(File());
    // Keeps the damaged bytes, to show below that setting the file aside preserves them exactly
    // and does not repair or cut them.
    std::ifstream damagedIn(File(), std::ios::binary);
    const std::string damaged((std::istreambuf_iterator<char>(damagedIn)), std::istreambuf_iterator<char>());

    Preferences preferences = Open();
    EXPECT_EQ(preferences.GetInt("coins"), 900);
    EXPECT_EQ(preferences.GetString("car"), "pickup");
    const std::vector<std::string> aside = FilesNamed("preferences.db.damaged-");
    // ASSERT, because the next lines use the first element.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_THAT(aside[0], testing::MatchesRegex(R"(preferences\.db\.damaged-[0-9]{8}-[0-9]{6})"));
    std::ifstream asideIn(folder_ / aside[0], std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(asideIn)), std::istreambuf_iterator<char>()), damaged);

    // The restored file is a real one again: it saves and reopens without more setting aside.
    preferences.SetInt("coins", 901);
    ASSERT_TRUE(preferences.Save().Ok());
    EXPECT_EQ(Open().GetInt("coins"), 901);
    EXPECT_EQ(FilesNamed("preferences.db.damaged-").size(), 1u);
  }
}

TEST_F(PreferencesTest, StartsEmptyWhenFileAndBackupAreBothDamaged) {
  {
    Preferences preferences = Open();
    preferences.SetInt("coins", 900);
    ASSERT_TRUE(preferences.Save().Ok());
  }
  std::ofstream(File(), std::ios::trunc) << "junk";
  std::ofstream(File() + ".backup", std::ios::trunc) << "junk too";
  Preferences preferences = Open();
  EXPECT_FALSE(preferences.HasKey("coins"));
  // The two prefixes do not overlap: the backup's name has ".backup" before ".damaged-", so each
  // line counts one file. A damaged backup is thus set aside as well, not overwritten.
  EXPECT_EQ(FilesNamed("preferences.db.damaged-").size(), 1u);
  EXPECT_EQ(FilesNamed("preferences.db.backup.damaged-").size(), 1u);
}

TEST_F(PreferencesTest, ASecondProcessIsRefusedTheDataFolder) {
  Result<DataFolderLock> lock = DataFolderLock::Acquire(folder_.string());
  ASSERT_TRUE(lock.Ok()) << lock.Error();
  // A real second process tries for the lock: 0 means that it got it, 1 that it was refused with a
  // message naming the holder, and 2 that the message was unclear. The holder is this test, the
  // child's parent, hence getppid.
  const auto tryInChild = [&] {
    return InChild([&] {
      Result<DataFolderLock> second = DataFolderLock::Acquire(folder_.string());
      if (second) return 0;
      const bool clear = second.Error().find("already in use") != std::string::npos &&
                         second.Error().find(std::to_string(getppid())) != std::string::npos;
      return clear ? 1 : 2;
    });
  };
  EXPECT_EQ(tryInChild(), 1);
  // Assigning a failure destroys the lock held in the result, which releases it. The second try
  // then succeeds.
  lock = Result<DataFolderLock>::Failure("released");
  EXPECT_EQ(tryInChild(), 0);
}

}  // namespace
}  // namespace engine
