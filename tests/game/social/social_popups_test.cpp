#include "engine/scene/node.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/social/ui_fb_request_login_popup.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

bool Names(const std::vector<std::string>& errors, const std::string& what) {
  for (const std::string& error : errors) {
    if (error.find("UIFBRequestLoginPopup") != std::string::npos && error.find(what) != std::string::npos) return true;
  }
  return false;
}

// A social popup shown where the shell's pieces are not: each missing one is named, and the popup does nothing,
// not even pay the diamonds of its log-in button, rather than pay and then fail to log in.
TEST(SocialPopups, ShownWithoutTheShellTheyNameWhatIsMissingAndStandDown) {
  PlayerPersistentData::ResetForTests();
  engine::testing::TestWorld world;
  const int diamonds = PlayerPersistentData::Instance()->Diamonds();
  engine::Node* node = world->CreateNode("FBLoginRequest");
  auto* popup = node->Add<UIFBRequestLoginPopup>();
  world.Step();

  EXPECT_EQ(world.errors.size(), 3u);
  for (const char* missing : {"UIManager", "UIRoot", "TorvaneUITransitionManager"})
    EXPECT_TRUE(Names(world.errors, missing)) << missing;

  popup->Signal_OnLoginWithRewardRelease(nullptr);
  popup->Signal_OnSkipRelease(nullptr);
  node->SetActive(false);
  node->SetActive(true);
  EXPECT_EQ(PlayerPersistentData::Instance()->Diamonds(), diamonds);
  EXPECT_EQ(world.errors.size(), 3u) << "each is reported once";
  PlayerPersistentData::ResetForTests();
}

}  // namespace
