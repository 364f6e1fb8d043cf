// The social API manager's log-in, score and mailbox flows over a scripted transport, and the gift and invite
// bookkeeping, with the mends they need.
#include "engine/scene/node.h"
#include "game/core/app/test_services.h"
#include "game/core/prefs/encrypted_player_prefs.h"
#include "game/online/pl_social_api_manager.h"
#include "game/online/play_fab_manager.h"
#include "game/online/torvane_notification_manager.h"
#include "game/online/torvane_pl_social_api_data.h"
#include "game/social/torvane_facebook_manager.h"
#include "game/social/ui_fb_gift_popup.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/manager/ui_popup.h"
#include "game/ui/shell/torvane_back_button_manager.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/shell/ui_root.h"
#include "platform/local_cloud_backend.h"
#include "platform/scripted_social_network.h"
#include "scripted_social_api.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using PlSocialApiUtils::DataToStore;
using PlSocialApiUtils::LoginData;
using PlSocialApiUtils::LoginType;
using PlSocialApiUtils::ReceivedNotification;
using PlSocialApiUtils::RetrievedData;
using PlSocialApiUtils::ScoreData;

PlSocialApiUtils::ScoreDataPtr Row(std::string id, int64_t score, int64_t rank) {
  return std::make_shared<ScoreData>(std::move(id), "n", "all", score, rank, LoginType::Guest, "", 1);
}

PlSocialApiUtils::RetrievedDataPtr Fields(std::string user, std::vector<DataToStore> fields) {
  return std::make_shared<RetrievedData>(std::move(user), std::move(fields));
}

class SocialApiFlow : public testing::Test {
 protected:
  // The singletons are reset first so that nothing of an earlier test is carried over. Handing the
  // transport to the manager also gives it the manager's slots, so a test can answer through
  // api.slots from the first request on.
  SocialApiFlow() {
    PlSocialApiManager::ResetInstance();
    TorvaneNotificationManager::ResetInstance();
    engine::Node* node = world->CreateNode("SocialApi");
    data = node->Add<TorvanePlSocialApiData>();
    data->levelPropertyName = "level";
    data->experiencePropertyName = "experience";
    data->leaderboardIds = {"lb_eu", "lb_as", "lb_ny", "lb_us"};
    manager = node->Add<PlSocialApiManager>();
    manager->SetImplementation(&api);
    gifts = world->CreateNode("Gifts")->Add<TorvaneNotificationManager>();
  }
  ~SocialApiFlow() override {
    // The UI root and the back button manager are made in one test only, yet both are reset after
    // each test, so the order of tests does not matter. This body runs before the world and its
    // nodes are destroyed.
    UIRoot::ResetInstance();
    TorvaneBackButtonManager::ResetInstance();
    PlSocialApiManager::ResetInstance();
    TorvaneNotificationManager::ResetInstance();
  }
  /// Logs in as a new guest whose fetch answers with `fields`.
  void LogInAsGuest(std::vector<DataToStore> fields = {}) {
    // The log-in takes two answers. The first makes the manager store a new guest's level and
    // fetch the saved data; the second, the fetch's, completes the log-in. The requests made on
    // the way, one each of Login, StoreData and GetData, count in the checks that follow in a
    // test.
    manager->LoginAsGuest();
    api.slots->loginSuccessCallback(LoginData("me", "Me", "tok", 99, LoginType::Guest));
    api.slots->getDataSuccessCallback({Fields("me", std::move(fields))});
  }

  torvane::testing::TestServices services;
  engine::testing::TestWorld world;
  ScriptedSocialApi api;
  TorvanePlSocialApiData* data = nullptr;
  PlSocialApiManager* manager = nullptr;
  TorvaneNotificationManager* gifts = nullptr;
};

