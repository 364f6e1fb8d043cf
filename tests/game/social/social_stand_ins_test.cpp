// The social parts that the game's own run leaves unused: the fake social-network adapter, the native feed story
// and short message, the news counters, the empty platform facade and its popup.
#include "engine/scene/node.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/core/app/app_services.h"
#include "game/social/fake_facebook_implementation.h"
#include "game/social/torvane_facebook_manager.h"
#include "game/social/torvane_feeds.h"
#include "game/social/torvane_news_integration.h"
#include "game/social/torvane_social.h"
#include "game/social/ui_game_center_popup.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/manager/ui_popup.h"
#include "platform/local_native_helpers.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Looks a text up as the expected strings need it. With no loader the key itself is returned, so
// the comparisons hold with or without loaded texts.
std::string Text(std::string_view key) {
  const TorvaneDataLoader* loader = TorvaneDataLoader::Instance();
  return loader ? loader->GetLocaleString(key) : std::string(key);
}

TEST(FakeFacebookImplementation, AnswersAtOnceAsALoggedInEmptyProfileAndInvitesSucceedHalfASecondLater) {
  engine::testing::TestWorld world;
  auto* fake = world->CreateNode("Fake")->Add<FakeFacebookImplementation>();
  std::vector<std::string> heard;
  fake->InitFb(
      "app", [&] { heard.push_back("init with user"); }, [&] { heard.push_back("init without user"); });
  fake->Login(
      "user_friends", [&] { heard.push_back("logged in"); }, [&] { heard.push_back("failed"); },
      [&] { heard.push_back("error"); });
  // No world step runs before the check below, so the three answers must arrive inside the calls
  // themselves, in call order.
  fake->Feed("", "link", "name", "caption", "text", "", "", "name", "link", "", {},
             [&](bool posted) { heard.push_back(posted ? "posted" : "not posted"); });
  // Started without a user, though it reports one logged in.
  EXPECT_EQ(heard, (std::vector<std::string>{"init without user", "logged in", "not posted"}));
  EXPECT_TRUE(fake->IsInitialized() && fake->IsLoggedIn());
  EXPECT_EQ(fake->UserId(), "");
  EXPECT_TRUE(fake->FriendsDictionary().empty());

  std::vector<std::string> invitable;
  // The list is used inside the callback and checked right after the call, so the answer has to be
  // immediate and not null.
  fake->RequestInvitableFriends([&](const social::InvitableFriendList* list) {
    for (const social::InvitableFriendPtr& person : *list) invitable.push_back(person->Id() + "/" + person->Name());
  });
  EXPECT_EQ(invitable, (std::vector<std::string>{"fr_1_id/fr_1", "fr_2_id/fr_2", "fr_3_id/fr_3"}));

  std::vector<std::string> invites;
  // Writes down the id and name that the answer carries, not those of the request, so two pending
  // invites that swapped their friends would show.
  auto record = [&](bool success, const std::string& id, const std::string& name) {
    invites.push_back((success ? "yes " : "no ") + id + " " + name);
  };
  fake->InviteFriend(std::make_shared<social::InvitableFriend>("fr_2_id", "fr_2", ""), record);
  fake->InviteFriend(std::make_shared<social::InvitableFriend>("fr_3_id", "fr_3", ""), record);
  // At 60 steps a second, 27 steps are 0.45 s, just short of the half second; the 6 more below
  // make 33 steps, or 0.55 s.
  world.Step(27);
  EXPECT_TRUE(invites.empty()) << "not before half a second";
  world.Step(6);
  EXPECT_EQ(invites, (std::vector<std::string>{"yes fr_2_id fr_2", "yes fr_3_id fr_3"})) << "each for its friend";
  // Another full second shows that an answered invite does not answer again.
  world.Step(60);
  EXPECT_EQ(invites.size(), 2u);
}

TEST(TorvaneFeeds, OpensTheFeedDialogWithItsParametersInOrderAndSharesTheShortLink) {
  engine::testing::TestWorld world;
  platform::LocalNativeHelpers native;
  SetAppServices({.native = &native});
  // Must come before the component is created, because it reads both addresses at that moment.
  TorvaneFacebookManager::UseSettings({.bitLyLink = "short-link", .feedPictureAddress = "icon-address"});
  auto* feeds = world->CreateNode("Feeds")->Add<TorvaneFeeds>();
  ASSERT_EQ(TorvaneFeeds::Instance(), feeds);
  EXPECT_TRUE(feeds->GetNode()->Persistent());

  feeds->ShareFacebookFeed("I drove 4200 m");
  // Builds the expected JSON around the store's name. If the lookup returns the key itself, the
  // result is {"On google_store_name":{"text":"short-link","href":"short-link"}}.
  const std::string properties =
      R"({"On )" + Text("google_store_name") + R"(":{"text":"short-link","href":"short-link"}})";
  // Stops the test here if nothing was recorded, since calling back() on an empty list is
  // undefined.
  ASSERT_FALSE(native.Calls().empty());
  EXPECT_EQ(native.Calls().back(), "open dialog feed: name=" + Text("tor_vane") + ", caption=" + Text("feed_caption") +
                                       ", picture=icon-address, description=I drove 4200 m, link=short-link, " +
                                       "properties=" + properties);
  feeds->ShareTwitterFeed("I drove 4200 m");
  EXPECT_EQ(native.Calls().back(), "share 'I drove 4200 m' short-link");

  // The addresses are read when the object is made and again by Init, not at each story.
  TorvaneFacebookManager::UseSettings({.bitLyLink = "other-link", .feedPictureAddress = "other-icon"});
  // The settings already hold the other addresses, yet this story still carries the old icon; the
  // one after Init carries the new icon and link.
  feeds->ShareFacebookFeed("again");
  EXPECT_NE(native.Calls().back().find("picture=icon-address"), std::string::npos);
  feeds->Init();
  feeds->ShareFacebookFeed("again");
  EXPECT_NE(native.Calls().back().find("picture=other-icon, description=again, link=other-link"), std::string::npos);
  TorvaneFacebookManager::UseSettings({});
  // Clears the services while the native object they point to is still alive, so that later tests
  // do not find a dangling pointer.
  ResetAppServices();
}

