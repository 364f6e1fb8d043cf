/*
 * Drives the garage page through its signal handlers and checks what they do to cars, coins,
 * diamonds and parking lots in the saved profile. GarageGame starts a game, builds a cut-down
 * scene under its root and then sends the page its entry signal; Open does the three in that
 * order, and tests that must change something in between call the steps themselves. Tests about
 * saving end with Kill and Start, then read the profile afresh. The remaining ones check the
 * camera's view, a missing UI manager, the text of an offer and the cars' shadows.
 */
#include "engine/render/camera.h"
#include "engine/scene/node.h"
#include "game/config/profile/profile_game.h"
#include "game/pages/garage/ui_garage_page.h"
#include "game/run/player/player_body_parts.h"
#include "game/run/player/player_game_data.h"
#include "game/track/camera/follow_character.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/text/ui_text_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace torvane::testing {
namespace {

using CurrencyType = torvane::CurrencyType;

/// The garage page with the parts of its scene that the purchases and upgrades touch: four stat rows of ten cells,
/// the price panels, Play, the lot panels, and five cars per set; beside it the UI manager that the page requires.
class GarageGame : public ProfileGame {
 public:
  using ProfileGame::ProfileGame;

  // Start comes first because Build hangs the page under the root and the entry signal needs the
  // page that Build makes. A test that has to prepare the scene or the level before the entry
  // cannot use this shortcut.
  UIGaragePage& Open() {
    Start();
    Build();
    garage->Signal_OnEnter(nullptr);
    return *garage;
  }
  // An existing UI manager is kept, so a second one is not made beside it. Passing false leaves it
  // out, for the test of a wrongly wired scene.
  void Build(bool withUiManager = true) {
    if (withUiManager && !UIManager::Instance()) world->CreateNode("UIManager")->Add<UIManager>();
    engine::Node* page = world->CreateNode("GaragePage", root);
    for (int row = 1; row <= 4; ++row) {
      const std::string path = "LeftCenterAnchor/InfoPanel/StatsPanel/CarInfoItem" + std::to_string(row);
      for (int cell = 1; cell <= 10; ++cell) {
        Make(page, path + "/Bar/barElement" + std::to_string(cell) + "/empty");
        Make(page, path + "/Bar/barElement" + std::to_string(cell) + "/full");
      }
      Make(page, path + "/GreenButtonSquare")->Add<UIButton>();
    }
    Make(page, "AnchorCenter/purchaseCar/PurchaseButton")->Add<UIButton>();
    Make(page, "AnchorBottomRight/PlayButton")->Add<UIButton>();
    Make(page, "LeftCenterAnchor/InfoPanel/ParkingLotLocked/BuyParkingLotButton")->Add<UIButton>();
    Make(page, "LeftCenterAnchor/InfoPanel/ParkingLotLockedXP/BuyParkingLotButton")->Add<UIButton>();
    // The page is added after its buttons stand in the scene, and before the cars, because the car
    // lists filled below are its own fields.
    garage = page->Add<UIGaragePage>();
    for (int set = 0; set < 4; ++set) {
      for (int i = 0; i < 5; ++i) {
        engine::Node* car = Make(page, "Stage/Set" + std::to_string(set) + "/Car" + std::to_string(i + 1));
        auto* data = car->Add<PlayerGameData>();
        data->maxAcceleration = data->maxMaxSpeed = data->maxResistance = data->maxTurboSpeed = 5;
        (set == 0   ? garage->Cars_EU
         : set == 1 ? garage->Cars_JP
         : set == 2 ? garage->Cars_NY
                    : garage->Cars_USA)
            .emplace_back(car);
      }
    }
  }
  // Walks the path one name at a time, reusing a child that exists and creating one that does not,
  // and returns the last node. With "Bar/full" the first pass takes 0 to 3, the second 4 to 8, and
  // start becomes 9, past the size of 8, which ends the loop. Reuse is what puts the ten cells of
  // a row under one Bar, and it lets a test call Make again to reach a node already built.
  engine::Node* Make(engine::Node* parent, const std::string& path) {
    engine::Node* node = parent;
    size_t start = 0;
    while (start <= path.size()) {
      const size_t end = std::min(path.find('/', start), path.size());
      const std::string name = path.substr(start, end - start);
      engine::Node* child = node->FindChild(name);
      node = child ? child : world->CreateNode(name, node);
      start = end + 1;
    }
    return node;
  }
  // Rows count from 0 here but from 1 in the scene: StatButton(0) finds CarInfoItem1. Call it only
  // after Build, which sets the page.
  UIButton* StatButton(int row) {
    return garage->GetNode()
        ->FindChild("LeftCenterAnchor/InfoPanel/StatsPanel/CarInfoItem" + std::to_string(row + 1) +
                    "/GreenButtonSquare")
        ->Get<UIButton>();
  }
  // Looks the car up in the current profile on each call. After Kill and Start, call it again
  // rather than using a reference taken before.
  PlayerData& Car(torvane::CarId id) { return *Profile().GetPlayerData(id); }