TEST_F(SocialApiFlow, NewGuestStoresLevelOneAndIsSavedSoTheNextStartSendsNothing) {
  manager->LoginAsGuest();
  ASSERT_EQ(api.Count("Login"), 1u);
  EXPECT_EQ(api.Last().arguments[1], "Guest");
  api.slots->loginSuccessCallback(LoginData("me", "Me", "tok", 99, LoginType::Guest));
  // The store is sent inside the log-in's callback, so no frame is needed. calls[0] is the log-in
  // and calls[1] the store, which must already carry the new session's token.
  EXPECT_EQ(api.Count("StoreData"), 1u);
  EXPECT_EQ(api.calls[1].arguments, std::vector<std::string>{"level=1"});
  EXPECT_EQ(api.calls[1].token, "tok");
  EXPECT_FALSE(manager->IsLoggedIn()) << "logged in only once the fetch ends";
  // The reply mixes two users on purpose. Level 7 belongs to other and must be skipped; the
  // player's own record has no level, so the level stays 0. The text 12x is not read as 12 but as
  // 0: a text that is a number just in part counts as none.
  api.slots->getDataSuccessCallback({Fields("other", {DataToStore("level", int64_t{7}, true)}),
                                     Fields("me", {DataToStore("experience", std::string("12x"), false)})});
  EXPECT_TRUE(manager->IsLoggedIn());
  EXPECT_EQ(manager->LastStoredLevel(), 0) << "another user's level is not the player's";
  EXPECT_EQ(manager->LastStoredExperience(), 0) << "a stored value that is no number counts as 0";
  // The key is spelled like this where the guest is saved, and a stored key has to match letter
  // for letter; under another spelling, names already saved would not be found.
  EXPECT_EQ(EncryptedPlayerPrefs::GetString("Guset_Name"), "Me");

  manager->LoginAsGuest();
  EXPECT_EQ(api.Count("Login"), 1u) << "the saved guest is taken without a request";
  EXPECT_EQ(api.Count("StoreData"), 1u);
  EXPECT_EQ(manager->UserLoginData().Token(), "tok");
  EXPECT_EQ(manager->UserLoginData().Expires(), 99);
}

TEST_F(SocialApiFlow, SavedGuestWithAnUnreadableExpiryLoadsWithoutOne) {
  EncryptedPlayerPrefs::SetString("Guest_Id", "g1");
  EncryptedPlayerPrefs::SetString("Guset_Name", "G");
  EncryptedPlayerPrefs::SetString("Guest_Token", "t1");
  EncryptedPlayerPrefs::SetString("Guest_Expires", "soon");
  const LoginData saved = LoginData::LoadPlayerPrefsGuest();
  EXPECT_EQ(saved.Id(), "g1");
  // An expiry that is no number gives -1 and does not reject the guest. A missing token does: the
  // record then loads with an empty id, although Guest_Id is still stored.
  EXPECT_EQ(saved.Expires(), -1);
  EncryptedPlayerPrefs::SetString("Guest_Token", "");
  EXPECT_EQ(LoginData::LoadPlayerPrefsGuest().Id(), "") << "no token, no saved guest";
  // Saving a Google log-in must write nothing, or the next guest log-in would load that account
  // from the guest keys.
  LoginData("x", "y", "z", 5, LoginType::Google).SaveGuestToPlayerPrefs();
  EXPECT_EQ(EncryptedPlayerPrefs::GetString("Guest_Id"), "g1") << "only guests are saved";
}

TEST_F(SocialApiFlow, ErrorWordsMapExactly) {
  using PlSocialApiUtils::ErrorCode;
  using PlSocialApiUtils::ErrorCodeUtils::ErrorStringToErrorCode;
  // Words match letter for letter: OK in capitals and ok with a leading space both end as
  // Undefined, the same as no word at all.
  const std::vector<std::pair<std::optional<std::string>, ErrorCode>> cases{
      {"ok", ErrorCode::Ok},
      {"bad_bacon", ErrorCode::BadBacon},
      {"message_not_found", ErrorCode::MessageNotFound},
      {"OK", ErrorCode::Undefined},
      {" ok", ErrorCode::Undefined},
      {std::nullopt, ErrorCode::Undefined}};
  for (const auto& [word, code] : cases) EXPECT_EQ(ErrorStringToErrorCode(word), code) << word.value_or("(none)");
}

