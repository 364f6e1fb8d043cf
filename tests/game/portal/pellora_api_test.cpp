/*
 * Plays the page against the portal hub and checks what passes between them in both directions. A
 * notice enters through the scripted page, the hub hands it to a service or raises an event, and
 * the recorders turn the outcome into short strings that a test compares. Requests of the game run
 * the other way and are read back from the calls the page recorded. The update pools, the masking
 * of session ids and the reading of the page's JSON records have tests of their own. The record
 * and script tests need neither world nor page, because they call static builders and plain
 * constructors.
 */
#include "js_engine.h"
#include "portal_fixture.h"

#include "engine/scene/node.h"
#include "game/portal/notice_id.h"
#include "game/portal/pellora_api.h"
#include "game/portal/pellora_utils.h"
#include "support/test_world.h"

#include <map>

using namespace com::pellora;

namespace {

/// A hub on its scene object, with a recorder on every event a notice can end in.
class HubTest : public PortalTest {
 protected:
  // The base fixture has installed the page before this body runs, so calls the hub makes while it
  // starts are recorded too. One frame passes before a test begins.
  HubTest() {
    hub = world->CreateNode("PelloraAPI")->Add<PelloraAPI>();
    world.Step();
  }

  /// Records "name:detail" for every event of the hub and its services.
  void RecordEverything() {
    // Subscribers keep their own copy of this lambda after the function has returned. It captures
    // only the fixture, whose list of heard events stays in place for the whole test.
    const auto note = [this](std::string text) { heard.push_back(std::move(text)); };
    hub->EmbedVariablesReceived.Subscribe([note](PelloraAPI&, const EmbedVariablesEventArgs& e) {
      note("embed:" + e.EmbedVariables().SessionId().value_or("-"));
    });
    // The three events share one argument type. Without a logged-in user there are no details to
    // read, so "none" is written instead: a signup with an empty payload gives "signup:none".
    for (auto [event, name] : {std::pair{&hub->UserDetailsReceived, "details"},
                               {&hub->LogInCompleted, "login"},
                               {&hub->SignUpCompleted, "signup"}}) {
      event->Subscribe([note, name](PelloraAPI&, const UserDetailsEventArgs& e) {
        note(std::string(name) + ":" + (e.UserLoggedIn() ? e.UserDetails()->Nickname().value_or("-") : "none"));
      });
    }
    hub->LogInCancelled.Subscribe([note](PelloraAPI&, const EventArgs&) { note("cancelled"); });
    hub->HighscoresClosed.Subscribe([note](PelloraAPI&, const EventArgs&) { note("closed"); });
    hub->HighscoresReceived.Subscribe([note](PelloraAPI&, const HighscoresEventArgs& e) {
      note("highscores:" + std::to_string(e.Highscores().size()));
    });
    hub->HighscoresFailed.Subscribe([note](PelloraAPI&, const FailedEventArgs& e) {
      note("failed:" + std::to_string(e.Code()) + ":" + e.Message());
    });
    hub->HighscoresError.Subscribe([note](PelloraAPI&, const MessageEventArgs& e) { note("error:" + e.Message()); });
    hub->UndefinedEvent.Subscribe(
        [note](PelloraAPI&, const UndefinedEventArgs& e) { note("undefined:" + e.NoticeID() + ":" + e.Json()); });
    Storage& storage = hub->storage();
    // These events carry the same arguments, so only the name written before the data tells which
    // of them fired.
    for (auto [event, name] : {std::pair{&storage.DataSet, "storage_set"},
                               {&storage.DataReceived, "storage_get"},
                               {&storage.DataDeleted, "storage_delete"},
                               {&storage.Error, "storage_error"},
                               {&storage.GhostdataSet, "setGhostData"},
                               {&storage.GhostdataReceived, "getGhostData"},
                               {&storage.GhostdataListReceived, "listGhostData"},
                               {&storage.GhostdataDeleted, "deleteGhostData"}}) {
      event->Subscribe([note, name](const StorageEventArgs& e) { note(std::string(name) + ":" + e.data); });
    }
    hub->social().SaveFriend.Subscribe([note](const SocialEventArgs& e) { note("social:" + e.data); });
    hub->leaderboards().GetEvent.Subscribe([note](const LeaderboardsEventArgs& e) { note("leaderboards:" + e.data); });
    // The cast to a reference throws if the hub holds another kind of awards service, which fails
    // the test at once. The recorders hang on this one instance; a service added later in its
    // place would not be heard.
    auto& awards = dynamic_cast<awards::SilentAwards&>(hub->awards());
    awards.AwardGiven.Subscribe([note](auto&, const AwardDataEventArgs& e) {
      note("award_given:" + std::to_string(e.AwardData().Id()) + ":" + e.AwardData().Title());
    });
    awards.AwardFailed.Subscribe(
        [note](auto&, const FailedEventArgs& e) { note("award_failed:" + std::to_string(e.Code())); });
    awards.AwardError.Subscribe([note](auto&, const MessageEventArgs& e) { note("award_error:" + e.Message()); });
  }

