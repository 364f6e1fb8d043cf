/*
 * Drives the fuel tank through spending, refilling, freezing, pausing, quitting and damaged input.
 * ProfileGame supplies a controllable clock and the session calls: Play passes time in a running
 * game, while Away passes it between Pause and Resume or between Quit or Kill and Start. The
 * refill runs on a session timer named "ff", whose presence tells whether a refill is under way.
 * The rule behind the tests is that the timer keeps its phase through spends and absences, and
 * that fuel above the capacity is left alone.
 */
#include "game/config/fuel/torvane_fuel_manager.h"

#include "game/config/profile/profile_game.h"
#include "game/core/prefs/encrypted_player_prefs.h"

#include <gtest/gtest.h>

namespace torvane {
namespace {

using KVX::Core::TotalSeconds;
using testing::ProfileGame;
using testing::TunedConfiguration;

constexpr double kPeriod = 7 * 60;  // the built-in configuration's refill, in seconds
// Must agree with the tank size of the configuration that ProfileGame loads, as the fresh install
// test checks.
constexpr int kCapacity = 6;

TEST(Fuel, AFreshInstallHasAFullTankAndNoTimer) {
  ProfileGame game;
  game.Start();
  TorvaneFuelManager& fuel = *game.fuel;
  EXPECT_EQ(fuel.Fuel(), kCapacity);
  // With no refill running the getters give different idle values: -1 for the time to a full tank,
  // 0 for the next unit and minus one second for the freeze. A caller must test for the right one.
  EXPECT_EQ(fuel.RemainingFuelTimer(), -1);
  EXPECT_EQ(fuel.RemainingFuelTimerNextSlot(), 0);
  EXPECT_EQ(fuel.FuelFreezeTimer(), -KVX::Core::Seconds(1));
  EXPECT_FALSE(game.HasTimer("ff"));
  EXPECT_FALSE(fuel.IsFuelFreezeActive());
}

// A spend while a refill runs must not restart it. After 180 of 420 seconds, a second spend leaves
// 240 to the next unit and 660 to a full tank.
TEST(Fuel, SpendingKeepsTheRunningRefillOnItsSchedule) {
  ProfileGame game;
  game.Start();
  TorvaneFuelManager& fuel = *game.fuel;
  fuel.SetFuel(fuel.Fuel() - 1);
  game.Play(180);
  fuel.SetFuel(fuel.Fuel() - 1);
  EXPECT_NEAR(fuel.RemainingFuelTimerNextSlot(), kPeriod - 180, 1) << "a spend does not push the next unit away";
  EXPECT_NEAR(fuel.RemainingFuelTimer(), kPeriod - 180 + kPeriod, 1);
  // One second past the due moment the unit has arrived, and that second already counts towards
  // the next one, leaving 419.
  game.Play(kPeriod - 180 + 1);
  EXPECT_EQ(fuel.Fuel(), kCapacity - 1);
  EXPECT_NEAR(fuel.RemainingFuelTimerNextSlot(), kPeriod - 1, 1);

  for (int run = 0; run < kCapacity - 1; ++run) fuel.SetFuel(fuel.Fuel() - 1);
  EXPECT_EQ(fuel.Fuel(), 0);
  // Six units are missing: one is in progress and the other five take a full period each.
  EXPECT_NEAR(fuel.RemainingFuelTimer(), fuel.RemainingFuelTimerNextSlot() + 5 * kPeriod, 0.01);

  fuel.SetFuel(kCapacity + 2);  // a reward past the capacity
  EXPECT_FALSE(game.HasTimer("ff"));
  game.Play(2 * kPeriod);
  EXPECT_EQ(fuel.Fuel(), kCapacity + 2) << "the excess stays until spent";
}

// Time away is counted from the moment the next unit was due. With 4 spent, 2 units remain; 600
// seconds past due gives one unit at the due moment and one 420 later, so 4, with 180 seconds gone
// and 240 left. At 1500 seconds it is 1 + 3 units, which fills the tank and ends the timer.
TEST(Fuel, RefillsAcrossPauseQuitAndLongAbsenceInPhase) {
  const struct {
    const char* name;
    int spent;
    double awayAfterDue;  // seconds past the moment the next unit fell due
    bool quit;
    int fuel;
    double nextSlot;  // -1: no refill runs
  } cases[] = {
      // Closed at 2 units with the next due at 10:00: back at 10:10, 4 units and the next in 4 minutes...
      {"back 10 minutes after due", 4, 600, true, 4, 4 * 60},
      // ...back at 10:25, the tank is full.
      {"back 25 minutes after due", 4, 1500, true, kCapacity, -1},
      {"a pause of one and a half periods", 3, 1.5 * kPeriod, false, 5, 0.5 * kPeriod},
      {"a pause that ends just before the unit", 1, -60, false, kCapacity - 1, 60},
      {"a week away", kCapacity, 7 * 86400, true, kCapacity, -1},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    ProfileGame game;
    game.Start();
    game.fuel->SetFuel(kCapacity - each.spent);
    // Read before leaving, so that the absence can be stated relative to the due moment. A
    // negative value in the table ends the absence before it.
    const double toDue = game.fuel->RemainingFuelTimerNextSlot();
    // Both ways of leaving must give the same arithmetic: a quit restarts from stored values,
    // while a pause resumes the running game.
    if (each.quit) {
      game.Quit();
      game.Away(toDue + each.awayAfterDue);
      game.Start();
    } else {
      game.Pause();
      game.Away(toDue + each.awayAfterDue);
      game.Resume();
    }
    EXPECT_EQ(game.fuel->Fuel(), each.fuel);
    if (each.nextSlot < 0) {
      EXPECT_FALSE(game.HasTimer("ff"));
    } else {
      EXPECT_NEAR(game.fuel->RemainingFuelTimerNextSlot(), each.nextSlot, 1);
    }
  }
}

TEST(Fuel, AClockSetBackGivesNothingAndTheRefillStillComesAfterItsPeriod) {
  ProfileGame game;
  game.Start();
  game.fuel->SetFuel(kCapacity - 2);
  game.Play(60);
  game.Quit();
  // The two clocks are moved in opposite directions: the wall clock goes back three hours while
  // the other advances ten minutes. Neither may be credited as refill time, so 360 of the 420
  // seconds still remain.
  game.world.wallClock->AdvanceSeconds(-3 * 3600);
  game.world.clock->Advance(600);
  game.Start();
  EXPECT_EQ(game.fuel->Fuel(), kCapacity - 2);
  EXPECT_NEAR(game.fuel->RemainingFuelTimerNextSlot(), kPeriod - 60, 1) << "the time away counts as none";
  game.Play(kPeriod - 60 + 1);
  EXPECT_EQ(game.fuel->Fuel(), kCapacity - 1) << "one unit, not the hours the clock went back";
  EXPECT_NEAR(game.fuel->RemainingFuelTimerNextSlot(), kPeriod, 1);
}

TEST(Fuel, AFreezeStopsTheRefillAndItsEndRefillsOnlyBelowTheCapacity) {
  const struct {
    const char* name;
    int fuelAtEnd;
    bool refills;
  } cases[] = {
      {"below the capacity", kCapacity - 2, true},
      {"full", kCapacity, false},
      {"above the capacity", kCapacity + 3, false},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    ProfileGame game;
    game.Start();
    TorvaneFuelManager& fuel = *game.fuel;
    fuel.SetFuel(kCapacity - 1);
    fuel.StartFuelFreeze();
    EXPECT_TRUE(fuel.IsFuelFreezeActive());
    EXPECT_FALSE(game.HasTimer("ff"));
    EXPECT_EQ(fuel.FuelFreezeTimer(), fuel.FuelFreezeTime());
    // Set during the freeze, so the fuel found at its end is the case under test.
    fuel.SetFuel(each.fuelAtEnd);
    game.sessions->RemoveTimer("ff");  // the freeze alone runs out
    game.Pause();
    // Resumes ten seconds after the freeze ran out. The refill is still expected to have a whole
    // period left, so it starts at the resume and not at the moment the freeze ended.
    game.Away(TotalSeconds(fuel.FuelFreezeTime()) + 10);
    game.Resume();
    EXPECT_FALSE(fuel.IsFuelFreezeActive());
    EXPECT_EQ(fuel.Fuel(), each.fuelAtEnd) << "the freeze's end gives and takes nothing";
    EXPECT_EQ(game.HasTimer("ff"), each.refills);
    if (each.refills) {
      EXPECT_NEAR(fuel.RemainingFuelTimerNextSlot(), kPeriod, 1) << "a fresh period";
    }
  }
}

TEST(Fuel, ARefillNeverLowersTheFuel) {
  ProfileGame game;
  game.Start();
  TorvaneFuelManager& fuel = *game.fuel;
  fuel.SetFuel(kCapacity - 1);
  fuel.SetFuel(kCapacity + 4);  // bought while a refill ran
  // Plants a refill by hand although the tank is over its capacity. When it falls due, assigning
  // the capacity would cut 10 units down to 6; the fuel has to stay and the timer has to go.
  game.sessions->SetTimer("ff", KVX::Core::Seconds(30), true);
  game.Pause();
  game.Away(5 * kPeriod);
  game.Resume();
  EXPECT_EQ(fuel.Fuel(), kCapacity + 4);
  EXPECT_FALSE(game.HasTimer("ff"));
}

TEST(Fuel, APurchaseIsStoredWithTheDiamondsThatPaidForIt) {
  ProfileGame game;
  PlayerPersistentData& profile = game.Start();
  game.Pause();  // past the first launch, which counts no time away
  game.Resume();
  game.fuel->SetFuel(kCapacity - 3);
  // Spends the five diamonds a fresh profile starts with, so a balance of 0 after the restart
  // proves that the payment was stored along with the freeze.
  profile.BuyItem(CurrencyType::SecondCurrency, 5, {});
  game.fuel->StartFuelFreeze();
  profile.Save(false);
  game.Kill();  // no session end

  game.Away(60);
  game.Start();
  EXPECT_EQ(game.Profile().Diamonds(), 0);
  EXPECT_EQ(game.fuel->Fuel(), kCapacity - 3);
  EXPECT_TRUE(game.fuel->IsFuelFreezeActive());
  // The freeze went on running while the game was closed, so the 60 seconds away are taken off it.
  EXPECT_NEAR(TotalSeconds(game.fuel->FuelFreezeTimer()), TotalSeconds(game.fuel->FuelFreezeTime()) - 60, 1);
}

// Two separate faults. A configured refill time of 0 is replaced by the built-in seven minutes,
// and a negative stored amount by a full tank; both leave a warning.
TEST(Fuel, ARefillTimeOfZeroOrADamagedStoreFallsBackToTheBuiltInTank) {
  ProfileGame game(TunedConfiguration({{R"(duration_minutes="7")", R"(duration_minutes="0")"}}));
  game.Start();
  EXPECT_EQ(TotalSeconds(game.fuel->FuelFillTime()), kPeriod);
  EXPECT_TRUE(game.Warned("refill time of 0 minutes"));
  game.Kill();
  // Written while no game runs, and saved before the crash, so that the next start reads the
  // damaged value.
  EncryptedPlayerPrefs::SetInt("f", -2);
  EncryptedPlayerPrefs::Save();
  game.services.Crash();
  game.Start();
  EXPECT_EQ(game.fuel->Fuel(), kCapacity);
  EXPECT_TRUE(game.Warned("stored fuel -2 is damaged"));
}

}  // namespace
}  // namespace torvane
