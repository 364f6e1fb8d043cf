/*
 * Checks the special-vehicles page against a real save game: buying a locked vehicle, the advice
 * counter and the dressing of a display truck. A purchase starts with a button press, runs through
 * the padlock animation and is charged only at its end, so the tests look at diamonds and lock
 * state both before and after the wait. Vehicle data is reached by pointer through the unlocking
 * manager, and the advice counter is read from the encrypted preferences.
 */
#include "game/pages/trucks/ui_trucks_page.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/node.h"
#include "game/config/profile/profile_game.h"
#include "game/core/prefs/encrypted_player_prefs.h"
#include "game/traffic/trucks/truck_behaviour.h"
#include "game/ui/manager/ui_manager.h"

#include <gtest/gtest.h>

namespace pagesb_testing {
namespace {

using torvane::CurrencyType;
using torvane::TrasformType;

/// The save game with a special-vehicles page holding the lock panel, its padlocks and the buy buttons, beside the
/// UI manager that the page requires.
class TrucksPage : public ::testing::Test {
 public:
  void SetUp() override {
    game.Start();
    game.world->CreateNode("UIManager")->Add<UIManager>();
    engine::Node* node = game.world->CreateNode("TrucksPage");
    // The page must not become active before its panel, padlocks and buttons are assigned below;
    // switching the node on is therefore the last step of the build.
    node->SetActive(false);
    engine::Node* lock = game.world->CreateNode("LockPanel", node);
    page = node->Add<UITrucksPage>();
    page->lockItem = lock;
    page->BuyPanelLocked = game.world->CreateNode("BuyPanelLocked", lock);
    page->LockAnimationBump = game.world->CreateNode("Lock", lock);
    page->LockAnimationUnlock = game.world->CreateNode("Unlock", lock);
    page->buyButtons = game.world->CreateNode("BuyButtons", node);
    node->SetActive(true);
    fire = game.Unlocking().GetSpecialCarData(TrasformType::Firetruck);
    // Fatal checks, since the tests go through this pointer and rely on a vehicle that is locked
    // and priced in the currency that BuyEarly provides.
    ASSERT_NE(fire, nullptr);
    ASSERT_TRUE(fire->locked) << "the fire truck starts locked";
    ASSERT_EQ(fire->currency, CurrencyType::SecondCurrency);
  }

  /// Opens the padlock for the fire truck's price, with exactly that many diamonds.
  void BuyEarly() {
    // The balance equals the price, so one charge leaves exactly 0 and a second one could not be
    // paid.
    game.Profile().SetDiamonds(fire->cost);
    page->SetupLockedPanel(*fire);
    ASSERT_TRUE(page->lockItem->ActiveSelf());
    page->OnBuyPressed(static_cast<int>(TrasformType::Firetruck), nullptr);
  }
  // Steps the world 120 times, which has to outlast the padlock animation; a longer animation
  // needs a higher number here.
  void WaitOutThePadlock() { game.world.Step(2 * 60); }

  torvane::testing::ProfileGame game;
  UITrucksPage* page = nullptr;
  UnlockingManager::SpecialCarData* fire = nullptr;
};

TEST_F(TrucksPage, AnEarlyPurchasePaysOnceWhenThePadlockHasOpenedAndSurvivesAKill) {
  BuyEarly();
  EXPECT_TRUE(page->LockAnimPlaying());
  EXPECT_EQ(game.Profile().Diamonds(), fire->cost) << "nothing is charged before the padlock opens";
  // Both buy paths are pressed again while the padlock is still opening. Neither may queue another
  // purchase, which the balance and the animation flag show after the wait.
  page->OnBuyPressed(static_cast<int>(TrasformType::Firetruck), nullptr);
  page->OnBuyAlternativePressed(static_cast<int>(TrasformType::Firetruck), nullptr);
  WaitOutThePadlock();
  EXPECT_FALSE(page->LockAnimPlaying());
  EXPECT_FALSE(fire->locked);
  EXPECT_EQ(game.Profile().Diamonds(), 0) << "paid once, for its price";

  // Restarting drops what was held only in memory, so the unlock and the empty balance must come
  // from saved data. The vehicle is looked up again after the restart instead of going through the
  // old pointer.
  game.Kill();
  game.Start();
  EXPECT_FALSE(game.Unlocking().GetSpecialCarData(TrasformType::Firetruck)->locked);
  EXPECT_EQ(game.Profile().Diamonds(), 0);
}

TEST_F(TrucksPage, ThePadlockChargesNothingWhenTheMoneyIsGoneOrThePageIsLeftAndGivesTheButtonBack) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing; they reach the
    // fixture through their argument.
    void (*meanwhile)(TrucksPage&);
  };
  // Both cases run on the same page in turn. The second can only begin if the first left the
  // vehicle locked and the buy button back in place. One diamond below the price is the smallest
  // shortage that must stop the charge.
  for (const Case& each :
       {Case{"spent elsewhere", [](TrucksPage& t) { t.game.Profile().SetDiamonds(t.fire->cost - 1); }},
        Case{"page left", [](TrucksPage& t) { t.page->GetNode()->SetActive(false); }}}) {
    BuyEarly();
    ASSERT_FALSE(page->BuyPanelLocked->ActiveSelf());
    each.meanwhile(*this);
    // Taken after the interruption, since the first case changes the balance itself; the wait that
    // follows must not alter it.
    const int diamonds = game.Profile().Diamonds();
    WaitOutThePadlock();
    // Needed for the case that left the page, and without effect on the other. Coming back must
    // not resume the interrupted purchase.
    page->GetNode()->SetActive(true);
    EXPECT_TRUE(fire->locked) << each.what;
    EXPECT_EQ(game.Profile().Diamonds(), diamonds) << each.what;
    EXPECT_FALSE(page->LockAnimPlaying()) << each.what;
    EXPECT_TRUE(page->BuyPanelLocked->ActiveSelf()) << each.what;
    EXPECT_TRUE(page->LockAnimationBump->ActiveSelf()) << each.what;
  }
}

