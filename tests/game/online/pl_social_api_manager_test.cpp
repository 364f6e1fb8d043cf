#include "game/online/pl_social_api_manager.h"

#include "engine/scene/node.h"
#include "game/online/play_fab_manager.h"
#include "game/online/torvane_pl_social_api_data.h"
#include "platform/local_cloud_backend.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

namespace {

class PlSocialApiManagerTest : public testing::Test {
 protected:
  PlSocialApiManagerTest() {
    PlayFabManager::ResetInstance();
    PlayFabManager::UseBackend(&cloud);
    PlayFabManager::UseDeviceId("device-test");
    engine::Node* node = world->CreateNode("SocialApi");
    social = node->Add<PlSocialApiManager>();
    data = node->Add<TorvanePlSocialApiData>();
    data->leaderboardIds = {"lb_europe", "lb_asia", "lb_ny", "lb_usa"};
    cloudManager = world->CreateNode("PlayFabManager")->Add<PlayFabManager>();
  }
  ~PlSocialApiManagerTest() override {
    PlayFabManager::UseBackend(nullptr);
    PlayFabManager::ResetInstance();
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) {
      cloud.Poll();
      world.Step();
    }
  }

  engine::testing::TestWorld world;
  platform::LocalCloudBackend cloud{""};
  PlSocialApiManager* social = nullptr;
  TorvanePlSocialApiData* data = nullptr;
  PlayFabManager* cloudManager = nullptr;
};

TEST_F(PlSocialApiManagerTest, InRunRequestReadsThatLocationsRowsAndTheSessionComesFromTheBackend) {
  Step(60);
  ASSERT_TRUE(cloudManager->IsLogin());
  EXPECT_EQ(social->UserLoginData().Id(), cloudManager->PlayFabID());
  EXPECT_EQ(social->UserLoginData().Type(), PlSocialApiUtils::LoginType::Guest);

  cloudManager->PostScore(4, 123456, 3);
  Step(20);
  // The rankings or the garage last showed Europe; a run in the USA must race the USA's board.
  cloudManager->GetLeaderBoard(1, [] {});
  social->GetScoresForIngame(data->GetLeaderboardId(3));
  EXPECT_TRUE(social->ScoresForIngameAreReady());
  const auto& rows = social->LastRequestedScores();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0]->Id(), social->UserLoginData().Id());
  EXPECT_EQ(rows[0]->Score(), 123456);
}

TEST_F(PlSocialApiManagerTest, ProfileDataTrimsNamesAndMapsLeaderboards) {
  struct Case {
    std::string text;
    int max;
    std::string expected;
  };
  for (const Case& c :
       {Case{"abcdefghijk", 10, "abcdefghijk"}, Case{"abcdefghijkl", 10, "abcdefghij..."}, Case{"", 10, ""}}) {
    EXPECT_EQ(TorvanePlSocialApiData::TrimStringAtMaxChars(c.text, c.max), c.expected) << c.text;
  }
  EXPECT_EQ(data->LocationOfLeaderboard("lb_ny"), 2);
  EXPECT_EQ(data->LocationOfLeaderboard("nope"), -1);
}

}  // namespace
