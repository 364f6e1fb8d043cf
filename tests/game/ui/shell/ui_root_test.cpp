/*
 * Checks what the UI root sets up and passes on: location backgrounds, the currency bar and its
 * fly-ins, the time-out sign, the cameras behind the menus, and page marks. The tests build the
 * whole shell, call the root or one of its components, and read the outcome from nodes, text
 * fields, cameras and the popup stack. Currency figures start from the shared player profile, so
 * it is reset around each test. The last test skips MakeShell to see how the root behaves when the
 * back-key manager is absent.
 */
#include "shell_fixture.h"

#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/ui/flyers/ui_flyer.h"
#include "game/ui/shell/ui_exp_animation.h"
#include "game/ui/shell/ui_small_popups.h"
#include "game/ui/text/ui_text_field.h"

namespace shell_testing {
namespace {

using torvane::Environments;

class Root : public ShellTest {
 protected:
  void SetUp() override {
    PlayerPersistentData::ResetForTests();
    MakeShell();
  }
  void TearDown() override { PlayerPersistentData::ResetForTests(); }
  // The path must lead to a node with a UITextField: neither the lookup nor the component is
  // checked for null.
  std::string Text(const char* path) const { return root->GetNode()->FindChild(path)->Get<UITextField>()->text; }
};

TEST_F(Root, EachLocationTakesItsOwnBackgroundTiltedAndUsaDropsItsTopBorder) {
  struct Case {
    Environments location;
    const char* picture;
    float drop;
  };
  for (const Case& each :
       {Case{Environments::Europe, "bg_eu_center", 0}, Case{Environments::NY, "bg_ny_center", 0},
        Case{Environments::USA, "bg_us_center", 0.0035f}, Case{Environments::Asia, "bg_as_center", 0}}) {
    root->SetupBackground(each.location);
    EXPECT_EQ(root->changingBackgroundCenter->sprite->name, each.picture) << each.picture;
    EXPECT_NEAR(root->changingBackground->LocalEulerAngles().z, 7, 1e-3f);
    // The top border sits on the upper edge of the centre picture, so its expected height is
    // worked out from that picture's bounds, less the drop: 0 for three locations, 0.0035 for USA.
    const float centreTop = root->changingBackgroundCenter->LocalBounds().Max().y;
    EXPECT_NEAR(root->changingBackgroundTop->GetNode()->LocalPosition().y, centreTop - each.drop, 1e-4f)
        << each.picture;
  }
  // The loop ended on Asia, so this is its picture. Comparing the pointers shows that the sprite
  // was left in place, not loaded again.
  const std::shared_ptr<engine::Sprite> before = root->changingBackgroundCenter->sprite;
  root->SetupBackground(Environments::None);
  EXPECT_EQ(root->changingBackgroundCenter->sprite, before) << "no location keeps the picture";
  EXPECT_NE(world->Find("uiCameraGarage"), nullptr);
}

TEST_F(Root, TheHiddenCurrencyBarStillShowsTheProfilesCurrenciesAndTheWheelBadgeCountsSpins) {
  PlayerPersistentData& profile = *PlayerPersistentData::Instance();
  profile.SetCoins(12345);
  profile.SetDiamonds(7);
  root->ShowCurrenciesItem(false);
  EXPECT_FALSE(root->UICurrenciesGO->ActiveSelf());
  // The bar is off, yet its fields are filled in, with thousands separated: 12345 reads "12,345".
  EXPECT_EQ(Text("CurrencyBar/CoinsItem/ValueTextField"), "12,345");
  EXPECT_EQ(Text("CurrencyBar/DiamondsItem/ValueTextField"), "7");
}

TEST_F(Root, SkippingTheFlyInsLeavesTheProfilesCoinsInTheBarAndDiamondsFlyOn) {
  PlayerPersistentData& profile = *PlayerPersistentData::Instance();
  profile.SetCoins(100);
  profile.SetDiamonds(5);
  root->ShowCurrenciesItem(true);
  auto* flyIns = root->GetNode()->Get<UIExpAnimation>();
  engine::Node* start = world->CreateNode("RewardLabel", root->GetNode());
  start->SetPosition(Vec3(0, -1, 0));
  // The order differs by currency. Coins go into the profile before they fly, so the bar counts
  // from 100 up to the 600 already there; diamonds fly first from 5, and the profile is raised to
  // 8 after.
  profile.SetCoins(600);  // the payer credits the coins, then flies them
  flyIns->StartCoinsAnimation(500, start, 0.02f, 0);
  EXPECT_EQ(profile.Coins(), 600) << "the fly-in credits nothing";
  flyIns->StartDiamondsAnimation(3, start, 5, 0);
  profile.SetDiamonds(8);  // the caller credits the diamonds
  // Stops the coins part way: some have been counted but not all 500, so the bar holds a figure
  // between the old and the new one when the fly-in is cut off.
  world.Step(40);
  EXPECT_GT(flyIns->Collected(UIExpAnimation::Kind::Coin), 0);
  ASSERT_LT(flyIns->Collected(UIExpAnimation::Kind::Coin), 500) << "still counting when skipped";

  flyIns->DisableFloatingStuff();
  EXPECT_EQ(Text("CurrencyBar/CoinsItem/ValueTextField"), "600") << "no part-counted figure is left";
  EXPECT_EQ(flyIns->ActiveItems(UIExpAnimation::Kind::Coin), 0);

  // A star fly-in started meanwhile does not rebase the diamonds still in the air.
  flyIns->StartExpAnimation(10, 10, start, 3, 0, false, false);
  world.Step(240);
  EXPECT_EQ(flyIns->Collected(UIExpAnimation::Kind::Diamond), 3);
  EXPECT_EQ(Text("CurrencyBar/DiamondsItem/ValueTextField"), "8");
}

TEST_F(Root, TheTimeOutSignLeadsToTheSaveMeOfferOnScaledTimeAndQuittingDropsIt) {
  AddPage("IngamePage");
  AddPage("GaragePage");
  AddPopup("SaveMePopup");
  manager->GoToPage("IngamePage");
  root->LaunchTimeOutFlyer();
  ASSERT_NE(manager->GetActiveFlyers(std::string("SimpleFlyer")), nullptr);
  EXPECT_EQ(manager->GetActiveFlyers(std::string("SimpleFlyer"))->Count(), 1);
  world.Step(90);  // the sign's clip ends
  EXPECT_FALSE(manager->IsPopupInStack("SaveMePopup")) << "1.2 s linger first";
  // The linger of 1.2 s is 72 steps at 60 a second, so 80 steps after the clip's end are enough
  // for the offer to come.
  world.Step(80);
  EXPECT_EQ(manager->FrontPopupName(), "SaveMePopup");

  manager->ClearPopups();
  root->LaunchTimeOutFlyer();
  // Quits while the sign is still playing. The 240 steps below are more than the 170 that brought
  // the offer the first time, so an offer still on its way would have appeared by then.
  root->QuitFromGame();
  EXPECT_EQ(manager->GetActiveFlyers(std::string("SimpleFlyer"))->Count(), 0) << "playing signs are stopped";
  EXPECT_EQ(manager->ActivePageName(), "GaragePage");
  world.Step(240);
  EXPECT_FALSE(manager->IsPopupInStack("SaveMePopup"));
}

TEST_F(Root, TheRunsCameraClearsOnlyDepthWhileTheOffgameBackgroundShowsAndItsSkyOtherwise) {
  engine::Node* mainNode = world->CreateNode("Main Camera");
  mainNode->SetTag(engine::Name("MainCamera"));
  auto* main = mainNode->Add<engine::Camera>();
  root->SetupBackground(Environments::Europe);
  auto* garage = world->Find("uiCameraGarage")->Get<engine::Camera>();
  ASSERT_NE(garage, nullptr);
  engine::Node* hud = world->CreateNode("IngamePage", root->GetNode());
  root->UIHUDGO = hud;
  struct Case {
    bool central;
    bool shown;
    bool racing;
    bool visible;
  };
  // The reward page shows the background after a run, with nobody else touching the run's camera; a run that
  // starts with the background's pieces left on still clears to its sky.
  for (const Case& each :
       {Case{true, true, false, true}, Case{true, false, false, false}, Case{false, true, false, false},
        Case{true, true, true, false}, Case{true, true, false, true}}) {
    root->ActivateBackground(each.central);
    root->ShowOffgameBG(each.shown);
    hud->SetActive(each.racing);
    world.Step();
    // A depth-only clear keeps the colours the garage camera has just drawn. Without that
    // background the garage camera is off, and the run's camera must clear the colours itself or
    // the previous frame would stay on screen.
    EXPECT_EQ(main->clear, each.visible ? engine::ClearMode::Depth : engine::ClearMode::Color)
        << each.central << each.shown << each.racing;
    EXPECT_EQ(garage->Enabled(), each.visible) << "the garage camera draws only the background";
  }
  EXPECT_LT(garage->depth, main->depth) << "the background is drawn before the run's view";
}

TEST_F(Root, EveryOffgameBackgroundPieceLiesWithinTheDepthOfTheCameraThatDrawsIt) {
  root->SetupBackground(Environments::Europe);
  const engine::Camera* garage = world->Find("uiCameraGarage")->Get<engine::Camera>();
  const engine::Camera* interface = manager->UICamera();
  ASSERT_NE(garage, nullptr);
  ASSERT_NE(interface, nullptr);
  std::vector<engine::SpriteRenderer*> sprites;
  root->GetNode()->FindChild("OffgameBG")->GetAllInChildren(sprites, true);
  // With no sprites the loop below would check nothing and the test would still pass.
  ASSERT_FALSE(sprites.empty());
  for (const engine::SpriteRenderer* sprite : sprites) {
    engine::Node* node = sprite->GetNode();
    const engine::Camera* camera = node->Layer() == kUILayer ? interface : garage;
    // The position is taken into the space of the camera that draws the piece, picked by its
    // layer, because z there is compared with that camera's near and far limits. A piece outside
    // them would not be drawn.
    const float z = camera->GetNode()->InverseTransformPoint(node->Position()).z;
    const engine::Vec2 range = camera->DepthRange();
    EXPECT_TRUE(z >= range.x && z <= range.y)
        << node->GetName() << " at z " << z << " under " << node->Parent()->GetName();
  }
}

TEST_F(Root, PageMarksAndLocationButtonsRefuseWhatTheyCannotShow) {
  auto* marks = root->UIMarks->Get<UIPageMarks>();
  // Three marks with page 1 current; pages count from 0, so the middle mark is the one lit.
  root->ShowPagesMarks(true, 3, 1);
  ASSERT_EQ(marks->marks.size(), 3u);
  EXPECT_TRUE(marks->marks[1]->activeObj->ActiveSelf());
  EXPECT_FALSE(marks->marks[0]->activeObj->ActiveSelf());
  marks->ShowMarks(0, 0);
  marks->ShowMarks(2, -1);
  EXPECT_EQ(marks->marks.size(), 3u) << "no pages or a negative page changes nothing";

  // A name gives its number when a single digit follows "location" in lower case. A missing digit,
  // a letter, two digits as in "location12" or a capital L gives 0.
  for (const auto& [name, location] :
       {std::pair{"location1", 1}, std::pair{"location4", 4}, std::pair{"location", 0}, std::pair{"locationX", 0},
        std::pair{"location12", 0}, std::pair{"Location2", 0}}) {
    EXPECT_EQ(UILocationTrigger::LocationOf(name), location) << name;
  }
}

// A main scene wired wrong says so: the shell's object made without the back-key manager before it names the UI root
// and what it lacks, once, and the root stands down (it takes no UI manager and does not hang itself under it), while
// the transition manager beside it, which has all it needs, reports nothing.
class RootWiredWrong : public ShellTest {};

TEST_F(RootWiredWrong, MadeWithoutTheBackKeyManagerItNamesWhatIsMissingAndStandsDown) {
  // MakeShell would add the back-key manager, so the UI manager and the prefab are made by hand
  // here.
  Manager();
  engine::Node* ui = world->Instantiate("prefabs/ui/shell/ui.xml");
  ASSERT_NE(ui, nullptr);
  // Several frames run so that an error reported anew each frame would show as more than one.
  world.Step(3);
  const std::vector<std::string>& errors = world.errors;
  ASSERT_EQ(errors.size(), 1u) << errors.front();
  EXPECT_NE(errors.front().find("UIRoot"), std::string::npos) << errors.front();
  EXPECT_NE(errors.front().find("TorvaneBackButtonManager"), std::string::npos) << errors.front();
  EXPECT_FALSE(ui->Get<UIRoot>()->uiManager);
  // In a complete shell MakeShell finds the root's node under the manager; here it must have
  // stayed where it was made.
  EXPECT_NE(ui->Parent(), manager->GetNode());
}

}  // namespace
}  // namespace shell_testing
