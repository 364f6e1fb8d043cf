/*
 * Checks the prices that the economy derives from the configuration: garage and special vehicle
 * upgrades, boosters, save-me buttons and missions. A fixture resets the economy's shared state,
 * parses a configuration and then adds the economy component to a node. Tests vary the input by
 * handing TunedConfiguration pairs of text, the piece to find and its replacement. Many expected
 * prices scale with the average coins of a run, 500 unless a test replaces it, so changing that
 * figure moves them together.
 */
#include "game/config/economy/torvane_economy.h"
#include "game/config/economy/price_data.h"
#include "game/config/profile/player_data.h"
#include "game/config/profile/profile_game.h"

#include <gtest/gtest.h>

namespace torvane {
namespace {

using testing::LoaderWorld;
using testing::TunedConfiguration;

/// A loader over the given configuration, and the economy made from it.
struct Economy {
  // The order matters: state left by an earlier test is cleared first, and the configuration is
  // parsed before the component is added, so the economy finds its data in place.
  explicit Economy(const std::string& configuration = TunedConfiguration()) {
    TorvaneEconomy::ResetForTests();
    game.loader->ParseConfigXML(configuration, false);
    economy = game.world->CreateNode("Economy")->Add<TorvaneEconomy>();
  }
  // The destructor body runs before the members are destroyed, so the shared state is cleared
  // while the world in game still exists.
  ~Economy() { TorvaneEconomy::ResetForTests(); }