TEST_F(SocialApiFlow, FacebookHandOverAnswersOnceWithTheCloudBindOrFalseAtOnce) {
  std::vector<bool> answers;
  manager->LoginWithFacebook("fbtoken", [&](bool ok) { answers.push_back(ok); });
  EXPECT_EQ(answers, std::vector<bool>{false}) << "no backend to bind to: told at once";
  EXPECT_EQ(api.Count("Login"), 0u) << "the social API itself is not asked";

  platform::LocalCloudBackend cloud{""};
  PlayFabManager::ResetInstance();
  PlayFabManager::UseBackend(&cloud);
  PlayFabManager::UseDeviceId("device-fb");
  PlayFabManager* playFab = world->CreateNode("PlayFab")->Add<PlayFabManager>();
  for (int i = 0; i < 60 && !playFab->IsLogin(); ++i) {
    cloud.Poll();
    world.Step();
  }
  ASSERT_TRUE(playFab->IsLogin());
  answers.clear();
  manager->LoginWithFacebook("fbtoken", [&](bool ok) { answers.push_back(ok); });
  for (int i = 0; i < 60; ++i) {
    cloud.Poll();
    world.Step();
  }
  EXPECT_EQ(answers.size(), 1u) << "the popup's callback hears the bind's outcome exactly once";
  PlayFabManager::UseBackend(nullptr);
  PlayFabManager::ResetInstance();
}

TEST_F(SocialApiFlow, AHandOverKeepsOnlyTheLastCallerAndAFailedFetchAnswersIt) {
  platform::LocalCloudBackend cloud{""};
  PlayFabManager::ResetInstance();
  PlayFabManager::UseBackend(&cloud);
  PlayFabManager::UseDeviceId("device-fb");
  PlayFabManager* playFab = world->CreateNode("PlayFab")->Add<PlayFabManager>();
  auto run = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      cloud.Poll();
      world.Step();
    }
  };
  run(60);
  ASSERT_TRUE(playFab->IsLogin());
  std::vector<std::string> answers;
  manager->LoginWithFacebook("fbtoken", [&](bool ok) { answers.push_back(ok ? "first:yes" : "first:no"); });
  // No frame runs between the two calls, so the first bind is still open when the second takes
  // over the place for a callback. The first caller gets no answer at all, not even false.
  manager->LoginWithFacebook("fbtoken", [&](bool ok) { answers.push_back(ok ? "second:yes" : "second:no"); });
  run(60);
  EXPECT_EQ(answers, std::vector<std::string>{"second:yes"}) << "the later hand-over replaced the first caller";
  // The time-out in frames plus one more second, long enough for a timer left over from either
  // hand-over to fire.
  run(static_cast<int>(PlSocialApiManager::kFacebookBindTimeoutSeconds * 60) + 60);
  EXPECT_EQ(answers.size(), 1u) << "neither the first bind nor a time-out answers again";

  // A caller still waiting hears a failed social API log-in fetch.
  cloud.Poll();
  answers.clear();
  manager->LoginWithFacebook("fbtoken", [&](bool ok) { answers.push_back(ok ? "third:yes" : "third:no"); });
  manager->LoginAsGuest();
  // No poll happens between the hand-over and this answer, so the bind is still open when the
  // guest log-in's fetch fails. That failure answers the waiting caller with false and uses up the
  // callback; the bind's own result, polled in the next 60 frames, then finds nobody to tell.
  api.slots->loginSuccessCallback(LoginData("me", "Me", "tok", 99, LoginType::Guest));
  api.slots->getDataFailCallback();
  EXPECT_EQ(answers, std::vector<std::string>{"third:no"});
  run(60);
  EXPECT_EQ(answers.size(), 1u);
  PlayFabManager::UseBackend(nullptr);
  PlayFabManager::ResetInstance();
}

TEST_F(SocialApiFlow, TheBackendsRecordAndTheSocialApisSessionNeverOverwriteEachOther) {
  // Before the social API gives a session, its requests go with the backend's record, the only one there is.
  manager->SetUserLoginData(LoginData("pf-1", "Guest 400", "pf-1", 2147483647, LoginType::Guest));
  // Two records live side by side: the backend's profile and the social API's session. A backend
  // record does not count as a log-in, so this store is refused, while deleting a message goes out
  // without one, with pf-1 as its token.
  manager->StoreData({DataToStore("level", int64_t{2}, true)});
  EXPECT_EQ(api.Count("StoreData"), 0u) << "storing needs the log-in";
  manager->DeleteNotification("m0");
  EXPECT_EQ(api.Last().token, "pf-1");

  LogInAsGuest();
  EXPECT_EQ(manager->UserLoginData().Id(), "pf-1") << "the social API's answer leaves the backend's record alone";
  manager->SetUserLoginData(LoginData("pf-2", "Ada", "pf-2", 2147483647, LoginType::Guest));
  manager->PostScore("lb_eu", 4200, "all");
  // The post uses the session's pair, tok and me, even though pf-2 was set last. Mixing the two
  // would send a user id that the token was not given for.
  ASSERT_EQ(api.Last().operation, "PostScore");
  EXPECT_EQ(api.Last().token, "tok") << "the backend's profile leaves the social API's token alone";
  EXPECT_EQ(api.Last().arguments[1], "me") << "and its user id";
  manager->GetFriends({});
  EXPECT_EQ(api.Last().token, "tok");
  EXPECT_EQ(manager->UserLoginData().Id(), "pf-2");
  EXPECT_EQ(manager->UserLoginData().Name(), "Ada");
}

