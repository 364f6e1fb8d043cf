/*
 * Checks how ads, free-coin videos and the rating prompt are paced by days, sessions and pages.
 * PacingGame adds the day counter, the interstitial gate and the coins service to a started
 * profile game. The gate and the coins service rely on the day counter for what was shown today,
 * and its counts live in the encrypted preferences. The rating prompt is tested on a plain profile
 * game, with its own counters in the ordinary preferences.
 */
#include "game/config/profile/profile_game.h"
#include "game/core/prefs/encrypted_player_prefs.h"
#include "game/services/ad_services.h"
#include "game/services/game_play_manager.h"
#include "game/services/torvane_coins_service.h"
#include "game/services/torvane_days_counter_for_advertising.h"
#include "game/services/torvane_interstitials_manager.h"

#include <gtest/gtest.h>

namespace torvane {
namespace {

using Days = TorvaneDaysCounterForAdvertising;
using Video = TorvaneCoinsService::VideoType;

// Made as a local inside each test, so a test can choose its configuration and a loop can start
// afresh for each case. The three pointers stay null until StartPacing has run.
class PacingGame : public testing::ProfileGame {
 public:
  using ProfileGame::ProfileGame;
  void StartPacing() {
    Start();
    days = world->CreateNode("Days", root)->Add<Days>();
    gate = world->CreateNode("Gate", root)->Add<TorvaneInterstitialsManager>();
    coins = world->CreateNode("Coins", root)->Add<TorvaneCoinsService>();
    // Gives the new components a frame before a test uses them.
    Step(1);
  }
  // Runs before the base class is destroyed, so the static instances are dropped while the world
  // that holds the components still exists.
  ~PacingGame() {
    Days::ResetInstance();
    TorvaneInterstitialsManager::ResetInstance();
    TorvaneCoinsService::ResetInstance();
  }
  Days* days = nullptr;
  TorvaneInterstitialsManager* gate = nullptr;
  TorvaneCoinsService* coins = nullptr;
};

TEST(AdDayCounters, ANewDayZeroesTheCountsAndTheKindsCountApart) {
  PacingGame game;
  game.StartPacing();
  game.days->AdvertisingDaysCounterSessionBegin();
  // The default of -9 tells a stored 0 from a missing key.
  EXPECT_EQ(EncryptedPlayerPrefs::GetInt(Days::kElapsedDaysKey, -9), 0) << "the first session marks day 0";
  // One free-coins and two booster videos make a total of 3, a booster count of 2 and leave the
  // save-me count at 0.
  game.days->OnVideoAdShown(Video::FreeCoins);
  game.days->OnVideoAdShown(Video::Booster);
  game.days->OnVideoAdShown(Video::Booster);
  EXPECT_EQ(EncryptedPlayerPrefs::GetInt(Days::kVideosKey), 3);
  EXPECT_EQ(EncryptedPlayerPrefs::GetInt(Days::kBoosterKey), 2);
  EXPECT_EQ(game.days->FreeSaveMeVideosShownToday(), 0);

  game.days->AdvertisingDaysCounterSessionBegin();
  EXPECT_EQ(game.days->VideosShownToday(), 3) << "the same day changes nothing";

  // A marker that differs from the day about to be computed makes the next session a new day. The
  // result must be 5, counted from the first session, and not depend on this 3.
  EncryptedPlayerPrefs::SetInt(Days::kElapsedDaysKey, 3);
  // 432060 seconds: five whole days and a minute, which counts as 5.
  game.Away(5 * 86400 + 60);
  game.days->AdvertisingDaysCounterSessionBegin();
  EXPECT_EQ(EncryptedPlayerPrefs::GetInt(Days::kElapsedDaysKey), 5);
  EXPECT_EQ(game.days->VideosShownToday(), 0);
  EXPECT_EQ(game.days->BoosterVideosShownToday(), 0);
}

TEST(InterstitialGate, TheConfiguredTriggerPointsSessionsAndPagesDecide) {
  PacingGame game(testing::TunedConfiguration());
  game.StartPacing();
  game.gate->SetConfigParameters(true, 2, 1, 5);
  game.gate->SetTriggerPointEnabled("BackToMainScreen", false);  // the shipped configuration enables it
  game.gate->SetTriggerPointEnabled("MissionCompleted", true);
  game.gate->SetTriggerPointEnabled("LevelUp", true);
  game.gate->SetTriggerPointEnabled("nowhere", true);
  game.gate->OnConfigParametersParsed();
  EXPECT_EQ(game.gate->EnabledTriggerPoints(), 5);
  // Repeated because one draw could miss a disabled point by luck.
  for (int i = 0; i < 20; ++i) {
    game.gate->ChooseTriggerPoint();
    EXPECT_NE(game.gate->ChosenTriggerPoint(), TorvaneInterstitialsManager::BackToMainScreen);
    EXPECT_NE(game.gate->ChosenTriggerPoint(), TorvaneInterstitialsManager::None);
  }
  // Guards the next check: with two sessions or more, the refusal could not be put down to the
  // session minimum.
  ASSERT_LT(game.sessions->GetSessionCounter(), 2);
  EXPECT_FALSE(game.gate->InterstitialCanBePresented()) << "a new player is spared two sessions";
  // Only the session minimum changes, from 2 to 0, so it alone was holding the gate shut.
  game.gate->SetConfigParameters(true, 0, 1, 5);
  EXPECT_TRUE(game.gate->InterstitialCanBePresented());
  // Dismissal is what counts an interstitial: it uses up this session's one and raises the day's
  // count to 1.
  game.gate->OnInterstitialDismissed();
  EXPECT_FALSE(game.gate->InterstitialCanBePresented()) << "one per session";
  EXPECT_EQ(game.days->InterstitialsShownToday(), 1);
  EXPECT_FALSE(game.gate->DoesPagePermitInterstitial("ingamepage"));
  EXPECT_TRUE(game.gate->DoesPagePermitInterstitial("GaragePage"));
}

TEST(FreeCoinsService, TheConfigurationReachesTheServiceAndTheOffersShowItsAmount) {
  struct Case {
    std::string edit;
    int shown;
  };
  // Must match the configuration's text exactly, as it is the part being replaced. The first case
  // replaces it with itself and so tests the shipped amount.
  const std::string shipped = "coins_reward_for_video=\"100\"";
  for (const Case& c : {Case{shipped, 100}, Case{"coins_reward_for_video=\"250\"", 250}}) {
    PacingGame game(testing::TunedConfiguration({{shipped, c.edit}}));
    game.StartPacing();
    EXPECT_EQ(game.coins->FreeCoinsReward(), c.shown);
    // Both symbols are replaced, not just the first: 250 gives "250 or 250!".
    EXPECT_EQ(game.coins->ReplaceCoinsSymbolWithValue("$coins$ or $coins$!"),
              fmt::format("{} or {}!", c.shown, c.shown));
  }
  PacingGame game;
  game.StartPacing();
  for (int i = 0; i < 7; ++i) game.days->OnVideoAdShown(Video::FreeCoins);
  game.coins->SetConfigParameters(true, 100, 5, 3, 3, 3);
  // Five allowed less seven shown is -2. The result is not held at zero, so callers must treat
  // negative values as none left.
  EXPECT_EQ(game.coins->TodaysRemainingVideos(), -2);
  game.coins->onCoinsServiceReward("");  // no callback stored: nothing happens
  bool answered = false;
  game.coins->WatchVideoForCallback([&](bool ok) { answered = ok; });
  game.coins->onCoinsServiceReward("");
  EXPECT_TRUE(answered);
}

TEST(RatingPrompt, EveryThirdRewardPageFromTheSecondStartUntilAccepted) {
  testing::ProfileGame game;
  game.Start();
  engine::Preferences& preferences = *game.services.preferences;
  SetAdServices({.preferences = &preferences});
  engine::Node* popup = game.world->CreateNode("RatePopup", game.root);
  popup->SetActive(false);
  GamePlayManager* rate = game.world->CreateNode("Rate", game.root)->Add<GamePlayManager>();
  rate->popupRate = popup;
  game.Step(1);
  EXPECT_EQ(preferences.GetInt(GamePlayManager::kPlayCountKey), 1);
  // Three pages would be enough to ask on a later start. The count must stay at 0, so these pages
  // do not bring a later prompt nearer.
  for (int page = 0; page < 3; ++page) rate->ShowRate();
  EXPECT_EQ(rate->count, 0) << "the first start neither asks nor counts";

  preferences.SetInt(GamePlayManager::kPlayCountKey, 3);
  std::vector<bool> shown;
  for (int page = 0; page < 6; ++page) {
    // Hidden before each page, so that the recorded value tells what this page did and not an
    // earlier one.
    popup->SetActive(false);
    rate->ShowRate();
    shown.push_back(popup->ActiveSelf());
  }
  // The count runs from 1 to 6 and the popup opens at the multiples of three. It is not reset
  // after a prompt.
  EXPECT_EQ(shown, (std::vector<bool>{false, false, true, false, false, true}));
  preferences.SetInt(GamePlayManager::kRateGameKey, 1);
  for (int page = 0; page < 3; ++page) rate->ShowRate();
  // Still 6 after three more pages: once accepted, pages are no longer counted.
  EXPECT_EQ(rate->count, 6);
  SetAdServices({});
  GamePlayManager::ResetInstance();
}

}  // namespace
}  // namespace torvane
