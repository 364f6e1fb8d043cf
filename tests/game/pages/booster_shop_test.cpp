#include "engine/scene/node.h"
#include "game/pages/shop/ui_in_app_page.h"
#include "game/progression/progression_game.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/shell/torvane_back_button_manager.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/shell/ui_root.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace torvane::testing {
namespace {

/// The save game and the progression managers, with what the booster page works with in the main scene: the UI
/// manager, the back-key manager, the run's manager on the object tagged "GameplayManagers" and the shell's UI root
/// with its transition manager.
struct ShopScene {
  explicit ShopScene(bool withRun = true) {
    game.StartAll();
    game.world->CreateNode("UIManager", game.root)->Add<UIManager>();
    game.world->CreateNode("TorvaneBackButtonManager", game.root)->Add<TorvaneBackButtonManager>();
    engine::Node* shell = game.world->CreateNode("UI", game.root);
    shell->SetActive(false);  // its two components find each other as they are made, as in the main scene
    // The pieces the UI root finds at its fixed paths.
    engine::Node* topLeft = game.world->CreateNode("TopLeftObjects", shell);
    game.world->CreateNode("btHome", topLeft);
    game.world->CreateNode("LevelBar", topLeft);
    engine::Node* background = game.world->CreateNode("OffgameBG", shell);
    game.world->CreateNode("bg", game.world->CreateNode("BgCentral", background));
    game.world->CreateNode("BGup", background);
    shell->Add<TorvaneUITransitionManager>();
    shell->Add<UIRoot>();
    shell->SetActive(true);
    if (withRun) game.world->FindWithTag(engine::Name("GameplayManagers"))->Add<TorvaneGameplay>();
    game.Step(1);
  }
  UIInAppPage* AddShop() { return game.world->CreateNode("InAppPage", game.root)->Add<UIInAppPage>(); }

  ProgressionGame game;
};

/// Play on the booster page takes one unit of fuel, none under a freeze, and never takes the tank below empty.
TEST(BoosterShop, PlayTakesOneUnitOfFuelNoneUnderAFreezeAndNeverGoesBelowEmpty) {
  struct Case {
    int fuel;
    bool freeze;
    int expected;
  };
  for (const Case& each :
       {Case{3, false, 2}, Case{1, false, 0}, Case{0, false, 0}, Case{0, true, 0}, Case{2, true, 2}}) {
    ShopScene scene;
    scene.game.fuel->SetFuel(each.fuel);
    if (each.freeze) scene.game.fuel->StartFuelFreeze();
    UIInAppPage* shop = scene.AddShop();
    shop->Signal_OnPlayPressed(nullptr);
    scene.game.Step(2);
    EXPECT_EQ(scene.game.fuel->Fuel(), each.expected) << "fuel " << each.fuel << (each.freeze ? " under a freeze" : "");
  }
}

/// A booster page in a scene without the run's manager says what it lacks, once, and its Play spends nothing.
TEST(BoosterShop, WithoutTheRunsManagerItNamesWhatIsMissingAndStandsDown) {
  ShopScene scene(false);
  scene.game.fuel->SetFuel(3);
  UIInAppPage* shop = scene.AddShop();
  shop->OnShopEnter(nullptr);
  shop->Signal_OnPlayPressed(nullptr);
  scene.game.Step(2);
  const std::vector<std::string>& errors = scene.game.world.errors;
  ASSERT_EQ(errors.size(), 1u) << errors.front();
  EXPECT_NE(errors.front().find("UIInAppPage"), std::string::npos) << errors.front();
  EXPECT_NE(errors.front().find("TorvaneGameplay"), std::string::npos) << errors.front();
  EXPECT_EQ(scene.game.fuel->Fuel(), 3);
}

}  // namespace
}  // namespace torvane::testing