  UIGaragePage* garage = nullptr;
};

TEST(Garage, LeavingGivesTheRunCameraItsOwnViewThoughThePageCameToLifeOnItsFirstEntry) {
  GarageGame game;
  game.Start();
  engine::Node* node = game.world->CreateNode("Main Camera");
  node->SetTag(engine::Name("MainCamera"));
  auto* camera = node->Add<engine::Camera>();
  const FollowCharacter* follow = node->Add<FollowCharacter>();
  // Taken before the page is entered, as the value the camera must come back to.
  const float runView = camera->fieldOfView;
  // The page's object is first shown by its first entry, whose signal comes before the page is created.
  game.root->SetActive(false);
  // Built under an inactive root, so the entry signal reaches a page that has not yet been active;
  // the root is switched on only after it.
  game.Build();
  game.garage->Signal_OnEnter(nullptr);
  game.root->SetActive(true);
  EXPECT_EQ(camera->fieldOfView, 35);
  game.garage->Signal_OnExit(nullptr);
  // Two checks: the view is the one the follow camera reports, and it equals the one seen before
  // the garage.
  EXPECT_EQ(camera->fieldOfView, follow->CurrentFov());
  EXPECT_EQ(camera->fieldOfView, runView) << "the booster page would see the car through the garage's lens";
}

// A scene wired wrong says so: the garage made and entered without a UI manager names itself and what it lacks,
// once, and stands down: the entry shows no set.
TEST(Garage, MadeWithoutAUIManagerItNamesWhatIsMissingAndStandsDown) {
  GarageGame game;
  game.Start();
  ASSERT_TRUE(game.world.errors.empty()) << game.world.errors.front();
  game.Build(false);
  game.garage->Signal_OnEnter(nullptr);
  // Play is pressed as well, to show that a page that stood down does not report its error a
  // second time.
  game.garage->Signal_OnPlayRelease(nullptr);
  const std::vector<std::string>& errors = game.world.errors;
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors.front().find("UIGaragePage"), std::string::npos) << errors.front();
  EXPECT_NE(errors.front().find("UIManager"), std::string::npos) << errors.front();
  EXPECT_EQ(game.garage->CurrentSetIndex(), -1) << "not entered";
}

TEST(Garage, AnUpgradeIsChargedOnceAndSurvivesAKillWithTheCarItBought) {
  GarageGame game;
  UIGaragePage& garage = game.Open();
  PlayerData& car = game.Car(torvane::CarId::Car_1_europe);
  car.owned = true;
  game.Profile().SetCoins(5000);
  // Locations count from 1 while lots and sets count from 0, so location 1 is Europe, lot 0.
  garage.OnLocationReleased(1);
  const int before = car.acceleration;
  // The cost is worked out from the car, so it is read before the press changes the acceleration.
  const int price = TorvaneEconomy::Instance()->GetCarUpgradeCost(car, "acceleration");
  ASSERT_GT(price, 0);

  garage.Signal_OnStatButtonPressed(game.StatButton(0));
  EXPECT_EQ(car.acceleration, before + 1);
  EXPECT_EQ(game.Profile().Coins(), 5000 - price);

  // The test makes no save of its own before the kill, so what is found afterwards was written by
  // the purchase.
  game.Kill();
  game.Start();
  EXPECT_EQ(game.Car(torvane::CarId::Car_1_europe).acceleration, before + 1) << "the car was saved with the coins";
  EXPECT_EQ(game.Profile().Coins(), 5000 - price);
}

TEST(Garage, WithTooFewCoinsAnUpgradeChangesNothing) {
  GarageGame game;
  UIGaragePage& garage = game.Open();
  PlayerData& car = game.Car(torvane::CarId::Car_1_europe);
  car.owned = true;
  game.Profile().SetCoins(1);
  garage.OnLocationReleased(1);
  const int before = car.maxSpeed;
  // Row 1 is the maximum speed, as row 0 is the acceleration.
  garage.Signal_OnStatButtonPressed(game.StatButton(1));
  EXPECT_EQ(car.maxSpeed, before);
  EXPECT_EQ(game.Profile().Coins(), 1);
}

