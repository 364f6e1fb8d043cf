/*
 * Checks the bodies that the storage, social and leaderboard services send to the page and the
 * events they raise from its answers. The services are used on their own, without a hub: requests
 * are read back from the scripted page, and answers are passed straight to ProcessData. A last
 * test parses the bodies in a script engine, which shows that a player's text stays inside its own
 * member whatever it contains.
 */
#include "js_engine.h"
#include "portal_fixture.h"

#include "game/portal/portal_services.h"

#include <fmt/format.h>

#include <cctype>

using namespace com::pellora;

namespace {

/// Values a page or a player could put into a request, each of which breaks a body written by hand.
const std::vector<std::string> kHostile{"plain",
                                        "qu\"ote",
                                        "back\\slash",
                                        "new\nline",
                                        "</script><script>alert(1)</script>",
                                        "ünïcødé ☃ 🚗",
                                        R"(","method":"steal)",
                                        "'single'"};

}  // namespace

TEST_F(PortalTest, StorageAndGhostDataRequestsReachTheirPageServices) {
  Storage storage;
  std::vector<std::string> forwarded;
  // Plain get and delete raise an event with the request's data, and none of them appears among
  // the page calls below. The ghost data requests call the page directly.
  storage.Get.Subscribe([&](const StorageEventArgs& e) { forwarded.push_back("get " + e.data); });
  storage.Delete.Subscribe([&](const StorageEventArgs& e) { forwarded.push_back("delete " + e.data); });
  storage.get();
  storage.delete_(R"({"k":1})");
  EXPECT_EQ(forwarded, (std::vector<std::string>{"get ", R"(delete {"k":1})"}));

  // Numbers and flags are sent as JSON text, so 3 becomes "3" and true becomes "1".
  storage.listGhostData(3, 10, true);
  // Data that is JSON itself is embedded as it stands; the next call's word is not JSON and is
  // sent as a quoted string.
  storage.setGhostData("u1", 2, R"({"lap":[1,2]})");
  storage.setGhostData("u1", 2, "word", "12.5");
  storage.deleteGhostData("u1", 4);
  // The bounds are written in short form, so 1e20 arrives as "1e+20" and not as 21 digits.
  storage.listGhostData(1, 5, false, 0.5, 1e20);
  // The list of ids becomes one text joined by commas.
  storage.listGhostData(1, {"a", "b"});
  EXPECT_EQ(
      page.ServiceCalls(),
      (std::vector<Call>{
          Service("listGhostData", R"({"level":"3","limit":"10","random":"1"})"),
          Service("setGhostData", R"({"userID":"u1","level":"2","jsonObject":{"lap":[1,2]}})"),
          Service("setGhostData", R"({"userID":"u1","level":"2","jsonObject":"word","score":"12.5"})"),
          Service("deleteGhostData", R"({"userID":"u1","level":"4"})"),
          Service("listGhostData", R"({"level":"1","limit":"5","random":"0","low_score":"0.5","top_score":"1e+20"})"),
          Service("listGhostData", R"({"level":"1","uids":"a,b"})"),
      }));
}

TEST_F(PortalTest, StorageRaisesOnlyTheAnswerEventOfItsNotice) {
  Storage storage;
  std::vector<std::string> heard;
  storage.GhostdataListReceived.Subscribe([&](const StorageEventArgs& e) { heard.push_back("list " + e.data); });
  storage.Error.Subscribe([&](const StorageEventArgs& e) { heard.push_back("error " + e.data); });
  storage.ProcessData("listGhostData", "[1]");
  // An answer nobody listens to passes quietly and must not spill into another event.
  storage.ProcessData("storage_get", "{}");   // no listener on DataReceived
  storage.ProcessData("Storage_error", "x");  // unknown: letter case matters
  storage.ProcessData("storage_error", "boom");
  EXPECT_EQ(heard, (std::vector<std::string>{"list [1]", "error boom"}));
}