  /// The heard events of one notice.
  std::vector<std::string> Deliver(std::string_view id, std::string_view payload) {
    // Clearing first limits the result to what this one notice caused. The list is returned
    // without a step in between, so an event that came only in a later frame would be absent from
    // it.
    heard.clear();
    // True is expected for an id the hub does not know as well; the routing test sends such ids
    // through here.
    EXPECT_TRUE(page.Notify(*world, id, payload));
    return heard;
  }

  /// The page's calls after the switcher has had time to run its cycle, without the picture's chunks.
  std::vector<Call> CallsAfterCycle() {
    world.Step(10);
    std::vector<Call> out;
    // The first argument of a service call is the service's name. Picture chunks are left out so
    // that a test can look at the front of the list without caring how many there are.
    for (const Call& call : page.ServiceCalls())
      if (call.arguments.at(0) != FlashSwitcher::RECEIVE_SCREEN_GRAB_DATA) out.push_back(call);
    return out;
  }

  // Destroyed before the base fixture's destructor takes the page away, so a call made while the
  // world is torn down still finds a page.
  engine::testing::TestWorld world;
  PelloraAPI* hub = nullptr;
  std::vector<std::string> heard;
};

/// An object that steps in the hub's pools and can ask to move.
class Mover : public AbstractUpdateable {
 public:
  explicit Mover(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
  void Update() override {
    log.push_back(name);
    // Leaving from inside the update shrinks the very pool that is being walked, which is the case
    // the pool test is after. The name is logged first, so the run still counts.
    if (leaveOnUpdate) ChangeUpdatePool(UpdatePoolId::NONE);
  }
  std::string Describe() const override { return name; }
  // Lets a test make the request from outside an update. The listener on the mover carries out the
  // move, so a mover without one stays out of the hub's lists.
  void Ask(int32_t pool) { ChangeUpdatePool(pool); }

  std::string name;
  std::vector<std::string>& log;
  bool leaveOnUpdate = false;
};

// The service owns its mover and lends it by reference, so the mover lives exactly as long as the
// service does.
class MoverService : public AbstractUpdateableService {
 public:
  explicit MoverService(std::vector<std::string>& log) : mover("service", log) {}
  void ProcessData(std::string_view, const std::string&) override {}
  AbstractUpdateable& Updateable() override { return mover; }
  Mover mover;
};

}  // namespace

// One hub receives the notices one after another in the order of the id list. An empty expectation
// is a claim too: the screen grab request and the awards' initialization must raise none of the
// recorded events.
TEST_F(HubTest, EveryNoticeReachesItsServiceOrEvent) {
  RecordEverything();
  // One row per notice id: the payload the page sends and what the game hears of it.
  const std::map<std::string_view, std::pair<std::string, std::vector<std::string>>> table{
      {NoticeID::REQUEST_SCREENGRAB, {"", {}}},
      {NoticeID::EMBED_VARIABLES, {R"({"pl_sessid":"s1"})", {"embed:s1"}}},
      {NoticeID::HIGHSCORES_CLOSE, {"", {"closed"}}},
      {NoticeID::HIGHSCORES, {R"({"a":{"score":3},"b":{"score":1}})", {"highscores:2"}}},
      {NoticeID::HIGHSCORES_FAILED, {R"({"code":7,"message":"down"})", {"failed:7:down"}}},
      {NoticeID::HIGHSCORES_ERROR, {R"({"message":"oops"})", {"error:oops"}}},
      {NoticeID::USER_DETAILS, {R"({"nickname":"ada"})", {"details:ada"}}},
      {NoticeID::LOGIN, {R"({"nickname":"bo"})", {"login:bo"}}},
      {NoticeID::LOGIN_CANCELLED, {"", {"cancelled"}}},
      {NoticeID::SIGNUP, {"", {"signup:none"}}},
      {NoticeID::AWARD_INITIALIZED, {R"({"speed":1})", {}}},
      {NoticeID::AWARD_GIVEN, {R"({"id":4,"title":"Gold"})", {"award_given:4:Gold"}}},
      {NoticeID::AWARD_FAILED, {R"({"code":2})", {"award_failed:2"}}},
      {NoticeID::AWARD_SERVICE_ERROR, {R"({"message":"no"})", {"award_error:no"}}},
      {NoticeID::STORAGE_GET, {"{}", {"storage_get:{}"}}},
      {NoticeID::STORAGE_SET, {"1", {"storage_set:1"}}},
      {NoticeID::STORAGE_ERROR, {"2", {"storage_error:2"}}},
      {NoticeID::STORAGE_DELETE, {"3", {"storage_delete:3"}}},
      {NoticeID::STORAGE_GHOSTDATA_SET, {"4", {"setGhostData:4"}}},
      {NoticeID::STORAGE_GHOSTDATA_GET, {"5", {"getGhostData:5"}}},
      {NoticeID::STORAGE_GHOSTDATA_LIST, {"6", {"listGhostData:6"}}},
      {NoticeID::STORAGE_GHOSTDATA_DELETE, {"7", {"deleteGhostData:7"}}},
      {NoticeID::SOCIAL_API, {R"({"method":"saveFriend","data":{"ok":1}})", {R"(social:{"ok":1})"}}},
      {NoticeID::LEADERBOARDS_API, {R"({"method":"getEvent","data":[1]})", {"leaderboards:[1]"}}},
  };
  // The loop walks the id list and not the table, so an id without a row fails. The count makes a
  // change to the list show up here even if the table was changed along with it.
  ASSERT_EQ(NoticeID::kAll.size(), 24u);
  for (const std::string_view id : NoticeID::kAll) {
    ASSERT_TRUE(table.contains(id)) << id;
    const auto& [payload, expected] = table.at(id);
    EXPECT_EQ(Deliver(id, payload), expected) << id;
  }
  // The screen grab request put the switcher to work at the frame's end.
  EXPECT_EQ(hub->flashSwitcher().currentUpdatePool, UpdatePoolId::END_OF_FRAME);
  // No frame is stepped after the notice, so the switcher entered the pool on the request itself.
  // A second entry would let it run twice in a frame.
  EXPECT_EQ(hub->Pool(UpdatePoolId::END_OF_FRAME).size(), 1u);
}

// A notice is an id, a newline and a payload. The cases below cover a missing newline, an id in
// the wrong letter case, an id matched by a part of it and a payload with newlines of its own.
TEST_F(HubTest, NoticeFramingAndRoutingEdges) {
  RecordEverything();
  heard.clear();
  page.NotifyRaw(*world, "highscores_close");  // no newline: traced, then dropped
  EXPECT_TRUE(heard.empty());
  // Index 0 is a call recorded before this notice, so the trace stands at 1.
  EXPECT_EQ(page.calls.at(1), Service("flashtracer", "OnJSNotification: highscores_close"));

  EXPECT_EQ(Deliver("Storage_Get", "x"), (std::vector<std::string>{"undefined:Storage_Get:x"}));
  EXPECT_EQ(Deliver("my_award_thing", "x"), std::vector<std::string>{}) << "any id holding 'award' is the awards'";
  // Only the first newline divides; those in the payload reach the service unchanged.
  EXPECT_EQ(Deliver("setGhostData", "a\nb\nc"), (std::vector<std::string>{"setGhostData:a\nb\nc"}));
  EXPECT_EQ(Deliver("unknown", ""), (std::vector<std::string>{"undefined:unknown:"}));
}

TEST_F(HubTest, TracesMaskSessionIdsButServicesGetThemWhole) {
  RecordEverything();
  // Covers three key spellings, blanks around the colon, a number as the value, and "sid" as a
  // value under another key, which must stay.
  const std::string payload = R"({"pl_sessid":"SECRET1", "sessionid" : "SECRET2","sid":12345,"nick":"sid"})";
  EXPECT_EQ(Deliver("parameters", payload), (std::vector<std::string>{"embed:SECRET1"}));
  // Looks through the recorded calls of the page, not just the tracer's, so a session id that
  // leaks by another path is found as well.
  for (const Call& call : page.calls) {
    for (const std::string& argument : call.arguments) {
      EXPECT_EQ(argument.find("SECRET"), std::string::npos) << argument;
      EXPECT_EQ(argument.find("12345"), std::string::npos) << argument;
    }
  }
  // The quotes of a text value stay while a bare number is replaced whole. The result is for
  // reading in a trace; with a bare *** in it, it no longer parses as JSON.
  EXPECT_EQ(PelloraAPI::MaskSessions(payload), R"({"pl_sessid":"***", "sessionid" : "***","sid":***,"nick":"sid"})");
  // Stopping at the first quote character would end the value after the backslash and leave the b
  // in the trace.
  EXPECT_EQ(PelloraAPI::MaskSessions(R"({"sid":"a\"b"})"), R"({"sid":"***"})") << "an escaped quote ends nothing";
}

// The texts are compared letter by letter, including the blank before the closing brace, because
// the page receives them as strings.
TEST_F(HubTest, PageCallsKeepTheirExactTexts) {
  hub->SaveHighscore(1200);
  // Only the first call is compared, since the switcher's cycle may add others after it. Level 0
  // and the empty name are the defaults of the missing arguments.
  EXPECT_EQ(CallsAfterCycle().front(), Service("saveHighscore", R"({"score": 1200, "level": 0, "levelName": "" })"));
  page.calls.clear();
  // Showing the table goes through the same page service as saving, with a score of 0.
  hub->ShowHighscores(2, "Desert Run");
  EXPECT_EQ(CallsAfterCycle().front(),
            Service("saveHighscore", R"({"score": 0, "level": 2, "levelName": "Desert Run" })"));
  page.calls.clear();
  hub->ShowLoginBox();
  EXPECT_EQ(CallsAfterCycle().front(), Service("showLoginBox"));
  page.calls.clear();
  // These four are compared without a step, so they must reach the page at once and in the order
  // of the calls. The bare call shows the defaults: period 1, count 10, level 0.
  hub->GetTopHighscores();
  hub->GetTopHighscores(3, 5, 9);
  hub->GetUserDetails();
  hub->GetEmbedVariables();
  EXPECT_EQ(page.ServiceCalls(),
            (std::vector<Call>{Service("getTopHighscores", R"({"period": 1, "count": 10, "level": 0 })"),
                               Service("getTopHighscores", R"({"period": 3, "count": 5, "level": 9 })"),
                               Service("getUserDetails"), Service("getEmbedVariables")}));
  EXPECT_EQ(PelloraAPI::HighscoreText(-5, 1, ""), R"({"score": -5, "level": 1, "levelName": "" })");
}

TEST(PortalScripts, HostileLevelNamesAndAwardLayoutsStayOneString) {
  for (const std::string name : {"qu\"ote", "back\\slash", "new\nline", "</script><script>x()</script>", "ünïcødé ☃ 🚗",
                                 "\", \"score\": 99999, \"x\": \"", "'single'"}) {
    JsEngine js;
    // The expected name travels percent-encoded and is compared in that form, which keeps quotes,
    // line breaks and non-ASCII letters out of the comparison.
    js.SetText("expected", UriComponent(name));
    const std::string text = PelloraAPI::HighscoreText(7, 1, name);
    // The body is read twice: Quote makes it a script literal, then JSON.parse reads what the
    // literal holds. Were the sixth name written unescaped, JSON.parse would take the later score,
    // 99999, and the keys would gain an x; the expected "score,level,levelName|7|true" rules out
    // both.
    EXPECT_EQ(
        js.Eval("var o = JSON.parse(" + PelloraUtils::Quote(text) +
                "); Object.keys(o).join() + '|' + o.score + '|' + (encodeURIComponent(o.levelName) === expected)"),
        "score,level,levelName|7|true")
        << text;
    const std::string layout = AwardsAPI::ConfigIdText(name);
    EXPECT_EQ(js.Eval("var l = JSON.parse(" + PelloraUtils::Quote(layout) +
                      "); Object.keys(l).join() + '|' + (encodeURIComponent(l.award_config_id) === expected)"),
              "award_config_id|true")
        << layout;
  }
  EXPECT_EQ(AwardsAPI::AwardIdText(12), R"({ "award_id" : 12 })");
  EXPECT_EQ(AwardsAPI::ConfigIdText("bottom_stacked"), R"({ "award_config_id" : "bottom_stacked" })");
}

// Id 0 stands for no award and makes no call, so two of the four requests reach the page. The
// service is used without a hub, as it needs only the installed page.
TEST_F(PortalTest, AwardCallsSkipIdZero) {
  awards::SilentAwards awards;
  awards.GiveAward(0);
  awards.HasAward(0);
  awards.GiveAward(3);
  awards.HasAward(4);
  EXPECT_EQ(page.ServiceCalls(), (std::vector<Call>{Service("awards_GiveAward", R"({ "award_id" : 3 })"),
                                                    Service("awards_HasAward", R"({ "award_id" : 4 })")}));
}

TEST_F(HubTest, PoolsMoveAtOnceAndSurviveShrinkingDuringAPass) {
  std::vector<std::string> ran;
  Mover a("a", ran), b("b", ran), c("c", ran);
  for (Mover* m : {&a, &b, &c}) {
    // The movers belong to no service here, so the test connects them to the hub by hand;
    // otherwise their requests would go nowhere.
    m->AddUpdatePoolListener(
        [this](AbstractUpdateable& s, const UpdateEventArgs& e) { hub->OnUpdatePoolRequested(s, e); });
    m->Ask(UpdatePoolId::UPDATE);
  }
  a.leaveOnUpdate = true;
  c.leaveOnUpdate = true;
  world.Step();
  // Both a and c have left during one pass over three entries, and b, which stood between them, is
  // still listed.
  EXPECT_EQ(hub->Pool(UpdatePoolId::UPDATE), (std::vector<AbstractUpdateable*>{&b}));
  EXPECT_EQ(a.currentUpdatePool, UpdatePoolId::NONE);
  // Whoever moved into a's place ran next frame at the latest; nothing ran twice or past the end.
  ran.clear();
  world.Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"b"}));

  b.Ask(5);  // no pool, but the value is recorded
  EXPECT_EQ(b.currentUpdatePool, 5);
  // Asking for 5 takes b out of its old pool and puts it in none, so the recorded value has no
  // list behind it.
  EXPECT_TRUE(hub->Pool(UpdatePoolId::UPDATE).empty());
  b.Ask(UpdatePoolId::END_OF_FRAME);
  b.Ask(UpdatePoolId::END_OF_FRAME);  // already there: nothing changes
  EXPECT_EQ(hub->Pool(UpdatePoolId::END_OF_FRAME).size(), 1u);
  ran.clear();
  world.Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"b"})) << "the end-of-frame pass ran once";
  // The lists hold b in the end-of-frame pool while its record now claims another one.
  b.currentUpdatePool = UpdatePoolId::UPDATE;  // a record out of step with the lists: the move fails
  b.Ask(UpdatePoolId::LATE_UPDATE);
  EXPECT_EQ(b.currentUpdatePool, UpdatePoolId::UPDATE);
  // The count also shows that asking for pool 5 and asking twice for the same pool logged no
  // error.
  EXPECT_EQ(world.errors.size(), 1u);
}

