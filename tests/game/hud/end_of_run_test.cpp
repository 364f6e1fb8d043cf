/*
 * Checks the steps around the end of a run: points flying into the score, a declined offer, the
 * in-run page closing, and the rank popup's diamonds and share button. The tests build small
 * scenes, through `EndOfRunScene` where pages and level must work together and through
 * `ProgressionGame` where a player's profile is needed. They step frames and read the outcome from
 * the shared score, the count of level resets, the active page or the profile. The reward page's
 * flag and the social manager's settings belong to their classes, not to a scene, so they outlive
 * a test's world.
 */
#include "engine/scene/node.h"
#include "game/hud/ingame/ui_coins_flyer.h"
#include "game/hud/ingame/ui_ingame_page.h"
#include "game/hud/ranks/ui_rank_feedback_popup.h"
#include "game/hud/reward/ui_reward_page.h"
#include "game/hud/save_me/ui_save_me_popup.h"
#include "game/progression/progression_game.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/scoring/ui_shared_data.h"
#include "game/social/torvane_facebook_manager.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/text/ui_text_field.h"
#include "platform/scripted_social_network.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

/// Counts the level resets that reach the level root.
class LevelResets final : public engine::Component {
  TORVANE_COMPONENT(LevelResets, engine::Component)

 public:
  static void Describe(engine::TypeInfo<LevelResets>& type) { type.Handler("OnReset", &LevelResets::OnReset); }
  void OnReset() { ++count; }
  int count = 0;
};
TORVANE_REGISTER(LevelResets);