TEST_F(TrucksPage, TheAdviceCountsVisitsWhileAVehicleIsLockedAndComesOnceAfterTheConfiguredNumber) {
  // Read from the configuration, so the test follows a changed number. With a wait of 3, visits 1
  // to 3 would store 1, 2 and 3, the fourth would store -1, and later visits would keep it.
  const int wait = TorvaneDataLoader::Instance()->GetTimeToWaitToShowTrucksAdvise();
  for (int visit = 1; visit <= wait; ++visit) {
    page->CheckForSpecialTruckAdvise();
    EXPECT_EQ(EncryptedPlayerPrefs::GetInt(UITrucksPage::kAdviseKey), visit);
  }
  page->CheckForSpecialTruckAdvise();
  EXPECT_EQ(EncryptedPlayerPrefs::GetInt(UITrucksPage::kAdviseKey), -1) << "shown on the next visit";
  page->CheckForSpecialTruckAdvise();
  EXPECT_EQ(EncryptedPlayerPrefs::GetInt(UITrucksPage::kAdviseKey), -1) << "and never again";

  // Back to 0, because a stored -1 would stop the counter by itself and hide whether owning the
  // vehicles matters.
  EncryptedPlayerPrefs::SetInt(UITrucksPage::kAdviseKey, 0);
  // Relies on the vehicle types being numbered from 0 without gaps up to the count.
  for (int i = 0; i < UITrucksPage::kVehicleCount; ++i)
    game.Unlocking().BuySpecialCar(game.Unlocking().GetSpecialCarData(static_cast<TrasformType>(i))->type);
  page->CheckForSpecialTruckAdvise();
  EXPECT_EQ(EncryptedPlayerPrefs::GetInt(UITrucksPage::kAdviseKey), 0) << "nothing left to advise on";
}

TEST_F(TrucksPage, ADisplayTruckStandsStillWithoutEffectsOrABlobShadowAndADrivenOneGetsThemBack) {
  engine::Node* truck = game.world->CreateNode("TruckTransform");
  auto* box = truck->Add<engine::BoxCollider>();
  auto* behaviour = truck->Add<TruckBehaviour>();
  auto* body = truck->Add<engine::MeshRenderer>();
  engine::Node* headlights = game.world->CreateNode("lights_headlights", truck);
  engine::Node* cab = game.world->CreateNode("Cab", truck);
  auto* cabRenderer = cab->Add<engine::MeshRenderer>();
  // Both renderers start with shadows on, so the false values below are the page's doing. The cab
  // is a child node, which shows that the change reaches down the tree.
  body->castShadow = cabRenderer->castShadow = true;

  page->ActivatePlayer(truck, false, static_cast<int>(TrasformType::Tank), true);
  EXPECT_FALSE(box->Enabled());
  EXPECT_FALSE(behaviour->Enabled());
  EXPECT_FALSE(headlights->ActiveSelf());
  EXPECT_FALSE(body->castShadow) << "the stage has no road for a blob shadow to lie on";
  EXPECT_FALSE(cabRenderer->castShadow);

  // The same truck is handed over again as the driven one; everything switched off above has to be
  // undone, or it would drive without collider or behaviour.
  page->ActivatePlayer(truck, true, static_cast<int>(TrasformType::Tank), true);
  EXPECT_TRUE(box->Enabled());
  EXPECT_TRUE(behaviour->Enabled());
  EXPECT_TRUE(headlights->ActiveSelf());
  EXPECT_TRUE(body->castShadow && cabRenderer->castShadow);
}

}  // namespace
}  // namespace pagesb_testing
