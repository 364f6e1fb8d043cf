#pragma once

#include "engine/scene/node.h"
#include "game/config/profile/profile_game.h"
#include "game/pages/currency/ui_currency_popup.h"
#include "game/pages/currency/ui_currency_shop_item.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/text/ui_text_field.h"

#include <fmt/format.h>

#include <string>

namespace pagesb_testing {

/// The save game with a currency shop built as its prefab is, down to the children the popup and its items read:
/// six items with a quantity, a bonus label and a price button, the sixth with the freeze's ice and texts.
class CurrencyShopGame : public torvane::testing::ProfileGame {
 public:
  using torvane::testing::ProfileGame::ProfileGame;

  /// The shop with what it requires of the main scene, the UI manager and the shell's page changes, but not the
  /// shell itself.
  UICurrencyPopup* MakeShop() {
    engine::Node* ui = world->CreateNode("UIManager");
    ui->Add<UIManager>();
    ui->Add<TorvaneUITransitionManager>();
    engine::Node* node = world->CreateNode("CurrencyPopup");
    node->SetActive(false);
    engine::Node* content = world->CreateNode("content", node);
    for (int i = 1; i <= UICurrencyPopup::kItemCount; ++i) MakeItem(content, i);
    shop = node->Add<UICurrencyPopup>();
    node->SetActive(true);
    return shop;
  }

  UICurrencyShopItem* Item(int number) const {
    return shop->GetNode()->FindChild(fmt::format("content/ShopItem{}", number))->Get<UICurrencyShopItem>();
  }
  std::string Text(int number, const char* path) const {
    return Item(number)->GetNode()->FindChild(path)->Get<UITextField>()->text;
  }
  bool Shown(int number, const char* path) const {
    return Item(number)->GetNode()->FindChild(path)->ActiveInHierarchy();
  }
  void Press(int number) { shop->Signal_OnAddCurrencyRelease(Item(number)->PurchaseButton()); }

  UICurrencyPopup* shop = nullptr;

 private:
  void MakeItem(engine::Node* content, int number) {
    engine::Node* item = world->CreateNode(fmt::format("ShopItem{}", number), content);
    auto field = [&](const char* name, engine::Node* parent) { world->CreateNode(name, parent)->Add<UITextField>(); };
    field("tfQuantity", item);
    field("tfOldQuantity", item);
    world->CreateNode("RedStripe", item->FindChild("tfOldQuantity"));
    world->CreateNode("BestValue", item);
    engine::Node* special = world->CreateNode("SpecialOffer", item);
    field("label", special);
    engine::Node* button = world->CreateNode("PurchaseButton", item);
    button->Add<UIButton>();
    world->CreateNode("diamond", button);
    field("tfPrice", button);
    engine::Node* fuelGroup = world->CreateNode("FuelGroup", item);
    field("tfQuantity", fuelGroup);
    auto* component = item->Add<UICurrencyShopItem>();
    component->fuelGroup = fuelGroup;
    if (number == UICurrencyPopup::kItemCount) {
      world->CreateNode("Background_ice", item);
      engine::Node* freeze = world->CreateNode("FuelFreezeGroup", item);
      field("tfText", freeze);
      field("tfTime", freeze);
      component->fuelFreezeGroup = freeze;
    }
  }
};

}  // namespace pagesb_testing
