/*
 * Draws one shop pack by switching child nodes on and off and writing their texts. The setters
 * look the children up on first use, and a child that is not there is skipped. SetItemType comes
 * before the texts, because the stored type picks the field the quantity goes to and decides
 * whether the clock runs. SetTypeText then writes quantity, price and freeze look, and OnFrame
 * keeps the clock and notices the freeze's end.
 */
#include "game/pages/currency/ui_currency_shop_item.h"

#include "engine/scene/node.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/config/fuel/torvane_fuel_manager.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/pages/common/page_services.h"
#include "game/pages/currency/ui_currency_bar_item.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/text/ui_text_field.h"

#include <fmt/format.h>

#include <charconv>
#include <chrono>

TORVANE_REGISTER(UICurrencyShopItem);

namespace {

UITextField* FieldAt(engine::Node* root, std::string_view path) {
  engine::Node* node = root ? root->FindChild(path) : nullptr;
  return node ? node->Get<UITextField>() : nullptr;
}

void Show(engine::Node* node, bool visible) {
  if (node) node->SetActive(visible);
}

bool FreezeRunning() {
  const TorvaneFuelManager* fuel = TorvaneFuelManager::Instance();
  return fuel && fuel->IsFuelFreezeActive();
}

}  // namespace

void UICurrencyShopItem::Describe(engine::TypeInfo<UICurrencyShopItem>& type) {
  type.Field("interfaceSounds", &UICurrencyShopItem::interfaceSounds)
      .Field("fuelGroup", &UICurrencyShopItem::fuelGroup)
      .Field("fuelFreezeGroup", &UICurrencyShopItem::fuelFreezeGroup)
      .Field("coinIcon", &UICurrencyShopItem::coinIcon)
      .Field("diamondIcon", &UICurrencyShopItem::diamondIcon)
      .Field("fuelIcon", &UICurrencyShopItem::fuelIcon);
}

// Runs its body once per item. Besides caching the children it sets their starting visibility
// (quantity on, old quantity and both fuel groups off), so the setters call it before their own
// changes; a later run would wipe what they had shown.
void UICurrencyShopItem::LookUpChildren() {
  if (lookedUp) return;
  lookedUp = true;
  engine::Node* self = GetNode();
  tfQuantity = FieldAt(self, "tfQuantity");
  tfOldQuantity = FieldAt(self, "tfOldQuantity");
  bestValue = self->FindChild("BestValue");
  specialOffer = self->FindChild("SpecialOffer");
  if (engine::Node* button = self->FindChild("PurchaseButton")) {
    purchaseButton = button->Get<UIButton>();
    tfPrice = FieldAt(button, "tfPrice");
  }
  freezeObjects = self->FindChild("Background_ice");
  if (engine::Node* group = fuelGroup.Get()) tfFuelQuantity = FieldAt(group, "tfQuantity");
  if (engine::Node* group = fuelFreezeGroup.Get()) {
    tfFuelFreezeText = FieldAt(group, "tfText");
    tfFuelFreezeTime = FieldAt(group, "tfTime");
  }
  // The stripe is found by position, not by name: it is the old quantity's first child, so the
  // order of children in the scene counts.
  if (UITextField* old = tfOldQuantity.Get(); old && old->GetNode()->ChildCount() > 0)
    redStripe = old->GetNode()->Child(0);

  if (UITextField* quantity = tfQuantity.Get()) {
    quantity->GetNode()->SetActive(false);
    quantity->GetNode()->SetActive(true);
  }
  if (UITextField* old = tfOldQuantity.Get()) old->GetNode()->SetActive(false);
  Show(fuelGroup.Get(), false);
  Show(fuelFreezeGroup.Get(), false);
}

UIButton* UICurrencyShopItem::PurchaseButton() {
  LookUpChildren();
  return purchaseButton.Get();
}

// The stored type outlives this call: SetQuantityText and OnFrame read it. Money hides both
// groups, Fuel and FuelFreeze show one each.
void UICurrencyShopItem::SetItemType(ShopPopupTypes type) {
  LookUpChildren();
  itemType = type;
  Show(fuelGroup.Get(), type == ShopPopupTypes::Fuel);
  Show(fuelFreezeGroup.Get(), type == ShopPopupTypes::FuelFreeze);
}

// For a currency other than Money, Fuel or FuelFreeze the coin and fuel icons go off and the
// item's diamond icon stays as it was. showDiamondIcon concerns a different node, the one inside
// the purchase button.
void UICurrencyShopItem::SetType(ShopPopupTypes currency, bool showDiamondIcon) {
  LookUpChildren();
  if (UIButton* button = purchaseButton.Get()) pages::SetActive(button->GetNode(), "diamond", showDiamondIcon);
  const bool fuel = currency == ShopPopupTypes::Fuel || currency == ShopPopupTypes::FuelFreeze;
  Show(coinIcon.Get(), currency == ShopPopupTypes::Money);
  Show(fuelIcon.Get(), fuel);
  if (currency == ShopPopupTypes::Money || fuel) Show(diamondIcon.Get(), false);
}

// SetFreezeState comes last because on the freeze item it hides the quantity that SetQuantityText
// has just shown. With Money it gets false, which brings that item's quantity and button back
// after a visit to the fuel tab.
void UICurrencyShopItem::SetTypeText(const std::string& quantity, const std::string& price, ShopPopupTypes shopType,
                                     float bonus) {
  SetQuantityText(quantity, bonus, shopType);
  SetPriceText(price);
  SetFreezeState(shopType == ShopPopupTypes::Fuel || shopType == ShopPopupTypes::FuelFreeze);
}

