/*
 * Exercises the file-backed cloud backend through its callbacks: requests are made first and their
 * answers arrive in a later Poll. The helpers join a request with its Poll, so a test can treat it
 * as a plain call. Every test starts without a save file, because the folder, named after the
 * process, is removed before and after it. A restart is played by making a second backend on the
 * same file.
 */
#include "platform/local_cloud_backend.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace platform {
namespace {

namespace fs = std::filesystem;

class LocalCloudBackendTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("cloud-test-" + std::to_string(getpid()));
    fs::remove_all(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string File() const { return (folder_ / "cloud.txt").string(); }

  // The callback writes into a local, so Poll has to run before the return. A failed log-in is
  // ignored here and shows as an empty id.
  static std::string Login(LocalCloudBackend& cloud, const std::string& device) {
    std::string id;
    cloud.LoginWithCustomId(
        device, [&](const CloudLoginResult& r) { id = r.playerId; }, [](const std::string&) {});
    EXPECT_TRUE(id.empty()) << "answers wait for the next poll";
    cloud.Poll();
    return id;
  }
  // An error leaves the list empty, so callers check the size before they look at a row.
  static std::vector<CloudLeaderboardEntry> Top(LocalCloudBackend& cloud, const std::string& statistic, int count) {
    std::vector<CloudLeaderboardEntry> rows;
    cloud.GetLeaderboard(
        statistic, 0, count, [&](const std::vector<CloudLeaderboardEntry>& r) { rows = r; }, [](const std::string&) {});
    cloud.Poll();
    return rows;
  }
  static void Post(LocalCloudBackend& cloud, std::vector<CloudStatistic> statistics) {
    bool done = false;
    cloud.UpdateStatistics(
        statistics, [&] { done = true; }, [](const std::string&) {});
    cloud.Poll();
    EXPECT_TRUE(done);
  }

  fs::path folder_;
};

TEST_F(LocalCloudBackendTest, SeedsRivalsOnEveryBoardBestFirst) {
  LocalCloudBackend cloud(File());
  for (const char* board : {"MAP_1", "MAP_2", "MAP_3", "MAP_4"}) {
    const auto rows = Top(cloud, board, 100);
    // Nobody has logged in, so the board holds just its 15 rivals although 100 rows were asked
    // for. The assertion also guards back() below against an empty list.
    ASSERT_EQ(rows.size(), 15u) << board;
    EXPECT_GE(rows.back().value, 300) << "the weakest rival has a few hundred metres";
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].position, static_cast<int32_t>(i));
      EXPECT_FALSE(rows[i].displayName.empty());
      ASSERT_EQ(rows[i].linkedAccounts.size(), 2u) << "a device and the social network";
      EXPECT_TRUE(rows[i].linkedAccounts[1].platformUserId.starts_with("local-rival-"));
      EXPECT_TRUE(rows[i].statistics.contains("LEVEL"));
      // The first row has nothing before it, and `i - 1` would wrap around at zero. Equal
      // neighbours are allowed.
      if (i > 0) {
        EXPECT_GE(rows[i - 1].value, rows[i].value);
      }
    }
  }
}

TEST_F(LocalCloudBackendTest, KeepsBestDistanceAndLatestLevelAcrossRestarts) {
  std::string me;
  {
    // The inner scope ends the first backend before the second one opens the same file.
    LocalCloudBackend cloud(File());
    me = Login(cloud, "device-a");
    ASSERT_FALSE(me.empty());
    Post(cloud, {{"MAP_2", 900}, {"LEVEL", 7}});
    // Both values are lower than before, which tells the two rules apart: the distance stays at
    // its best of 900, the level follows the latest post down to 5.
    Post(cloud, {{"MAP_2", 400}, {"LEVEL", 5}});
    bool named = false;
    cloud.UpdateDisplayName(
        "Guest 12", [&] { named = true; }, [](const std::string&) {});
    cloud.Poll();
    EXPECT_TRUE(named);
  }
  LocalCloudBackend again(File());
  EXPECT_EQ(Login(again, "device-a"), me) << "the device finds its account again";
  EXPECT_NE(Login(again, "device-b"), me);
  // The log-in of device-b changed the current player, and the request around the player below
  // must centre on device-a's account.
  Login(again, "device-a");
  const auto rows = Top(again, "MAP_2", 100);
  // 15 rivals and one own row; device-b posted no distance and so has no row.
  ASSERT_EQ(rows.size(), 16u) << "the rivals were not seeded twice";
  auto own = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.playerId == me; });
  ASSERT_NE(own, rows.end());
  EXPECT_EQ(own->value, 900);
  EXPECT_EQ(own->statistics.at("LEVEL"), 5);
  EXPECT_EQ(own->displayName, "Guest 12");

  std::vector<CloudLeaderboardEntry> around;
  again.GetLeaderboardAroundPlayer(
      "MAP_2", 5, [&](const std::vector<CloudLeaderboardEntry>& r) { around = r; }, [](const std::string&) {});
  again.Poll();
  ASSERT_EQ(around.size(), 5u);
  EXPECT_TRUE(std::any_of(around.begin(), around.end(), [&](const auto& r) { return r.playerId == me; }));
}

TEST_F(LocalCloudBackendTest, FailuresEndInTheErrorCallback) {
  LocalCloudBackend cloud("");
  int errors = 0;
  auto fail = [&](const std::string& report) {
    EXPECT_FALSE(report.empty());
    ++errors;
  };
  // Nobody is logged in yet, so there is no player to post for or to centre a board on. Each
  // request must end in `fail`, and one Poll delivers all three reports.
  cloud.UpdateStatistics(
      {{"MAP_1", 5}}, [] { FAIL(); }, fail);
  cloud.GetLeaderboardAroundPlayer(
      "MAP_1", 5, [](const auto&) { FAIL(); }, fail);
  cloud.LoginWithCustomId(
      "", [](const auto&) { FAIL(); }, fail);
  cloud.Poll();
  EXPECT_EQ(errors, 3);

  // A social account that another player owns cannot be linked; its own log-in lands in that player's account.
  std::string social;
  // Not polled here: the Poll inside Login delivers this answer as well. The order matters, since
  // device-a has to be the current player when the link is tried.
  cloud.LoginWithSocialToken(
      "fb-1", [&](const CloudLoginResult& r) { social = r.playerId; }, fail);
  Login(cloud, "device-a");
  cloud.LinkSocialAccount(
      "fb-1", [] { FAIL(); }, fail);
  cloud.Poll();
  // The refused link adds one to the three earlier errors.
  EXPECT_EQ(errors, 4);
  std::string again;
  cloud.LoginWithSocialToken(
      "fb-1", [&](const CloudLoginResult& r) { again = r.playerId; }, fail);
  cloud.Poll();
  EXPECT_EQ(again, social);
}

}  // namespace
}  // namespace platform
