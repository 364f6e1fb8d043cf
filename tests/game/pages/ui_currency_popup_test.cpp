/*
 * Checks the currency shop from its arithmetic up to complete purchases. The first two tests call
 * the static helpers for the freeze's time and the bonus with plain numbers. The others use a
 * fixture that starts a game and builds the shop, opens a tab with Initialize and presses an
 * item's price button. The purchases are then checked in the profile and the fuel, and again after
 * a restart.
 */
#include "currency_shop_fixture.h"

#include "engine/io/preferences.h"
#include "game/pages/currency/ui_currency_bar_item.h"

#include <gtest/gtest.h>

#include <chrono>

namespace pagesb_testing {
namespace {

using torvane::ShopPopupTypes;

TEST(CurrencyFreezeTime, DropsOnlyTheFractionOfASecondAndKeepsWholeDays) {
  struct Case {
    double seconds;
    const char* shown;
  };
  // 7.9 seconds show as 07, not 08. A full day moves in front of a dot, so 86400 gives 1.00:00:00,
  // and a negative time shows as zero.
  for (const Case& each : {Case{3 * 3600 + 25 * 60 + 7.9, "03:25:07"}, Case{86400, "1.00:00:00"},
                           Case{2 * 86400 + 3600 + 61, "2.01:01:01"}, Case{-1, "00:00:00"}}) {
    EXPECT_EQ(UICurrencyBarItem::FormatFreezeTime(each.seconds), each.shown) << each.seconds;
  }
}

TEST(CurrencyBonus, ComparesAPackWithTheFifthPacksRateAndRoundsUp) {
  // 10000 / 16 = 625 coins a diamond, which is 1.25 times 500, hence 25 %.
  EXPECT_EQ(UICurrencyPopup::Bonus(10000, 16, 500), 25) << "10000 coins for 16 diamonds against 500 a diamond";
  EXPECT_EQ(UICurrencyPopup::Bonus(5001, 10, 500), 1) << "a bonus of 0.02 % shows as 1 %";
  // 900 / 2 = 450 is below the reference of 500, so there must be no positive bonus.
  EXPECT_LE(UICurrencyPopup::Bonus(900, 2, 500), 0);
  EXPECT_EQ(UICurrencyPopup::Bonus(500, 0, 500), 0) << "a free pack has no bonus";
  EXPECT_EQ(UICurrencyPopup::Bonus(500, 1, 0), 0) << "no reference rate, no bonus";
}

class CurrencyShop : public ::testing::Test {
 protected:
  void SetUp() override {
    // The game starts first, because the shop is built in its world.
    game.Start();
    game.MakeShop();
  }
  CurrencyShopGame game;
};

TEST_F(CurrencyShop, ShowsTheConfiguredRowsDearestFirstAndALackOfDiamondsKeepsTheTabShownLast) {
  const auto& fuelRows = TorvaneDataLoader::Instance()->GetShopData(ShopPopupTypes::Fuel);
  ASSERT_EQ(fuelRows.size(), 6u);
  game.shop->Initialize(ShopPopupTypes::Fuel);
  EXPECT_EQ(game.shop->CurrentPopupType(), ShopPopupTypes::Fuel);
  // In a row, index 0 is the quantity and index 1 the price.
  EXPECT_EQ(game.Text(1, "FuelGroup/tfQuantity"), std::to_string(fuelRows.back()[0])) << "the last row comes first";
  EXPECT_EQ(game.Text(1, "PurchaseButton/tfPrice"), std::to_string(fuelRows.back()[1]));
  EXPECT_EQ(game.Text(6, "PurchaseButton/tfPrice"), std::to_string(fuelRows.front()[1])) << "the freeze's price";
  EXPECT_TRUE(game.Shown(6, "Background_ice"));

  // None of these types opens a tab of its own here, so the fuel tab must stay.
  for (ShopPopupTypes other : {ShopPopupTypes::Diamonds, ShopPopupTypes::None, ShopPopupTypes::FuelFreeze}) {
    game.shop->Initialize(other);
    EXPECT_EQ(game.shop->CurrentPopupType(), ShopPopupTypes::Fuel) << static_cast<int>(other);
  }
  game.shop->Initialize(ShopPopupTypes::Money);
  game.shop->Initialize(ShopPopupTypes::Diamonds);
  EXPECT_EQ(game.shop->CurrentPopupType(), ShopPopupTypes::Money);
  EXPECT_FALSE(game.Shown(6, "Background_ice")) << "only the fuel tab shows the freeze";
}

TEST_F(CurrencyShop, ACoinPackCostsItsPriceOnceAndSurvivesAKill) {
  PlayerPersistentData& profile = game.Profile();
  game.shop->Initialize(ShopPopupTypes::Money);
  // The arrays count from 0 and the items from 1: index 4 belongs to item 5.
  const int price = static_cast<int>(game.shop->tempMoneyPrice[4]);
  const int coins = game.shop->tempMoneyQuantity[4];
  profile.SetDiamonds(price);
  const float before = profile.Coins();
  // One write holds the coins and the diamonds that pay for them: a kill between two writes would keep one alone.
  int writes = 0;
  engine::Preferences::SetSaveObserver([&](engine::Preferences::SaveEvent event, uint64_t) {
    if (event == engine::Preferences::SaveEvent::Saving) ++writes;
  });
  game.Press(5);
  // The observer refers to the local counter, so it is removed before that goes out of scope.
  engine::Preferences::SetSaveObserver({});
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(profile.Diamonds(), 0) << "exactly the price is enough";
  EXPECT_FLOAT_EQ(profile.Coins(), before + static_cast<float>(coins));

  game.Press(5);
  EXPECT_EQ(profile.Diamonds(), 0) << "with nothing left nothing changes";
  EXPECT_FLOAT_EQ(profile.Coins(), before + static_cast<float>(coins));

  game.Kill();
  PlayerPersistentData& again = game.Start();
  EXPECT_EQ(again.Diamonds(), 0);
  EXPECT_FLOAT_EQ(again.Coins(), before + static_cast<float>(coins));
}

TEST_F(CurrencyShop, FuelAndTheFreezeAreSavedWithTheirDiamondsAndTheFreezeItemFollowsTheFreeze) {
  PlayerPersistentData& profile = game.Profile();
  game.shop->Initialize(ShopPopupTypes::Fuel);
  const int packPrice = static_cast<int>(game.shop->tempFuelPrice[4]);
  const int freezePrice = static_cast<int>(game.shop->tempFuelPrice[5]);
  // Enough for both purchases and no more, so the balance must end at 0.
  profile.SetDiamonds(packPrice + freezePrice);
  const int fuel = game.fuel->Fuel();
  game.Press(5);
  EXPECT_EQ(game.fuel->Fuel(), fuel + game.shop->tempFuelQuantity[4]) << "fuel may rise above the tank";
  game.Press(6);
  EXPECT_TRUE(game.fuel->IsFuelFreezeActive());
  EXPECT_EQ(profile.Diamonds(), 0);
  EXPECT_EQ(game.Item(6)->PurchaseButton()->State(), UIButton::StateType::Disabled);
  EXPECT_TRUE(game.Shown(6, "FuelFreezeGroup/tfTime"));

  // The freeze runs out while the tab is open: the item offers it again.
  const double freezeSeconds = std::chrono::duration<double>(game.fuel->FuelFreezeTime()).count();
  // One second past the remaining time, so the freeze has surely ended.
  game.Step(1, freezeSeconds + 1);
  // Further steps give the open tab time to notice the end.
  game.Step(2);
  EXPECT_FALSE(game.fuel->IsFuelFreezeActive());
  EXPECT_EQ(game.Item(6)->PurchaseButton()->State(), UIButton::StateType::Normal);
  EXPECT_FALSE(game.Shown(6, "FuelFreezeGroup/tfTime"));
  // Bought again so that a freeze is running when the game is killed.
  profile.SetDiamonds(freezePrice);
  game.Press(6);
  ASSERT_TRUE(game.fuel->IsFuelFreezeActive());

  game.Kill();
  game.Start();
  EXPECT_EQ(game.Profile().Diamonds(), 0);
  EXPECT_EQ(game.fuel->Fuel(), fuel + game.shop->tempFuelQuantity[4]);
  EXPECT_TRUE(game.fuel->IsFuelFreezeActive());
}

}  // namespace
}  // namespace pagesb_testing
