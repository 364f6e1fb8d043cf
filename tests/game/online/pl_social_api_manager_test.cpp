/*
 * Checks that the social API manager and the cloud manager agree on the player and on the board
 * being raced, and that linking a social account gives its caller one answer. Both managers run in
 * a test world against a local backend; each frame polls the backend first and then steps the
 * world. The backend and the device id are static settings of the cloud manager, so they are set
 * before its component is made and the backend is cleared before it dies. A wrapper that can
 * swallow the link request covers the time-out.
 */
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
    // A destructor's body runs before the members go, so the static pointer is cleared while cloud
    // still exists. cloud is declared after world and is destroyed first; without this line the
    // pointer would name a dead backend while the world and its managers are torn down.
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
  // Two numberings meet here: the cloud manager counts locations from 1 and the profile data from
  // 0. Location 4, which got the score, is therefore index 3, lb_usa, while the list read just
  // before belongs to location 1. No frame runs before the readiness check, so the answer has to
  // come from rows the cloud manager already holds.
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
  // The maximum counts letters, and a text one letter over it is still returned whole: with a
  // maximum of 10, 11 letters stay as they are and 12 become the first 10 plus three dots. The
  // result can thus be longer than the maximum, 13 characters in that case.
  for (const Case& c :
       {Case{"abcdefghijk", 10, "abcdefghijk"}, Case{"abcdefghijkl", 10, "abcdefghij..."}, Case{"", 10, ""},
        // Letters of two bytes count once and are never cut in half.
        Case{"Zo\u00eb Zo\u00eb", 7, "Zo\u00eb Zo\u00eb"}, Case{"\u00e9\u00e9\u00e9\u00e9", 2, "\u00e9\u00e9..."},
        Case{"J\u00fcrgenJ\u00fcrgen", 8, "J\u00fcrgenJ\u00fc..."}}) {
    EXPECT_EQ(TorvanePlSocialApiData::TrimStringAtMaxChars(c.text, c.max), c.expected) << c.text;
  }
  EXPECT_EQ(data->LocationOfLeaderboard("lb_ny"), 2);
  EXPECT_EQ(data->LocationOfLeaderboard("nope"), -1);
}

}  // namespace

namespace {

/// The local backend, except that linking a social account can be made to hang: the bind never starts.
class HangingLinkCloud final : public platform::CloudBackend {
 public:
  void LoginWithCustomId(const std::string& id, std::function<void(const platform::CloudLoginResult&)> result,
                         Fail error) override {
    local.LoginWithCustomId(id, std::move(result), std::move(error));
  }
  void LoginWithSocialToken(const std::string& token, std::function<void(const platform::CloudLoginResult&)> result,
                            Fail error) override {
    local.LoginWithSocialToken(token, std::move(result), std::move(error));
  }
  void LinkSocialAccount(const std::string& token, Done result, Fail error) override {
    // With the flag set both callbacks are dropped here, so the caller hears neither success nor
    // failure, and its own time-out has to end the wait.
    if (!hangLink) local.LinkSocialAccount(token, std::move(result), std::move(error));
  }
  void GetPlayerProfile(const std::string& id, std::function<void(const platform::CloudProfile&)> result,
                        Fail error) override {
    local.GetPlayerProfile(id, std::move(result), std::move(error));
  }
  void UpdateDisplayName(const std::string& name, Done result, Fail error) override {
    local.UpdateDisplayName(name, std::move(result), std::move(error));
  }
  void UpdateAvatarUrl(const std::string& url, Done result, Fail error) override {
    local.UpdateAvatarUrl(url, std::move(result), std::move(error));
  }
  void UpdateStatistics(const std::vector<platform::CloudStatistic>& statistics, Done result, Fail error) override {
    local.UpdateStatistics(statistics, std::move(result), std::move(error));
  }
  void GetLeaderboard(const std::string& statistic, int32_t start, int32_t count,
                      std::function<void(const std::vector<platform::CloudLeaderboardEntry>&)> result,
                      Fail error) override {
    local.GetLeaderboard(statistic, start, count, std::move(result), std::move(error));
  }
  void GetLeaderboardAroundPlayer(const std::string& statistic, int32_t count,
                                  std::function<void(const std::vector<platform::CloudLeaderboardEntry>&)> result,
                                  Fail error) override {
    local.GetLeaderboardAroundPlayer(statistic, count, std::move(result), std::move(error));
  }
  void WritePlayerEvent(const std::string& name, const std::map<std::string, std::string>& body, Fail error) override {
    local.WritePlayerEvent(name, body, std::move(error));
  }
  // The test polls the wrapper, so without this line the inner backend would not be polled at all.
  void Poll() override { local.Poll(); }

  bool hangLink = false;
  platform::LocalCloudBackend local{""};
};

TEST(PlSocialApiManagerBind, SocialLogInAnswersOnceWithTheBindAndAHangingBindFailsAfterTheTimeOut) {
  for (const bool hang : {false, true}) {
    SCOPED_TRACE(hang ? "the link hangs" : "the link answers");
    engine::testing::TestWorld world;
    HangingLinkCloud cloud;
    PlayFabManager::ResetInstance();
    PlayFabManager::UseBackend(&cloud);
    PlayFabManager::UseDeviceId("device-bind");
    engine::Node* node = world->CreateNode("SocialApi");
    PlSocialApiManager* social = node->Add<PlSocialApiManager>();
    node->Add<TorvanePlSocialApiData>()->leaderboardIds = {"lb_europe", "lb_asia", "lb_ny", "lb_usa"};
    PlayFabManager* cloudManager = world->CreateNode("PlayFabManager")->Add<PlayFabManager>();
    auto step = [&](double seconds) {
      for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
        cloud.Poll();
        world.Step();
      }
    };
    step(1);
    ASSERT_TRUE(cloudManager->IsLogin());

    cloud.hangLink = hang;
    std::vector<bool> answers;
    social->LoginWithFacebook("network-token", [&answers](bool success) { answers.push_back(success); });
    step(1);
    if (hang) {
      EXPECT_TRUE(answers.empty());
      // One second has passed since the request, so this step ends one second beyond the time-out.
      // The lone false shows that the manager gives up by itself.
      step(PlSocialApiManager::kFacebookBindTimeoutSeconds);
      EXPECT_EQ(answers, std::vector<bool>{false});
    } else {
      EXPECT_EQ(answers, std::vector<bool>{true});
    }
    // A second answer would show here: in the round where the link answers, the time-out also
    // passes after the bind has reported, and it must stay silent.
    step(PlSocialApiManager::kFacebookBindTimeoutSeconds + 1);
    EXPECT_EQ(answers.size(), 1u) << "the outcome is told once";
    PlayFabManager::UseBackend(nullptr);
    PlayFabManager::ResetInstance();
  }
}

}  // namespace
