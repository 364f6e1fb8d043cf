/*
 * Checks the text that goes to the page and the text that comes back. Outgoing calls are recorded
 * by the fixture's page in order, console lines included, so the tests compare whole sequences.
 * Replies are read by helpers that fall back to defaults when a field or the whole object cannot
 * be read.
 */
#include "portal_fixture.h"

#include "engine/io/json.h"
#include "game/portal/pellora_utils.h"

using com::pellora::JSCaller;
using com::pellora::PelloraUtils;

TEST_F(PortalTest, AServiceCallTellsTheConsoleAndNamesTheServiceFirst) {
  JSCaller::Call("saveHighscore", std::string("{}"));
  JSCaller::Call("getUserDetails");
  // An empty text is still sent as an argument, whereas a call without data sends the name alone.
  JSCaller::Call("storage_get", std::string());
  EXPECT_EQ(page.calls, (std::vector<Call>{Console("??calling: saveHighscore"), Service("saveHighscore", "{}"),
                                           Console("??calling: getUserDetails"), Service("getUserDetails"),
                                           Console("??calling: storage_get"), Service("storage_get", "")}));
}

TEST_F(PortalTest, AnApiCallAddsItsMethodOrFallsBackToAPlainCall) {
  struct Case {
    std::string data;
    Call sent;
    bool logsError;
  };
  // An object gets the method added as its last field. Data that is no object, or that already has
  // a method, is not altered: it goes out under the method's own name, and an error is logged.
  const std::vector<Case> cases{
      {"{}", Service("socialAPI", R"({"method":"getUser"})"), false},
      {R"({"uid0":"7"})", Service("socialAPI", R"({"uid0":"7","method":"getUser"})"), false},
      {"[1,2]", Service("getUser", "[1,2]"), true},
      {R"({"method":"x"})", Service("getUser", R"({"method":"x"})"), true},
      {"not json", Service("getUser", "not json"), true},
  };
  for (const Case& c : cases) {
    page.calls.clear();
    JSCaller::Call("socialAPI", "getUser", c.data);
    // The console line and the service call make two; a fallback adds its error as the third.
    ASSERT_EQ(page.calls.size(), c.logsError ? 3u : 2u) << c.data;
    EXPECT_EQ(page.calls[1], c.sent) << c.data;
    if (c.logsError) {
      EXPECT_EQ(page.calls[2].function, "console.log") << c.data;
    }
  }
}

TEST_F(PortalTest, BuildJsonNestsOnlyObjects) {
  // Only the value that holds an object goes in unquoted. The number and the array stay texts, and
  // quotes and backslashes are escaped.
  const std::string json =
      JSCaller::BuildJSON({{"level", "3"}, {"list", "[1]"}, {"jsonObject", R"({"a":1})"}, {"quote", "say \"hi\"\\"}});
  EXPECT_EQ(json, R"({"level":"3","list":"[1]","jsonObject":{"a":1},"quote":"say \"hi\"\\"})");
}

TEST_F(PortalTest, NoPageMeansNoCall) {
  JSCaller::UsePage(nullptr);
  JSCaller::Call("socialAPI", "getUser", "{}");
  JSCaller::consoleLog("x");
  EXPECT_TRUE(page.calls.empty());
}

TEST(PelloraUtils, ReadsCodesMessagesAndAwardsWithDefaults) {
  EXPECT_EQ(PelloraUtils::ExtractCode(R"({"code":-4,"message":"no"})"), -4);
  // A number written as text is converted too, while a reply that is no object gives 0.
  EXPECT_EQ(PelloraUtils::ExtractCode(R"({"code":"12"})"), 12);
  EXPECT_EQ(PelloraUtils::ExtractCode("[1]"), 0);
  EXPECT_EQ(PelloraUtils::ExtractMessage(R"({"message":"gone"})"), "gone");
  EXPECT_EQ(PelloraUtils::ExtractMessage("oops"), "");
  const auto award = PelloraUtils::BuildAwardData(R"({"id":9,"title":"First"})");
  EXPECT_EQ(award.Id(), 9u);
  EXPECT_EQ(award.Title(), "First");
  EXPECT_EQ(award.Description(), "");
  EXPECT_EQ(PelloraUtils::BuildAwardData("null").Id(), 0u);
}