void UICurrencyShopItem::SetQuantityText(const std::string& quantity, float bonus, ShopPopupTypes shopType) {
  LookUpChildren();
  UITextField* field = tfQuantity.Get();
  if (!field) return;
  if (quantity.empty()) {
    if (field->GetNode()->ActiveInHierarchy()) ShowText(field, "-");
    return;
  }
  int value = 0;
  // from_chars reads a leading number and leaves value at 0 when there is none or it overflows an
  // int: "5000" gives 5000, "12x" gives 12, "x" gives 0.
  std::from_chars(quantity.data(), quantity.data() + quantity.size(), value);
  const std::string text = pages::FormatNumber(value);
  // The fuel group has its own quantity field; the other one is hidden so that the number does not
  // show twice.
  if (itemType == ShopPopupTypes::Fuel && tfFuelQuantity) {
    tfFuelQuantity->GetNode()->SetActive(true);
    ShowText(tfFuelQuantity.Get(), text);
    field->GetNode()->SetActive(false);
  } else {
    field->GetNode()->SetActive(true);
    ShowText(field, text);
  }
  if (UITextField* old = tfOldQuantity.Get()) {
    old->GetNode()->SetActive(bonus > 0);
    const TorvaneDataLoader* config = TorvaneDataLoader::Existing();
    // A bonus above 0 makes the label visible, but its text also needs the configuration's consent
    // for this shop type. The cast drops the fraction: 12.9 reads "+12%".
    const bool percent = bonus > 0 && config && config->GetShowShopPerc(shopType);
    ShowText(old, percent ? fmt::format("+{}%", static_cast<int>(bonus)) : std::string());
  }
  Show(redStripe.Get(), false);
}

// A price given while the field is hidden is dropped, not kept for later.
void UICurrencyShopItem::SetPriceText(const std::string& price) {
  LookUpChildren();
  UITextField* field = tfPrice.Get();
  if (field && field->GetNode()->ActiveInHierarchy()) ShowText(field, price);
}

void UICurrencyShopItem::SetFreezeState(bool active) {
  LookUpChildren();
  engine::Node* ice = freezeObjects.Get();
  // Having the ice background is what marks the freeze item; other items leave here unchanged, so
  // SetTypeText can call this for any pack.
  if (!ice) return;
  Show(fuelFreezeGroup.Get(), active);
  ice->SetActive(active);
  if (UITextField* quantity = tfQuantity.Get()) quantity->GetNode()->SetActive(!active);
  UIButton* button = purchaseButton.Get();
  if (!active) {
    if (button) button->GetNode()->SetActive(true);
    showingRunningFreeze = false;
    return;
  }
  if (UITextField* quantity = tfQuantity.Get()) quantity->text.clear();
  Show(fuelIcon.Get(), false);
  showingRunningFreeze = FreezeRunning();
  if (showingRunningFreeze) {
    if (button) button->State(UIButton::StateType::Disabled);
    if (UITextField* time = tfFuelFreezeTime.Get()) time->GetNode()->SetActive(true);
    ShowText(tfFuelFreezeText.Get(), pages::Text("currency_bought_freeze"));
  } else {
    if (button) button->State(UIButton::StateType::Normal);
    if (UITextField* time = tfFuelFreezeTime.Get()) time->GetNode()->SetActive(false);
    const TorvaneDataLoader* config = TorvaneDataLoader::Existing();
    const float hours = config ? config->GetFuelFreezeTime() : 0;
    ShowText(tfFuelFreezeText.Get(), pages::Text("currency_buy_freeze_prefix") + " " + pages::ShortNumber(hours) + " " +
                                         pages::Text("currency_buy_freeze_postfix"));
  }
}

void UICurrencyShopItem::ActivateBestTag(bool active) {
  LookUpChildren();
  Show(bestValue.Get(), active);
  if (active) pages::SetText(bestValue.Get(), "label", pages::Text("best_value"));
}

// Also switches the old-quantity field, over what SetQuantityText chose from the bonus, so the
// later call wins: a "+25%" set first is hidden by a following false here.
void UICurrencyShopItem::ActivateSpecialOffer(bool active) {
  LookUpChildren();
  Show(specialOffer.Get(), active);
  if (UITextField* old = tfOldQuantity.Get()) old->GetNode()->SetActive(active);
  if (active) pages::SetText(specialOffer.Get(), "label", pages::Text("popular_tag"));
}

void UICurrencyShopItem::EnableButton() {
  if (UIButton* button = PurchaseButton()) button->State(UIButton::StateType::Normal);
}

void UICurrencyShopItem::DisableButton() {
  if (UIButton* button = PurchaseButton()) button->State(UIButton::StateType::Disabled);
}

void UICurrencyShopItem::OnFrame() {
  if (!lookedUp) return;
  if (UITextField* quantity = tfQuantity.Get();
      quantity && quantity->text.empty() && quantity->GetNode()->ActiveInHierarchy())
    quantity->ApplyParameters();
  if (itemType != ShopPopupTypes::FuelFreeze) return;
  // The freeze ended while the tab is open: show the offer again rather than a spent clock and a dead button.
  if (showingRunningFreeze && !FreezeRunning()) {
    // Passing true again redraws the item as an offer and clears showingRunningFreeze, so this
    // happens once per freeze.
    SetFreezeState(true);
    return;
  }
  UITextField* time = tfFuelFreezeTime.Get();
  const TorvaneFuelManager* fuel = TorvaneFuelManager::Instance();
  if (!time || !fuel || !time->GetNode()->ActiveInHierarchy()) return;
  const std::string text =
      UICurrencyBarItem::FormatFreezeTime(std::chrono::duration<double>(fuel->FuelFreezeTimer()).count());
  if (time->text != text) ShowText(time, text);
}