TEST_F(SocialApiFlow, FriendRequestsThatOverlapAreEachAnsweredOnce) {
  // The friends popup shown again under a closing popup asks for the friends, and the invite check asks at once
  // after: the second request takes the slot over, and the popup must still hear the answer.
  LogInAsGuest();
  std::vector<std::string> heard;
  manager->GetFriends([&](bool ok) { heard.push_back(ok ? "popup:yes" : "popup:no"); });
  manager->GetFriends([&](bool ok) { heard.push_back(ok ? "check:yes" : "check:no"); });
  EXPECT_EQ(api.Count("GetFriends"), 2u);
  const PlSocialApiManager::FriendList list{PlSocialApiUtils::FriendData("f1", LoginType::Facebook, "fb1", "Di")};
  // One reply answers both waiting callers, in the order they asked, and clears them, so the reply
  // to the other request calls nobody. The friends themselves are kept for Friends().
  api.slots->getFriendsSuccessCallback(list);
  EXPECT_EQ(heard, (std::vector<std::string>{"popup:yes", "check:yes"}));
  api.slots->getFriendsSuccessCallback(list);
  EXPECT_EQ(heard.size(), 2u) << "the second reply finds nobody left to answer";
  ASSERT_TRUE(manager->Friends());
  EXPECT_EQ(manager->Friends()->size(), 1u);

  manager->GetFriends([&](bool ok) { heard.push_back(ok ? "late:yes" : "late:no"); });
  api.slots->getFriendsFailCallback();
  EXPECT_EQ(heard.back(), "late:no");
  // A failed request also clears the list kept from the earlier success, so a reader has to test
  // Friends() before using it.
  EXPECT_FALSE(manager->Friends());
  manager->GetFriends([&](bool ok) { heard.push_back(ok ? "stopped:yes" : "stopped:no"); });
  manager->StopAnyRequest();
  api.slots->getFriendsSuccessCallback(list);
  EXPECT_EQ(heard.back(), "late:no") << "a stopped request's caller is forgotten";
}

TEST_F(SocialApiFlow, TokenRenewalComesFiveMinutesBeforeExpiryAndRetriesFiveTimesTwoSecondsApart) {
  platform::ScriptedSocialNetwork network;
  network.loggedIn = true;
  TorvaneFacebookManager::UseSettings({.network = &network, .appId = "app"});
  engine::Node* facadeNode = world->CreateNode("Facebook");
  TorvaneFacebookManager* facade = facadeNode->Add<TorvaneFacebookManager>();
  facade->InitFacebook();
  for (int i = 0; i < 5; ++i) {
    network.AnswerAll();
    world.Step();
  }
  ASSERT_TRUE(facade->IsLoggedIn());
  // The expiry is compared with the real clock, not the world's, so the test builds its times from
  // now. The limit is 300 s: with 600 s left a resume asks for nothing, with 240 s left it renews.
  const int64_t now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  api.slots->loginSuccessCallback(LoginData("me", "Me", "tok", now + 600, LoginType::Facebook));
  api.slots->getDataSuccessCallback({});
  ASSERT_TRUE(manager->ShouldRefreshToken());

  const size_t before = api.Count("Login");
  manager->OnAppPause(false);
  EXPECT_EQ(api.Count("Login"), before) << "ten minutes left: no renewal";
  manager->SetTokenExpirationData(now + 240);
  manager->OnAppPause(true);
  EXPECT_EQ(api.Count("Login"), before) << "pausing checks nothing";
  manager->OnAppPause(false);
  ASSERT_EQ(api.Count("Login"), before + 1) << "four minutes left: renewed with the network's token";
  EXPECT_EQ(api.Last().arguments, (std::vector<std::string>{"", "Facebook", "token-1"}));

  // Six failures in a row: a retry 2 s after each of the first five, then none.
  for (int failure = 1; failure <= 6; ++failure) {
    const size_t sent = api.Count("Login");
    // The retries run on the world's time. 114 frames are 1.9 s and must show no request; 12 more
    // make 2.1 s, past the wait of 2 s. Failures one to five each add a log-in and the sixth adds
    // none, so with the renewal itself the total is 1 + 5 = 6.
    api.slots->loginFailCallback();
    world.Step(114);
    EXPECT_EQ(api.Count("Login"), sent) << "failure " << failure << ": not before 2 s";
    world.Step(12);
    EXPECT_EQ(api.Count("Login"), sent + (failure <= 5 ? 1 : 0)) << "failure " << failure;
  }
  world.Step(600);
  EXPECT_EQ(api.Count("Login"), before + 6) << "the renewal and its five retries";

  api.slots->loginSuccessCallback(LoginData("me", "Me", "tok-2", now + 3600, LoginType::Facebook));
  manager->GetFriends({});
  EXPECT_EQ(api.Last().token, "tok-2") << "requests carry the renewed token";

  // With renewal off, a resume asks for nothing, even for a token long expired.
  manager->ResetTokenExpirationToNone();
  manager->OnAppPause(false);
  EXPECT_EQ(api.Count("Login"), before + 6);
  // The facade works with the scripted network, a local of this test, so its node goes first, then
  // the settings that hold the network's address, and the network itself last.
  world->DestroyNow(facadeNode);
  TorvaneFacebookManager::UseSettings({});
}