TEST(Garage, ACarBoughtInAnOpenSetIsOwnedAndSavedButALockedSetSellsNothing) {
  GarageGame game;
  UIGaragePage& garage = game.Open();
  game.Profile().SetCoins(1000000);
  game.Profile().SetDiamonds(1000);

  // Asia's lot is locked on a new profile: Play and the price buttons do nothing there.
  ASSERT_TRUE(game.Profile().IsParkingLotLocked(1));
  garage.OnLocationReleased(2);
  garage.Signal_OnPlayRelease(nullptr);
  garage.Signal_OnBuyCarButtonPressed(nullptr);
  garage.Signal_OnBuyAlternativeCarButtonPressed(nullptr);
  EXPECT_FALSE(game.Car(torvane::CarId::Car_1_oriental).owned);
  EXPECT_EQ(game.Profile().Coins(), 1000000);
  EXPECT_EQ(game.Profile().Diamonds(), 1000);

  // Europe's second car is for sale once its level is reached.
  PlayerData& second = game.Car(torvane::CarId::Car_2_europe);
  // The level is kept at 1 or more even if the configuration gives the car a lower one.
  game.Profile().SetLevel(std::max(second.unlockAtLevel, 1));
  garage.OnLocationReleased(1);
  // The selection starts at index 0, so one move right reaches the second car.
  garage.OnMoveSelectedCarRight();
  ASSERT_EQ(garage.SelectedCarIndex(), 1);
  // Read again just before the purchase, so that the difference below is the price of the car
  // alone.
  const float coins = game.Profile().Coins();
  garage.Signal_OnBuyCarButtonPressed(nullptr);
  EXPECT_TRUE(second.owned);
  EXPECT_EQ(game.Profile().Coins(), coins - static_cast<float>(second.cost));
  garage.Signal_OnBuyCarButtonPressed(nullptr);
  EXPECT_EQ(game.Profile().Coins(), coins - static_cast<float>(second.cost)) << "bought once";
  game.Kill();
  game.Start();
  EXPECT_TRUE(game.Car(torvane::CarId::Car_2_europe).owned);
}

TEST(Garage, AnEarlyCarPurchaseLeftDuringItsPadlockChargesNothingAndCanBeMadeOnReturn) {
  GarageGame game;
  UIGaragePage& garage = game.Open();
  garage.StarObject = game.Make(garage.GetNode(), "Star");
  PlayerData& second = game.Car(torvane::CarId::Car_2_europe);
  ASSERT_EQ(second.currency, CurrencyType::FirstCurrency);
  // Exactly the price, so a charge made too early would show as 0 coins and a completed purchase
  // must end at 0.
  game.Profile().SetCoins(static_cast<float>(second.cost));
  garage.OnLocationReleased(1);
  garage.OnMoveSelectedCarRight();
  ASSERT_TRUE(second.locked) << "below its level: bought early, behind the padlock";

  garage.Signal_OnBuyCarButtonPressed(nullptr);
  ASSERT_TRUE(garage.LockAnimPlaying());
  // Hiding the page in the middle of the animation cuts the purchase off. The 120 steps that
  // follow would give it time to finish if it were still running.
  garage.GetNode()->SetActive(false);
  game.world.Step(2 * 60);
  garage.GetNode()->SetActive(true);
  EXPECT_FALSE(second.owned);
  EXPECT_EQ(game.Profile().Coins(), static_cast<float>(second.cost));
  EXPECT_FALSE(garage.LockAnimPlaying()) << "a killed padlock must not block every later purchase";

  // The page is entered again before the retry, as a returning player would do.
  garage.Signal_OnEnter(nullptr);
  garage.Signal_OnBuyCarButtonPressed(nullptr);
  // The purchase waits for the padlock, so the car and the coins are checked only after these
  // steps.
  game.world.Step(2 * 60);
  EXPECT_TRUE(second.owned);
  EXPECT_EQ(game.Profile().Coins(), 0);
}

TEST(Garage, ALockedThirdCarShowsItsLevelOnItsBadgeAndItsOfferInPlainNumbers) {
  // Each pair holds the text to find and its replacement. The third car's daily lock gives way to
  // level 6, and its cost becomes 12000.
  GarageGame game(TunedConfiguration(
      {{R"(buyCost="10" currencyBuyType="diamonds" lockedByDaily="1" alternativeCost="15000")",
        R"(buyCost="12000" currencyBuyType="diamonds" unlock_xp_level="6" alternativeCost="15000")"}}));
  game.Start();
  game.Build();
  UIGaragePage& garage = *game.garage;
  // The text fields are made before the entry signal, since Build leaves them out.
  UITextField* badge =
      game.Make(garage.GetNode(), "AnchorCenter/LockedPanel/purchaseLockedCar/Star/tfLevelValue")->Add<UITextField>();
  game.Make(garage.GetNode(), "AnchorCenter/LockedPanel/purchaseLockedCar/PurchaseButton/tfTextfield")
      ->Add<UITextField>();
  garage.unlockCarText = game.Make(garage.GetNode(), "AnchorCenter/tfUnlockCar")->Add<UITextField>();
  garage.Signal_OnEnter(nullptr);
  ASSERT_TRUE(game.Car(torvane::CarId::Car_3_europe).locked);
  garage.OnLocationReleased(1);
  // Two moves right from index 0 select index 2, the third car.
  garage.OnMoveSelectedCarRight();
  garage.OnMoveSelectedCarRight();
  EXPECT_EQ(badge->text, "6");
  const std::string offer = garage.unlockCarText->text;
  // The spaces on both sides matter: "12,000" or "112000" would not match.
  EXPECT_NE(offer.find(" 12000 "), std::string::npos) << offer;
  EXPECT_NE(offer.find(" 6 "), std::string::npos) << offer;
}

