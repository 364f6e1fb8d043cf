/*
 * Runs the manager and its SDK adapter against a scripted network, which records requests and
 * holds the answers back until a test releases them. A test calls the manager, lets the network
 * answer with AnswerNext or AnswerAll, then steps the world so that waiting work can go on. Time
 * is counted in steps, 60 to the second, which is how the 4 s watchdogs are reached. Log-in,
 * pictures, invites and stories all need the start-up to have been answered first.
 */
#include "game/social/torvane_facebook_manager.h"

#include "engine/render/sprite.h"
#include "engine/scene/node.h"
#include "game/social/sdk_facebook_implementation.h"
#include "platform/scripted_social_network.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using platform::SocialGraphAnswer;

// The side length serves as the picture's identity in these tests: 58 and 40 can be told apart
// after a download.
engine::Image Square(int size) { return engine::Image(size, size); }

// Holds a scripted network with one user, a friend list and one invitable friend, plus counters
// for the three ways a log-in can end. The counters add up over a whole test, so expectations
// after a second log-in include the first.
class FacebookManagerTest : public testing::Test {
 protected:
  FacebookManagerTest() {
    network.graph["/me"] = {.result = engine::Json::Object(
                                {{"name", "Ada"}, {"locale", "en_GB"}, {"birthday", "12/31/1990"}, {"gender", "f"}})};
    network.graph["/me/picture?g&width=58&height=58"] = {.image = Square(58)};
    // The middle entry has no id on purpose; the log-in test expects it to be left out of the
    // joined ids.
    network.graph["/me/friends"] = {
        .result = engine::Json::Object({{"data", engine::Json::Array({
                                                     engine::Json::Object({{"id", "f1"}, {"name", "Bo"}}),
                                                     engine::Json::Object({{"name", "no id"}}),
                                                     engine::Json::Object({{"id", "f2"}, {"name", "Cy"}}),
                                                 })}})};
    network.graph["/me/invitable_friends"] = {
        .result = engine::Json::Object(
            {{"data",
              engine::Json::Array({engine::Json::Object(
                  {{"id", "i1"},
                   {"name", "Di"},
                   {"picture", engine::Json::Object({{"data", engine::Json::Object({{"url", "pic-i1"}})}})}})})}})};
    // Set before the component is created, so that the manager finds the scripted network when it
    // makes its adapter.
    TorvaneFacebookManager::UseSettings({.network = &network, .appId = "app"});
    manager = world->CreateNode("TorvaneFacebookManager")->Add<TorvaneFacebookManager>();
    // A static_cast checks nothing at run time, so if the manager were to make another adapter for
    // these settings, this line must change with it.
    adapter = static_cast<SdkFacebookImplementation*>(manager->Implementation());
  }
  ~FacebookManagerTest() override { TorvaneFacebookManager::UseSettings({}); }

  // Brings the client to the ready state; without it the manager refuses requests at once, as the
  // first test shows.
  void Start() {
    manager->InitFacebook();
    network.AnswerAll();
    world.Step();
  }
  /// Logs in and answers everything the log-in asks for.
  void LogIn() {
    manager->Login([this] { ++successes; }, [this] { ++fails; }, [this] { ++errors; });
    network.AnswerAll();
    world.Step();
  }
  int Calls(const std::string& kind) const {
    int count = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const auto& call : network.calls) count += call.kind == kind;
    return count;
  }

  engine::testing::TestWorld world;
  platform::ScriptedSocialNetwork network;
  TorvaneFacebookManager* manager = nullptr;
  SdkFacebookImplementation* adapter = nullptr;
  int successes = 0, fails = 0, errors = 0;
};

TEST_F(FacebookManagerTest, BeforeTheClientIsReadyEveryRequestAnswersAtOnceWithoutReachingIt) {
  // The flags start at the opposite of the expected answers, so a callback that never runs fails
  // the test.
  bool fed = true, ready = false;
  int listAnswers = 0;
  manager->Login([this] { ++successes; }, [this] { ++fails; }, [this] { ++errors; });
  manager->Feed("hi", [&](bool ok) { fed = ok; });
  manager->DownloadPictures({"a"}, [&] { ready = true; });
  // Counts null lists alone, so an empty but real list would leave the count at 0.
  manager->RequestInvitableFriends([&](const social::InvitableFriendList* list) { listAnswers += list == nullptr; });
  manager->InviteFriend(std::make_shared<social::InvitableFriend>("i", "n", ""),
                        [&](bool ok, const std::string& id, const std::string& name) {
                          EXPECT_FALSE(ok);
                          // The joined text is empty only if both parts are, so a refusal here
                          // does not even repeat the friend's name.
                          EXPECT_EQ(id + name, "");
                        });
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(successes + fails, 0);
  EXPECT_FALSE(fed);
  EXPECT_TRUE(ready);
  EXPECT_EQ(listAnswers, 1);
  EXPECT_TRUE(network.calls.empty());
  // 300 steps are 5 s, past the 4 s at which a log-in's watchdog would add a second error.
  world.Step(300);
  EXPECT_EQ(errors, 1) << "no watchdog runs for a refused log-in";
}