TEST_F(SocialApiFlow, TokenExpiryIsKeptInUtc) {
  manager->SetTokenExpirationData(1700000000);
  EXPECT_TRUE(manager->ShouldRefreshToken());
  EXPECT_EQ(manager->TokenExpirationDate(), KVX::Core::UtcDate::FromUnixSeconds(1700000000));
}

TEST_F(SocialApiFlow, InRunOpponentsMixTheBotsInByScore) {
  // The bots bring 15000, 10000 and 5000. Sorted in with 12000 and 7000 they change the places, so
  // the ranks are counted again: a moves from 1 to 2 and b from 2 to 4.
  const auto merged =
      manager->MergeScoresWithFakeFriends(PlSocialApiManager::ScoreList{Row("b", 7000, 2), Row("a", 12000, 1)});
  std::vector<int64_t> scores;
  std::vector<int64_t> ranks;
  for (const auto& row : merged) {
    scores.push_back(row->Score());
    ranks.push_back(row->Rank());
  }
  EXPECT_EQ(scores, (std::vector<int64_t>{15000, 12000, 10000, 7000, 5000}));
  EXPECT_EQ(ranks, (std::vector<int64_t>{1, 2, 3, 4, 5}));

  LogInAsGuest();
  manager->GetScoresForIngame("lb_us");
  EXPECT_TRUE(manager->ScoresForIngameAreReady());
  ASSERT_TRUE(manager->OwnRequestedScores());
  ASSERT_EQ(manager->OwnRequestedScores()->size(), 3u);
  EXPECT_EQ(manager->OwnRequestedScores()->front()->Id(), PlSocialApiManager::FAKE_ID_02);
  EXPECT_EQ(api.Count("GetScores"), 0u) << "a guest races the bots without asking";
}

TEST_F(SocialApiFlow, RankingsWithoutThePlayerAskForTheOwnRowThenLevels) {
  LogInAsGuest();
  PlSocialApiManager::ScoreList page;
  // Eighty rows with ranks 1 to 80, none of them the player's, force a second request: the own row
  // with a spread of 0. It is added behind the page and keeps its rank 4711, so the last row's
  // place in the list, 81, says nothing about its rank.
  for (int i = 0; i < 80; ++i) page.push_back(Row("u" + std::to_string(i), 10000 - i, i + 1));
  manager->GetScoresForRankingPage(true, false, PlSocialApiUtils::ScoreType::Weekly, 79, "lb_eu", "all");
  api.slots->getScoresSuccessCallback(page);
  ASSERT_EQ(api.Last().operation, "GetScores");
  EXPECT_EQ(api.Last().arguments, (std::vector<std::string>{"own", "all", "0", "lb_eu", "all"}));
  api.slots->getScoresSuccessCallback({Row("me", 10, 4711)});
  ASSERT_EQ(manager->OwnRequestedScores()->size(), 81u);
  EXPECT_EQ(manager->OwnRequestedScores()->back()->Rank(), 4711);
  world.Step(2);
  ASSERT_EQ(api.Last().operation, "GetData");
  // One request takes up to 50 ids here, and with the field name that makes 51 arguments. The
  // player stands at place 81, outside those first 50, and is asked for alone.
  EXPECT_EQ(api.Last().arguments.size(), 51u) << "the level and the first 50 ids";
  api.slots->getDataSuccessCallback({});
  world.Step(2);
  EXPECT_EQ(api.Last().arguments, (std::vector<std::string>{"level", "user:me"}));
}

