/*
 * Checks the configuration reader at two levels: the plain parse, whose result carries either the
 * data or a reason for failure, and the loader, whose getters serve the parsed values to the game.
 * Most tests build a LoaderWorld, feed one document to ParseConfigXML and then read values back,
 * with the world's error list as the record of failed lookups. The documents are the built-in
 * file, an empty root, a file of edge cases, and short faulty fragments. Because getters can add
 * to the error list, where a test checks it matters: a check covers just the calls made before it.
 */
#include "config_test_support.h"
#include "game/config/data/configuration_data.h"
#include "game/core/xml/xml_reader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numeric>

namespace torvane {
namespace {

using testing::LoaderWorld;
using testing::SourceFile;

// These names are looked up as direct children of the document's root element. A section added to
// the file is not covered until its name is added here too.
constexpr std::string_view kAllSections[] = {"general",
                                             "cars",
                                             "cars_update",
                                             "shop",
                                             "specials",
                                             "boosts",
                                             "save_me",
                                             "special_cars",
                                             "wheel",
                                             "daily_bonus",
                                             "rank_bar",
                                             "level_bonuses",
                                             "level_bonuses_alternative",
                                             "social",
                                             "advertising",
                                             "interstitials",
                                             "video_ads",
                                             "android_video_ads",
                                             "car_physics",
                                             "traffic",
                                             "power_ups",
                                             "obstacles",
                                             "police_and_helicopter"};

// The document is read twice: first as raw XML, to prove that the sections exist, then through the
// loader, to prove that their values are usable. The first pass is needed because the loader
// accepts a file without sections and falls back to defaults, so a lost section could otherwise go
// unnoticed.
TEST(BuiltInConfiguration, HoldsEverySectionAndAPlayableGame) {
  const std::string text = SourceFile("content/config/config.xml");
  std::unique_ptr<KVX::XML::XMLNode> document = KVX::XML::XMLReader().read(text);
  // The root element is taken with front() below, so an empty document has to stop the test here.
  ASSERT_FALSE(document->children.empty());
  for (std::string_view section : kAllSections) EXPECT_NE((*document->children.front())[section], nullptr) << section;

  LoaderWorld game;
  TorvaneDataLoader& config = *game.loader;
  config.ParseConfigXML(text, false);
  // A parse error ends the test at once, since the getters below would then report follow-on
  // failures that hide the cause.
  ASSERT_TRUE(game.world.errors.empty()) << game.world.errors.front();

  // Walks the enumerators by number, so the garage cars must stay contiguous between these two
  // ends, in groups of five. An enumerator inserted among them would be looked up as a garage car
  // and would shift the groups.
  for (int id = static_cast<int>(CarId::Car_1_europe); id <= static_cast<int>(CarId::Car_5_muscle); ++id) {
    const PlayerExternalData& car = config.GetPlayerData(static_cast<CarId>(id));
    EXPECT_LE(car.minAcceleration, car.maxAcceleration) << id;
    // The offset from the first car, modulo 5, is 2 for the third car of a group: offsets 2, 7 and
    // 12 match, while 0, 1, 3 and 4 do not.
    EXPECT_EQ(car.lockedByDaily != 0, (id - static_cast<int>(CarId::Car_1_europe)) % 5 == 2) << "only third cars";
    EXPECT_FALSE(std::isnan(config.GetCarUpgradeMultiplierData(static_cast<CarId>(id)).acceleration_mult));
  }
  // Placed right after the loop so that an error here points at the car lookups and not at the
  // getters that follow.
  EXPECT_TRUE(game.world.errors.empty()) << "every garage car is in cars and cars_update";
  EXPECT_EQ(config.GetPlayerData(CarId::Car_1_europe).buyCost, 0);
  // The first car has to be free and unlocked, or a new player would have nothing to drive.
  EXPECT_FALSE(config.GetPlayerData(CarId::Car_1_europe).locked);

  EXPECT_EQ(config.GetTiersCount(), 4);
  EXPECT_EQ(config.GetTiersPrices().size(), 4u);
  EXPECT_EQ(config.GetTiersPrices()[0], 0);
  // The first tier has price 0 and threshold 0, so it is open from the start.
  EXPECT_EQ(config.GetTiersPlayerLevelThreshold()[0], 0);
  EXPECT_GT(config.GetFuelSingleRefillTime(), 0);
  EXPECT_GT(config.GetFuelFreezeTime(), 0);
  EXPECT_GT(config.GetTurboDuration(), 0);
  EXPECT_GT(config.GetCheckpointDistance(), 0);
  EXPECT_GT(config.GetSaveMeDuration(), 0);
  EXPECT_GT(config.GetAvgCoinsForRun(), 0);
  EXPECT_GT(config.GetLevelUpRewardData("increase_every_levels", 0), 0);
  EXPECT_GT(config.GetConsumableBonusesData("level_interval", 0), 0);

  EXPECT_EQ(config.GetSpecialCarsPriceData().size(), 5u);
  EXPECT_EQ(config.GetSpecialCarData("force_spawn_counter"), 3);
  // The quantities of the three levels must add up to the wheel's eight slices, so raising one
  // level means lowering another.
  int slices = 0;
  for (auto level : {WheelItem::Level::cheap, WheelItem::Level::medium, WheelItem::Level::rich}) {
    slices += config.GetWheelDataQuantities(level);
    // A level's list may hold more items than its quantity but not fewer, or there would be too
    // few different items for its slices.
    EXPECT_GE(static_cast<int>(config.GetWheelData(level).size()), config.GetWheelDataQuantities(level));
  }
  EXPECT_EQ(slices, 8);
  // The results are dropped on purpose here and in the later bare getter calls. What counts is
  // that the lookups leave the error list empty, which the last check of the test confirms.
  for (int id = 0; id < 5; ++id) config.GetBonusDataById(id);
  EXPECT_LE(config.GetShopData(ShopPopupTypes::Money).size(), 6u);
  EXPECT_EQ(config.GetShopData(ShopPopupTypes::Fuel).size(), 6u);
  for (int booster = 0; booster < static_cast<int>(BoosterType::Count); ++booster) {
    // A price that is not a number is how a booster without a usable value reads, so this loop
    // catches a booster that the file leaves out.
    EXPECT_FALSE(std::isnan(config.GetBoostPrice(static_cast<BoosterType>(booster)))) << booster;
  }
  for (auto button : {SaveMeButtonType::HelpingHand, SaveMeButtonType::ThirdBolt, SaveMeButtonType::Time}) {
    config.GetSaveMeData(button);
  }
  EXPECT_EQ(config.GetPlayerPhysicData("player").maxSpeed.size(), 2u);
  config.GetPlayerPhysicData("special_vehicles");
  config.GetOpponentPhysicData("opponent");
  EXPECT_GT(config.GetTrafficData("init", "start_min_spawn_distance"), 0);
  for (auto type : {"BonusTurbo", "BonusTime", "BonusMoney", "BonusMagnet", "BonusShield", "BonusMoneyBig"}) {
    config.GetPowerUpsData(type, "end_max_spawn_distance");
  }
  for (auto name : {"one", "three"}) config.GetPoliceData(name);
  for (auto name : {"one", "two", "three"}) config.GetHelicopterData(name);
  EXPECT_TRUE(game.world.errors.empty()) << game.world.errors.front();
}

// Works out the best pack again from the shop rows and compares it with the tag the loader
// reports. Changing an amount or a price in the file can therefore require moving the tag as well.
TEST(BuiltInConfiguration, TagsAsBestValueThePackThatGivesTheMostForADiamond) {
  LoaderWorld game;
  TorvaneDataLoader& config = *game.loader;
  config.ParseConfigXML(SourceFile("content/config/config.xml"), false);
  // The shop lists its rows last first, and its sixth item is no exchange (free coins, or the fuel freeze).
  for (ShopPopupTypes tab : {ShopPopupTypes::Money, ShopPopupTypes::Fuel}) {
    const std::vector<std::array<int, 2>>& rows = config.GetShopData(tab);
    const int count = static_cast<int>(rows.size());
    // The index arithmetic below counts back from six rows. With fewer than five, item 5 would
    // give an index below zero, so a wrong count stops the test.
    ASSERT_EQ(count, 6);
    // Items are numbered from 1, but the rows run backwards: of six rows, item 1 is rows[5] and
    // item 5 is rows[1]. A row holds the amount given and then its price in diamonds, so 100 for 4
    // gives 25. The cast keeps the fraction, which whole division would lose.
    auto perDiamond = [&](int item) {
      const std::array<int, 2>& row = rows[static_cast<size_t>(count - item)];
      return static_cast<double>(row[0]) / row[1];
    };
    int bestItem = 1;
    // Stops at 5 because item 6, rows[0], is no exchange and its ratio would mean nothing.
    for (int item = 2; item <= 5; ++item) {
      // The strict comparison keeps the lower item number when two packs give the same for a
      // diamond.
      if (perDiamond(item) > perDiamond(bestItem)) bestItem = item;
    }
    EXPECT_EQ(config.GetOffersData(tab).bestOffers, std::vector<int>{bestItem}) << static_cast<int>(tab);
  }
}

TEST(BuiltInConfiguration, ParsesFastEnoughToReadAtStartUp) {
  // Measured, not asserted: the figure goes to the log, and the benchmark tracks it.
  const std::string config = SourceFile("content/config/config.xml");
  const std::string texts = SourceFile("content/config/translations.xml");
  // The clock starts after both files are in memory, so the figure covers parsing and not disk
  // access. A steady clock cannot jump when the system time is adjusted.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(ParseConfiguration(config).Ok());
  EXPECT_TRUE(Translations::Parse(texts).Ok());
  const double milliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("built-in configuration and translations parsed in %.2f ms\n", milliseconds);
}

// Pins the values the getters give when the element itself is absent. Several are -1 for "not
// configured" and others are working values, so a caller cannot assume one common marker.
TEST(ConfigurationDefaults, AFileWithoutSectionsKeepsTheCodesDefaults) {
  LoaderWorld game;
  TorvaneDataLoader& config = *game.loader;
  config.ParseConfigXML("<config></config>", false);
  EXPECT_EQ(config.GetTiersCount(), -1);
  EXPECT_EQ(config.GetMaxPlayerLevel(), -1);
  EXPECT_EQ(config.GetNumScoresOffgameRanks(), 50);
  EXPECT_EQ(config.GetNumScoresIngameRanks(), 100);
  EXPECT_EQ(config.GetFuelVisibleInBar(), 6);
  EXPECT_EQ(config.GetCollisionProtectionTime(), 1);
  EXPECT_EQ(config.GetPercentageForceSpecialVehicle(), 70);
  EXPECT_EQ(config.GetFinalCameraData(), (std::array<float, 3>{0, 3, 1.5f}));
  EXPECT_EQ(config.GetCheckpointDistance(), -1);
  EXPECT_EQ(config.GetPopupStoreData(), (std::array<int, 2>{-1, -1}));
  EXPECT_EQ(config.GetFacebookPopupData(), (std::array<int, 3>{1, 1, 3}));
  // The second argument is the caller's own fallback. It comes back here because the file has no
  // such element; the edge case test shows that a present element overrides it.
  EXPECT_EQ(config.GetMissionsRewardData("base_value", 4000), 4000);
  EXPECT_EQ(config.GetSkipPopupData("shown_every", 5), 5);
  EXPECT_EQ(config.GetLevelBonusCount(), 0);
  EXPECT_EQ(config.GetMaxGifts(), 5);
  EXPECT_EQ(config.GetAndroidFlurryAdsPriority(), 0);
  EXPECT_EQ(config.GetPlayerSpeedReductionPerHit(), 0.5f);
  EXPECT_EQ(config.GetEnemiesMinDistanceFromCheckpoint(), -1);
  EXPECT_EQ(config.GetPoliceSpawnPercentage(), 100);
  EXPECT_TRUE(config.GetShowShopPerc(ShopPopupTypes::Money));
  // Guards: a tab or a vehicle that the file lacks reads as empty, never out of range.
  EXPECT_TRUE(config.GetShopData(ShopPopupTypes::Diamonds).empty());
  EXPECT_TRUE(config.GetOffersData(ShopPopupTypes::Fuel).bestOffers.empty());
  // With no special_cars section the five vehicles read as locked, so an incomplete file does not
  // give them away.
  EXPECT_EQ(config.GetSpecialCarsLockData(), (std::vector<int>{1, 1, 1, 1, 1}));
  // The division is between whole numbers: 25 / 10 is 2, not 2.5, which makes the quantity 1 + 1 *
  // 2 = 3.
  const ConsumableBonus alternative = config.GetLevelBonusAlternative(25);
  EXPECT_EQ(alternative.type, ConsumableType::OnlyDiamonds);
  EXPECT_EQ(alternative.quantity, 3) << "1 + 1 * (25 / 10)";
  // Falling back to a default is not an error, so none of the reads above may have logged one.
  EXPECT_TRUE(game.world.errors.empty());
}

// Once an element is present its missing attributes are stored too, and they replace the defaults
// the previous test pins. What they become depends on the field: the special vehicle percentage
// goes from 70 to not-a-number, the visible fuel from 6 to 0, while the police percentage still
// reads 100.
TEST(ConfigurationDefaults, APresentElementStoresItsAbsentValuesNotTheDefaults) {
  LoaderWorld game;
  TorvaneDataLoader& config = *game.loader;
  config.ParseConfigXML(SourceFile("tests/data/config/edge_cases.xml"), false);
  EXPECT_EQ(config.ConfigurationVersion(), 3);
  EXPECT_EQ(config.GetTiersCount(), 4);
  EXPECT_EQ(config.GetMaxPlayerLevel(), -1);
  // Checked with isnan because a NaN compares unequal to itself, so an equality check could not
  // pass.
  EXPECT_TRUE(std::isnan(config.GetPercentageForceSpecialVehicle()));
  EXPECT_EQ(config.GetFuelVisibleInBar(), 0);
  EXPECT_FALSE(config.GetFirstFuelGiftEnabled()) << "enabled is 1 or nothing";
  EXPECT_EQ(config.GetTiersComingSoon(), (std::vector<bool>{false, true, false, false}));
  EXPECT_EQ(config.GetTiersCurrencies(),
            (std::vector<CurrencyType>{CurrencyType::FirstCurrency, CurrencyType::SecondCurrency,
                                       CurrencyType::SecondCurrency, CurrencyType::FirstCurrency}));
  EXPECT_FALSE(config.GetFpsIsEnabled()) << "only the exact text true";
  // The Has query is how a caller tells a missing value beforehand; the plain getter shown next
  // returns NaN for one and logs nothing.
  EXPECT_FALSE(config.HasSlipstreamData("acceleration"));
  EXPECT_TRUE(std::isnan(config.GetSlipstreamData("duration")));
  EXPECT_EQ(config.GetSlipstreamData("distance"), 12);
  EXPECT_EQ(config.GetSlipstreamAdvancedData("acceleration_list"), (std::vector<float>{1, 2}));
  // A name the code does not know reads the second list instead of failing, so a misspelt name
  // would go unnoticed.
  EXPECT_EQ(config.GetSlipstreamAdvancedData("anything"), (std::vector<float>{3, 4}));
  EXPECT_TRUE(std::isnan(config.GetMissionsRewardData("diamonds", -1))) << "a present element stores every name";

  const PlayerExternalData& freeCar = config.GetPlayerData(CarId::Car_2_europe);
  EXPECT_EQ(freeCar.buyCurrency, CurrencyType::FirstCurrency);
  EXPECT_FALSE(freeCar.locked);
  const PlayerExternalData& diamondCar = config.GetPlayerData(CarId::Car_3_europe);
  EXPECT_EQ(diamondCar.buyCurrency, CurrencyType::SecondCurrency);
  EXPECT_TRUE(diamondCar.locked);
  EXPECT_EQ(diamondCar.alternativeCost, -1);
  EXPECT_EQ(diamondCar.unlockAtLevel, -1);
  EXPECT_EQ(diamondCar.lockedByDaily, 0);
  EXPECT_EQ(config.GetCarUpgradeMultiplierData(CarId::Car_2_europe).turbo_speed_mult, 5);
  EXPECT_EQ(config.GetCarsUpgradesDiscount(CarId::Car_2_europe), 0);

  EXPECT_TRUE(config.GetShowShopPerc(ShopPopupTypes::Money));
  EXPECT_FALSE(config.GetShowShopPerc(ShopPopupTypes::Fuel));
  EXPECT_EQ(config.GetShopData(ShopPopupTypes::FuelFreeze), (std::vector<std::array<int, 2>>{{1, 8}}));
  EXPECT_EQ(config.GetBoostPrice(BoosterType::Turbo), 7) << "value wins over multiplier";
  EXPECT_TRUE(std::isnan(config.GetBoostPrice(BoosterType::Shield)));

  EXPECT_EQ(config.GetSpecialCarData("force_spawn_counter"), 3);
  // One flag per vehicle in order: the first is open and the other four are locked.
  EXPECT_EQ(config.GetSpecialCarsLockData(), (std::vector<int>{0, 1, 1, 1, 1}));
  // A level without data gives -1 and an empty list, so code that uses the quantity as a loop
  // bound or size must expect a negative number.
  EXPECT_EQ(config.GetWheelDataQuantities(WheelItem::Level::rich), -1);
  EXPECT_TRUE(config.GetWheelData(WheelItem::Level::rich).empty());
  // The rewards are optional, and two states are told apart: bonus 4 has a list that is present
  // but empty, while bonus 0 has no list. Comparing with an empty vector holds just for the first
  // state.
  EXPECT_EQ(config.GetBonusDataById(4).misteryRewards, std::vector<DailyBonusData>{});
  EXPECT_FALSE(config.GetBonusDataById(0).misteryRewards.has_value()) << "bonusId defaults to 0";
  EXPECT_EQ(config.GetAndroidFlurryAdsPriority(), 2);

  EXPECT_EQ(config.GetPlayerSpeedReductionPerHit(), 0);
  EXPECT_EQ(config.GetTrafficData("speed", "start_min_spawn_distance"), -1);
  EXPECT_EQ(config.GetRoadworksData("max_distance"), 0);
  EXPECT_EQ(config.GetPoliceSpawnPercentage(), 100);
  // Has to stand before the deliberate miss below, which adds an error of its own.
  EXPECT_TRUE(game.world.errors.empty()) << game.world.errors.front();

  // The only traffic set carries a range, so the sets the spawner reads are not there; the miss is logged by name.
  EXPECT_TRUE(std::isnan(config.GetTrafficData("init", "start_min_spawn_distance")));
  // Guards front(), which may not be called on an empty vector.
  ASSERT_FALSE(game.world.errors.empty());
  EXPECT_NE(game.world.errors.front().find("\"data\""), std::string::npos) << game.world.errors.front();
}

// One bad value rejects the whole document instead of being skipped, and the reason has to name
// the culprit. The rows cover a missing companion attribute, unreadable numbers, unknown names,
// duplicates, a wrong count and a cut-off document.
TEST(ConfigurationFaults, AValueThatBreaksTheFormatFailsTheWholeReadAndSaysWhere) {
  const struct {
    const char* document;
    const char* named;  // a piece of the reason
  } cases[] = {
      {"<c><general><tiers_price value=\"0,1,2,3\"/></general></c>", "currency"},
      {"<c><general><checkpoints distance=\"1000\" time_list=\"30,x\"/></general></c>", "'x'"},
      {"<c><general><avg_coins_per_run value=\"5.5\"/></general></c>", "avg_coins_per_run"},
      {"<c><cars><car id=\"Car_9_europe\"/></cars></c>", "Car_9_europe"},
      {"<c><boosts><Turbo value=\"1\"/><Turbo value=\"2\"/></boosts></c>", "twice"},
      {"<c><wheel><cheap><item type=\"Gold\" quantity=\"1\"/></cheap></wheel></c>", "Gold"},
      {"<c><special_cars><a unlock_xp_level=\"0\" price=\"1\"/></special_cars></c>", "1 vehicles"},
      {"<c><save_me><Time/><Time/></save_me></c>", "twice"},
      {"<c><general><visible_fuel value=\"6\"/>", "ends before"},
  };
  for (const auto& fault : cases) {
    engine::Result<ConfigurationData> parsed = ParseConfiguration(fault.document);
    // Stops on an unexpected success, because the reason read next exists just for a failed parse.
    ASSERT_FALSE(parsed.Ok()) << fault.document;
    EXPECT_NE(parsed.Error().find(fault.named), std::string::npos) << parsed.Error();
  }
}

// A tier list shorter than the four locations is read as it is: the readers fall back for the tiers it leaves out.
TEST(ConfigurationFaults, AShortTierListIsKeptAsGivenRatherThanFailingTheFile) {
  // The two lists also differ from each other, with three thresholds and two prices, so the parser
  // does not require matching lengths. Code that indexes them by tier must check the size first.
  engine::Result<ConfigurationData> parsed = ParseConfiguration(
      "<c><general><tiers_xp_threshold value=\"0,5,9\" buy_for=\"0,1,2\"/><tiers_price value=\"0,50\" "
      "currency=\"Coin,Coin\"/></general></c>");
  ASSERT_TRUE(parsed.Ok()) << parsed.Error();
  EXPECT_EQ(parsed->general.tiersXPThreshold, (std::vector<float>{0, 5, 9}));
  EXPECT_EQ(parsed->general.tiersPrices, (std::vector<float>{0, 50}));
}

}  // namespace
}  // namespace torvane
