/*
 * Tests the manager that links the game to the portal page, from the first request for embed
 * variables to highscore tables and store links. A game call passes through the manager and the
 * hub to the page, while the page's answers come back by name through Notify and end in messages
 * on the UI camera's object. The world has to step between a request and its check, since calls go
 * out over several frames. Store links are scripts, which a real script engine runs to see what
 * they open.
 */
#include "js_engine.h"
#include "portal_fixture.h"

#include "engine/scene/node.h"
#include "game/portal/pellora_api.h"
#include "game/portal/pellora_api_manager.h"
#include "game/portal/ui_highscores_popup.h"
#include "game/ui/input/ui_button.h"
#include "support/test_world.h"

using namespace com::pellora;

namespace {

/// Stands for whatever listens on the UI camera's object.
class CameraMessages : public engine::Component {
  TORVANE_COMPONENT(CameraMessages, engine::Component)

 public:
  // Messages find their handler by these texts, so a name must match what the sender uses, not
  // merely the method.
  static void Describe(engine::TypeInfo<CameraMessages>& type) {
    type.Handler("LockInput", &CameraMessages::LockInput)
        .Handler("ShowContinueButtons", &CameraMessages::ShowContinueButtons)
        .Handler("UnlockInput", &CameraMessages::UnlockInput);
  }
  void LockInput() { heard.emplace_back("LockInput"); }
  void ShowContinueButtons() { heard.emplace_back("ShowContinueButtons"); }
  void UnlockInput() { heard.emplace_back("UnlockInput"); }
  // Keeps the order of arrival, which the tests compare along with the messages themselves.
  std::vector<std::string> heard;
};

/// The hub's object as the main scene has it, a UI camera, and a store bar.
class ManagerTest : public PortalTest {
 protected:
  ManagerTest() {
    engine::Node* object = world->CreateNode("PelloraAPI");
    // The hub and the camera carry tags as well as names; the manager is given no pointer to
    // either here and has to find them once the world steps.
    object->SetTag(engine::Name("PelloraAPI"));
    hub = object->Add<PelloraAPI>();
    manager = object->Add<PelloraAPIManager>();
    manager->url_store_Google = "https://play.example/torvane";
    manager->url_store_IOS = "https://apps.example/torvane";
    manager->developerHost = "dev.torvane.test";
    engine::Node* camera = world->CreateNode("uiCamera");
    camera->SetTag(engine::Name("UICamera"));
    cameraMessages = camera->Add<CameraMessages>();
    bar = world->CreateNode("LinksBar")->Add<UILinksBar>();
  }

  /// Page calls that are neither picture chunks nor clearing or rendering them.
  std::vector<Call> RequestCalls() {
    std::vector<Call> out;
    for (const Call& call : page.ServiceCalls()) {
      // Leaves the requests themselves, so a test need not know how many chunks a picture took.
      const std::string& name = call.arguments.at(0);
      if (name != "receiveScreenGrabData" && name != "clearScreenGrabData" && name != "renderScreenGrab")
        out.push_back(call);
    }
    return out;
  }

  engine::testing::TestWorld world;
  PelloraAPI* hub = nullptr;
  PelloraAPIManager* manager = nullptr;
  CameraMessages* cameraMessages = nullptr;
  UILinksBar* bar = nullptr;
};

}  // namespace

TORVANE_REGISTER(CameraMessages);

TEST(PortalManager, OnlyAForeignWebPageIsThePortal) {
  // An empty address counts as the portal, while the developer host, the test host and local files
  // do not.
  const std::vector<std::pair<std::string_view, bool>> cases{
      {"https://portal.example.net/games/torvane", true},  {"", true},
      {"http://dev.torvane.test/build/index.html", false}, {"https://qa.torvane.test/x", false},
      {"file:///home/player/index.html", false},
  };
  for (const auto& [address, portal] : cases)
    EXPECT_EQ(PelloraAPIManager::IsPortalAddress(address, "dev.torvane.test", "qa.torvane.test"), portal) << address;
}