TEST_F(FacebookManagerTest, StartUpEndsAtTheWatchdogWhenTheClientNeverAnswersAndAgainAtTheDelayedEnd) {
  manager->InitFacebook();
  EXPECT_TRUE(manager->IsInitInProgress());
  world.Step(60 * 3);
  EXPECT_TRUE(manager->IsInitInProgress());
  // 180 steps and these 120 make 5 s, so the watchdog's 4 s fall between the two checks.
  world.Step(60 * 2);
  EXPECT_FALSE(manager->IsInitInProgress()) << "the 4 s watchdog";
  EXPECT_FALSE(manager->IsInitialized());
  network.AnswerAll();  // a late answer still initialises
  EXPECT_TRUE(manager->IsInitialized());
}

TEST_F(FacebookManagerTest, LogInAnswersOnceTheProfilePictureAndFriendsAreIn) {
  Start();
  manager->Login([this] { ++successes; }, [this] { ++fails; }, [this] { ++errors; });
  // The log-in dialog is the newest recorded call, and its argument is the permission asked for.
  ASSERT_EQ(network.calls.back().argument, "user_friends");
  network.AnswerNext();  // the dialog
  network.AnswerNext();  // "/me"
  world.Step();
  // The profile is in, but the picture and friends are still unanswered, so success must wait.
  EXPECT_EQ(successes, 0);
  network.AnswerAll();
  world.Step();
  EXPECT_EQ(successes, 1);
  EXPECT_EQ(fails + errors, 0);
  EXPECT_EQ(manager->UserName(), "Ada");
  // The scripted 12/31/1990 is month, day, year; the stored form is year, day, month, which gives
  // 1990-31-12.
  EXPECT_EQ(manager->Birthday(), "1990-31-12");
  EXPECT_EQ(manager->Token(), "token-1");
  EXPECT_EQ(manager->MeAndFriendsIdxsCommaSeparated(), "user-1,f1,f2") << "an entry without an id is skipped";
  EXPECT_TRUE(manager->UserIsFriend("f2"));
  ASSERT_TRUE(manager->UserPicture());
  // The sprite measures 58 pixels at 100 pixels to the unit, hence 0.58.
  EXPECT_FLOAT_EQ(manager->UserPicture()->Size().x, 0.58f);
  world.Step(300);
  EXPECT_EQ(errors, 0) << "the watchdog saw the user logged in";
}

TEST_F(FacebookManagerTest, DeclineErrorAndASlowDialogEachReportTheirOwnEnd) {
  Start();
  network.ScriptLogin(false);
  LogIn();
  EXPECT_EQ(fails, 1);
  // The same refused log-in with an error text ends in the error callback instead of the fail
  // callback.
  network.ScriptLogin(false, "broken");
  LogIn();
  EXPECT_EQ(errors, 1);

  network.ScriptLogin(true);
  manager->Login([this] { ++successes; }, [this] { ++fails; }, [this] { ++errors; });
  // 242 steps, two more than 4 s. The earlier log-ins started their watchdogs a step or two
  // before, so those run out in this stretch as well.
  world.Step(60 * 4 + 2);
  // Every log-in's watchdog reports when no user is in after 4 s: the declined one's, the failed one's and this one's.
  EXPECT_EQ(errors, 4) << "still in the dialog after 4 s";
  network.AnswerAll();
  world.Step();
  EXPECT_EQ(successes, 1) << "the late success still answers";
}

TEST_F(FacebookManagerTest, OverlappingPictureDownloadsFileEachPictureUnderItsOwnIdAndAnswerEachCallerOnce) {
  Start();
  network.pictures["https://graph.test/a/picture?width=58&height=58"] = Square(58);
  // Answers a request for 58 with a picture of 40, so a picture filed under the wrong id is
  // visible in its width.
  network.pictures["https://graph.test/b/picture?width=58&height=58"] = Square(40);
  int first = 0, second = 0;
  // No picture is scripted for the second id, so its download fails; the caller must still be
  // answered.
  manager->DownloadPictures({"a", "missing"}, [&] { ++first; });
  manager->DownloadPictures({"b"}, [&] { ++second; });
  // Several rounds, because one answer may lead to further requests that need their own answer and
  // step.
  for (int i = 0; i < 10; ++i) {
    network.AnswerAll();
    world.Step();
  }
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  ASSERT_TRUE(manager->GetUsersPicture("a"));
  ASSERT_TRUE(manager->GetUsersPicture("b"));
  EXPECT_EQ(manager->GetUsersPicture("a")->rect.z, 58);
  EXPECT_EQ(manager->GetUsersPicture("b")->rect.z, 40);
  EXPECT_FALSE(manager->GetUsersPicture("missing"));

  const int fetched = Calls("picture");
  bool ready = false;
  manager->DownloadPictures({"a", "missing"}, [&] { ready = true; });
  // Nothing was answered or stepped since the call, so the callback must have run inside it.
  EXPECT_TRUE(ready) << "cached ids, a failed one too, are not fetched again";
  EXPECT_EQ(Calls("picture"), fetched);
}

