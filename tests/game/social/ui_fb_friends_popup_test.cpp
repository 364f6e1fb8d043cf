/*
 * Loads the friends popup from built content and checks its invite list against scripted replies.
 * The fixture starts the Facebook manager and then the popup; a test logs in with a chosen list,
 * and Answer alternates replies and frames so that the rows can appear. Rows then reads names and
 * heights from the scene, which lets two ways of building the list be compared.
 */
#include "game/social/ui_fb_friends_popup.h"

#include "engine/scene/node.h"
#include "game/social/torvane_facebook_manager.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/scroller/ui_scroller.h"
#include "game/ui/text/ui_text_field.h"
#include "platform/scripted_social_network.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string BakedContent() {
  if (const char* content = std::getenv("TORVANE_CONTENT")) return content;
  return "build/release/content";
}

engine::Json Friend(const std::string& id, const std::string& name) {
  return engine::Json::Object({{"id", id}, {"name", name}});
}

/// The shipped friends popup, shown, over a social network that the player logs in to once it lists the friends to
/// invite (the list is fetched at the log-in).
class FriendsPopupTest : public testing::Test {
 protected:
  explicit FriendsPopupTest() {
    network.graph["/me"] = {.result = engine::Json::Object({{"name", "Ada"}})};
    network.graph["/me/picture?g&width=58&height=58"] = {.image = engine::Image(58, 58)};
    TorvaneFacebookManager::UseSettings({.network = &network, .appId = "app"});
    social = world->CreateNode("TorvaneFacebookManager")->Add<TorvaneFacebookManager>();
    social->InitFacebook();
    Answer();
    world->CreateNode("UIManager")->Add<UIManager>();  // the popup's manager
    // The prefab may fail to load; popup then stays null, so each test asserts on it first.
    popupNode = world->Instantiate("prefabs/ui/social/fb_friends_popup.xml");
    if (popupNode) popupNode->SetActive(true);
    popup = popupNode ? popupNode->Get<UIFBFriendsPopup>() : nullptr;
  }
  // The settings hold the address of the network member. They are cleared here because a
  // destructor's body runs before the members are destroyed.
  ~FriendsPopupTest() override { TorvaneFacebookManager::UseSettings({}); }

  void LogInWithInvitable(std::vector<engine::Json> friends) {
    network.graph["/me/invitable_friends"] = {.result = engine::Json::Object({{"data", engine::Json::Array(friends)}})};
    social->Login({}, {}, {});
    Answer();
  }
  void Answer() {
    // Several rounds, as handling one reply can send the next request, which only a later
    // AnswerAll can serve.
    for (int i = 0; i < 5; ++i) {
      network.AnswerAll();
      world.Step();
    }
  }
  /// The names the invite rows show, in their order, with each row's height in its scroller.
  std::vector<std::pair<std::string, float>> Rows() const {
    std::vector<std::pair<std::string, float>> rows;
    const engine::Node* scroller = popup->inviteScroller->GetNode();
    for (const engine::Ref<engine::Node>& row : popup->InviteRows()) {
      const UITextField* name = row->FindChild("player_name")->Get<UITextField>();
      // Measured in the scroller's own space, so where the popup stands in the world doesn't
      // matter.
      rows.emplace_back(name->text, scroller->InverseTransformPoint(row->Position()).y);
    }
    return rows;
  }

  engine::testing::TestWorld world{BakedContent()};
  platform::ScriptedSocialNetwork network;
  TorvaneFacebookManager* social = nullptr;
  engine::Node* popupNode = nullptr;
  UIFBFriendsPopup* popup = nullptr;
};

TEST_F(FriendsPopupTest, TheInviteListBuiltAtOnceHoldsEveryFriendFilledAsTheListBuiltRowByRow) {
  ASSERT_NE(popup, nullptr);
  LogInWithInvitable({Friend("i1", "Di"), Friend("i2", "Ed"), Friend("i3", "Flo"), Friend("i4", "Gus")});
  popup->GoToTab(static_cast<int>(UIFBFriendsPopup::FBPopupTab::Invite));
  Answer();
  // Copies of names and heights, which outlast the rows that DestroyScroller takes away.
  const auto byRows = Rows();
  ASSERT_EQ(byRows.size(), 4u);

  popup->DestroyScroller();
  popup->ShowInvitableFriends_old();
  network.AnswerAll();
  // The list's answer lands within a frame or two; every row comes with it, none a frame later.
  size_t first = 0;
  // Stops at the first frame that shows rows, so first is the count at that moment: a list growing
  // row by row would give 1 here, not 4.
  for (int frame = 0; frame < 5 && first == 0; ++frame) {
    world.Step();
    first = popup->InviteRows().size();
    network.AnswerAll();
  }
  EXPECT_EQ(first, 4u);
  const auto atOnce = Rows();
  ASSERT_EQ(atOnce.size(), byRows.size());
  for (size_t i = 0; i < atOnce.size(); ++i) {
    EXPECT_EQ(atOnce[i].first, byRows[i].first) << i;
    EXPECT_NEAR(atOnce[i].second, -UIFBFriendsPopup::kRowPitch * static_cast<float>(i), 1e-4f) << i;
    EXPECT_NE(popup->InviteRows()[i]->Get<UIFBFriendsPopup::FacebookInviteData>(), nullptr) << i;
  }
  EXPECT_FALSE(popup->stillLoading->ActiveSelf());
  EXPECT_FALSE(popup->noScrollerItem->ActiveSelf());
}

TEST_F(FriendsPopupTest, TheInviteListBuiltAtOnceSaysSoWhenNobodyIsLeftToInvite) {
  ASSERT_NE(popup, nullptr);
  // The reply still holds a data array, only an empty one: the request has been answered, so the
  // loading sign must go and the empty notice take its place.
  LogInWithInvitable({});
  popup->ShowInvitableFriends_old();
  Answer();
  EXPECT_TRUE(popup->InviteRows().empty());
  EXPECT_FALSE(popup->stillLoading->ActiveSelf());
  EXPECT_TRUE(popup->noScrollerItem->ActiveSelf());
}

}  // namespace
