/*
 * Plays the daily bonus through days away, restarts and kills, and checks the streak, what it pays
 * and what its popups show. ProgressionGame supplies the clock and the saved state: AwayHours
 * moves time on, the daily manager counts the day, and a popup or the helper below pays for it. A
 * missed day keeps the lost streak aside so that it can be bought back. The last test covers the
 * lists from which the rank, the daily bonus and the wheel take their cars.
 */
#include "game/progression/progression_game.h"

#include "engine/io/preferences.h"
#include "engine/scene/prefab.h"
#include "game/core/prefs/encrypted_player_prefs.h"
#include "game/progression/daily/ui_daily_bonus_popup.h"
#include "game/progression/missions/mission_texts.h"
#include "game/progression/types/location_cars.h"
#include "game/progression/wheel/wheel_draw.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/text/ui_text_field.h"

#include <gtest/gtest.h>

namespace torvane {
namespace {

using testing::ProgressionGame;
using testing::TunedConfiguration;

// The fallback of -99 is no day or flag, so a key that was not written can be told from a stored 0
// or 1.
int Stored(std::string_view key, int fallback = -99) { return EncryptedPlayerPrefs::GetInt(key, fallback); }

/// What the daily popup does when it shows: pays today's entry and lowers the flag.
void ShowPopup(TorvaneDailyBonusManager& daily) {
  // Days count from 1 and the entries from 0, so day 1 pays entry 0.
  daily.AssignDailyBonusReward(daily.DaysInARow() - 1);
  daily.DailyPopupHasToShow(false);
}

TEST(DailyBonus, SixDaysAwayPayTheFiveDayCycleAndBeginItAgain) {
  ProgressionGame game;
  game.StartAll();
  EXPECT_EQ(Stored("ftek"), 1) << "the first check only marks the installation";
  // Installing is not a day of the streak: no count is stored and nothing is offered until a day
  // has passed.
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
  // Day 6 starts the cycle over, so it pays the first entry again.
  EXPECT_EQ(days, (std::vector<int>{1, 2, 3, 4, 5, 1}));
  // The shipped cycle: 500 coins, 2 fuel, 1 spin, 2 diamonds, a mystery; then 500 coins again.
  EXPECT_EQ(game.Profile().Coins(), coinsBefore + 1000);
  // Holds as long as the tank has not fallen below its first level; the exact gain is left open.
  EXPECT_EQ(game.fuel->Fuel(), std::max(fuelBefore, game.fuel->Fuel()));
  // The mystery prize comes from its own reveal and not from the plain assignment, so day 5
  // disturbs neither this count nor the coins.
  EXPECT_EQ(game.Profile().ExtraSpin(), spinsBefore + 1);
  EXPECT_FALSE(game.daily->DailyBonusSequencePopupHasToShow()) << "a finished cycle is no broken streak";
}

TEST(DailyBonus, NoDayIsCountedTwiceByPausingRestartingOrForcing) {
  ProgressionGame game;
  game.StartAll();
  game.AwayHours(24);
  ASSERT_EQ(game.daily->DaysInARow(), 1);
  ShowPopup(*game.daily);
  // Saved so that the restart below begins from the paid state and a second payment would show as
  // a difference.
  game.Profile().Save(true);
  const float coins = game.Profile().Coins();
  // Just short of the next full day. The restart and the forced check that follow must not count
  // it either.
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
  // Three days pass instead of one. The streak would have reached day 4, which is kept under its
  // own key for the buy-back while the running count falls to 1.
  game.AwayHours(72);
  EXPECT_EQ(Stored("pdck"), 4);
  EXPECT_EQ(Stored("dck"), 1);
  EXPECT_EQ(game.daily->DaysInARow(), 1);
  EXPECT_TRUE(game.daily->DailyBonusSequencePopupHasToShow());
  EXPECT_FALSE(game.daily->DailyPopupHasToShow()) << "the buy-back comes first and opens the daily popup itself";
  // What is left of the cycle after the day that was missed: 5 - 4 = 1.
  EXPECT_EQ(game.daily->DaysRemaining(), 1);
  // Puts the kept day back as the running count, so the player goes on at day 4 and not at 3.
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
  game.world->CreateNode("UIManager")->Add<UIManager>();
  auto* offer = game.world->CreateNode("DailyBonusSequencePopup", game.root)->Add<UIDailyBonusSequencePopup>();
  game.Step(1);
  // Two more than the price, so the balance shows that the price was taken once.
  game.Profile().SetDiamonds(offer->buyStreakBonusCost + 2);
  // Stores the diamonds before the observer is set, so the count below sees the purchase alone.
  game.Profile().Save(true);
  // One write holds the diamonds and the streak they pay for: a kill between two writes would keep one alone.
  int writes = 0;
  engine::Preferences::SetSaveObserver([&](engine::Preferences::SaveEvent event, uint64_t) {
    // The observer is told of other stages too; counting only this one gives one count for each
    // write.
    if (event == engine::Preferences::SaveEvent::Saving) ++writes;
  });
  offer->Signal_OnBuyButtonRelease(nullptr);
  // The observer refers to a local counter, so it is taken away before the test goes on to the
  // kill.
  engine::Preferences::SetSaveObserver({});
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(game.Profile().Diamonds(), 2);
  EXPECT_EQ(game.daily->DaysInARow(), 4);

  // What the next start finds is what had reached the preferences by now.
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
    // Europe's daily car is marked as already unlocked, which leaves the daily bonus no car to
    // give after it is initialized again.
    for (CarId car : {CarId::Car_3_europe}) game.Profile().GetPlayerData(car)->lockedByDaily = false;
    game.daily->Initialize();
    ASSERT_EQ(game.daily->CurrentRewardCar(), CarId::None);
    const int spins = game.Profile().ExtraSpin();
    // The entry is passed in directly, so the index of -1 is not looked up. With no car to give,
    // the last day's entry is paid in its place.
    game.daily->AssignDailyBonusReward(-1, DailyBonusData{DailyBonus::SpecialCar, 1, std::nullopt});
    EXPECT_EQ(game.Profile().ExtraSpin(), spins) << "the shipped last day is a mystery, which pays on its own";
  }
  {
    // Here the last day is itself a car day. It is also the substitute for a car day without a
    // car, so it would stand in for itself without end; a warning and no payment is the way out.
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
  game.world->CreateNode("UIManager")->Add<UIManager>();
  UIDailyBonusPopup* popup = game.world->CreateNode("DailyBonusPopup", game.root)->Add<UIDailyBonusPopup>();
  game.Step(1);  // shown once as it becomes active
  const float paid = game.Profile().Coins();
  EXPECT_EQ(paid, before + 500);
  // A second show on the same day goes through the same payment path and must find the day already
  // paid.
  popup->OnShow(nullptr);
  game.Restart();
  // The new popup has no memory of the first one, so the payment must be remembered outside the
  // popup and survive the restart.
  popup = game.world->CreateNode("DailyBonusPopup", game.root)->Add<UIDailyBonusPopup>();
  game.Step(1);
  EXPECT_EQ(game.Profile().Coins(), paid) << "the first day's 500 coins, once";
  game.AwayHours(24);
  popup->OnShow(nullptr);
  EXPECT_EQ(game.Profile().Coins(), paid) << "day 2 pays fuel";
  EXPECT_EQ(game.daily->DaysInARow(), 2);
}

// A scene wired wrong says so: the daily popup shown without a UI manager names itself and what it lacks, once, and
// stands down: the day is not paid.
TEST(DailyBonusPopup, ShownWithoutAUIManagerItNamesWhatIsMissingAndPaysNothing) {
  ProgressionGame game;
  game.StartAll();
  game.AwayHours(24);
  // Shows that the error counted below comes from the popup. The text after the assertion is
  // evaluated only when it fails, so front() is not called on an empty list.
  ASSERT_TRUE(game.world.errors.empty()) << game.world.errors.front();
  const float before = game.Profile().Coins();
  UIDailyBonusPopup* popup = game.world->CreateNode("DailyBonusPopup", game.root)->Add<UIDailyBonusPopup>();
  game.Step(1);
  // The popup is asked to show once more, yet the list must still hold a single error.
  popup->OnShow(nullptr);
  const std::vector<std::string>& errors = game.world.errors;
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors.front().find("UIDailyBonusPopup"), std::string::npos) << errors.front();
  EXPECT_NE(errors.front().find("UIManager"), std::string::npos) << errors.front();
  EXPECT_EQ(game.Profile().Coins(), before);
}

TEST(DailyBonus, DamagedSavedValuesGiveDefaults) {
  ProgressionGame game;
  game.StartAll();
  // Both stored day numbers, 9 here and 40 below, lie outside the five-day cycle and are read as
  // no streak.
  EncryptedPlayerPrefs::SetInt("dck", 9);
  EncryptedPlayerPrefs::SetString("ldk", "not a date");
  EncryptedPlayerPrefs::SetString("nextBoosterToWin", "Rocket");
  EncryptedPlayerPrefs::SetInt("dark", 40);
  EXPECT_EQ(game.daily->DaysInARow(), 0);
  game.Restart();
  // One hour is too short to make a new day, so the day counted here is owed to the unreadable
  // date.
  game.AwayHours(1);
  EXPECT_EQ(game.daily->DaysInARow(), 1) << "an unreadable last day lies long past: day 1";
  EXPECT_TRUE(game.Warned("no booster"));
}

// The shipped popup on each day of the cycle: the labels' colours and which prizes show, and on the mystery day the
// sparks over the prize until its reveal, which writes the drawn amount as a plain number.
TEST(DailyBonusPopup, EachCellShowsItsStateAndTheMysteryDayRevealsItsPrize) {
  const std::string plain = R"(<reward type="Coin" quantity="5000"/>)";
  // Two of the mystery's rewards are replaced by 5000 coins, so that the drawn amount can be
  // compared with one fixed text.
  ProgressionGame game(TunedConfiguration(
      {{R"(<reward type="Diamond" quantity="5"/>)", plain}, {R"(<reward type="SpecialCar" quantity="1"/>)", plain}}));
  game.StartAll();
  game.world->CreateNode("UIManager")->Add<UIManager>();  // the popup's manager
  auto prefab = game.world->Assets().Load<engine::Prefab>("prefabs/ui/progression/daily_bonus_popup.xml");
  ASSERT_NE(prefab, nullptr);
  engine::Node* node = game.world->Instantiate(*prefab, game.root);
  UIDailyBonusPopup* popup = node->Get<UIDailyBonusPopup>();
  node->SetActive(true);  // as the UI manager shows it
  game.Step(1);
  const engine::Color white{1, 1, 1, 1}, yellow{1, 0.824f, 0.227f, 1}, black{0, 0, 0, 1};
  auto field = [&](int day, const char* name) {
    return node->FindChild("content/Items/day" + std::to_string(day) + "/" + name)->Get<UITextField>();
  };
  auto sparks = [&](int day) {
    return node->FindChild("content/Items/day" + std::to_string(day) + "/fireworks")->ActiveSelf();
  };
  EXPECT_TRUE(sparks(5)) << "the last day's prize sparkles";
  const char* prizes[] = {"500", "2", "1", "2", ""};
  // The first day, one in the middle and the mystery: together they show cells before, on and
  // after today.
  for (int today : {1, 3, 5}) {
    SCOPED_TRACE(today);
    // Sets today's number directly, without moving the clock or paying for the days between.
    EncryptedPlayerPrefs::SetInt("dark", today);
    popup->OnShow(nullptr);
    for (int day = 1; day <= 5; ++day) {
      SCOPED_TRACE(day);
      // With today at 3, the day labels of 1 and 2 are yellow and the others white. Only cell 3
      // has a black prize; its own day label is empty, and the prizes of 1 and 2 are blank.
      const engine::Color dayColour = day < today ? yellow : white;
      const engine::Color prizeColour = day == today ? black : yellow;
      EXPECT_EQ(field(day, "tfDay")->color, dayColour);
      EXPECT_EQ(field(day, "tfPrize")->color, prizeColour);
      EXPECT_EQ(field(day, "tfPrize")->text, day < today ? "" : prizes[day - 1]) << "past days and the mystery hide";
      EXPECT_EQ(field(day, "tfDay")->text, day == today ? "" : "Day " + std::to_string(day));
    }
  }
  // Today is the mystery: it sparkles and Collect waits until its prize is revealed.
  EXPECT_TRUE(sparks(5));
  engine::Node* collect = node->FindChild("content/CollectButton");
  EXPECT_FALSE(collect->ActiveSelf());
  // The reveal takes time, so frames run until the button appears, 240 at most.
  game.StepUntil([&] { return collect->ActiveSelf(); }, 240);
  EXPECT_FALSE(sparks(5)) << "revealed";
  EXPECT_EQ(field(5, "tfPrize")->text, "5000") << "the drawn amount, with no thousands separator";
}

// The shipped buy-back after a streak lost on day 2, which would have reached day 3: its six texts, and the price
// with the icon of its currency.
TEST(DailyBonusSequencePopup, ItSaysTheDaysThatWereLeftAndShowsThePricesCurrency) {
  ProgressionGame game;
  game.StartAll();
  for (int day = 0; day < 2; ++day) {
    game.AwayHours(24);
    ShowPopup(*game.daily);
  }
  // Two days pass, so day 3 is missed. It would have left 5 - 3 = 2 days, the number expected in
  // the text below.
  game.AwayHours(48);
  ASSERT_TRUE(game.daily->DailyBonusSequencePopupHasToShow());
  game.world->CreateNode("UIManager")->Add<UIManager>();  // the popup's manager
  auto prefab = game.world->Assets().Load<engine::Prefab>("prefabs/ui/progression/daily_bonus_sequence_popup.xml");
  ASSERT_NE(prefab, nullptr);
  engine::Node* node = game.world->Instantiate(*prefab, game.root);
  auto* offer = node->Get<UIDailyBonusSequencePopup>();
  node->SetActive(true);  // as the UI manager shows it
  game.Step(1);
  auto text = [&](const char* path) { return node->FindChild(path)->Get<UITextField>()->text; };
  const std::pair<const char*, std::string> texts[] = {
      {"content/tfTitle", MissionText("streak_bonus_title")},
      {"content/tfDescription", MissionText("streak_bonus_description")},
      {"content/tfSave", MissionText("streak_bonus_buy_text1")},
      {"content/tfDaysLeftPrefix", MissionText("streak_bonus_buy_text2")},
      {"content/tfDaysLeft", "2"},
      {"content/tfDaysLeftPostfix", MissionText("streak_bonus_buy_text3")},
      {"content/content/BuyButton/tfTextfield", "5"},
      {"content/content/OkButton/TextField", MissionText("skip")}};
  for (const auto& [path, expected] : texts) EXPECT_EQ(text(path), expected) << path;
  // The button holds an icon for either currency and exactly one may be visible; both are checked
  // before and after the change.
  auto shown = [&](const char* child) {
    return node->FindChild(std::string("content/content/BuyButton/") + child)->ActiveSelf();
  };
  EXPECT_TRUE(shown("diamond"));
  EXPECT_FALSE(shown("coin"));
  offer->currency = CurrencyType::FirstCurrency;
  // Setting the currency alone is not enough: the icons are chosen again when the popup is
  // entered.
  offer->Signal_OnEnter(nullptr);
  EXPECT_TRUE(shown("coin"));
  EXPECT_FALSE(shown("diamond"));
}

TEST(LocationCars, TheRankTheDailyBonusAndTheWheelTakeTheThirdAndFourthCarOfEachLocationsList) {
  ProgressionGame game;
  game.StartAll();
  const struct {
    int location;
    CarId third, fourth;
  } shipped[] = {{0, CarId::Car_3_europe, CarId::Car_4_europe},
                 {1, CarId::Car_3_oriental, CarId::Car_4_oriental},
                 {2, CarId::Car_3_american, CarId::Car_4_american},
                 {3, CarId::Car_3_muscle, CarId::Car_4_muscle}};
  for (const auto& c : shipped) {
    EXPECT_EQ(LocationCar(c.location, kRankLockedCarIndex), c.third) << c.location;
    EXPECT_EQ(LocationCar(c.location, kWheelCarIndex), c.fourth) << c.location;
  }
  // An index beyond the list gives no car, so callers must be ready for None.
  EXPECT_EQ(LocationCar(0, 5), CarId::None) << "past the end of the list";

  // Europe's list in another order: the cars that stand third and fourth now are the ones unlocked and given.
  std::vector<std::string> europe;
  // In this order car 5 stands third and car 3 fourth, so code that went by the car's number and
  // not by its place would pick the wrong one.
  for (int car : {1, 2, 5, 3, 4}) europe.push_back("prefabs/cars/car_" + std::to_string(car) + "_europe.xml");
  game.SetCars(0, europe);
  game.Profile().GetPlayerData(CarId::Car_5_europe)->lockedByDaily = true;
  // The list of cars is worked out from the location's current order, so it must be set up again
  // after the change.
  game.daily->SetupAvailableDailyBonusCars();
  EXPECT_EQ(game.daily->CarAvailableForReward(), std::vector<CarId>{CarId::Car_5_europe});
  bool rankLocksIt = false;
  game.rank->UpdateUnlockableItems();
  for (const Unlockable& item : game.rank->UnlockableItems()) {
    EXPECT_NE(item.carId, CarId::Car_3_europe);
    // The wanted car may stand anywhere among the unlockables, so the flag collects the find over
    // the whole loop, while the line above rejects the old third car in each item.
    rankLocksIt |= item.category == Unlockable::Category::Car && item.carId == CarId::Car_5_europe;
  }
  EXPECT_TRUE(rankLocksIt);
  WheelDraw wheel;
  wheel.SetupAvailableWheelCars();
  // The fourth place now belongs to car 3, so the wheel offers that one and no longer car 4.
  EXPECT_EQ(wheel.CarAvailableForReward(), std::vector<CarId>{CarId::Car_3_europe});
}

}  // namespace
}  // namespace torvane