TEST_F(SocialApiFlow, LevelsOfUsersWithoutOneAreMinusOneNotTheirNeighbours) {
  std::map<std::string, int32_t> levels;
  // One case for each way a level can come: a number, no field, an empty value, digits in a text,
  // and a text that is no number. Each user gets an entry, with -1 for no level, so a reader can
  // tell it from a real one. The log-in fetch differs: there an unreadable value counts as 0.
  PlSocialApiManager::ReadLevels({Fields("a", {DataToStore("level", int64_t{7}, true)}), Fields("b", {}),
                                  Fields("c", {DataToStore("level", std::monostate{}, false)}),
                                  Fields("d", {DataToStore("level", std::string("9"), true)}),
                                  Fields("e", {DataToStore("level", std::string("high"), true)})},
                                 "level", levels);
  EXPECT_EQ(levels, (std::map<std::string, int32_t>{{"a", 7}, {"b", -1}, {"c", -1}, {"d", 9}, {"e", -1}}));
}

TEST_F(SocialApiFlow, StopAnyRequestDropsAPictureWaitAndTheLevelRoutine) {
  LogInAsGuest();
  manager->GetScoresForRankingPage(true, false, PlSocialApiUtils::ScoreType::Latest, 9, "lb_eu", "all");
  manager->StopAnyRequest();
  EXPECT_TRUE(manager->RequestsWereAborted());
  EXPECT_EQ(api.stops, 1);
  api.slots->getScoresSuccessCallback({Row("me", 5, 1)});  // a late reply lands in the default slot only
  world.Step(3);
  EXPECT_EQ(api.Count("GetData"), 1u) << "only the log-in fetch: no level request after the stop";
  EXPECT_FALSE(manager->IsWaitingForData());
}

TEST_F(SocialApiFlow, GiftChainShowsEachMessageAndDeletesItAndAnEmptyOneIsDropped) {
  LogInAsGuest();
  gifts = TorvaneNotificationManager::Instance();
  gifts->CheckForFuelGiftNotifications();
  api.slots->receiveAllNotificationsSuccessCallback(
      {std::make_shared<ReceivedNotification>("m1", "f1", "Ann", 1, "gift_fuel_notification", ""),
       std::make_shared<ReceivedNotification>("m2", "f2", "Bo", 2, "anything", "")});
  EXPECT_EQ(gifts->PendingNotifications(), 2) << "every message counts as a gift";

  gifts->ShowGiftReceivedPopup();
  EXPECT_EQ(api.Last().arguments, std::vector<std::string>{"m1"});
  api.slots->getFriendsFailCallback();  // the sender look-up asks for friends first
  api.slots->receiveSingleNotoficationSuccessCallback(
      std::make_shared<ReceivedNotification>("m1", "f1", "Ann", 1, "gift_fuel_notification", "1"));
  // The gift's sender is looked up among the friends. If that look-up has just asked for them, its
  // failure is delivered here, so the chain can go on without a friend list and delete the
  // message.
  if (api.Last().operation == "GetFriends") api.slots->getFriendsFailCallback();
  EXPECT_EQ(api.Count("DeleteNotification"), 1u);
  EXPECT_EQ(gifts->PendingNotifications(), 1);

  gifts->ShowGiftReceivedPopup();
  // The empty record takes its gift out of the chain without a delete request, so the delete count
  // stays at 1 from the first gift. Kept in the chain, the gift would be read again on each later
  // try and hold up those behind it.
  api.slots->receiveSingleNotoficationSuccessCallback(nullptr);  // an empty record: no message there
  EXPECT_EQ(gifts->PendingNotifications(), 0) << "a gift that cannot be read leaves the chain";
  EXPECT_EQ(api.Count("DeleteNotification"), 1u);
}

