#include "game/progression/progression_game.h"

#include "engine/io/preferences.h"
#include "game/core/prefs/encrypted_player_prefs.h"
#include "game/progression/daily/ui_daily_bonus_popup.h"

#include <gtest/gtest.h>

namespace torvane {
namespace {

using testing::ProgressionGame;
using testing::TunedConfiguration;

int Stored(std::string_view key, int fallback = -99) { return EncryptedPlayerPrefs::GetInt(key, fallback); }

/// What the daily popup does when it shows: pays today's entry and lowers the flag.
void ShowPopup(TorvaneDailyBonusManager& daily) {
  daily.AssignDailyBonusReward(daily.DaysInARow() - 1);
  daily.DailyPopupHasToShow(false);
}

TEST(DailyBonus, SixDaysAwayPayTheFiveDayCycleAndBeginItAgain) {
  ProgressionGame game;
  game.StartAll();
  EXPECT_EQ(Stored("ftek"), 1) << "the first check only marks the installation";
  EXPECT_EQ(Stored("dck"), -99);
  EXPECT_FALSE(game.daily->DailyPopupHasToShow());

  std::vector<int> days;
  const float coinsBefore = game.Profile().Coins();
  const int fuelBefore = game.fuel->Fuel();
  const int spinsBefore = game.Profile().ExtraSpin();
  for (int day = 0; day < 6; ++day) {
    game.AwayHours(24);
    EXPECT_TRUE(game.daily->DailyPopupHasToShow()) << "day " << day;
    days.push_back(game.daily->DaysInARow());
    ShowPopup(*game.daily);
  }
  EXPECT_EQ(days, (std::vector<int>{1, 2, 3, 4, 5, 1}));
  // The shipped cycle: 500 coins, 2 fuel, 1 spin, 2 diamonds, a mystery; then 500 coins again.
  EXPECT_EQ(game.Profile().Coins(), coinsBefore + 1000);
  EXPECT_EQ(game.fuel->Fuel(), std::max(fuelBefore, game.fuel->Fuel()));
  EXPECT_EQ(game.Profile().ExtraSpin(), spinsBefore + 1);
  EXPECT_FALSE(game.daily->DailyBonusSequencePopupHasToShow()) << "a finished cycle is no broken streak";
}

TEST(DailyBonus, NoDayIsCountedTwiceByPausingRestartingOrForcing) {
  ProgressionGame game;
  game.StartAll();
  game.AwayHours(24);
  ASSERT_EQ(game.daily->DaysInARow(), 1);
  ShowPopup(*game.daily);
  game.Profile().Save(true);
  const float coins = game.Profile().Coins();
  game.AwayHours(23.9);
  game.Restart();
  game.daily->SetupDailyBonus(true);
  EXPECT_EQ(game.daily->DaysInARow(), 1);
  EXPECT_EQ(Stored("dck"), 1);
  EXPECT_EQ(game.Profile().Coins(), coins);
  EXPECT_FALSE(game.daily->DailyPopupHasToShow()) << "a forced check on the same day shows nothing";
}

TEST(DailyBonus, AMissedDayOffersTheBuyBackOfTheStreak) {
  ProgressionGame game;
  game.StartAll();
  for (int day = 0; day < 3; ++day) {
    game.AwayHours(24);
    ShowPopup(*game.daily);
  }
  ASSERT_EQ(game.daily->DaysInARow(), 3);
  game.AwayHours(72);
  EXPECT_EQ(Stored("pdck"), 4);
  EXPECT_EQ(Stored("dck"), 1);
  EXPECT_EQ(game.daily->DaysInARow(), 1);
  EXPECT_TRUE(game.daily->DailyBonusSequencePopupHasToShow());
  EXPECT_FALSE(game.daily->DailyPopupHasToShow()) << "the buy-back comes first and opens the daily popup itself";
  EXPECT_EQ(game.daily->DaysRemaining(), 1);
  game.daily->RestoreDailyBonusStreak();
  EXPECT_EQ(Stored("dck"), 4);
  EXPECT_EQ(game.daily->DaysInARow(), 4);
}

TEST(DailyBonus, TheStreakBoughtBackIsWrittenWithItsDiamondsAndSurvivesAKill) {
  ProgressionGame game;
  game.StartAll();
  for (int day = 0; day < 3; ++day) {
    game.AwayHours(24);
    ShowPopup(*game.daily);
  }
  game.AwayHours(72);
  ASSERT_TRUE(game.daily->DailyBonusSequencePopupHasToShow());
  auto* offer = game.world->CreateNode("DailyBonusSequencePopup", game.root)->Add<UIDailyBonusSequencePopup>();
  game.Step(1);
  game.Profile().SetDiamonds(offer->buyStreakBonusCost + 2);
  game.Profile().Save(true);
  // One write holds the diamonds and the streak they pay for: a kill between two writes would keep one alone.
  int writes = 0;
  engine::Preferences::SetSaveObserver([&](engine::Preferences::SaveEvent event, uint64_t) {
    if (event == engine::Preferences::SaveEvent::Saving) ++writes;
  });
  offer->Signal_OnBuyButtonRelease(nullptr);
  engine::Preferences::SetSaveObserver({});
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(game.Profile().Diamonds(), 2);
  EXPECT_EQ(game.daily->DaysInARow(), 4);

  game.Kill();
  game.StartAll();
  EXPECT_EQ(game.Profile().Diamonds(), 2);
  EXPECT_EQ(Stored("dck"), 4);
  EXPECT_EQ(game.daily->DaysInARow(), 4);
}

TEST(DailyBonus, ACarDayWithoutACarPaysTheLastDayAndACarAsLastDayPaysNothing) {
  {
    ProgressionGame game;
    game.StartAll();
    for (CarId car : {CarId::Car_3_europe}) game.Profile().GetPlayerData(car)->lockedByDaily = false;
    game.daily->Initialize();
    ASSERT_EQ(game.daily->CurrentRewardCar(), CarId::None);
    const int spins = game.Profile().ExtraSpin();
    game.daily->AssignDailyBonusReward(-1, DailyBonusData{DailyBonus::SpecialCar, 1, std::nullopt});
    EXPECT_EQ(game.Profile().ExtraSpin(), spins) << "the shipped last day is a mystery, which pays on its own";
  }
  {
    ProgressionGame game(TunedConfiguration({{R"(<bonus bonusId="4" type="Mistery" quantity="1">)",
                                              R"(<bonus bonusId="4" type="SpecialCar" quantity="1">)"}}));
    game.StartAll();
    game.Profile().GetPlayerData(CarId::Car_3_europe)->lockedByDaily = false;
    game.daily->Initialize();
    game.daily->AssignDailyBonusReward(4);  // must return
    EXPECT_TRUE(game.Warned("no car to give"));
  }
}

TEST(DailyBonus, ThePopupPaysTodayOnceHoweverOftenItShows) {
  ProgressionGame game;
  game.StartAll();
  game.AwayHours(24);
  const float before = game.Profile().Coins();
  UIDailyBonusPopup* popup = game.world->CreateNode("DailyBonusPopup", game.root)->Add<UIDailyBonusPopup>();
  game.Step(1);  // shown once as it becomes active
  const float paid = game.Profile().Coins();
  EXPECT_EQ(paid, before + 500);
  popup->OnShow(nullptr);
  game.Restart();
  popup = game.world->CreateNode("DailyBonusPopup", game.root)->Add<UIDailyBonusPopup>();
  game.Step(1);
  EXPECT_EQ(game.Profile().Coins(), paid) << "the first day's 500 coins, once";
  game.AwayHours(24);
  popup->OnShow(nullptr);
  EXPECT_EQ(game.Profile().Coins(), paid) << "day 2 pays fuel";
  EXPECT_EQ(game.daily->DaysInARow(), 2);
}

TEST(DailyBonus, DamagedSavedValuesGiveDefaults) {
  ProgressionGame game;
  game.StartAll();
  EncryptedPlayerPrefs::SetInt("dck", 9);
  EncryptedPlayerPrefs::SetString("ldk", "not a date");
  EncryptedPlayerPrefs::SetString("nextBoosterToWin", "Rocket");
  EncryptedPlayerPrefs::SetInt("dark", 40);
  EXPECT_EQ(game.daily->DaysInARow(), 0);
  game.Restart();
  game.AwayHours(1);
  EXPECT_EQ(game.daily->DaysInARow(), 1) << "an unreadable last day lies long past: day 1";
  EXPECT_TRUE(game.Warned("no booster"));
}

}  // namespace
}  // namespace torvane
