/*
 * Follows the player's profile from fresh install through saves, crashes, quits and reloads.
 * ProfileGame starts and stops sessions over one store, and ProgressLinks holds the callbacks
 * through which the profile reaches popups, sounds, achievements and the current location. Killing
 * a session and starting again is the usual way to tell what was really written from what was
 * merely in memory. A small component on the tagged gameplay node listens for the profile's Load
 * and Save messages, to test what happens when other code acts in the middle of a save.
 */
#include "game/config/profile/player_persistent_data.h"

#include "engine/io/preferences.h"
#include "engine/scene/node.h"
#include "game/config/profile/profile_game.h"
#include "game/core/app/torvane_core.h"
#include "game/core/prefs/encrypted_player_prefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace torvane {
namespace {

using Prefs = EncryptedPlayerPrefs;
using testing::ProfileGame;
using ItemBought = PlayerPersistentData::ItemBought;

/// A component of the gameplay object that keeps keys of its own, and buys something while the profile saves.
class GameplayKeys : public engine::Component {
  TORVANE_COMPONENT(GameplayKeys, engine::Component)

 public:
  // The handlers are registered by name, and the profile's messages find them by it, so renaming
  // "Load" or "Save" here would silently cut the component off.
  static void Describe(engine::TypeInfo<GameplayKeys>& type) {
    type.Handler("Load", &GameplayKeys::Load).Handler("Save", &GameplayKeys::Save);
  }
  void Load() { ++loads; }
  void Save() {
    ++saves;
    // Calls back into the profile while it is still saving, which is the re-entry that the gift
    // test relies on.
    if (giftOnSave) PlayerPersistentData::Instance()->IncrementCurrency(CurrencyType::FirstCurrency, 10);
    // As the weekly challenges do: keys of its own, flushed at once.
    if (flushOnSave) {
      Prefs::SetInt("gameplay_saves", saves);
      Prefs::Save();
    }
  }
  int loads = 0;
  int saves = 0;
  bool giftOnSave = false;
  bool flushOnSave = false;
};
TORVANE_REGISTER(GameplayKeys);

// Fixes what a new player gets when nothing is stored, with the values coming from the
// configuration.
TEST(PlayerProfile, AFreshInstallStartsFromTheConfiguration) {
  ProfileGame game;
  PlayerPersistentData& profile = game.Start();
  EXPECT_EQ(profile.Level(), 1);
  EXPECT_EQ(profile.Experience(), 0);
  EXPECT_EQ(profile.NextExperienceLevelThreshold(), 5000);
  EXPECT_FLOAT_EQ(profile.Coins(), 1000);
  EXPECT_EQ(profile.Diamonds(), 5);
  EXPECT_EQ(profile.GetParkingLotLocked(), (std::vector<int>{1, 2, 3})) << "Europe's tier costs nothing";
  EXPECT_EQ(profile.GetParkingLotCost(3), 45);
  EXPECT_TRUE(profile.FirstTimePlaying());
  EXPECT_FALSE(profile.AlternativeSlipstreamModeActive());
  ASSERT_EQ(profile.CarList().size(), 20u);
  for (const auto& [id, car] : profile.CarList()) {
    EXPECT_EQ(car.owned, id == CarId::Car_1_europe) << engine::EnumName(id) << ": only a free car is owned";
  }
  const PlayerData& daily = *profile.GetPlayerData(CarId::Car_3_europe);
  EXPECT_TRUE(daily.lockedByDaily);
  EXPECT_EQ(daily.acceleration, 2) << "upgrades start at the car's minimum";
  EXPECT_EQ(daily.currency, CurrencyType::SecondCurrency);
  // Special vehicles are not part of the garage list, so asking for one gives null, and callers
  // must check before using the result.
  EXPECT_EQ(profile.GetPlayerData(CarId::Bigfoot), nullptr);
  // The lookups by level answer 1 for a match and -1 for none. Since -1 also converts to true, the
  // result must be compared and not used as a condition.
  EXPECT_EQ(profile.IsCarLocked(8), 1) << "Car_5_europe opens at level 8 and is not buyable yet";
  EXPECT_EQ(profile.GetCarLockedId(8), CarId::Car_5_europe);
  EXPECT_EQ(profile.IsCarLocked(3), -1);
  EXPECT_EQ(profile.IsParkingLotLockedByLevel(10), 1);
  EXPECT_EQ(profile.IsParkingLotLockedByLevel(11), -1);
  EXPECT_TRUE(game.world.errors.empty()) << game.world.errors.front();
}

// Values are changed, saved and read back by a second session. Most of them differ from the
// defaults, so a value that was lost on the way would show.
TEST(PlayerProfile, ARoundTripThroughTheEncipheredStoreKeepsEveryValue) {
  ProfileGame game;
  PlayerPersistentData& profile = game.Start();
  // Must be set before the best values, which are filed under the current location, and again
  // after the restart, so that the getters without an argument ask for the same one.
  GetProgressLinks().currentEnvironment = [] { return Environments::NY; };
  profile.IncrementCurrency(CurrencyType::FirstCurrency, 1234.5f);
  profile.SetDiamonds(77);
  profile.SetExtraSpin(2);
  // The first level needs 5000 points, so 5200 leads to level 2 with 200 left over.
  profile.UpdateExperiencePoints(5200, false);
  // Two records in a row, so that the first becomes the previous best: 5100 and 4200 after the
  // reload.
  profile.SetBestMeters(4200);
  profile.SetBestMeters(5100);
  profile.SetBestScore(990);
  PlayerData& car = *profile.GetPlayerData(CarId::Car_2_oriental);
  car.maxSpeed = 5;
  car.BuyCar();
  profile.GetPlayerData(CarId::Car_3_muscle)->UnlockCar();
  profile.UnlockParkingLot(2);
  profile.SaveGarageSelection(3, {1, 0, 4, 2, 0});
  profile.SaveSpecialCarSelection(4);
  profile.SaveFirstTimePlayed();
  profile.Save(true);
  const KVX::Core::UtcDate stamped = profile.LastValidDate();
  // Saving stamps the profile with the device's time. The stamp is kept to show that the later
  // load moves it forward.
  EXPECT_EQ(stamped, game.DeviceNow());
  // Ends the session without a quit, so what survives was written by the Save above.
  game.Kill();

  EXPECT_FALSE(game.services.preferences->HasKey("coins")) << "names are enciphered";
  game.Away(3600);
  PlayerPersistentData& again = game.Start();
  GetProgressLinks().currentEnvironment = [] { return Environments::NY; };
  EXPECT_FLOAT_EQ(again.Coins(), 1000 + 1234.5f);
  EXPECT_EQ(again.Diamonds(), 77);
  EXPECT_EQ(again.ExtraSpin(), 2);
  EXPECT_EQ(again.Level(), 2);
  EXPECT_EQ(again.Experience(), 200);
  EXPECT_EQ(again.NextExperienceLevelThreshold(), 10000);
  EXPECT_EQ(again.GetBestMeters(), 5100);
  EXPECT_EQ(again.GetPrevBestMeters(), 4200);
  EXPECT_EQ(again.GetBestScore(), 990);
  EXPECT_EQ(again.GetBestMeters(Environments::Europe), 0) << "best values are per location";
  EXPECT_EQ(Prefs::GetInt("bm_1"), 5100) << "NY is location value 1";
  const PlayerData& bought = *again.GetPlayerData(CarId::Car_2_oriental);
  EXPECT_TRUE(bought.owned);
  EXPECT_EQ(bought.maxSpeed, 5);
  EXPECT_EQ(bought.acceleration, 2);
  const PlayerData& won = *again.GetPlayerData(CarId::Car_3_muscle);
  // A car freed from its daily lock can be bought but is not thereby owned; the two flags are
  // separate.
  EXPECT_TRUE(won.canBeBought);
  EXPECT_FALSE(won.lockedByDaily);
  EXPECT_EQ(again.GetParkingLotLocked(), (std::vector<int>{1, 3}));
  // The garage and special car selections are read by calls of their own, so they are loaded here
  // before being checked.
  again.LoadGarageSelection();
  again.LoadSpecialCarSelection();
  EXPECT_EQ(again.SelectedGarageCategory(), 3);
  EXPECT_EQ(again.SelectedGarageCars(), (std::array<int, 5>{1, 0, 4, 2, 0}));
  EXPECT_EQ(again.SelectedSpecialCar(), 4);
  EXPECT_FALSE(again.FirstTimePlaying());
  EXPECT_TRUE(again.FirstTimeFuelFinished());
  EXPECT_LE(game.DeviceNow() - again.LastValidDate(), KVX::Core::Seconds(1)) << "a load stamps the trusted date";
  EXPECT_GT(again.LastValidDate(), stamped);
}

TEST(PlayerProfile, AnUpgradePaidForIsSavedWithItsCoinsAndQuitSavesWithoutAPause) {
  ProfileGame game;
  PlayerPersistentData& profile = game.Start();
  // The garage's upgrade: pay, raise the stat, save. A crash right after keeps both.
  profile.BuyItem(CurrencyType::FirstCurrency, 900, {});
  profile.GetPlayerData(CarId::Car_1_europe)->acceleration = 1;
  profile.Save(true);
  game.Kill();
  PlayerPersistentData& afterCrash = game.Start();
  EXPECT_FLOAT_EQ(afterCrash.Coins(), 100);
  EXPECT_EQ(afterCrash.GetPlayerData(CarId::Car_1_europe)->acceleration, 1);

  // The start-up component saves at quit as at a pause, even with no pause before it.
  SetAppLinks(PlayerPersistentData::CoreLinks());
  game.world->CreateNode("Core", game.root)->Add<TorvaneCore>();
  // Changed without a Save, so the value can reach the store just through the quit.
  afterCrash.GetPlayerData(CarId::Car_1_europe)->resistance = 3;
  afterCrash.UnlockParkingLot(1);
  game.world->SendAppQuit();
  SetAppLinks({});
  game.Kill();
  PlayerPersistentData& afterQuit = game.Start();
  EXPECT_EQ(afterQuit.GetPlayerData(CarId::Car_1_europe)->resistance, 3);
  EXPECT_FALSE(afterQuit.IsParkingLotLocked(1));
}

TEST(PlayerProfile, ASaveBeforeTheFirstLoadWritesNothing) {
  ProfileGame game;
  // The 500 coins must outlast the Kill although no Save is called here, so the increment has to
  // store itself.
  game.Start().IncrementCurrency(CurrencyType::FirstCurrency, 500);
  game.Kill();
  // A new process saves before anything has loaded the profile.
  PlayerPersistentData::Instance()->Save(true);
  PlayerPersistentData::Instance()->IncrementCurrency(CurrencyType::SecondCurrency, 3);
  game.services.Crash();
  EXPECT_FLOAT_EQ(game.Start().Coins(), 1500) << "the defaults never overwrite a save";
  EXPECT_EQ(game.Profile().Diamonds(), 5);
  EXPECT_TRUE(game.Warned("before the first load"));
}

TEST(PlayerProfile, TellsTheGameplayObjectToLoadAndSaveAndSurvivesItsPurchasesMeanwhile) {
  ProfileGame game;
  // The node has to exist with its tag before Start, because the first load already sends the
  // messages being counted.
  engine::Node* managers = game.world->CreateNode("GameplayManagers");
  managers->SetTag("GameplayManagers");
  GameplayKeys* keys = managers->Add<GameplayKeys>();
  PlayerPersistentData& profile = game.Start();
  EXPECT_EQ(keys->loads, 1);
  EXPECT_EQ(keys->saves, 1) << "a load ends with a save";

  keys->giftOnSave = true;
  // The handler gives coins during this save. The count rising from 1 to 2, and not further, shows
  // that the nested request is not run as another save, which could otherwise go on without end.
  profile.Save(false);
  EXPECT_EQ(keys->saves, 2) << "the save re-entered from its own message is not run again";
  EXPECT_FLOAT_EQ(profile.Coins(), 1010);
  keys->giftOnSave = false;
  game.Kill();
  EXPECT_FLOAT_EQ(game.Start().Coins(), 1010) << "the outer save wrote the coins given meanwhile";
  // Without the node the message has no receiver, and the profile must still save and log no
  // error.
  game.world->DestroyNow(managers);
  game.Profile().Save(true);
  EXPECT_TRUE(game.world.errors.empty()) << "no gameplay object: the profile saves alone";
}

TEST(PlayerProfile, AFlushOfAComponentDuringTheSaveCommitsNothingUntilTheWholeSaveIsWritten) {
  ProfileGame game;
  engine::Node* managers = game.world->CreateNode("GameplayManagers");
  managers->SetTag("GameplayManagers");
  managers->Add<GameplayKeys>()->flushOnSave = true;
  PlayerPersistentData& profile = game.Start();
  // The garage's upgrade, saved: a commit in the middle of it would hold the raised stat with the old coins.
  std::vector<uint64_t> commits;
  // Counts the commits that reach the store. Installed after Start, so that the save at the end of
  // the load is not counted.
  engine::Preferences::SetSaveObserver([&commits](engine::Preferences::SaveEvent event, uint64_t digest) {
    if (event == engine::Preferences::SaveEvent::Saved) commits.push_back(digest);
  });
  profile.BuyItem(CurrencyType::FirstCurrency, 900, {});
  profile.GetPlayerData(CarId::Car_1_europe)->acceleration = 1;
  profile.SaveCars();
  profile.Save(true);
  // The observer holds a reference to the local vector, so it must be removed before that goes out
  // of scope. Removing it here also leaves the saves of the restart out of the count.
  engine::Preferences::SetSaveObserver({});
  // A single commit covers the purchase, SaveCars and the component's own flush, so there is no
  // moment at which the store holds the new stat without its payment.
  EXPECT_EQ(commits.size(), 1u);
  game.Kill();
  PlayerPersistentData& after = game.Start();
  EXPECT_FLOAT_EQ(after.Coins(), 100);
  EXPECT_EQ(after.GetPlayerData(CarId::Car_1_europe)->acceleration, 1);
}

// An update raises the level by one at most, even when the points would cover more. From 30000,
// level 2 takes 5000 and leaves 25000; a second update with 0 points takes 10000 and leaves 15000
// at level 3.
TEST(PlayerProfile, GainsOneLevelPerUpdateAndShowsTheRankUpOnlyWhenAsked) {
  ProfileGame game;
  PlayerPersistentData& profile = game.Start();
  std::vector<int> popups;
  std::vector<std::string> achievements;
  int stored = 0;
  ProgressLinks& links = GetProgressLinks();
  links.openRankUpPopup = [&](int level) { popups.push_back(level); };
  links.reportAchievement = [&](std::string_view name, int) { achievements.emplace_back(name); };
  links.storeProgress = [&](int, int) { ++stored; };

  profile.UpdateExperiencePoints(30000, false);
  EXPECT_EQ(profile.Level(), 2);
  EXPECT_EQ(profile.Experience(), 25000);
  EXPECT_EQ(profile.NextExperienceLevelThreshold(), 10000);
  profile.UpdateExperiencePoints(0, true);
  EXPECT_EQ(profile.Level(), 3);
  EXPECT_EQ(profile.Experience(), 15000);
  EXPECT_EQ(profile.NextExperienceLevelThreshold(), 12000);
  EXPECT_EQ(popups, std::vector<int>{3}) << "the first level-up asked for no popup";
  EXPECT_EQ(stored, 2) << "the social values are stored either way";
  EXPECT_EQ(profile.GetExperienceThresholdByLevel(4), 14000);
  // 15000 points against a threshold of 12000: the next update would raise the level even with
  // nothing added.
  EXPECT_TRUE(profile.WillRankUpAfterUpdate(0));

  // Sets up the step from 9 to 10 twice, first without and then with the popup flag. Points equal
  // to the threshold are enough to rise.
  profile.SetLevel(9);
  profile.SetExperience(0);
  profile.UpdateExperiencePoints(profile.NextExperienceLevelThreshold(), false);
  EXPECT_TRUE(achievements.empty()) << "the veteran needs the popup flag";
  profile.SetLevel(9);
  profile.SetExperience(0);
  profile.UpdateExperiencePoints(profile.NextExperienceLevelThreshold(), true);
  EXPECT_EQ(achievements, std::vector<std::string>{"LEVEL_VETERAN"});
}

// Diamonds are cut to whole numbers in both directions, while coins keep their fraction: 5 plus
// 2.9 gives 7, and a price of 2.9 takes 2 and leaves 5.
TEST(PlayerProfile, CurrenciesTakeWholeDiamondsAndCheckNoBalance) {
  ProfileGame game;
  PlayerPersistentData& profile = game.Start();
  int sounds = 0;
  std::string popupTitle;
  GetProgressLinks().playBuySound = [&] { ++sounds; };
  GetProgressLinks().openBuyPopup = [&](const std::string& title, const std::string&, int, const std::string&) {
    popupTitle = title;
  };
  profile.IncrementCurrency(CurrencyType::SecondCurrency, 2.9f);
  EXPECT_EQ(profile.Diamonds(), 7);
  profile.IncrementCurrency(CurrencyType::FirstCurrency, 2.9f);
  EXPECT_FLOAT_EQ(profile.Coins(), 1002.9f);
  profile.BuyItem(CurrencyType::SecondCurrency, 2.9f,
                  {.showPopup = true,
                   .titleText = "Car",
                   .descriptionText = "bought",
                   .itemBougth = ItemBought::Car,
                   .itemName = "Car_2_europe"});
  EXPECT_EQ(profile.Diamonds(), 5);
  EXPECT_EQ(popupTitle, "Car");
  // BuyItem takes the money without looking at the balance, so callers have to ask CanAfford
  // first.
  profile.BuyItem(CurrencyType::FirstCurrency, 5000, {});
  EXPECT_FLOAT_EQ(profile.Coins(), 1002.9f - 5000) << "a balance may go negative";
  // Both purchases played the sound, although just the first asked for a popup.
  EXPECT_EQ(sounds, 2);
  EXPECT_FALSE(profile.CanAfford(CurrencyType::FirstCurrency, 1));
  // A balance equal to the price is enough.
  EXPECT_TRUE(profile.CanAfford(CurrencyType::SecondCurrency, 5));
  EXPECT_FALSE(profile.CanAfford(static_cast<CurrencyType>(2), 0)) << "no such currency";
}

// Lots and locations are numbered differently: lot 2 belongs to NY, whose location value is 1.
// Casting a lot number to a location would favour the wrong one.
TEST(PlayerProfile, UnlockingALotFavoursItsOwnLocationInTheMissions) {
  ProfileGame game;
  PlayerPersistentData& profile = game.Start();
  std::vector<Environments> favoured;
  std::vector<int> anticipated;
  GetProgressLinks().addMissionTierConstrain = [&](Environments env) { favoured.push_back(env); };
  GetProgressLinks().onSpecialVehicleBought = [&](int level) { anticipated.push_back(level); };
  // Starts from a value other than 0, so that the reset made by unlocking a lot can be seen.
  Prefs::SetInt("csc_advise", 4);
  for (int lot : {1, 2, 3}) profile.UnlockParkingLot(lot);
  EXPECT_EQ(favoured, (std::vector<Environments>{Environments::Asia, Environments::NY, Environments::USA}));
  EXPECT_EQ(anticipated, (std::vector<int>{4, 10, 18})) << "each tier's level threshold";
  EXPECT_TRUE(profile.GetParkingLotLocked().empty());
  EXPECT_FALSE(profile.IsParkingLotLockedEnv(Environments::None));
  EXPECT_EQ(Prefs::GetInt("csc_advise", -1), 0);
  profile.UnlockParkingLot(4);
  EXPECT_EQ(favoured.size(), 3u) << "no such lot";
}

TEST(PlayerProfile, DamagedSavedValuesGiveTheDefaultsAndSaySo) {
  ProfileGame game;
  game.Start();
  game.Kill();
  // The damage is written between two sessions and saved before the crash, so the next start has
  // to read it. A bad value is replaced on its own, with a warning that names it, and the profile
  // still loads.
  Prefs::SetFloat("coins", std::numeric_limits<float>::quiet_NaN());
  Prefs::SetInt("pl", -3);
  // Twenty nines are more than a 64-bit integer can hold, so this tests overflow and not just a
  // date out of range.
  Prefs::SetString("lastValidDateString", "99999999999999999999");
  Prefs::SetInt("Car_2_europe_acc", -5);
  Prefs::Save();
  game.services.Crash();
  PlayerPersistentData& profile = game.Start();
  EXPECT_FLOAT_EQ(profile.Coins(), 1000);
  EXPECT_EQ(profile.Level(), 1);
  EXPECT_EQ(profile.GetPlayerData(CarId::Car_2_europe)->acceleration, 1);
  EXPECT_LE(game.DeviceNow() - profile.LastValidDate(), KVX::Core::Seconds(1))
      << "the trusted date replaces whatever was read";
  EXPECT_TRUE(game.Warned("coins are damaged"));
  EXPECT_TRUE(game.Warned("level -3"));
  EXPECT_TRUE(game.Warned("last valid date is damaged"));
  EXPECT_TRUE(game.Warned("Car_2_europe_acc"));
}

// Load on a running profile reads the stored values again but leaves the car objects as they are.
// Unsaved changes to a car survive it, while an unsaved best distance is lost.
TEST(PlayerProfile, AResumeRereadsTheSaveButKeepsTheCarsInMemory) {
  ProfileGame game;
  PlayerPersistentData& profile = game.Start();
  profile.GetPlayerData(CarId::Car_1_europe)->turboSpeed = 4;  // never saved
  profile.SetBestMeters(300);
  profile.SetBestMeters(300);
  EXPECT_EQ(profile.GetPrevBestMeters(), 0) << "an equal distance is no record";
  profile.Load();
  EXPECT_EQ(profile.GetPlayerData(CarId::Car_1_europe)->turboSpeed, 4);
  EXPECT_EQ(profile.GetBestMeters(), 0) << "the unsaved best was read again from the save";
  // An index past the stats gives 0 instead of reading out of range; index 3 is the turbo speed
  // set above.
  EXPECT_EQ(profile.GetPlayerData(CarId::Car_1_europe)->GetStatAmountByIndex(7), 0);
  EXPECT_EQ(profile.GetPlayerData(CarId::Car_1_europe)->GetStatAmountByIndex(3), 4);
}

}  // namespace
}  // namespace torvane