TEST_F(ManagerTest, AsksForEmbedVariablesAndTakesOnlyNonEmptyStoreAddresses) {
  world.Step();
  EXPECT_EQ(manager->pelloraAPI, hub);
  EXPECT_EQ(RequestCalls(), std::vector<Call>{Service("getEmbedVariables")});
  // Only the first value is a non-empty text. The empty one leaves the preset address in place,
  // and the number is ignored, so that address stays empty.
  page.Notify(*world, "parameters",
              R"({"1000_google_url":"https://g.example/t","1000_ios_url":"","1000_amazon_url":3})");
  EXPECT_EQ(manager->Url_store_Google(), "https://g.example/t");
  EXPECT_EQ(manager->Url_store_IOS(), "https://apps.example/torvane");
  EXPECT_EQ(manager->Url_store_Amazon(), "");
}

TEST_F(ManagerTest, HighscoreTablesLockInputUntilThePageClosesThem) {
  world.Step();
  page.calls.clear();
  manager->ShowHighscores({3, ""});
  // Gives the switcher's cycle time to send the call before the next request, which would replace
  // one still waiting in the same frame.
  world.Step(10);
  manager->ShowHighscores({0, "ignored"});
  world.Step(10);
  // Level 0 goes out with an empty name, whatever name was passed.
  EXPECT_EQ(RequestCalls(),
            (std::vector<Call>{Service("saveHighscore", R"({"score": 0, "level": 3, "levelName": "" })"),
                               Service("saveHighscore", R"({"score": 0, "level": 0, "levelName": "" })")}));
  page.Notify(*world, "highscores_close", "");
  // Two tables lock the input twice, but a single close unlocks it, after the continue buttons are
  // shown.
  EXPECT_EQ(cameraMessages->heard,
            (std::vector<std::string>{"LockInput", "LockInput", "ShowContinueButtons", "UnlockInput"}));

  page.calls.clear();
  cameraMessages->heard.clear();
  // A local address is not the portal. Locking the input there would leave it locked, as no page
  // would ever report the table closed.
  page.address = "file:///local/index.html";
  manager->ShowHighscores({2, "Asia"});
  world.Step(10);
  EXPECT_TRUE(page.ServiceCalls().empty());
  EXPECT_TRUE(cameraMessages->heard.empty());
}

TEST_F(ManagerTest, StoreButtonsOpenOnlyWebAddressesByName) {
  world.Step();
  // The node's name alone decides which store opens, so each press makes a button with the name
  // under test.
  const auto press = [this](std::string name) {
    UIButton* button = world->CreateNode(name)->Add<UIButton>();
    bar->OnDownloadVersionRelease(button);
  };
  press("btGoogle");
  press("btSomethingElse");
  manager->url_store_IOS = "javascript:alert(document.cookie)";
  press("btAppStore");
  // Only the first press leaves a script: the second name belongs to no store, and the third
  // button's address is not a web address.
  EXPECT_EQ(page.scripts, std::vector<std::string>{R"(window.open("https://play.example/torvane",'_blank'))"});
}

TEST(PortalScripts, WindowOpenGetsTheAddressAsOneString) {
  // Quotes, backslashes, a line break, closing tags and characters beyond ASCII could each end or
  // split a script string. The address has to reach the window unchanged all the same, and a
  // scheme in capitals is accepted.
  const std::vector<std::string> opened{
      "https://store.example/app?id=1&x=2",  "http://a.example/'),pwned=1,('",
      "https://a.example/\"+(pwned=1)+\"",   "https://a.example/\\');pwned=1;//",
      "https://a.example/\n;pwned=1",        "https://a.example/</script><script>pwned=1</script>",
      "HTTPS://a.example/ünïcødé/☃/🚗\u2028x"};
  for (const std::string& address : opened) {
    const auto script = OpenWindowScript(address);
    ASSERT_TRUE(script) << address;
    // Inside a page, this pair of characters could close the surrounding script element, even
    // within a string.
    EXPECT_EQ(script->find("</"), std::string::npos) << *script;
    JsEngine js;
    js.Eval(
        "var opened = []; var window = { open: function(u, t) { opened.push(encodeURIComponent(u) + ' ' + t); } };");
    EXPECT_EQ(js.Eval(*script), "undefined") << *script;
    // One entry shows a single call with the full address, and the undefined variable shows that
    // no part of the address ran as code.
    EXPECT_EQ(js.Eval("opened.join('|') + '|' + typeof pwned"), UriComponent(address) + " _blank|undefined") << *script;
  }
  // Another scheme, a leading space, an empty text and an address without a scheme all yield no
  // script.
  for (const std::string_view refused : {"javascript:alert(1)", "data:text/html,x", " https://a.example", "", "//a"})
    EXPECT_FALSE(OpenWindowScript(refused)) << refused;
}

TEST_F(ManagerTest, ATierButtonOfTheHighscoresPopupOpensThatTiersTable) {
  UIHighscoresPopup* popup = world->CreateNode("HighscoresPopup")->Add<UIHighscoresPopup>();
  world.Step();
  // Drops the embed-variables request that the first step sent, so only the popup's call is
  // compared.
  page.calls.clear();
  popup->OnTier2Click(nullptr);
  world.Step(10);
  // With no configuration loaded a title is its key.
  EXPECT_EQ(RequestCalls(), std::vector<Call>{Service(
                                "saveHighscore", R"({"score": 0, "level": 2, "levelName": "orientalCarsTitle" })")});
  EXPECT_EQ(cameraMessages->heard, std::vector<std::string>{"LockInput"});
}