TEST_F(SocialApiFlow, AGiftAskedForTwiceBeforeItsAnswerIsReadOnce) {
  // The friends popup asks when it shows again under a closing gift, and the closing gift asks for the next one: a
  // second read would open the gift popup twice and leave it in the stack after the last gift.
  LogInAsGuest();
  gifts = TorvaneNotificationManager::Instance();
  gifts->CheckForFuelGiftNotifications();
  api.slots->receiveAllNotificationsSuccessCallback(
      {std::make_shared<ReceivedNotification>("m1", "f1", "Ann", 1, "gift_fuel_notification", "1"),
       std::make_shared<ReceivedNotification>("m2", "f2", "Bo", 2, "gift_fuel_notification", "1")});
  gifts->ShowGiftReceivedPopup();
  gifts->ShowGiftReceivedPopup();
  EXPECT_EQ(api.Count("ReceiveNotification"), 1u);

  api.slots->receiveSingleNotificationFailCallback();
  EXPECT_EQ(gifts->PendingNotifications(), 2) << "a failed read keeps its gift for a later try";
  gifts->ShowGiftReceivedPopup();
  // The failed answer frees the chain for another read, and since m1 was not removed, it is asked
  // for again before m2.
  EXPECT_EQ(api.Count("ReceiveNotification"), 2u) << "an answered read lets the next one go";
  EXPECT_EQ(api.Last().arguments, std::vector<std::string>{"m1"});
}

TEST_F(SocialApiFlow, AnAnswerToAReadGivenUpForLostShowsNoSecondGiftPopup) {
  // A read that has not answered in its time lets another go; both then answer, the late one with the same gift.
  engine::Node* uiNode = world->CreateNode("UIManager");
  // The node is switched off while its parts are added, so that they are in place when it is
  // switched on. The shell below is built the same way.
  uiNode->SetActive(false);
  UIManager* ui = uiNode->Add<UIManager>();
  engine::Node* popupNode = world->CreateNode("FBGiftReceivedPopup", uiNode);
  popupNode->Add<UIPopup>();
  popupNode->Add<UIFBGiftPopup>();
  uiNode->SetActive(true);
  // The transition manager opens the gift popups; it works with the UI root beside it, made as the main scene does.
  world->CreateNode("TorvaneBackButtonManager")->Add<TorvaneBackButtonManager>();
  engine::Node* shell = world->CreateNode("UI");
  shell->SetActive(false);
  shell->Add<UIRoot>();
  shell->Add<TorvaneUITransitionManager>();
  shell->SetActive(true);
  LogInAsGuest();
  gifts = TorvaneNotificationManager::Instance();
  gifts->CheckForFuelGiftNotifications();
  api.slots->receiveAllNotificationsSuccessCallback(
      {std::make_shared<ReceivedNotification>("m1", "f1", "Ann", 1, "gift_fuel_notification", "1"),
       std::make_shared<ReceivedNotification>("m2", "f2", "Bo", 2, "gift_fuel_notification", "1")});
  gifts->ShowGiftReceivedPopup();
  // While a read counts as open, another call sends nothing. After these 660 frames the first read
  // is given up, so the next call sends a second one, and two requests for m1 are out.
  world.Step(11 * 60);  // eleven seconds without an answer
  gifts->ShowGiftReceivedPopup();
  ASSERT_EQ(api.Count("ReceiveNotification"), 2u);

  const auto answer = [&](const char* id, const char* sender) {
    api.slots->receiveSingleNotoficationSuccessCallback(
        std::make_shared<ReceivedNotification>(id, sender, "Ann", 1, "gift_fuel_notification", "1"));
    if (api.Last().operation == "GetFriends") api.slots->getFriendsFailCallback();
  };
  // The first answer opens the popup and takes m1 out, which leaves one gift. The repeat must
  // neither open another popup nor take m2 out in its place. The answer for m2 is ignored as well
  // while a gift shows, or that gift would be lost unseen.
  answer("m1", "f1");
  answer("m1", "f1");
  EXPECT_EQ(ui->PopupsInStack(), 1);
  EXPECT_EQ(gifts->PendingNotifications(), 1) << "the second gift waits for the first to close";
  answer("m2", "f2");  // a stray answer for the next gift keeps it pending too
  EXPECT_EQ(ui->PopupsInStack(), 1);
  EXPECT_EQ(gifts->PendingNotifications(), 1);
  gifts->ShowGiftReceivedPopup();
  EXPECT_EQ(api.Count("ReceiveNotification"), 2u) << "no read while a gift shows";

  ui->PopPopup();
  gifts->ShowGiftReceivedPopup();
  // With the popup closed, m2 is read by a request of its own; its answer opens one popup and
  // empties the chain.
  answer("m2", "f2");
  EXPECT_EQ(ui->PopupsInStack(), 1);
  EXPECT_EQ(gifts->PendingNotifications(), 0);
}