TEST(TorvaneNewsIntegration, ReadsBothCountsOnEachNewsEventAndIgnoresANewVersion) {
  engine::testing::TestWorld world;
  auto* news = world->CreateNode("News")->Add<TorvaneNewsIntegration>();
  ASSERT_EQ(TorvaneNewsIntegration::Instance(), news);
  EXPECT_EQ(news->UnreadNews(), 0) << "nothing before the first event: the news button stays disabled";
  EXPECT_EQ(news->TotalNews(), 0);
  // The node is looked up by name, and messages sent to its "dispatch" have the form of an event
  // name, a bar and an argument.
  engine::Node* dispatcher = world->Find("__objcdispatcher");
  ASSERT_NE(dispatcher, nullptr) << "the events are registered on the second dispatcher";

  // Without a native side the counts cannot be read and start at -1.
  dispatcher->Send("dispatch", std::string("PLUtilsNewMessages|2"));
  // Moving from 0 to -1 proves that the event was handled: 0 means not read yet, -1 means the read
  // failed.
  EXPECT_EQ(news->UnreadNews(), -1);
  EXPECT_EQ(news->TotalNews(), -1);
  platform::LocalNativeHelpers native;
  SetAppServices({.native = &native});
  // The native side is present now, so a read at this point would turn -1 into 0. That makes the
  // unchanged -1 below proof that this event reads nothing.
  dispatcher->Send("dispatch", std::string("PLUtilsNewAppAvailable|1.2"));
  EXPECT_EQ(news->TotalNews(), -1) << "a new version changes nothing";
  // A different event from the first one also triggers the read, and both counts now come from the
  // native side.
  dispatcher->Send("dispatch", std::string("PLUtilsAvailabilityChanged|yes"));
  EXPECT_EQ(news->UnreadNews(), 0);
  EXPECT_EQ(news->TotalNews(), 0);
  ResetAppServices();
}

TEST(TorvaneSocial, DropsEveryReportAndKnowsNoAchievementId) {
  engine::testing::TestWorld world;
  auto* platformSocial = world->CreateNode("Social")->Add<TorvaneSocial>();
  ASSERT_EQ(TorvaneSocial::Instance(), platformSocial);
  EXPECT_TRUE(platformSocial->GetNode()->Persistent());
  // COUNT closes the enumeration and is not itself a type, so the loop stops before it. A type
  // added ahead of it is covered without a change here.
  for (int type = 0; type < static_cast<int>(torvane::AchievementType::COUNT); ++type) {
    EXPECT_EQ(platformSocial->GetAchievementID(static_cast<torvane::AchievementType>(type)), "") << type;
  }
  // The two reports leave nothing to compare; the test asks no more than that they return.
  platformSocial->ReportAchievementDone("any", 100);
  platformSocial->ReportLeaderboardBestMeters(4200);
  // -1 stands for an unknown id, which keeps it apart from type 0.
  EXPECT_EQ(platformSocial->GetAchievementType("any"), -1);
}

TEST(UIGameCenterPopup, CloseTakesThePopupAwayWhileTheViewsLeaveItOpen) {
  engine::testing::TestWorld world;
  auto* ui = world->CreateNode("UIManager")->Add<UIManager>();
  world->CreateNode("Social")->Add<TorvaneSocial>();
  // The popup and its handler share one node, which sits under the manager's node.
  engine::Node* node = world->CreateNode("GameCenterPopup", ui->GetNode());
  UIPopup* popup = node->Add<UIPopup>();
  auto* center = node->Add<UIGameCenterPopup>();
  ui->PushPopup(popup, true);
  ASSERT_EQ(ui->FrontPopup(), popup);
  // The handlers are called directly with a null sender, so they must not depend on the sender.
  center->Signal_OnLeaderboardRelease(nullptr);
  center->Signal_OnAchievementsRelease(nullptr);
  EXPECT_EQ(ui->FrontPopup(), popup) << "the platform's views open nothing here";
  center->Signal_OnCloseRelease(nullptr);
  // Closing has two effects, checked separately: the popup leaves the manager's stack, and its
  // node is switched off.
  EXPECT_EQ(ui->FrontPopup(), nullptr);
  EXPECT_FALSE(node->ActiveSelf());
}

}  // namespace
