/*
 * Talks to the local social service as a client would, with a path and a JSON body, and checks the
 * JSON that comes back. Send returns a handle that is filled in by a later Poll; Ask wraps both
 * and parses the reply. The service keeps its state in one file per process, removed around each
 * test, so a second service on that file stands for a restart. Friends, time and field names are
 * fixed by the settings.
 */
#include "engine/io/json.h"
#include "platform/social_api_service.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace {

using platform::LocalSocialApiService;

class LocalSocialApi : public testing::Test {
 protected:
  LocalSocialApi() {
    file = std::filesystem::temp_directory_path() / fmt::format("social-api-{}.json", getpid());
    std::filesystem::remove(file);
  }
  ~LocalSocialApi() override { std::filesystem::remove(file); }

  // The player id is read through `this` at each call rather than copied, so a test can change
  // `playerId` while a service is running. The fixture must therefore outlive the service.
  platform::LocalSocialApiSettings Settings() {
    return {.file = file.string(),
            .playerId = [this] { return playerId; },
            .friends =
                [] {
                  return std::vector<platform::LocalSocialFriend>{{"n1", "Ann"}, {"n2", "Bo"}, {"n3", "Cy"}};
                },
            .now = [] { return int64_t{1700000000}; },
            .levelAndExperienceFields = [] { return std::pair<std::string, std::string>("lvl", "xp"); }};
  }
  /// The reply of one request, after as many polls as it needs.
  engine::Json Ask(LocalSocialApiService& api, const std::string& path, const std::string& body) {
    platform::SocialApiCallHandle call = api.Send(path, body);
    // Polls at most three times, so a request that never finishes fails the check below instead of
    // hanging the test.
    for (int i = 0; i < 3 && !call->Done(); ++i) api.Poll();
    EXPECT_TRUE(call->Done()) << path;
    return engine::Json::Parse(call->Text()).Value();
  }

  std::filesystem::path file;
  std::string playerId = "P1";
};

TEST_F(LocalSocialApi, GuestIsTheBackendsPlayerAndOnlyItsTokenIsAccepted) {
  LocalSocialApiService api(Settings());
  // Cleared after the service was made; the callback still sees it. The log-in has to stay open
  // through a poll without an id and finish on the first poll that finds one.
  playerId.clear();
  platform::SocialApiCallHandle login = api.Send("user/authenticate", R"({"api_key":""})");
  api.Poll();
  EXPECT_FALSE(login->Done()) << "waits for the backend's account";
  playerId = "P1";
  api.Poll();
  ASSERT_TRUE(login->Done());
  const engine::Json reply = engine::Json::Parse(login->Text()).Value();
  EXPECT_EQ(reply["error"].AsString(), "ok");
  EXPECT_EQ(reply["data"]["user_id"].AsString(), "P1");
  // The token is the player id itself, which is why the other requests in these tests send "P1".
  EXPECT_EQ(reply["data"]["token"].AsString(), "P1");
  EXPECT_EQ(Ask(api, "user/friends", R"({"token":"nope"})")["error"].AsString(), "invalid_token");
  const engine::Json friends = Ask(api, "user/friends", R"({"token":"P1"})");
  ASSERT_EQ(friends["data"].Size(), 3u);
  EXPECT_EQ(friends["data"][1]["facebook_id"].AsString(), "n2");
}

TEST_F(LocalSocialApi, FirstFriendsGiftsWaitAndARemovedOneStaysRemovedAfterARestart) {
  std::string firstId;
  {
    LocalSocialApiService api(Settings());
    const engine::Json list = Ask(api, "mailbox/list", R"({"token":"P1"})");
    // Three friends are configured, but only two gifts wait at first.
    ASSERT_EQ(list["data"].Size(), 2u);
    EXPECT_FALSE(list["data"][0].Contains("payload"));
    // Copied into a string of the outer scope because `list` ends with this block.
    firstId = std::string(list["data"][0]["message_id"].AsString());
    // With "retain" true the message is read and stays; the second call with false takes it out of
    // the mailbox. The doubled braces are fmt's way of writing a single one.
    const engine::Json read =
        Ask(api, "mailbox/retrieve", fmt::format(R"({{"token":"P1","message_id":"{}","retain":true}})", firstId));
    EXPECT_EQ(read["data"]["payload"].AsString(), "1");
    Ask(api, "mailbox/retrieve", fmt::format(R"({{"token":"P1","message_id":"{}","retain":false}})", firstId));
  }
  LocalSocialApiService again(Settings());
  const engine::Json list = Ask(again, "mailbox/list", R"({"token":"P1"})");
  ASSERT_EQ(list["data"].Size(), 1u) << "no new gift is placed for a friend who gave one";
  EXPECT_NE(list["data"][0]["message_id"].AsString(), firstId);
  // Asking for the removed message by its old id must fail by name, which shows it is gone and not
  // merely left out of the list.
  EXPECT_EQ(Ask(again, "mailbox/retrieve",
                fmt::format(R"({{"token":"P1","message_id":"{}","retain":true}})", firstId))["error"]
                .AsString(),
            "message_not_found");
}

TEST_F(LocalSocialApi, StoredFieldsAreKeptAndFriendsHaveALevel) {
  LocalSocialApiService api(Settings());
  // "lvl" is the level field named in Settings, so the same name works for the player's stored
  // value and for a friend's level.
  Ask(api, "data/store", R"({"token":"P1","fields":[{"name":"lvl","value":4,"public":true}]})");
  const engine::Json data =
      Ask(api, "data/retrieve", R"({"token":"P1","fields":["lvl"],"user_ids":["P1","friend_n2","stranger"]})");
  // One entry per requested id, in the order asked: the player with the stored 4, friend "n2"
  // under the id "friend_n2" with a level above zero, and an unknown id with no fields rather than
  // an error.
  ASSERT_EQ(data["data"].Size(), 3u);
  EXPECT_EQ(data["data"][0]["data"][0]["value"].AsInt(), 4);
  EXPECT_EQ(data["data"][1]["data"][0]["name"].AsString(), "lvl");
  EXPECT_GT(data["data"][1]["data"][0]["value"].AsInt(), 0);
  EXPECT_EQ(data["data"][2]["data"].Size(), 0u);
}

}  // namespace