TEST_F(SocialApiFlow, InviteAndGiftCountsFollowTheirPeriods) {
  gifts = TorvaneNotificationManager::Instance();
  for (const char* name : {"A", "B", "C"}) gifts->AddToInvitedList(std::string("id") + name, name);
  // A period allows five invites and five gifts, so three invites leave 2. Seven gifts would give
  // 5 - 7 = -2, which is held at 0. The seventh gift still goes out, as the last call shows, so a
  // count of 0 does not by itself block sending.
  EXPECT_EQ(gifts->InvitesRemaining(), 2);
  for (int i = 0; i < 7; ++i) gifts->SendFuelGift("f" + std::to_string(i));
  EXPECT_EQ(gifts->GiftRemaining(), 0) << "never below 0";
  EXPECT_EQ(api.Last().arguments, (std::vector<std::string>{"f6", "gift_fuel_notification", "1"}));

  gifts->ResetGiftAndInviteDone(3);
  EXPECT_EQ(gifts->InvitesRemaining(), 5);
  EXPECT_EQ(gifts->GiftRemaining(), 5);
  EXPECT_FALSE(gifts->GiftAlreadyDone("f1"));
  // The reset forgets who got a gift but remembers whom the last period invited, so inviting A
  // again costs nothing and leaves the count at 5.
  EXPECT_TRUE(gifts->IsReInvited("A"));
  gifts->AddToInvitedList("idA", "A");
  EXPECT_EQ(gifts->InvitesRemaining(), 5) << "a friend of the last period is invited again for free";
}

TEST_F(SocialApiFlow, SavedListsKeepNamesWithACommaWhole) {
  TorvaneNotificationManager::SaveIdsListToPlayerPrefs("key_ai", {"a", "b"});
  EXPECT_EQ(EncryptedPlayerPrefs::GetString("key_ai"), "a,b");
  EncryptedPlayerPrefs::SetString("key_ai", "a,b,a");
  // Reading drops repeats and keeps the first place of each: a,b,a becomes a, b.
  EXPECT_EQ(TorvaneNotificationManager::GetIdsListFromPlayerPrefs("key_ai"), (std::vector<std::string>{"a", "b"}));

  gifts = TorvaneNotificationManager::Instance();
  gifts->AddToInvitedList("id9", "Doe, Jane");
  // A second component on another node loads the lists from the preferences, as a new start would.
  // The comma in the name is the point: split there, the name would come back as two entries and
  // the friend would not be found.
  TorvaneNotificationManager* restarted = world->CreateNode("Again")->Add<TorvaneNotificationManager>();
  restarted->Initialize();
  EXPECT_TRUE(restarted->IsAlreadyInvited("Doe, Jane")) << "after a restart the friend still counts as invited";
  EXPECT_EQ(restarted->FriendsInvitedToday(), 1);
}

TEST_F(SocialApiFlow, InvitedFriendWhoJoinedLeavesTheWaitingList) {
  LogInAsGuest();
  gifts = TorvaneNotificationManager::Instance();
  gifts->AddToInvitedList("fb2", "Cy");
  gifts->AddToInvitedList("fb3", "Di");
  gifts->CheckForInviteAccepted();
  // Cy was invited first and both are among the Facebook friends, yet it is Di, earlier in the
  // reply, who leaves the list. Cy stays for a later check, so one call does not settle every
  // friend who has joined.
  api.slots->getFriendsSuccessCallback({PlSocialApiUtils::FriendData("x", LoginType::Google, "fb3", "Di"),
                                        PlSocialApiUtils::FriendData("y", LoginType::Facebook, "fb3", "Di"),
                                        PlSocialApiUtils::FriendData("z", LoginType::Facebook, "fb2", "Cy")});
  EXPECT_EQ(gifts->WaitingForInviteReward(), std::vector<std::string>{"fb2"}) << "one friend per check";
}

}  // namespace