namespace {

TEST(CoinsFlyer, CreditsItsPointsOnlyWhenItLandsAndThenDisappears) {
  engine::testing::TestWorld world;
  UISharedData* shared = world->CreateNode("UI")->Add<UISharedData>();
  engine::Node* flyer = world->CreateNode("Flyer");
  UICoinsFlyer* coins = flyer->Add<UICoinsFlyer>();
  world.Step();

  UICoinsFlyer::CoinsFlyerData data;
  data.initPosition = engine::Vec3(0, 0, 0);
  data.goalPosition = engine::Vec3(0, 2, 0);
  data.scaleSpeed = 7;
  data.timeInIdle = 0.2f;
  data.scoreGained = 500;
  flyer->Send(engine::Name("Initialize"), engine::Arg::Of(data), true);
  // Read after the launch, so points credited at launch would already be in it and the rise of 500
  // below would be missing.
  const int before = shared->InterfaceDistanceScore();

  // A seventh of a second to grow, a fifth at rest: then it flies.
  world.Step(30);
  // 30 frames are 0.5 s, past the 1/7 + 0.2 = 0.343 s of growing and resting.
  EXPECT_EQ(coins->State(), UICoinsFlyer::FlyerState::MOVING);
  EXPECT_EQ(shared->InterfaceDistanceScore(), before) << "points count only on arrival";
  world.Step(120);
  EXPECT_EQ(shared->InterfaceDistanceScore(), before + 500);
  EXPECT_EQ(world->Find("Flyer"), nullptr);
}

TEST(CoinsFlyer, AKeptFlyerHidesOnLandingAndFliesAgainFromItsOwnLook) {
  engine::testing::TestWorld world;
  UISharedData* shared = world->CreateNode("UI")->Add<UISharedData>();
  engine::Node* flyer = world->CreateNode("Flyer");
  UITextField* text = world->CreateNode("Text", flyer)->Add<UITextField>();
  // The look the flyer has to come back to. It differs from the white of the flash, so a colour
  // left over from the flash would show.
  text->color = engine::Color(1, 0.8f, 0, 1);
  UICoinsFlyer* coins = flyer->Add<UICoinsFlyer>();
  coins->reusable = true;
  world.Step();

  UICoinsFlyer::CoinsFlyerData flashing;
  flashing.goalPosition = engine::Vec3(0, 0.5f, 0);
  flashing.scaleSpeed = 7;
  flashing.scoreGained = 10;
  flashing.flashAfter = 0;
  flashing.flashTime = 5;  // still flashing as it lands
  flashing.flashColor = engine::Color(1, 1, 1, 1);
  flyer->Send(engine::Name("Initialize"), engine::Arg::Of(flashing), true);
  const int before = shared->InterfaceDistanceScore();
  // These 2 s are shorter than the 5 s flash, so the landing has to cut the flash off.
  world.Step(120);
  EXPECT_EQ(shared->InterfaceDistanceScore(), before + 10);
  ASSERT_EQ(world->Find("Flyer"), nullptr) << "hidden, so no longer found";
  // A kept flyer's node still exists after landing, so the pointer stays usable although a search
  // by name no longer finds it.
  EXPECT_FALSE(flyer->ActiveSelf());

  UICoinsFlyer::CoinsFlyerData plain = flashing;
  // A negative start means no flash on this flight, where 0 started it at once; any white seen now
  // would come from the first flight.
  plain.flashAfter = -1;
  plain.scoreGained = 20;
  // The landing left the node inactive, so it is shown again before its next flight is sent.
  flyer->SetActive(true);
  flyer->Send(engine::Name("Initialize"), engine::Arg::Of(plain), true);
  EXPECT_EQ(text->color, engine::Color(1, 0.8f, 0, 1)) << "the flash it landed in is over";
  world.Step(120);
  // 10 from the first flight and 20 from the second; crediting the first one again would make it
  // 40.
  EXPECT_EQ(shared->InterfaceDistanceScore(), before + 30) << "it credits each flight once";
  EXPECT_FALSE(flyer->ActiveSelf());
}

TEST(SaveMeOffer, ADeclineThatEndsTheRunLetsTheNextRewardPageEnterAfresh) {
  engine::testing::TestWorld world;
  world->CreateNode("UIManager")->Add<UIManager>();
  world->CreateNode("UI")->Add<UISharedData>();
  engine::Node* managers = world->CreateNode("GameplayManagers");
  managers->SetTag(engine::Name("GameplayManagers"));
  managers->Add<TorvaneGameplay>();
  UISaveMePopup* offer = world->CreateNode("SaveMePopup")->Add<UISaveMePopup>();
  // The flag is static, so nothing in this new scene resets it. It is set by hand here, and
  // declining the offer has to clear it.
  world.Step();
  // The last reward page was left by the garage button, which does not clear the flag.
  UIRewardPage::alreadyEntered = true;
  offer->SkipPopup();
  EXPECT_FALSE(UIRewardPage::alreadyEntered);
}

/// The end of a run's pieces: the UI manager, the level with the run's manager (counting the level's resets), the
/// in-run page and the reward page, and the run's shared data unless a test leaves it out.
struct EndOfRunScene {
  explicit EndOfRunScene(bool withSharedData = true) {
    ui = world->CreateNode("UIManager")->Add<UIManager>();
    if (withSharedData) world->CreateNode("UI")->Add<UISharedData>();
    engine::Node* level = world->CreateNode("LevelRoot");
    // Counts resets on the node above the run's manager. The node has the level root's name but no
    // `LevelRoot` component.
    resets = level->Add<LevelResets>();
    engine::Node* managers = world->CreateNode("GameplayManagers", level);
    managers->SetTag(engine::Name("GameplayManagers"));
    managers->Add<TorvaneGameplay>();
    hud = world->CreateNode("IngamePage");
    UIPage* page = hud->Add<UIPage>();
    hud->Add<UIIngamePage>();
    // `UIManager` moves between `UIPage`s. These two targets carry a page's enter and exit on to
    // the `UIIngamePage` beside it; without them the HUD would not hear that the run has ended.
    page->onEnter.AddTarget(hud, engine::Name("Signal_OnEnter"));
    page->onExit.AddTarget(hud, engine::Name("Signal_OnExit"));
    // A bare page is enough, as it only has to be somewhere to go.
    world->CreateNode("RewardPage")->Add<UIPage>();
  }