TEST(Garage, AnEarlyLotPriceOfZeroIsNotOfferedAndAPricedOneOpensTheLotForGood) {
  // The prices are listed by lot from index 0, so lot 1 costs 30 diamonds and lot 2 costs 0.
  GarageGame game(TunedConfiguration({{"buy_for=\"0,15,30,45\"", "buy_for=\"0,30,0,45\""}}));
  UIGaragePage& garage = game.Open();
  game.Profile().SetDiamonds(500);

  garage.OnLocationReleased(3);
  garage.Signal_OnBuyParkingLotForDiamondsReleased(nullptr);
  EXPECT_TRUE(game.Profile().IsParkingLotLocked(2)) << "NY's early price is 0: not for sale";
  EXPECT_EQ(game.Profile().Diamonds(), 500);

  garage.OnLocationReleased(2);
  garage.Signal_OnBuyParkingLotForDiamondsReleased(nullptr);
  EXPECT_FALSE(game.Profile().IsParkingLotLocked(1));
  // 500 diamonds less the 30 for lot 1; the refused offer took nothing.
  EXPECT_EQ(game.Profile().Diamonds(), 470);
  game.Kill();
  game.Start();
  EXPECT_FALSE(game.Profile().IsParkingLotLocked(1));
  EXPECT_EQ(game.Profile().Diamonds(), 470);
}

TEST(Garage, ACarBoughtBeforeItsLevelIsNotAnnouncedAfterARestartWhenTheLevelComes) {
  GarageGame game;
  game.Open();
  PlayerData& second = game.Car(torvane::CarId::Car_2_europe);
  ASSERT_GT(second.unlockAtLevel, 1);
  // Bought directly on the car's data, without the page, while the level is still too low.
  second.BuyCar();
  game.Kill();

  game.Start();
  // The level is reached only after the restart, so the popup can be held back only by the
  // ownership that was saved.
  game.Profile().SetLevel(game.Car(torvane::CarId::Car_2_europe).unlockAtLevel);
  game.Build();
  game.garage->Signal_OnEnter(nullptr);
  EXPECT_FALSE(game.garage->ShowUnlockedCarPopup());
}

TEST(Garage, ACarUnlockedByLevelStaysBuyableAcrossAKill) {
  GarageGame game;
  game.Open();
  const int level = game.Car(torvane::CarId::Car_2_europe).unlockAtLevel;
  ASSERT_GT(level, 1);
  game.Profile().SetLevel(level);
  // Saved before the entry, so this write cannot contain an unlock that the entry makes. The flag
  // found after the kill must come from a later save.
  game.Profile().Save(true);
  game.garage->Signal_OnEnter(nullptr);
  ASSERT_TRUE(game.Car(torvane::CarId::Car_2_europe).canBeBought);
  game.Kill();

  game.Start();
  EXPECT_TRUE(game.Car(torvane::CarId::Car_2_europe).canBeBought) << "the unlock was saved with the announcement";
}

TEST(Garage, AShownCarsShadowStopsFollowingTheRoadAndLiesAtItsWheels) {
  GarageGame game;
  game.Start();
  game.Build();
  std::vector<engine::Node*> shadows;
  for (const auto& car : game.garage->Cars_EU) {
    engine::Node* shadow = game.Make(car.Get(), "PlayerCar/veh_shadow");
    auto* own = shadow->Add<PlayerShadow>();
    own->playerRef = car.Get();
    // The height the shadow must take once it stops following the road.
    own->shadowVerticalOffset = 0.02f;
    // Where a run on a lower road left it.
    shadow->SetLocalPosition({0.1f, -3, 0.2f});
    shadows.push_back(shadow);
  }
  game.garage->Signal_OnEnter(nullptr);
  for (engine::Node* shadow : shadows) {
    EXPECT_FALSE(shadow->Get<PlayerShadow>()->Enabled());
    // Only the height changes, from -3 to the offset of 0.02; x and z stay as they were.
    EXPECT_EQ(shadow->LocalPosition(), engine::Vec3(0.1f, 0.02f, 0.2f));
    // Two parents up from veh_shadow, past PlayerCar, is the car itself.
    EXPECT_EQ(shadow->Parent()->Parent()->Tag(), engine::Name("Untagged"));
  }
}

}  // namespace
}  // namespace torvane::testing
