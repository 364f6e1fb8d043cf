#include "game/progression/progression_game.h"
#include "game/progression/wheel/ui_wheel_popup.h"

#include "game/core/prefs/encrypted_player_prefs.h"

#include <gtest/gtest.h>

#include <map>

namespace torvane {
namespace {

using testing::ProgressionGame;
using testing::TunedConfiguration;

struct WheelGame : ProgressionGame {
  using ProgressionGame::ProgressionGame;
  UIWheelPopup* Open() {
    StartAll();
    wheel = world->CreateNode("WheelPopup", root)->Add<UIWheelPopup>();
    Step(1);
    wheel->InitializeWheel();
    return wheel;
  }
  /// Spins by the button and waits for the wheel to stop; the slice under the arrow.
  int SpinToRest() {
    Profile().SetExtraSpin(1);
    wheel->Signal_OnSpinWheelRelease(nullptr);
    EXPECT_EQ(wheel->State(), UIWheelPopup::WheelStates::Spinning);
    StepUntil([&] { return wheel->State() != UIWheelPopup::WheelStates::Spinning; }, 2000, 1.0 / 30);
    EXPECT_EQ(wheel->State(), UIWheelPopup::WheelStates::EndSpin);
    const int rest = wheel->LastPrizeIndex();
    StepUntil([&] { return wheel->State() == UIWheelPopup::WheelStates::RotateDots; }, 200, 1.0 / 30);
    return rest;
  }
  std::array<WheelItemType, 8> Kinds() const {
    std::array<WheelItemType, 8> kinds{};
    for (int i = 0; i < 8; ++i) kinds[static_cast<size_t>(i)] = wheel->Draw().Item(i).item;
    return kinds;
  }
  UIWheelPopup* wheel = nullptr;
};

TEST(Wheel, TheArrowReadsTheSliceFromTheWheelsAngle) {
  const std::pair<float, int> cases[] = {{0, 0}, {5, 0}, {6, 7}, {45, 7}, {-40, 1}, {360 * 3 + 100, 5}};
  for (auto [angle, slice] : cases) EXPECT_EQ(UIWheelPopup::SliceUnderArrow(angle), slice) << angle;
}

TEST(Wheel, EverySpinPaysTheSliceUnderTheArrowAndTheLevelsFollowTheirShares) {
  WheelGame game;
  game.Open();
  std::map<WheelItem::Level, int> levels;
  constexpr int kSpins = 30;
  for (int spin = 0; spin < kSpins; ++spin) {
    const float coins = game.Profile().Coins();
    const auto before = game.Kinds();
    const int rest = game.SpinToRest();  // with no announcement popup, the prize is paid as the wheel stops
    EXPECT_EQ(rest, game.wheel->GoalSlice()) << "spin " << spin;
    const WheelItem prize = game.wheel->Draw().Item(rest);
    EXPECT_EQ(prize.item, before[static_cast<size_t>(rest)]);
    if (prize.item == WheelItemType::Coin) {
      EXPECT_EQ(game.Profile().Coins(), coins + static_cast<float>(prize.quantity));
    }
    ++levels[prize.level];
  }
  // The shipped shares are 60, 32 and 8 percent (the many-draws test measures them closely).
  EXPECT_GT(levels[WheelItem::Level::cheap], kSpins * 30 / 100);
  EXPECT_LT(levels[WheelItem::Level::rich], kSpins * 30 / 100);
}

TEST(Wheel, TheDrawFollowsThePercentagesOverManyDraws) {
  WheelGame game;
  game.Open();
  std::map<WheelItem::Level, int> levels;
  constexpr int kDraws = 20000;
  int nearMisses = 0;
  for (int i = 0; i < kDraws; ++i) {
    const int slice = game.wheel->Draw().ComputeReward();
    if (game.wheel->Draw().NearWinActive()) {
      ++nearMisses;
      game.wheel->Draw().NearWinActive(false);
      continue;
    }
    ++levels[game.wheel->Draw().Item(slice).level];
  }
  const int counted = kDraws - nearMisses;
  // The near misses take their draws from above the rich share, so the other two keep their proportion.
  EXPECT_NEAR(levels[WheelItem::Level::cheap] * 100.0 / counted, 60, 2.5);
  EXPECT_NEAR(levels[WheelItem::Level::medium] * 100.0 / counted, 32, 2.5);
  EXPECT_NEAR(levels[WheelItem::Level::rich] * 100.0 / kDraws, 8, 1.0);
  EXPECT_NEAR(nearMisses * 1000.0 / kDraws, 30 * 0.92, 8) << "near-win odds are per thousand, above the rich share";
}

TEST(Wheel, TheLayoutStaysUntilASpinStarts) {
  WheelGame game;
  game.Open();
  const auto first = game.Kinds();
  game.wheel->InitializeWheel();
  EXPECT_EQ(game.Kinds(), first);
  EXPECT_FALSE(EncryptedPlayerPrefs::GetString("wspin_date", "").empty());
  game.SpinToRest();
  EXPECT_TRUE(EncryptedPlayerPrefs::GetString("wspin_date", "").empty());
}

TEST(Wheel, AFuelFreezeSliceIsRedrawnWhileAFreezeRuns) {
  WheelGame game;
  game.Open();
  for (int i = 0; i < 8; ++i) EncryptedPlayerPrefs::SetString("wspin_item_" + std::to_string(i), "FuelFreeze");
  game.fuel->StartFuelFreeze();
  game.wheel->InitializeWheel();
  for (WheelItemType kind : game.Kinds()) EXPECT_NE(kind, WheelItemType::FuelFreeze);
}

TEST(Wheel, AWonCarIsNotWonAgainAndItsSliceLeavesTheWheel) {
  WheelGame game;
  game.Open();
  ASSERT_EQ(game.wheel->Draw().CarAvailableForReward(), std::vector<CarId>{CarId::Car_4_europe});
  game.wheel->Draw().GetYourReward(WheelItem(WheelItemType::Car, 1, WheelItem::Level::rich));
  EXPECT_TRUE(game.Profile().GetPlayerData(CarId::Car_4_europe)->canBeBought);
  EXPECT_TRUE(game.wheel->Draw().CarAvailableForReward().empty());
  for (WheelItemType kind : game.Kinds()) EXPECT_NE(kind, WheelItemType::Car);
  game.wheel->InitializeWheel();
  for (WheelItemType kind : game.Kinds()) EXPECT_NE(kind, WheelItemType::Car);
}

TEST(Wheel, DamagedSavedLayoutsAndBadSliceCountsGiveAPlainWheel) {
  WheelGame game(TunedConfiguration({{R"(<cheap perc="60" quantity="4">)", R"(<cheap perc="60" quantity="6">)"}}));
  game.Open();
  EXPECT_TRUE(game.Warned("add up to 10"));
  EncryptedPlayerPrefs::SetString("wspin_item_3", "Spaceship");
  game.wheel->InitializeWheel();
  EXPECT_TRUE(game.Warned("damaged"));
}

TEST(Wheel, AFlickTurnsClockwiseOnly) {
  const engine::Vec2 centre{0, 0};
  EXPECT_TRUE(UIWheelPopup::ClockwiseTest({0, 1}, {1, 0}, centre));
  EXPECT_FALSE(UIWheelPopup::ClockwiseTest({1, 0}, {0, 1}, centre));
}

}  // namespace
}  // namespace torvane