  engine::testing::TestWorld world;
  UIManager* ui = nullptr;
  LevelResets* resets = nullptr;
  engine::Node* hud = nullptr;
};

// The offer hides the HUD page; whether it is still hidden or was shown again when the run ends from the offer, the
// HUD's exit runs once: one level reset.
TEST(SaveMeOffer, ARunEndedFromTheOfferClosesTheHudOnceHiddenOrNot) {
  for (const bool hudHidden : {true, false}) {
    SCOPED_TRACE(hudHidden ? "HUD hidden by the offer" : "HUD shown again");
    EndOfRunScene scene;
    UISaveMePopup* offer = scene.world->CreateNode("SaveMePopup")->Add<UISaveMePopup>();
    scene.world.Step();
    scene.ui->GoToPage("IngamePage");
    scene.world.Step();
    // Stands in for the offer hiding the HUD, since the popup is not opened in this test.
    if (hudHidden) scene.hud->SetActive(false);

    offer->SkipPopup();
    EXPECT_EQ(scene.ui->ActivePageName(), "RewardPage");
    // 0 would mean that a hidden HUD missed its exit, 2 that the exit ran twice on the way to the
    // reward page.
    EXPECT_EQ(scene.resets->count, 1);
    // The streamed `front()` is evaluated only when the check fails, and then there is at least
    // one error to read.
    EXPECT_TRUE(scene.world.errors.empty()) << scene.world.errors.front();
  }
}

// A scene wired wrong says so: the in-run page entered without the run's shared data names itself and what it lacks,
// once, and stands down instead of reading it (its exit then has nothing to reset).
TEST(IngamePage, EnteredWithoutTheSharedDataItNamesWhatIsMissingAndStandsDown) {
  EndOfRunScene scene(false);
  scene.world.Step();
  ASSERT_TRUE(scene.world.errors.empty()) << scene.world.errors.front();

  scene.ui->GoToPage("IngamePage");
  // Several frames, so an error repeated on each of them would show in the count.
  scene.world.Step(3);
  const std::vector<std::string>& errors = scene.world.errors;
  // An assertion and not an expectation, because the lines below read the first element.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors.front().find("UIIngamePage"), std::string::npos) << errors.front();
  EXPECT_NE(errors.front().find("UISharedData"), std::string::npos) << errors.front();
  scene.ui->GoToPage("RewardPage");
  EXPECT_EQ(scene.resets->count, 0);
}

TEST(RankFeedbackPopup, CollectCreditsTheDiamondsItShowsOnceHoweverOftenItIsPressed) {
  torvane::testing::ProgressionGame game;
  game.StartAll();
  engine::Node* node = game.world->CreateNode("RankFeedbackPopup", game.root);
  UIRankFeedbackPopup* popup = node->Add<UIRankFeedbackPopup>();
  game.Step(1);
  // The "2" is the number of diamonds on display, and the amount that collecting has to credit.
  popup->SetText("Level 10", "You win!", "2", false);
  popup->Signal_OnShow(nullptr);
  ASSERT_FALSE(popup->IsBonusAvailable()) << "level 1 gives diamonds, no pack";
  const int before = game.Profile().Diamonds();

  // Collects by the button and then by the back action. Both would pay out, so the second must
  // find the popup already pressed.
  popup->Signal_OnCollectRelease(nullptr);
  popup->OnBackButtonAction();
  EXPECT_TRUE(popup->Pressed());
  // A second of frames, so that a credit arriving late is counted too.
  game.Step(60);
  EXPECT_EQ(game.Profile().Diamonds(), before + 2);
}

TEST(RankFeedbackPopup, OnlyAShareThatWentOutDisablesTheShareButton) {
  torvane::testing::ProgressionGame game;
  platform::ScriptedSocialNetwork network;
  // The picture answer is found by the request's full text, and has the size which that text asks
  // for.
  network.graph["/me/picture?g&width=58&height=58"] = {.image = engine::Image(58, 58)};
  // Given before the manager is created. The settings hold a pointer to the local `network`, which
  // must outlive their use.
  TorvaneFacebookManager::UseSettings({.network = &network, .appId = "app"});
  TorvaneFacebookManager* social = game.world->CreateNode("TorvaneFacebookManager")->Add<TorvaneFacebookManager>();
  game.StartAll();
  social->InitFacebook();
  // The start-up is answered before the log-in is asked for, and the log-in before its result is
  // checked.
  network.AnswerAll();
  social->Login({}, {}, {});
  network.AnswerAll();
  game.Step(1);
  ASSERT_TRUE(social->IsLoggedIn());

  engine::Node* node = game.world->CreateNode("RankFeedbackPopup", game.root);
  engine::Node* content = game.world->CreateNode("content", node);
  // The popup is handed no button; it has to find this one among the nodes below its own.
  UIButton* share = game.world->CreateNode("ShareButton", content)->Add<UIButton>();
  UIRankFeedbackPopup* popup = node->Add<UIRankFeedbackPopup>();
  game.Step(1);

  network.feedError = "cancelled";
  popup->SendFBMessage();
  network.AnswerAll();
  EXPECT_NE(share->State(), UIButton::StateType::Disabled) << "a failed post may be tried again";

  network.feedError.clear();
  // The same popup posts again, which also shows that the failed try has not blocked a later one.
  popup->SendFBMessage();
  network.AnswerAll();
  EXPECT_EQ(share->State(), UIButton::StateType::Disabled);
  // `network` ends with this test, so the class-wide settings must not keep pointing at it.
  TorvaneFacebookManager::UseSettings({});
}

}  // namespace