TEST_F(FacebookManagerTest, TheCacheEvictsThePictureFiledEarliest) {
  Start();
  std::vector<std::string> ids;
  // Runs up to and including the cap, which makes one id more than the cache holds.
  for (int i = 0; i <= static_cast<int>(SdkFacebookImplementation::kFBPicturesCap); ++i) {
    ids.push_back("u" + std::to_string(i));
  }
  auto answerAll = [&] {
    // The limit of 300 rounds ends the loop even if requests keep coming; the size check below
    // would then tell.
    for (int i = 0; i < 300 && network.Waiting() > 0; ++i) {
      network.AnswerAll();
      world.Step();
    }
  };
  // Takes all ids but the last, filling the cache exactly. None has a scripted picture, so failed
  // downloads take up places too.
  manager->DownloadPictures({ids.begin(), ids.end() - 1}, {});
  answerAll();
  // Reading an entry must not renew it, as it would in a least-recently-used cache.
  manager->GetUsersPicture("u0");
  manager->DownloadPictures({"u0"}, {});  // cached: neither fetched nor moved, so u0 stays the oldest
  manager->DownloadPictures({ids.back()}, {});
  answerAll();
  const auto& order = adapter->PictureEvictionOrder();
  ASSERT_EQ(order.size(), SdkFacebookImplementation::kFBPicturesCap);
  // With a cap of 3, u0, u1 and u2 would fill the cache and u3 would push out u0, leaving u1, u2,
  // u3.
  EXPECT_EQ(order.front(), "u1");
  EXPECT_EQ(std::count(order.begin(), order.end(), "u0"), 0);
  EXPECT_EQ(order.back(), ids.back());
}

TEST_F(FacebookManagerTest, InvitesAndStoriesReadTheDialogsAnswers) {
  Start();
  LogIn();
  auto friendToInvite = std::make_shared<social::InvitableFriend>("i1", "Di", "");
  struct Case {
    std::optional<engine::Json> answer;
    bool success;
    std::string recipient;
  };
  // The cases are an answer with recipients, of which the first is reported, an answer without
  // recipients, and no answer at all. The last two count as failures with an empty id.
  const std::vector<Case> cases{
      {engine::Json::Object({{"request", "r"}, {"to", engine::Json::Array({"i1", "x"})}}), true, "i1"},
      {engine::Json::Object({{"request", "r"}}), false, ""},
      {std::nullopt, false, ""},
  };
  for (const Case& c : cases) {
    network.appRequestResult = c.answer;
    int answers = 0;
    manager->InviteFriend(friendToInvite, [&](bool ok, const std::string& id, const std::string& name) {
      ++answers;
      EXPECT_EQ(ok, c.success);
      EXPECT_EQ(id, c.recipient);
      // The name is that of the friend passed in, even when the invite fails, since the dialog's
      // answers carry none.
      EXPECT_EQ(name, "Di");
    });
    network.AnswerAll();
    EXPECT_EQ(answers, 1);
  }
  EXPECT_EQ(network.lastRequest.to, std::vector<std::string>{"i1"});

  // Left empty until the callback runs, which separates an unanswered story from one answered with
  // false.
  std::optional<bool> posted;
  network.feedError = "cancelled";
  manager->FeedToUserId("f1", "my run", [&](bool ok) { posted = ok; });
  network.AnswerAll();
  EXPECT_EQ(posted, false);
  EXPECT_EQ(network.lastStory.toId, "f1");
  EXPECT_EQ(network.lastStory.linkDescription, "my run");
  EXPECT_EQ(network.lastStory.linkName, "tor_vane");
}

TEST_F(FacebookManagerTest, InvitableFriendsWaitForTheirAnswerAndLogOutForgetsTheFriends) {
  Start();
  // Empty callbacks are allowed, and the log-in goes on without anyone to notify.
  manager->Login({}, {}, {});
  // The pointer is kept after the callback and read further down, so the list has to outlive the
  // answer.
  const social::InvitableFriendList* list = nullptr;
  int answers = 0;
  network.AnswerNext();  // the dialog
  world.Step();
  manager->RequestInvitableFriends([&](const social::InvitableFriendList* friends) {
    list = friends;
    ++answers;
  });
  // Stepping alone releases no network answer, so the request must stay open here.
  world.Step(3);
  EXPECT_EQ(answers, 0);
  for (int i = 0; i < 5; ++i) {
    network.AnswerAll();
    world.Step();
  }
  ASSERT_EQ(answers, 1);
  ASSERT_EQ(list->size(), 1u);
  EXPECT_EQ((*list)[0]->Name(), "Di");
  // Ready means that no picture is still awaited, not that each one arrived: the next check finds
  // this friend without a picture.
  EXPECT_TRUE(manager->AreInvitablePicturesReady());
  EXPECT_FALSE((*list)[0]->GetPicture()) << "its address answered an error";

  manager->Logout();
  EXPECT_TRUE(manager->FriendsDictionary().empty());
  EXPECT_EQ(manager->UserName(), "Ada") << "the name stays until the next profile";
  EXPECT_FALSE(manager->IsLoggedIn());
}

}  // namespace
