/*
 * Drives the special vehicles through a ProfileGame: opened by rank, offered, bought, upgraded,
 * saved and loaded again. Each test calls Start before it uses the managers, since that builds
 * them, parses the configuration and loads the profile. Some tests write a preference directly and
 * call Load, to see how a stored value reaches the vehicle records.
 */
#include "game/config/unlocking/unlocking_manager.h"

#include "game/config/profile/profile_game.h"
#include "game/core/prefs/encrypted_player_prefs.h"

#include <gtest/gtest.h>

namespace torvane {
namespace {

using Prefs = EncryptedPlayerPrefs;
using testing::ProfileGame;
using testing::TunedConfiguration;

TEST(SpecialVehicles, OpenByRankAreOfferedThenBoughtAndRideTheNextTrucks) {
  ProfileGame game;
  PlayerPersistentData& profile = game.Start();
  UnlockingManager& unlocking = game.Unlocking();
  // Bigfoot opens at level 0; tank 4, fire truck 8, UFO 15, plane 25.
  EXPECT_FALSE(unlocking.IsCarLocked(CarId::Bigfoot));
  for (CarId locked : {CarId::Tank, CarId::Firetruck, CarId::Ufo, CarId::Plane})
    EXPECT_TRUE(unlocking.IsCarLocked(locked)) << engine::EnumName(locked);
  for (const UnlockingManager::SpecialCarData& car : unlocking.SpecialCarsDataList()) {
    EXPECT_FALSE(car.canBeBought);
    EXPECT_EQ(car.level, 0);
  }
  // Bigfoot's level 0 is reached too, but it is already open, so it is not reported.
  EXPECT_EQ(unlocking.GetUnlockedVehicleByXP(), TrasformType::None) << "level 1 reaches nothing locked";
  EXPECT_FALSE(unlocking.ForceSpawnSpecialVehicleCounter()) << "no purchase yet";

  // Level 9 passes the tank's 4 and the fire truck's 8 but not the UFO's 15, which leaves two
  // candidates.
  profile.SetLevel(9);
  EXPECT_EQ(unlocking.GetUnlockedVehicleByXP(), TrasformType::Tank) << "of two reached, the lower index";
  // This overload has three answers, so its result must not be read as a bool: -1 would pass for
  // true.
  EXPECT_EQ(unlocking.IsCarLocked(7), 1);
  EXPECT_EQ(unlocking.IsCarLocked(0), 0);
  EXPECT_EQ(unlocking.IsCarLocked(4), -1);
  // This only puts the tank on offer through canBeBought; buying is the separate step
  // BuySpecialCar.
  unlocking.UnlockSpecialCar(CarId::Tank);
  EXPECT_TRUE(unlocking.GetSpecialCarData(TrasformType::Tank)->canBeBought);

  std::vector<CarId> missions;
  std::vector<int> bonuses;
  // The links are shared by the whole process. ProfileGame clears them when it is built and
  // destroyed, so these lambdas don't carry over to another test.
  GetProgressLinks().addMissionSpecialVehicleConstrain = [&](CarId car) { missions.push_back(car); };
  GetProgressLinks().onSpecialVehicleBought = [&](int level) { bonuses.push_back(level); };
  unlocking.BuySpecialCar(CarId::Plane);  // bought above its rank
  EXPECT_FALSE(unlocking.IsCarLocked(TrasformType::Plane));
  EXPECT_EQ(unlocking.LastSpecialVehicleUnlocked(), CarId::Plane);
  EXPECT_EQ(bonuses, std::vector<int>{20});
  // "force_spawn_counter" is 3: three trucks carry the plane, then none; the count keeps going down.
  for (int truck = 0; truck < 3; ++truck) EXPECT_TRUE(unlocking.ForceSpawnSpecialVehicleCounter()) << truck;
  // Starting from 3, the three trucks leave 2, 1 and 0; this fourth call takes the stored count to
  // -1 and the next to -2. Code that reads it must expect negative values.
  EXPECT_FALSE(unlocking.ForceSpawnSpecialVehicleCounter());
  EXPECT_EQ(Prefs::GetInt("fsv_c"), -1);
  EXPECT_FALSE(unlocking.ForceSpawnSpecialVehicleCounter());
  EXPECT_EQ(Prefs::GetInt("fsv_c"), -2);

  unlocking.BuySpecialCar(CarId::Car_1_europe);
  EXPECT_EQ(missions, (std::vector<CarId>{CarId::Plane, CarId::Car_1_europe})) << "the missions hear of any";
  EXPECT_EQ(bonuses.size(), 1u) << "no special vehicle, nothing bought";
  EXPECT_EQ(unlocking.GetSpecialCarData(CarId::Car_1_europe), nullptr);
  EXPECT_TRUE(unlocking.IsCarLocked(CarId::Car_1_europe));
  EXPECT_EQ(UnlockingManager::FromCarIdToTrasformType(CarId::Car_1_europe), TrasformType::None);
  EXPECT_EQ(UnlockingManager::FromTrasformTypeToCarId(TrasformType::None), CarId::None);
  EXPECT_EQ(UnlockingManager::FromTrasformTypeToCarId(TrasformType::Firetruck), CarId::Firetruck);
}

TEST(SpecialVehicles, AreSavedWithTheProfileAndReloadedIntoTheRecordsPagesHold) {
  ProfileGame game;
  PlayerPersistentData& profile = game.Start();
  UnlockingManager& unlocking = game.Unlocking();
  // The pointer is kept across the purchase and both upgrades, and the cost read through it later
  // must be the new one, so the manager has to change its records in place.
  const UnlockingManager::SpecialCarData* held = unlocking.GetSpecialCarData(CarId::Tank);
  EXPECT_EQ(held->upgradeCost(), 1400) << "the tank's multiplier is 1.5; its first level";
  unlocking.UnlockSpecialCar(CarId::Ufo);
  unlocking.BuySpecialCar(CarId::Tank);
  unlocking.UpgradeSpecialCarLevel(CarId::Tank);
  unlocking.UpgradeSpecialCarLevel(CarId::Tank);
  EXPECT_EQ(held->upgradeCost(), 7100);
  // Kill sends neither pause nor quit, and only flushed preferences outlive it, so this save has
  // to reach storage by itself.
  profile.Save(false);
  game.Kill();

  game.Start();
  // Kill reset the managers, so the record is fetched again; "held", "unlocking" and "profile"
  // belong to the earlier process and must not be used from here on.
  const UnlockingManager::SpecialCarData* tank = game.Unlocking().GetSpecialCarData(CarId::Tank);
  EXPECT_FALSE(tank->locked);
  EXPECT_EQ(tank->level, 2);
  EXPECT_TRUE(game.Unlocking().GetSpecialCarData(CarId::Ufo)->canBeBought);
  EXPECT_EQ(game.Unlocking().ForceSpecialVehicleCounter(), 3);

  // A resume reloads in place: the record a page holds shows the save just read.
  Prefs::SetInt("special_1_level", 6);
  game.Profile().Load();
  EXPECT_EQ(game.Unlocking().GetSpecialCarData(CarId::Tank), tank);
  EXPECT_EQ(tank->level, 6);
}

TEST(SpecialVehicles, VehiclesTheConfigurationLeavesOutStayLockedAndAreNeverOffered) {
  // The loader refuses a list of fewer than five; with no list at all, none is given.
  std::string configuration = TunedConfiguration();
  const size_t from = configuration.find("  <special_cars>");
  const std::string_view closing = "</special_cars>";
  // Removes the section from its opening tag through the end of its closing tag. If the opening
  // tag were not found, erase would throw, so the test can't run on the full configuration by
  // mistake.
  configuration.erase(from, configuration.find(closing) + closing.size() - from);
  ProfileGame game(configuration);
  PlayerPersistentData& profile = game.Start();
  EXPECT_TRUE(game.Warned("gives 0 special vehicles of 5"));
  UnlockingManager& unlocking = game.Unlocking();
  // The five records exist even without configuration, so code may index them regardless.
  ASSERT_EQ(unlocking.SpecialCarsDataList().size(), 5u);
  // Bigfoot is included: without its configured level 0 it no longer starts open.
  for (int i = 0; i < UnlockingManager::SpecialCarsNumber(); ++i)
    EXPECT_TRUE(unlocking.IsCarLocked(static_cast<TrasformType>(i))) << i;
  // Level 40 is beyond the plane's usual 25, so the None below comes from the absent configuration
  // and not from a low rank.
  profile.SetLevel(40);
  EXPECT_EQ(unlocking.GetUnlockedVehicleByXP(), TrasformType::None);
  unlocking.BuySpecialCar(CarId::Tank);
  EXPECT_FALSE(unlocking.IsCarLocked(CarId::Tank)) << "a purchase still counts";
  EXPECT_FALSE(unlocking.ForceSpawnSpecialVehicleCounter()) << "no count of forced trucks is given";
}

TEST(SpecialVehicles, ADamagedLevelStartsAgainAtZero) {
  ProfileGame game;
  game.Start();
  // Load has to catch the bad value: it sets the level to 0 and logs a warning that names the
  // vehicle and the number found.
  Prefs::SetInt("special_2_level", -4);
  game.Profile().Load();
  EXPECT_EQ(game.Unlocking().GetSpecialCarData(CarId::Firetruck)->level, 0);
  EXPECT_TRUE(game.Warned("stored level -4 of Firetruck"));
}

}  // namespace
}  // namespace torvane