TEST_F(PortalTest, SocialAndLeaderboardRequestsAddTheirMethod) {
  PLSocial social;
  PLLeaderboards leaderboards;
  // No level is given, so "1" is sent. The method name is added as the last member of the body.
  social.submitScore("900", "mobile");
  social.submitAward({"1", "2"}, "web");
  // A request without parameters still needs a body, which then holds the method alone.
  leaderboards.listActiveEvents();
  EXPECT_EQ(page.ServiceCalls(),
            (std::vector<Call>{
                Service("socialAPI", R"({"score":"900","level":"1","platform":"mobile","method":"submitScore"})"),
                Service("socialAPI", R"({"awards":"1,2","platform":"web","method":"submitAward"})"),
                Service("leaderboardsAPI", R"({"method":"listActiveEvents"})"),
            }));
}

TEST_F(PortalTest, ApiAnswersRaiseTheEventOfTheirMethod) {
  PLSocial social;
  PLLeaderboards leaderboards;
  std::vector<std::string> heard;
  social.GetUser.Subscribe([&](const SocialEventArgs& e) { heard.push_back("social " + e.data); });
  social.SubmitScore.Subscribe([&](const SocialEventArgs& e) { heard.push_back("social score " + e.data); });
  leaderboards.SubmitScore.Subscribe([&](const LeaderboardsEventArgs& e) { heard.push_back("board " + e.data); });

  social.ProcessData(R"({"method":"getUser","data":{"name":"Ann"}})");
  // Null counts as missing data: the event is raised all the same, with an error object in place
  // of the answer, so a waiting listener hears something.
  social.ProcessData(R"({"method":"getUser","data":null})");
  // Without a method there is no event to choose, and nothing is raised.
  social.ProcessData(R"({"data":1})");
  // Both services have an event for this method name. The social listener must stay silent, as the
  // answer went to the leaderboards.
  leaderboards.ProcessData(R"({"method":"submitScore","data":null})");
  leaderboards.ProcessData("[not an object");
  EXPECT_EQ(heard, (std::vector<std::string>{R"(social {"name":"Ann"})", R"(social {"error":"response datanot found"})",
                                             R"(board {"error":"response data not found"})"}));
  // A body that does not parse raises nothing and is written to the page's console instead.
  EXPECT_EQ(page.calls.back(), Console("##: [not an object"));
}

TEST_F(PortalTest, EveryBodyWithHostileValuesParsesInAScriptEngineToExactlyItsMembers) {
  JsEngine js;
  PLSocial social;
  Storage storage;
  for (const std::string& value : kHostile) {
    // Leaves only this value's requests for the loop below, so a body is not compared with the
    // value of an earlier round.
    page.calls.clear();
    social.getFriendship(value, "u2");      // written directly
    social.postMessage(value, "web");       // built
    storage.deleteGhostData(value, 1);      // written directly, plain service
    storage.setGhostData(value, 1, value);  // built
    for (const Call& call : page.ServiceCalls()) {
      js.SetText("body", call.arguments.at(1));
      js.SetText("expected", UriComponent(value));
      // The page reads the body as JSON: the player's value comes back whole in its own member, and no member is
      // added by it.
      const std::string keys = js.Eval("Object.keys(JSON.parse(body)).join(',')");
      // The four requests give four sets of keys. A value that broke out of its string would add a
      // key or make the parse fail.
      EXPECT_TRUE(keys == "uid0,uid1,method" || keys == "msg,platform,method" || keys == "userID,level" ||
                  keys == "userID,level,jsonObject")
          << keys << " for " << value;
      // Picks the member that carries the value in the body at hand. This works because none of
      // the values is empty; an empty one would fall through to the next name.
      EXPECT_EQ(js.Eval("var o = JSON.parse(body); encodeURIComponent(o.uid0 || o.msg || o.userID) === expected"),
                "true")
          << value;
    }
  }
}
