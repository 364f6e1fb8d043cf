/*
 * Runs the cloud manager against a backend in the same process and checks log-in, posted scores,
 * the merged rows of a leaderboard, refreshes and players' pictures. The manager takes its backend
 * and device id through static calls, which must come before its component is made. Answers arrive
 * as frames pass, each frame polling the backend and then stepping the world, so a test steps
 * enough frames before it looks. A read of a location already held calls back inside the call,
 * while one made during a refresh waits.
 */
#include "game/online/play_fab_manager.h"

#include "engine/render/sprite.h"
#include "engine/scene/node.h"
#include "game/social/torvane_facebook_manager.h"
#include "platform/local_cloud_backend.h"
#include "platform/scripted_social_network.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

namespace {

using PlSocialApiUtils::LoginType;

/// The manager against the in-process backend, which the fixture polls once a frame as the app does.
class PlayFabManagerTest : public testing::Test {
 protected:
  PlayFabManagerTest() {
    PlayFabManager::ResetInstance();
    PlayFabManager::UseBackend(&cloud);
    PlayFabManager::UseDeviceId("device-test");
  }
  ~PlayFabManagerTest() override {
    PlayFabManager::UseBackend(nullptr);
    PlayFabManager::ResetInstance();
  }

  void Step(int frames) {
    for (int i = 0; i < frames; ++i) {
      cloud.Poll();
      world.Step();
    }
  }
  /// Logs in and lets the warm-up read all four locations.
  PlayFabManager* Start() {
    auto* manager = world->CreateNode("PlayFabManager")->Add<PlayFabManager>();
    // Sixty frames, one second, are enough for the log-in and the reads that follow it. Both flags
    // matter: being logged in does not yet mean that the warm-up is over, and a page request made
    // during it would wait.
    Step(60);
    EXPECT_TRUE(manager->IsLogin());
    EXPECT_FALSE(manager->IsUpdating());
    return manager;
  }

