// The Google+ sign-in: the manager's log-in chain and picture cache over a scripted adapter, and the Java adapter's
// calls and answers over a recording bridge.
#include "game/social/google_plus/google_plus_manager.h"

#include "../online/scripted_social_api.h"
#include "engine/render/sprite.h"
#include "engine/scene/node.h"
#include "game/core/app/test_services.h"
#include "game/online/pl_social_api_manager.h"
#include "game/online/torvane_pl_social_api_data.h"
#include "game/social/google_plus/google_plus_adapters.h"
#include "game/social/torvane_facebook_manager.h"
#include "platform/java_bridge.h"
#include "platform/scripted_social_network.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <optional>

namespace {

/// Records what the manager asks; the test answers through the callbacks it was handed.
struct ScriptedGooglePlus final : GooglePlusImplementation {
  // Keeps the manager's callbacks so that the test decides when each question is answered, and
  // with what.
  void SetCallbacksContainer(GooglePlusImplementationCallbacksContainer container) override {
    callbacks = std::move(container);
  }
  // Only noted, not answered: a chain stands still until the test calls the matching callback.
  void Login() override { asked.push_back("Login"); }
  void RequestUserData() override { asked.push_back("RequestUserData"); }
  void RequestAccessToken(const std::string& email) override { asked.push_back("RequestAccessToken " + email); }
  void RequestOtherUsersPicureUrl(const std::vector<std::string>& ids) override {
    // Joins the ids with the Java adapter's own helper, so a and b are recorded as "a,b".
    asked.push_back("RequestOtherUsersPicureUrl " + JavaNativeGooglePlusImplementation::GetCsvFromList(ids));
  }

  GooglePlusImplementationCallbacksContainer callbacks;
  std::vector<std::string> asked;
};

// Wires the manager to three scripted ends: the adapter for Google+, the network for picture
// downloads and the transport for the social API. Nothing moves until a test answers the adapter
// or the network and steps the world.
class GooglePlusManagerTest : public testing::Test {
 protected:
  GooglePlusManagerTest() {
    // An instance left by an earlier test would otherwise be found in place of the one made below.
    PlSocialApiManager::ResetInstance();
    // Only these addresses have a picture. "pic-missing" is left out on purpose, so that its
    // download fails.
    network.pictures["pic-me"] = engine::Image(64, 64);
    network.pictures["pic-a"] = engine::Image(58, 58);
    // Pictures are fetched through the Facebook manager's network, which is why a Google+ test
    // sets it.
    TorvaneFacebookManager::UseSettings({.network = &network});
    engine::Node* social = world->CreateNode("SocialApi");
    data = social->Add<TorvanePlSocialApiData>();
    api = social->Add<PlSocialApiManager>();
    api->SetImplementation(&transport);
    manager = world->CreateNode("GooglePlusManager")->Add<GooglePlusManager>();
    manager->UseImplementation(&adapter);
  }
  ~GooglePlusManagerTest() override {
    // The settings are static and point at a member of this fixture, so they are cleared before
    // the members are destroyed.
    TorvaneFacebookManager::UseSettings({});
    PlSocialApiManager::ResetInstance();
  }

  /// Runs a whole chain with these answers; the outcome reported to the log-in's caller.
  std::optional<bool> Chain(bool login, const GooglePlusUser& user, bool tokenValid) {
    // Stays empty if the caller is never answered, which the tests can tell from a reported
    // failure.
    std::optional<bool> outcome;
    manager->Login([&](bool success) { outcome = success; });
    // The three answers are given in the order the manager asks for them, and all of them even
    // when the log-in is refused, because the chain goes on to the end and judges the results
    // there.
    adapter.callbacks.onLoginCompleted(login);
    adapter.callbacks.onUserDataRequestCompleted(user);
    adapter.callbacks.onAccessTokenRequestCompleted("tok", tokenValid);
    // The picture and the social log-in need network answers and frames to finish, so a few rounds
    // are run. A round without open requests does no harm.
    for (int i = 0; i < 3; ++i) {
      network.AnswerAll();
      world.Step();
    }
    return outcome;
  }