  LoaderWorld game;
  // Not owned here: the component sits on a node of game's world and must not be used after that.
  TorvaneEconomy* economy = nullptr;
};

// Gives the four upgradable stats the same level, so one expected price can serve for whichever
// stat is asked about.
PlayerData Car(CarId id, int level) {
  PlayerData car;
  car.carId = id;
  car.acceleration = car.maxSpeed = car.resistance = car.turboSpeed = level;
  return car;
}

TEST(Economy, PricesGarageUpgradesByGroupLevelAndDiscount) {
  // 500 coins a run; every car's multiplier is 2; third cars carry a 10% discount, and one oriental car 15%.
  Economy game(TunedConfiguration(
      {{R"(<car id="Car_2_oriental" acceleration="2")", R"(<car id="Car_2_oriental" discount="15" acceleration="2")"},
       {R"(<car id="Car_4_muscle" acceleration="2")", R"(<car id="Car_4_muscle" discount="100" acceleration="2")"}}));
  // At level 2 the four groups cost 1500, 2500, 3500 and 4500. The discounted rows fit a price
  // rounded up to the next 50: 2500 less 15% is 2125 and becomes 2150, and 900 less 10% is 810 and
  // becomes 850. A discount of 100 gives exactly 0.
  const struct {
    CarId car;
    int level;
    int price;
  } cases[] = {
      {CarId::Car_1_europe, 0, 900},    {CarId::Car_1_europe, 1, 1200},   {CarId::Car_1_europe, 2, 1500},
      {CarId::Car_1_europe, 3, 2100},   {CarId::Car_1_oriental, 2, 2500}, {CarId::Car_2_oriental, 2, 2150},
      {CarId::Car_1_american, 2, 3500}, {CarId::Car_1_muscle, 2, 4500},   {CarId::Car_3_europe, 0, 850},
      {CarId::Car_4_muscle, 2, 0},
  };
  for (const auto& each : cases) {
    for (std::string_view stat : {"acceleration", "maxSpeed", "resistance", "turboSpeed"}) {
      EXPECT_EQ(game.economy->GetCarUpgradeCost(Car(each.car, each.level), stat), each.price)
          << engine::EnumName(each.car) << " level " << each.level << " " << stat;
    }
  }
  PlayerData uneven = Car(CarId::Car_1_europe, 0);
  uneven.turboSpeed = 3;
  EXPECT_EQ(game.economy->GetCarUpgradeCost(uneven, "turboSpeed"), 2100) << "each stat prices its own level";
  EXPECT_EQ(game.economy->GetCarUpgradeCost(uneven, "acceleration"), 900);
  // Checked before the unknown stat is asked for, so that the single error counted afterwards can
  // come from that call alone.
  EXPECT_TRUE(game.game.world.errors.empty()) << game.game.world.errors.front();
  EXPECT_EQ(game.economy->GetCarUpgradeCost(uneven, "handling"), 0);
  EXPECT_EQ(game.game.world.errors.size(), 1u) << "an unknown stat is reported";
}

// The prices fit ceil100(500 / 1.5 + 2 * L * 500 * m^(L - 1)) with bigfoot's multiplier m of 1.5.
// Level 1 is 333.3 + 1000, rounded up to 1400; level 3 is 333.3 + 3000 * 2.25 = 7083.3, rounded up
// to 7100. The 1.5 in the divisor is a constant, as the garage car below shows: its multiplier is
// 1 and the divisor stays.
TEST(Economy, PricesSpecialVehicleUpgradesWithTheirMultiplier) {
  Economy game;
  const int bigfoot[] = {1400, 3400, 7100, 13900, 25700};
  // Levels count from 1 here, unlike the garage levels, which start at 0.
  for (int level = 1; level <= 5; ++level) {
    EXPECT_EQ(game.economy->GetSpecialVehicleUpgradePrice(CarId::Bigfoot, level), bigfoot[level - 1]) << level;
  }
  // A garage car has multiplier 1: ceil100(500 / 1.5 + 2 * L * 500).
  EXPECT_EQ(game.economy->GetSpecialVehicleUpgradePrice(CarId::Car_2_europe, 1), 1400);
  EXPECT_EQ(game.economy->GetSpecialVehicleUpgradePrice(CarId::Car_2_europe, 2), 2400);
  EXPECT_EQ(game.economy->GetSpecialVehicleUpgradePrice(CarId::Car_2_europe, 3), 3400);
}

// The file's multiplier is used as it stands, 0 included; only one below 0, whose powers would swing the price
// between signs, prices as a garage car does.
TEST(Economy, UsesASpecialVehiclesConfiguredMultiplierAsGivenUnlessItIsNegative) {
  // With multiplier 0 the power term is 1 at level 1 and 0 from level 2 on, leaving 333.3, which
  // rounds up to 400. Taken literally, -2 at level 2 would give 333.3 - 4000, a negative price; it
  // is priced with 1 instead.
  const struct {
    const char* multiplier;
    int prices[3];
  } cases[] = {{"0", {1400, 400, 400}}, {"1", {1400, 2400, 3400}}, {"-2", {1400, 2400, 3400}}};
  for (const auto& each : cases) {
    // A new fixture per row, because the multiplier comes from the parsed file.
    Economy game(TunedConfiguration(
        {{R"(<bigfoot unlock_xp_level="0" price="10" alternativeCost="10000" multiplier="1.5"/>)",
          std::string(R"(<bigfoot unlock_xp_level="0" price="10" alternativeCost="10000" multiplier=")") +
              each.multiplier + R"("/>)"}}));
    for (int level = 1; level <= 3; ++level) {
      EXPECT_EQ(game.economy->GetSpecialVehicleUpgradePrice(CarId::Bigfoot, level), each.prices[level - 1])
          << "multiplier " << each.multiplier << " level " << level;
    }
  }
}

TEST(Economy, PricesBoostersSaveMeAndMissions) {
  Economy game;
  // Multipliers scale the 500 coins of a run; fixed values are the price.
  EXPECT_FLOAT_EQ(game.economy->GetBoostPrice(BoosterType::Turbo), 300);
  EXPECT_FLOAT_EQ(game.economy->GetBoostPrice(BoosterType::MoreCheckpointTime), 400);
  EXPECT_FLOAT_EQ(game.economy->GetBoostPrice(BoosterType::DoubleCoins), 3);
  EXPECT_FLOAT_EQ(game.economy->GetBoostPrice(BoosterType::MultiplePack), 1500);

  // PriceData is handed an id and a currency but no economy, and still has to agree with
  // GetBoostPrice above.
  const PriceData doubleCoins(PriceData::PriceDataId::BoosterDoubleCoins, CurrencyType::SecondCurrency);
  EXPECT_FLOAT_EQ(doubleCoins.Price(), 3) << "a fixed price is not scaled, whatever the currency";
  EXPECT_EQ(doubleCoins.Currency(), CurrencyType::SecondCurrency);
  // An id outside the boosters has no configured price, so ComputePrice must hand back the stored
  // 12.
  PriceData other(static_cast<PriceData::PriceDataId>(9), CurrencyType::FirstCurrency);
  other.price = 12;
  EXPECT_FLOAT_EQ(other.ComputePrice(), 12) << "no booster: the price stays";

  // The multipliers of the three buttons work out to 1, 1.5 and 2 times the 500 coins.
  EXPECT_EQ(game.economy->GetSaveMeCost(SaveMeButtonType::HelpingHand), 500);
  EXPECT_EQ(game.economy->GetSaveMeCost(SaveMeButtonType::ThirdBolt), 750);
  EXPECT_EQ(game.economy->GetSaveMeCost(SaveMeButtonType::Time), 1000);

  // Missions count from 0, and the step is multiplied by the index: mission 3 costs 506 and
  // rewards 175.
  const TorvaneEconomy::MissionEconomyData first = game.economy->GetMissionData(0);
  EXPECT_EQ(first.cost, 500);
  EXPECT_EQ(first.rewardXP, 100);
  const TorvaneEconomy::MissionEconomyData fourth = game.economy->GetMissionData(3);
  EXPECT_EQ(fourth.cost, 500 + 3 * 2);
  EXPECT_EQ(fourth.rewardXP, 100 + 3 * 25);
}

TEST(Economy, ReadsTheAveragesOnceAndTruncatesSaveMePrices) {
  // An odd average with a multiplier of 0.5 gives a fraction: 333 * 0.5 is 166.5. The expected 166
  // shows that it is cut off, since rounding to nearest even would also give 166 but the usual
  // rounding half up would give 167.
  Economy game(TunedConfiguration({{R"(<avg_coins_per_run value="500"/>)", R"(<avg_coins_per_run value="333"/>)"},
                                   {R"(<HelpingHand multiplier="1")", R"(<HelpingHand multiplier="0.5")"}}));
  EXPECT_EQ(game.economy->AvgCoinsForRun(), 333);
  EXPECT_EQ(game.economy->GetSaveMeCost(SaveMeButtonType::HelpingHand), 166);
}

}  // namespace
}  // namespace torvane
