// How often the garage invites a player to log in with the social network: the counters saved after each return.
#include "game/social/torvane_fb_login_popup_manager.h"

#include "engine/scene/node.h"
#include "game/core/app/test_services.h"
#include "game/core/prefs/encrypted_player_prefs.h"
#include "game/social/torvane_facebook_manager.h"
#include "platform/scripted_social_network.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Pacing = TorvaneFBLoginPopupManager;

/// The saved counters after a check: threshold, skips, popups shown, popups counted at the choice.
std::array<int, 4> Counters() {
  return {EncryptedPlayerPrefs::GetInt(Pacing::kShowFBPopupCounter, -9),
          EncryptedPlayerPrefs::GetInt(Pacing::kShowFBPopupKey, -9),
          EncryptedPlayerPrefs::GetInt(Pacing::kTotalShownCounter, -9),
          EncryptedPlayerPrefs::GetInt(Pacing::kShowFBFirstTime, -9)};
}

class LoginPopupPacing : public testing::Test {
 protected:
  LoginPopupPacing() {
    TorvaneFacebookManager::UseSettings({.network = &network});
    social = world->CreateNode("TorvaneFacebookManager")->Add<TorvaneFacebookManager>();
    social->InitFacebook();
    network.AnswerAll();
    world.Step();
    pacing = world->CreateNode("TorvaneFBLoginPopupManager")->Add<TorvaneFBLoginPopupManager>();
  }
  ~LoginPopupPacing() override { TorvaneFacebookManager::UseSettings({}); }

  /// A return to the garage from a run.
  void Return() {
    pacing->justEnteredInGarage = true;
    pacing->CheckFBPopupCanShow(false);
    pacing->justEnteredInGarage = false;
  }

  torvane::testing::TestServices services;
  engine::testing::TestWorld world;
  platform::ScriptedSocialNetwork network;
  TorvaneFacebookManager* social = nullptr;
  TorvaneFBLoginPopupManager* pacing = nullptr;
};

TEST_F(LoginPopupPacing, APlayerWhoNeverLogsInIsAskedThreeTimesAfterTheFirstEntryAndASkip) {
  pacing->CheckFBPopupCanShow(false);
  EXPECT_EQ(EncryptedPlayerPrefs::GetInt(Pacing::kFirstTimeEnteredKey, 0), 0) << "an entry from the title page";

  Return();
  EXPECT_EQ(EncryptedPlayerPrefs::GetInt(Pacing::kFirstTimeEnteredKey, 0), 1) << "the first return starts the bonus";
  EXPECT_EQ(Counters(), (std::array<int, 4>{-9, -9, -9, -9})) << "and shows no popup";

  // With the default configuration (1, 1, 3): one skip, then a popup on each return until three were shown.
  const std::array<std::array<int, 4>, 5> after{{
      {-9, 1, -9, -9},
      {0, 0, 1, 1},
      {0, 0, 2, 2},
      {0, 0, 3, 3},
      {0, 1, 3, 3},
  }};
  for (size_t i = 0; i < after.size(); ++i) {
    Return();
    EXPECT_EQ(Counters(), after[i]) << "return " << i + 2;
  }
}

TEST_F(LoginPopupPacing, ALoggedInPlayerRestartsTheCountsButNotTheShowings) {
  Return();
  Return();
  Return();
  ASSERT_EQ(Counters(), (std::array<int, 4>{0, 0, 1, 1}));
  network.ScriptLogin(true);
  social->Login([] {}, [] {}, [] {});
  network.AnswerAll();
  world.Step();
  ASSERT_TRUE(social->IsLoggedIn());
  Return();
  EXPECT_EQ(Counters(), (std::array<int, 4>{1, 0, 1, 1}));
}

}  // namespace
