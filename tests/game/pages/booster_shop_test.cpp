#include "engine/scene/node.h"
#include "game/config/profile/profile_game.h"
#include "game/pages/shop/ui_in_app_page.h"

#include <gtest/gtest.h>

namespace torvane::testing {
namespace {

/// Play on the booster page takes one unit of fuel, none under a freeze, and never takes the tank below empty.
TEST(BoosterShop, PlayTakesOneUnitOfFuelNoneUnderAFreezeAndNeverGoesBelowEmpty) {
  struct Case {
    int fuel;
    bool freeze;
    int expected;
  };
  for (const Case& each :
       {Case{3, false, 2}, Case{1, false, 0}, Case{0, false, 0}, Case{0, true, 0}, Case{2, true, 2}}) {
    ProfileGame game;
    game.Start();
    game.fuel->SetFuel(each.fuel);
    if (each.freeze) game.fuel->StartFuelFreeze();
    auto* shop = game.world->CreateNode("InAppPage", game.root)->Add<UIInAppPage>();
    shop->Signal_OnPlayPressed(nullptr);
    game.Step(2);
    EXPECT_EQ(game.fuel->Fuel(), each.expected) << "fuel " << each.fuel << (each.freeze ? " under a freeze" : "");
  }
}

}  // namespace
}  // namespace torvane::testing