  engine::testing::TestWorld world;
  platform::LocalCloudBackend cloud{""};
};

TEST_F(PlayFabManagerTest, GuestNameIsTheSumOfCodeUnits) {
  // 97 + 98 + 99 = 294. The sum runs over decoded text, not bytes: the two bytes C3 A9 are one
  // letter and give 233, where adding the bytes would give 195 + 169 = 364.
  EXPECT_EQ(PlayFabManager::GetNameByID("abc"), "Guest 294");
  EXPECT_EQ(PlayFabManager::GetNameByID(""), "Guest 0");
  EXPECT_EQ(PlayFabManager::GetNameByID("\xC3\xA9"), "Guest 233");  // one code unit, 0xE9
}

TEST_F(PlayFabManagerTest, FreshAccountGetsGuestNameAndTheLoginRecord) {
  PlayFabManager* manager = Start();
  const std::string id = manager->PlayFabID();
  ASSERT_FALSE(id.empty());
  EXPECT_EQ(manager->PlayFabName(), PlayFabManager::GetNameByID(id));
  EXPECT_EQ(manager->Avatar(), "null");
  const auto& record = manager->LoginRecord();
  EXPECT_EQ(record.Id(), id);
  EXPECT_EQ(record.Token(), id);
  EXPECT_EQ(record.Expires(), 2147483647);
  EXPECT_EQ(record.Type(), LoginType::Guest);
  // The warm-up has read all four locations' two lists.
  for (int map = 1; map <= 4; ++map) {
    ASSERT_NE(manager->GetScoreLBStage(map, true), nullptr) << map;
    EXPECT_EQ(manager->GetScoreLBStage(map, true)->size(), 10u);
    ASSERT_NE(manager->GetScoreLBStage(map, false), nullptr);
  }
}

TEST_F(PlayFabManagerTest, PostedScoreShowsAmongTheRivalsOnce) {
  PlayFabManager* manager = Start();
  // Better than every seeded rival: the player leads the board and is in both lists, listed once.
  manager->PostScore(2, 50000, 7);
  Step(20);
  bool called = false;
  manager->GetLeaderBoard(2, [&] { called = true; });
  ASSERT_TRUE(called);
  // A reference, not a copy: the manager fills the same list again on the next read, so the later
  // checks on location 3 see the new rows through this name.
  const auto& rows = manager->Scores();
  ASSERT_EQ(rows.size(), 10u) << "the top ten; the rows around the player are all among them";
  EXPECT_EQ(rows[0]->Id(), manager->PlayFabID());
  EXPECT_EQ(rows[0]->Score(), 50000);
  EXPECT_EQ(rows[0]->Rank(), 1);
  EXPECT_EQ(rows[0]->Level(), 7);
  EXPECT_EQ(rows[0]->Country(), "US");
  EXPECT_EQ(rows[0]->GetLoginType(), LoginType::Guest);
  EXPECT_EQ(rows[0]->LoginTypeId(), "device-test");
  for (size_t i = 1; i < rows.size(); ++i) EXPECT_EQ(rows[i]->Rank(), static_cast<int64_t>(i) + 1);

  // A weak score on another board: the top ten, then the rows around the player that the top lacks.
  manager->PostScore(3, 1, 2);
  Step(20);
  manager->GetLeaderBoard(3, [] {});
  // Ten rows come from the top and five from around the player, who is last at rank 16. Fifteen
  // rows that end at rank 16 mean that the merged list can have a gap, so a row's index plus one
  // is not always its rank.
  ASSERT_EQ(rows.size(), 15u);
  EXPECT_EQ(rows.back()->Id(), manager->PlayFabID());
  EXPECT_EQ(rows.back()->Rank(), 16);
}

TEST_F(PlayFabManagerTest, RowsFollowTheEntrysLinkedAccounts) {
  // The backend's positions count from 0 and ranks from 1, so position 4 becomes rank 5. Without a
  // display name the name is made from the id, and without a linked account the row is a guest's,
  // with an empty login id.
  platform::CloudLeaderboardEntry entry{.playerId = "abc", .position = 4, .value = 1200};
  auto row = PlayFabManager::MakeRow(entry);
  EXPECT_EQ(row->Name(), "Guest 294");
  EXPECT_EQ(row->Rank(), 5);
  EXPECT_EQ(row->Level(), 1) << "no LEVEL statistic";
  EXPECT_EQ(row->GetLoginType(), LoginType::Guest);
  EXPECT_EQ(row->LoginTypeId(), "");

  entry.displayName = "Mara";
  entry.linkedAccounts = {{"device"}, {"fb-9"}, {"other"}};
  entry.statistics["LEVEL"] = 12;
  row = PlayFabManager::MakeRow(entry);
  EXPECT_EQ(row->Name(), "Mara");
  EXPECT_EQ(row->GetLoginType(), LoginType::Facebook);
  EXPECT_EQ(row->LoginTypeId(), "fb-9");
  EXPECT_EQ(row->Level(), 12);
}

TEST_F(PlayFabManagerTest, WithoutBackendNothingIsPostedAndPagesAreAnsweredAtOnce) {
  PlayFabManager::UseBackend(nullptr);
  auto* manager = world->CreateNode("PlayFabManager")->Add<PlayFabManager>();
  Step(10);
  EXPECT_FALSE(manager->IsLogin());
  manager->PostScore(1, 500, 3);
  bool called = false;
  manager->GetLeaderBoard(1, [&] { called = true; });
  EXPECT_TRUE(called);
  EXPECT_TRUE(manager->Scores().empty());
  EXPECT_TRUE(world.errors.empty());
}

TEST_F(PlayFabManagerTest, PageRequestDuringRefreshWaitsForIt) {
  PlayFabManager* manager = Start();
  manager->SetMissionNeedUpdate(1);
  manager->SetNeedToUpdateStageLeaderBoard(true);
  Step(1);
  ASSERT_TRUE(manager->IsUpdating());
  bool called = false;
  manager->GetLeaderBoard(1, [&] { called = true; });
  // Thirty frames are half a second, and the request is still waiting; the 450 frames after them
  // add 7.5 s, enough for a retry to find the refresh over.
  Step(30);
  EXPECT_FALSE(called) << "the retry waits its period of scaled time";
  Step(450);
  EXPECT_TRUE(called);
  EXPECT_EQ(manager->Scores().size(), 15u);
}

TEST_F(PlayFabManagerTest, PlayersPicturesAreFetchedOnceCutToTheirSquareAndHandedOverAtOnceWhenCached) {
  platform::ScriptedSocialNetwork network;
  network.pictureBase = "pics/";
  network.pictures["pics/f1/picture?width=58&height=58"] = engine::Image(64, 64);
  TorvaneFacebookManager::UseSettings({.network = &network});
  auto* manager = world->CreateNode("PlayFabManager")->Add<PlayFabManager>();
  int answers = 0;
  manager->GetFbIcon("f1", [&](const social::Picture&) { ++answers; });
  network.AnswerAll();
  EXPECT_TRUE(network.calls.empty()) << "logged out, nothing is fetched";
  Step(60);
  ASSERT_TRUE(manager->IsLogin());

  social::Picture received;
  manager->GetFbIcon("f1", [&](const social::Picture& picture) { received = picture; });
  manager->GetFbIcon("nobody", [&](const social::Picture&) { ++answers; });
  for (int i = 0; i < 3; ++i) {
    network.AnswerAll();
    Step(1);
  }
  ASSERT_NE(received, nullptr);
  EXPECT_EQ(received->rect.z, 58) << "the square at the origin of a larger picture";
  EXPECT_EQ(received->rect.w, 58);
  // The zero covers two requests: the one made before the log-in, which was dropped without a
  // fetch, and the failed one for nobody.
  EXPECT_EQ(answers, 0) << "a failed download calls nobody back";
  EXPECT_EQ(manager->CachedFbIcon("nobody"), nullptr);

  const size_t fetches = network.calls.size();
  social::Picture again;
  manager->GetFbIcon("f1", [&](const social::Picture& picture) { again = picture; });
  EXPECT_EQ(again, received) << "a cached picture comes before the call returns";
  EXPECT_EQ(network.calls.size(), fetches);

  // A leaderboard read asks for its social players' pictures at once, before any page or run draws them.
  manager->GetLeaderBoard(1, [] {});
  size_t socialRows = 0;
  for (const auto& row : manager->Scores()) socialRows += row->GetLoginType() == LoginType::Facebook;
  EXPECT_GT(socialRows, 0u);
  EXPECT_EQ(network.calls.size(), fetches + socialRows);
  // The settings hold the address of a local object, so they are replaced before it goes out of
  // scope.
  TorvaneFacebookManager::UseSettings({});
}

}  // namespace
