/*
 * Checks the popup that sells extra spins for diamonds: the offer it shows on opening, a purchase
 * refused for want of one diamond, and one made with exactly the price. The purchase is then read
 * again after a restart.
 */
#include "game/pages/popups/ui_no_more_spins_popup.h"
#include "engine/scene/node.h"
#include "game/config/profile/profile_game.h"
#include "game/ui/text/ui_text_field.h"

#include <gtest/gtest.h>

namespace pagesb_testing {
namespace {

TEST(NoMoreSpinsPopup, SellsTheConfiguredSpinsForExactlyTheirPriceAndNothingWithLess) {
  torvane::testing::ProfileGame game;
  game.Start();
  engine::Node* node = game.world->CreateNode("NoMoreSpinsPopup");
  node->SetActive(false);
  engine::Node* content = game.world->CreateNode("content", node);
  UITextField* offer = game.world->CreateNode("tfExtraSpin", content)->Add<UITextField>();
  auto* popup = node->Add<UINoMoreSpinsPopup>();
  node->SetActive(true);
  // Index 0 is the number of spins and index 1 their price in diamonds.
  const std::array<int, 2> spins = TorvaneDataLoader::Instance()->GetExtraSpinData();
  EXPECT_NE(offer->text.find(std::to_string(spins[0])), std::string::npos) << "the offer is shown when it opens";

  PlayerPersistentData& profile = game.Profile();
  const int before = profile.ExtraSpin();
  // One diamond short, the closest balance that must still be refused.
  profile.SetDiamonds(spins[1] - 1);
  popup->Signal_OnBuyExtraSpinRelease(nullptr);
  EXPECT_EQ(profile.ExtraSpin(), before);
  EXPECT_EQ(profile.Diamonds(), spins[1] - 1);

  profile.SetDiamonds(spins[1]);
  popup->Signal_OnBuyExtraSpinRelease(nullptr);
  EXPECT_EQ(profile.ExtraSpin(), before + spins[0]);
  EXPECT_EQ(profile.Diamonds(), 0);
  // The test does not save before the kill, so the purchase must have stored both the spins and
  // the diamonds.
  game.Kill();
  game.Start();
  EXPECT_EQ(game.Profile().ExtraSpin(), before + spins[0]) << "kept after a kill";
  EXPECT_EQ(game.Profile().Diamonds(), 0);
}

}  // namespace
}  // namespace pagesb_testing