TEST_F(HubTest, AddServiceListensToUpdatableServicesAndSwapsAwards) {
  std::vector<std::string> ran;
  auto service = std::make_unique<MoverService>(ran);
  // Taken before the service is handed over. Moving the unique_ptr leaves the object where it is,
  // so the reference stays good while the hub keeps the service.
  Mover& mover = service->mover;
  hub->AddService(std::move(service));
  EXPECT_EQ(hub->UpdateableCount(), 1u);
  EXPECT_EQ(mover.currentUpdatePool, UpdatePoolId::NONE) << "a pool only on request";
  mover.Ask(UpdatePoolId::UPDATE);
  world.Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"service"}));

  auto replacement = std::make_unique<awards::SilentAwards>();
  awards::SilentAwards* installed = replacement.get();
  hub->AddService(std::move(replacement));
  EXPECT_EQ(&hub->awards(), installed);
  int given = 0;
  // Subscribed on the new instance only, so the count rises only if the hub now sends award
  // notices to the replacement.
  installed->AwardGiven.Subscribe([&](auto&, const AwardDataEventArgs&) { ++given; });
  page.Notify(*world, "award_given", R"({"id":1})");
  EXPECT_EQ(given, 1);
}

TEST(PortalRecords, UserDetailsHighscoresAndEmbedVariables) {
  // The id and the rank arrive as text and are read as numbers. Where two keys compete, sessionid
  // goes before sid, which the next record shows as the fallback.
  const UserDetails both(*engine::Json::Parse(
      R"({"id":"42","sessionid":"a","sid":"b","avatar":true,"avatarCode":0,"worldRank":"1.5","email":null})"));
  EXPECT_EQ(both.Id(), 42u);
  EXPECT_EQ(both.SessionId(), "a");
  EXPECT_FALSE(both.Avatar()) << "avatarCode wins over avatar";
  EXPECT_FLOAT_EQ(both.WorldRank(), 1.5f);
  EXPECT_FALSE(both.Email());
  EXPECT_EQ(UserDetails(*engine::Json::Parse(R"({"sid":"b","avatar":"TRUE"})")).SessionId(), "b");
  EXPECT_TRUE(UserDetails(*engine::Json::Parse(R"({"avatar":"TRUE"})")).Avatar());
  // The input has seven members, so the dictionary also lists those the page did not send.
  EXPECT_EQ(both.ToDictionary().Size(), 13u);
  // No data, an empty object, an array and unreadable text all give no user instead of a user full
  // of defaults.
  for (const std::string_view data : {"", "{}", "[1]", "not json"})
    EXPECT_EQ(PelloraAPI::BuildUserDetails(data), nullptr) << data;

  // The entries keep the page's order, z before a. An empty object stays as an entry with
  // defaults, while "bad" is a number and is dropped, leaving two of three.
  const auto table = PelloraAPI::BuildHighscores(R"({"z":{"score":"12","username":"kim"},"a":{},"bad":3})");
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[0].first, "z");
  EXPECT_EQ(table[0].second.Score(), 12);
  EXPECT_EQ(table[0].second.Username(), "kim");
  EXPECT_TRUE(table[1].second.Registered()) << "defaults when absent";
  EXPECT_EQ(table[1].second.Location(), "");
  EXPECT_TRUE(PelloraAPI::BuildHighscores("[]").empty());
  // A number beyond the integers keeps the default, as a member of another kind does.
  const auto huge = PelloraAPI::BuildHighscores(R"({"1":{"score":1e26,"user_id":-1e300,"position":2.9}})");
  ASSERT_EQ(huge.size(), 1u);
  // The entry built from an empty object serves as the measure, so the test does not repeat the
  // default numbers.
  EXPECT_EQ(huge[0].second.Score(), table[1].second.Score());
  EXPECT_EQ(huge[0].second.UserId(), table[1].second.UserId());
  // The fraction is cut off, not rounded: 2.9 gives 2.
  EXPECT_EQ(huge[0].second.Position(), 2u);

  const EmbedVariables numeric(R"({"pl_webmaster":1,"pl_lang":5,"pl_geoCode":"DE","store":"x"})");
  // Only the text "1" marks a webmaster game; the number 1 does not.
  EXPECT_FALSE(numeric.IsWebmasterGame());
  EXPECT_FALSE(numeric.Language()) << "a text member of another kind is none";
  EXPECT_EQ(numeric.GeoCode(), "DE");
  EXPECT_EQ((*numeric.Dictionary())["store"].AsString(), "x");
  EXPECT_TRUE(EmbedVariables(R"({"pl_webmaster":"1"})").IsWebmasterGame());
  // Unreadable text leaves no dictionary, yet the object can still be asked for its members.
  const EmbedVariables broken("nope");
  EXPECT_FALSE(broken.Dictionary());
  EXPECT_EQ(broken.SessionId(), "");
  const Parameters parameters(R"({"pl_sessid":"s","pl_geoCode":"FR"})");
  EXPECT_EQ(parameters.SessionId(), "s");
  EXPECT_EQ(parameters.GeoCode(), "FR");
}