  torvane::testing::TestServices services;
  engine::testing::TestWorld world;
  platform::ScriptedSocialNetwork network;
  ScriptedSocialApi transport;
  ScriptedGooglePlus adapter;
  TorvanePlSocialApiData* data = nullptr;
  PlSocialApiManager* api = nullptr;
  GooglePlusManager* manager = nullptr;
};

TEST_F(GooglePlusManagerTest, ALogInNeedsTheLogInTheUserAndAValidTokenButNotAPicture) {
  struct Case {
    const char* what;
    bool login;
    const char* photo;
    bool tokenValid;
    bool succeeds;
  };
  const Case cases[] = {
      {"everything answers", true, "pic-me", true, true},
      {"no photo address", true, "n/a", true, true},
      {"a photo that fails to download", true, "pic-missing", true, true},
      {"a token reported not valid", true, "pic-me", false, false},
      {"a refused log-in", false, "pic-me", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One manager serves all the cases, so the records of the previous case are cleared first.
    transport.calls.clear();
    adapter.asked.clear();
    // Without this, the picture of the first case would still be there and make the later ones
    // look as if they had taken one.
    data->socialNetworkUserPicture = nullptr;
    const std::optional<bool> outcome =
        Chain(c.login, GooglePlusUser("Ann", c.photo, "profile", "ann@mail"), c.tokenValid);
    // An outcome must have come at all before its value is read: dereferencing an empty optional
    // is undefined.
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(*outcome, c.succeeds);
    EXPECT_EQ(manager->IsLoggedIn(), c.succeeds);
    EXPECT_EQ(manager->AccessToken(), "tok") << "the token is kept whether valid or not";
    EXPECT_EQ(adapter.asked, (std::vector<std::string>{"Login", "RequestUserData", "RequestAccessToken ann@mail"}))
        << "every step is asked, whatever the one before answered";
    // The social API is reached only after full success, and then once. A refused log-in or a
    // token that is not valid stops short of it.
    EXPECT_EQ(transport.Count("Login"), c.succeeds ? 1u : 0u);
    if (c.succeeds) {
      EXPECT_EQ(transport.Last().arguments.back(), "tok");
    }
    // A photo alone is not enough. The last two cases offer "pic-me" as well, but their log-in
    // fails, so no picture may be handed over.
    const bool pictureTaken = c.succeeds && std::string(c.photo) == "pic-me";
    EXPECT_EQ(data->socialNetworkUserPicture != nullptr, pictureTaken);
    if (pictureTaken) {
      // The same sprite is shared, not a second copy of it.
      EXPECT_EQ(data->socialNetworkUserPicture, manager->UserPicture());
    }
  }
}

TEST_F(GooglePlusManagerTest, OtherUsersPicturesFillABoundedCacheAndAFailedOneStaysEmpty) {
  // Starts as true so that the false below can only have come from the callback, called inside the
  // request.
  bool answered = true;
  manager->RequestOtherUsersPicure({"a"}, [&](bool success) { answered = success; });
  EXPECT_FALSE(answered) << "before a log-in the request fails at once";
  EXPECT_TRUE(adapter.asked.empty());

  // The pictures can be requested only once logged in. A default user will do, since neither the
  // name nor the photo decides the outcome.
  ASSERT_EQ(Chain(true, GooglePlusUser(), true), true);
  std::vector<bool> outcomes;
  manager->RequestOtherUsersPicure({"a", "b"}, [&](bool success) { outcomes.push_back(success); });
  EXPECT_EQ(adapter.asked.back(), "RequestOtherUsersPicureUrl a,b");
  // Marks where the log-in's own network calls end, so that only the downloads of this request are
  // compared below.
  const size_t before = network.calls.size();
  // Answered as b, a although a, b was asked, to show that the downloads follow the answer and not
  // the request.
  adapter.callbacks.onOtherUsersPicureUrlRequestCompleted({{"b", "pic-missing"}, {"a", "pic-a"}});
  // The downloads run one after the other, each needing an answer and a frame, so two pictures
  // take several rounds.
  for (int i = 0; i < 4; ++i) {
    network.AnswerAll();
    world.Step();
  }
  // One answer for the whole request, and true although b failed: a single missing picture does
  // not fail the rest.
  EXPECT_EQ(outcomes, std::vector<bool>{true});
  std::vector<std::string> fetched;
  for (size_t i = before; i < network.calls.size(); ++i) {
    if (network.calls[i].kind == "picture") fetched.push_back(network.calls[i].argument);
  }
  EXPECT_EQ(fetched, (std::vector<std::string>{"pic-missing", "pic-a"})) << "one at a time, in the answer's order";
  // A reference to the live cache, so the checks at the end of the test see what was filed in
  // between.
  const auto& cache = manager->OtherUsersPicturesByUserId();
  // Asserted first because at() throws for a missing key. Having a key and having a picture are
  // different things here: b has only the key.
  ASSERT_TRUE(cache.contains("a") && cache.contains("b"));
  EXPECT_NE(cache.at("a"), nullptr);
  EXPECT_EQ(cache.at("b"), nullptr) << "a failed download is filed as no picture";

  adapter.callbacks.onOtherUsersPicureUrlRequestCompleted({});
  world.Step();
  EXPECT_EQ(outcomes, (std::vector<bool>{true, false})) << "an empty map answers false";

  // 100 more distinct ids: the two filed first leave, oldest first; "a" filed again moves to the newest end.
  GooglePlusPictureUrls many;
  // Ids u100 to u198, all with a picture that exists.
  for (int i = 0; i < 99; ++i) many.emplace_back("u" + std::to_string(100 + i), "pic-a");
  // An answer without a new request before it; the manager files it all the same.
  adapter.callbacks.onOtherUsersPicureUrlRequestCompleted({{"a", "pic-a"}});
  for (int i = 0; i < 3; ++i) {
    network.AnswerAll();
    world.Step();
  }
  adapter.callbacks.onOtherUsersPicureUrlRequestCompleted(many);
  // With one download at a time, 99 pictures need far more rounds than before; 250 allows more
  // than two for each.
  for (int i = 0; i < 250; ++i) {
    network.AnswerAll();
    world.Step();
  }
  // With b and a already filed, 99 more make 101 ids. The oldest, b, leaves; a and the 99 new ones
  // make up the 100 that remain.
  EXPECT_EQ(cache.size(), GooglePlusManager::kFBPicturesCap);
  EXPECT_FALSE(cache.contains("b"));
  EXPECT_TRUE(cache.contains("a"));
  // The front is the oldest entry and so the next to leave.
  EXPECT_EQ(manager->CachedIds().front(), "a");
}

TEST_F(GooglePlusManagerTest, TheEditorAndVoidAdaptersAnswerAtOnceAndNeitherChainLogsInToTheSocialApi) {
  // Collects what one adapter answers. The optionals tell an answer with empty content from no
  // answer at all, which matters for the void adapter.
  struct Heard {
    std::vector<bool> logins;
    std::optional<GooglePlusUser> user;
    std::optional<std::pair<std::string, bool>> token;
    std::optional<GooglePlusPictureUrls> pictures;
  };
  // The callbacks refer to the given Heard, which must therefore live as long as the adapter may
  // call them. Their order in the container is log-in, user, token, pictures.
  auto listen = [](GooglePlusImplementation& adapter, Heard& heard) {
    adapter.SetCallbacksContainer({[&heard](bool ok) { heard.logins.push_back(ok); },
                                   [&heard](const GooglePlusUser& user) { heard.user = user; },
                                   [&heard](const std::string& token, bool valid) {
                                     heard.token = {token, valid};
                                   },
                                   [&heard](const GooglePlusPictureUrls& urls) { heard.pictures = urls; }});
  };
  auto* editor = world->CreateNode("Editor")->Add<EditorGooglePlusImplementation>();
  Heard fromEditor;
  listen(*editor, fromEditor);
  editor->Login();
  editor->RequestUserData();
  editor->RequestAccessToken("anyone@mail");
  // The repeated z must come back once, at its first place: z, a, z gives z, a.
  editor->RequestOtherUsersPicureUrl({"z", "a", "z"});
  EXPECT_EQ(fromEditor.logins, std::vector<bool>{true}) << "answered inside the call";
  ASSERT_TRUE(fromEditor.user && fromEditor.token && fromEditor.pictures);
  EXPECT_EQ(fromEditor.user->Name(), EditorGooglePlusImplementation::userName);
  EXPECT_EQ(fromEditor.user->Email(), EditorGooglePlusImplementation::userEmail);
  EXPECT_FALSE(fromEditor.token->second) << "the placeholder token is not valid";
  const std::string photo = EditorGooglePlusImplementation::userPhotoUrl;
  EXPECT_EQ(*fromEditor.pictures, (GooglePlusPictureUrls{{"z", photo}, {"a", photo}}));

  // The void adapter answers every question too, with a refusal or with nothing in it, so a chain
  // over it ends and does not hang.
  auto* nothing = world->CreateNode("Void")->Add<VoidGooglePlusImplementation>();
  Heard fromVoid;
  listen(*nothing, fromVoid);
  nothing->Login();
  nothing->RequestUserData();
  nothing->RequestAccessToken("anyone@mail");
  nothing->RequestOtherUsersPicureUrl({"a"});
  EXPECT_EQ(fromVoid.logins, std::vector<bool>{false});
  ASSERT_TRUE(fromVoid.user && fromVoid.token && fromVoid.pictures);
  EXPECT_EQ(fromVoid.user->PhotoUrl(), "") << "empty, not n/a";
  EXPECT_EQ(*fromVoid.token, (std::pair<std::string, bool>{"", false}));
  EXPECT_TRUE(fromVoid.pictures->empty());

  // Behind the manager: each chain fails (a refused log-in, a token that is not valid), and neither reaches the
  // social API.
  for (GooglePlusImplementation* adapter : std::initializer_list<GooglePlusImplementation*>{nothing, editor}) {
    // Replaces the listeners from above with the manager's own callbacks, so from here on the
    // answers drive its chain.
    manager->UseImplementation(adapter);
    std::optional<bool> outcome;
    manager->Login([&](bool success) { outcome = success; });
    for (int i = 0; i < 3; ++i) {
      network.AnswerAll();
      world.Step();
    }
    // An empty optional does not equal false, so this also fails if the caller was never answered.
    EXPECT_EQ(outcome, false);
    EXPECT_FALSE(manager->IsLoggedIn());
  }
  // Checked after both adapters, so it covers the two chains together.
  EXPECT_EQ(transport.Count("Login"), 0u);
}

/// Records the static calls on the Android side.
struct RecordingBridge final : platform::JavaBridge {
  struct Class final : platform::JavaClass {
    explicit Class(std::vector<std::string>& calls) : calls(calls) {}
    engine::Status CallStaticVoid(const std::string& method, const std::optional<std::string>& argument) override {
      // A missing argument and an empty string are both written as "()", so a record of this form
      // does not tell which of them was passed.
      calls.push_back(method + (argument ? "(" + *argument + ")" : "()"));
      return {};
    }
    // Written as "(...)", which none of the expected calls has: the adapter must use the form with
    // one optional text.
    engine::Status CallStatic(const std::string& method, const std::vector<platform::JavaValue>&) override {
      calls.push_back(method + "(...)");
      return {};
    }
    std::vector<std::string>& calls;
  };
  std::unique_ptr<platform::JavaClass> FindClass(const std::string& name) override {
    classes.push_back(name);
    return std::make_unique<Class>(calls);
  }
  // No Java objects are handed out, because this adapter passes its arguments as text only.
  std::unique_ptr<platform::JavaObject> NewObject(const std::string&) override { return nullptr; }
  std::vector<std::string> classes;
  std::vector<std::string> calls;
};

// Checks both directions of the Java adapter: its calls are read from the bridge, and the answers
// are sent to its node as messages, by method name with one string, the way the Android side
// would.
TEST(GooglePlusJavaAdapter, CallsTheBindingsAndReadsTheirAnswersAsText) {
  engine::testing::TestWorld world;
  RecordingBridge bridge;
  JavaNativeGooglePlusImplementation::UseBridge(&bridge);
  auto* adapter = world->CreateNode("GooglePlus")->Add<JavaNativeGooglePlusImplementation>();
  std::vector<bool> logins;
  GooglePlusUser user;
  std::pair<std::string, bool> token;
  // Starts with a stale entry, so the later comparison proves that the answer replaced it.
  GooglePlusPictureUrls pictures{{"stale", "x"}};
  adapter->SetCallbacksContainer({[&](bool ok) { logins.push_back(ok); }, [&](const GooglePlusUser& u) { user = u; },
                                  [&](const std::string& t, bool valid) {
                                    token = {t, valid};
                                  },
                                  [&](const GooglePlusPictureUrls& urls) { pictures = urls; }});
  adapter->Login();
  adapter->RequestAccessToken("ann@mail");
  adapter->RequestOtherUsersPicureUrl({"a", "b", "c"});
  // An empty list is not skipped: the call still goes out, with nothing between the brackets.
  adapter->RequestOtherUsersPicureUrl({});
  EXPECT_EQ(bridge.calls,
            (std::vector<std::string>{"OnGooglePlusLoginButtonPressed()", "GetGooglePlusAccessToken(ann@mail)",
                                      "RequestUsersPictures(a,b,c)", "RequestUsersPictures()"}));
  EXPECT_EQ(bridge.classes.front(), "com.pellora.torvane.GooglePlusBindings");

  engine::Node* node = adapter->GetNode();
  // Spaces and letter case are ignored, so " True " counts as true. Any other text, even "yes" or
  // an empty one, is an answer of false and still reaches the callback.
  for (const char* text : {" True ", "yes", "", "false"}) {
    node->Send(engine::Name("OnGooglePlusLoginCompleted"), std::string(text));
  }
  EXPECT_EQ(logins, (std::vector<bool>{true, false, false, false}));
  node->Send(engine::Name("OnGooglePlusUserDataAvailable"), std::string(R"({"name":"Ann","email":"ann@mail"})"));
  EXPECT_EQ(user.Name(), "Ann");
  EXPECT_EQ(user.PhotoUrl(), "") << "a missing key is empty, not n/a";
  // The flag arrives as the text "false" and not as a JSON boolean, so it has to be compared as
  // text; being non-empty does not make it true.
  node->Send(engine::Name("OnGooglePlusAccessTokenAvailable"), std::string(R"({"accessToken":"t","isValid":"false"})"));
  EXPECT_EQ(token, (std::pair<std::string, bool>{"t", false}));
  // z is listed twice with different addresses. The first, "pz", wins and the later "again" is
  // dropped.
  node->Send(engine::Name("OnGooglePlusUsersPicturesAvailable"),
             std::string(R"({"picureUrlsById":[{"userId":"z","pictureUrl":"pz"},{"userId":"a","pictureUrl":"pa"},)"
                         R"({"userId":"z","pictureUrl":"again"}]})"));
  EXPECT_EQ(pictures, (GooglePlusPictureUrls{{"z", "pz"}, {"a", "pa"}})) << "in list order, an id once";
  // An object without the list is still answered, with an empty result that replaces the two
  // entries from before.
  node->Send(engine::Name("OnGooglePlusUsersPicturesAvailable"), std::string("{}"));
  EXPECT_TRUE(pictures.empty());
  // The bridge is a local of this test and the adapter class keeps its address in static state, so
  // it is cleared before the bridge goes.
  JavaNativeGooglePlusImplementation::UseBridge(nullptr);
}

}  // namespace
