#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/pages/types/shop_offers.h"

#include <string>

namespace engine {
class Node;
}
class TorvaneInterfaceSounds;
class UIButton;
class UITextField;

/// One pack of the currency shop ("content/ShopItem1" to "ShopItem6"): its quantity, bonus label, price button,
/// best-value and popular tags, and on the freeze item (the one with "Background_ice") the freeze's state.
class UICurrencyShopItem : public engine::Component {
  TORVANE_COMPONENT(UICurrencyShopItem, engine::Component)

 public:
  using ShopPopupTypes = torvane::ShopPopupTypes;

  static void Describe(engine::TypeInfo<UICurrencyShopItem>& type);

  void OnFrame();

  void SetItemType(ShopPopupTypes type);
  void SetType(ShopPopupTypes currency, bool showDiamondIcon);
  void SetTypeText(const std::string& quantity, const std::string& price, ShopPopupTypes shopType, float bonus);
  void SetQuantityText(const std::string& quantity, float bonus, ShopPopupTypes shopType);
  void SetPriceText(const std::string& price);
  /// On the freeze item: the bought-freeze look with its time and a disabled button while a freeze runs, else the
  /// offer; nothing on the other items.
  void SetFreezeState(bool active);
  void ActivateBestTag(bool active);
  void ActivateSpecialOffer(bool active);
  void EnableButton();
  void DisableButton();
  ShopPopupTypes ItemType() const { return itemType; }
  UIButton* PurchaseButton();

  engine::Ref<TorvaneInterfaceSounds> interfaceSounds;
  engine::Ref<engine::Node> fuelGroup;
  engine::Ref<engine::Node> fuelFreezeGroup;
  engine::Ref<engine::Node> coinIcon;
  engine::Ref<engine::Node> diamondIcon;
  engine::Ref<engine::Node> fuelIcon;

 private:
  void LookUpChildren();

  bool lookedUp = false;
  /// The freeze look shown last, so that its end can be noticed and the offer shown again.
  bool showingRunningFreeze = false;
  engine::Ref<UITextField> tfQuantity;
  engine::Ref<UITextField> tfOldQuantity;
  engine::Ref<UITextField> tfPrice;
  engine::Ref<engine::Node> bestValue;
  engine::Ref<engine::Node> specialOffer;
  engine::Ref<UIButton> purchaseButton;
  engine::Ref<engine::Node> freezeObjects;
  engine::Ref<UITextField> tfFuelQuantity;
  engine::Ref<UITextField> tfFuelFreezeText;
  engine::Ref<UITextField> tfFuelFreezeTime;
  engine::Ref<engine::Node> redStripe;
  ShopPopupTypes itemType = ShopPopupTypes::Money;
};
