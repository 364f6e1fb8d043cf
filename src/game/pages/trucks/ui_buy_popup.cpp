/*
 * Draws the panel of the selected special vehicle and passes its button presses on to the page.
 * UpdatePopupStatus is the centre: it reads the vehicle's record afresh, fills the texts and then
 * takes either the owned branch, with the duration bar, or the locked one, with the offer
 * sentence. The buy and upgrade handlers let the page act first and redraw afterwards, so the
 * panel shows the record as the page left it. The public entry points that need the UI manager go
 * through Resolve first, because Page relies on it.
 */
#include "game/pages/trucks/ui_buy_popup.h"

#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/core/collaborators.h"
#include "game/pages/common/page_services.h"
#include "game/pages/trucks/ui_trucks_page.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/manager/ui_page.h"
#include "game/ui/manager/ui_popup.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/text/ui_text_field.h"

#include <fmt/format.h>

TORVANE_REGISTER(UIBuyPopup);

namespace {

// Null when either the node or its text field is missing.
UITextField* FieldAt(engine::Node* root, std::string_view path) {
  engine::Node* node = root->FindChild(path);
  return node ? node->Get<UITextField>() : nullptr;
}

// Bigfoot shares the default with any car id not listed here, so a new special vehicle needs its
// own case to get its own description.
torvane::TrasformType KindOf(torvane::CarId car) {
  using torvane::CarId;
  using torvane::TrasformType;
  switch (car) {
    case CarId::Firetruck: return TrasformType::Firetruck;
    case CarId::Plane: return TrasformType::Plane;
    case CarId::Tank: return TrasformType::Tank;
    case CarId::Ufo: return TrasformType::Ufo;
    default: return TrasformType::Bigfoot;
  }
}

}  // namespace

void UIBuyPopup::Describe(engine::TypeInfo<UIBuyPopup>& type) {
  type.Field("objectToDisable", &UIBuyPopup::objectToDisable)
      .Field("MaxedOutText", &UIBuyPopup::MaxedOutText)
      .Handler("UpdatePopupStatus", &UIBuyPopup::UpdatePopupStatus)
      .Handler("Signal_OnBuyReleased", &UIBuyPopup::Signal_OnBuyReleased)
      .Handler("Signal_OnBuyAlternativeReleased", &UIBuyPopup::Signal_OnBuyAlternativeReleased)
      .Handler("Signal_OnUpdateReleased", &UIBuyPopup::Signal_OnUpdateReleased)
      .Handler("Signal_OnInfoReleased", &UIBuyPopup::Signal_OnInfoReleased);
}

// A manager found once is kept; while there is none, each call asks again, so a panel created
// before the manager can still start working later.
bool UIBuyPopup::Resolve() {
  if (!uiManager) uiManager = KVX::Core::Require(*this, UIManager::Instance(), "UIManager");
  return static_cast<bool>(uiManager);
}

void UIBuyPopup::OnCreate() {
  Resolve();
  engine::Node* self = GetNode();
  nameText = FieldAt(self, "nameTextField");
  shortDescrText = FieldAt(self, "descrTextField");
  buyButtonText = FieldAt(self, "BuyPanel/BuyButton/PriceTextField");
  upgradeButtonText = FieldAt(self, "UpgradePanel/InfoItem/UpgradeButton/tfTextfield");
}

// The first draw waits until here, after OnCreate has looked up the text fields it writes to.
void UIBuyPopup::OnBegin() {
  ShowText(MaxedOutText.Get(), pages::Text("maxed"));
  if (engine::Node* sounds = GetWorld().FindWithTag(engine::Name("Sounds")))
    interfaceSounds = sounds->Get<TorvaneInterfaceSounds>();
  UpdatePopupStatus();
}

// Dereferences uiManager, so callers must have had true from Resolve. The active page is
// preferred; the parent search serves when that page is another one or there is none. The result
// can still be null.
UITrucksPage* UIBuyPopup::Page() const {
  if (UIPage* page = uiManager->ActivePage()) {
    if (UITrucksPage* trucks = page->GetNode()->Get<UITrucksPage>()) return trucks;
  }
  return GetNode()->GetInParent<UITrucksPage>();
}

void UIBuyPopup::FillData(bool carChanged) {
  if (!Resolve()) return;
  // The steppers are cleared before the redraw, and only for a new vehicle; a redraw of the same
  // one leaves them alone.
  if (carChanged) {
    if (UITrucksPage* page = Page()) page->ClearSteppers();
  }
  UpdatePopupStatus();
}

void UIBuyPopup::UpdatePopupStatus() {
  if (!Resolve()) return;
  const UnlockingManager::SpecialCarData* data = UnlockingManager::Instance()->GetSpecialCarData(specialCarIndex);
  // Without a record for this vehicle the panel keeps what it showed before.
  if (!data) return;
  // Kept as a copy because the info button reads the vehicle's type later, outside this method.
  currSpecialCarData = *data;
  buyCarCurrency = data->currency;
  engine::Node* self = GetNode();
  pages::SetActive(self, "BuyPanel/BuyButton/Currency/coin", buyCarCurrency == CurrencyType::FirstCurrency);
  pages::SetActive(self, "BuyPanel/BuyButton/Currency/diamond", buyCarCurrency == CurrencyType::SecondCurrency);
  ShowText(nameText.Get(), TorvaneGameplay::GetCarLocalizedStr(data->type));
  ShowText(shortDescrText.Get(), TorvaneGameplay::GetCarLocalizedDescrStr(KindOf(data->type)));
  pages::SetText(self, "BuyPanel/buyTextField", pages::Text("buy_for"));
  pages::SetText(self, "UpgradePanel/tfTextLabel", pages::Text("duration"));
  if (UITrucksPage* page = Page()) page->SetupLockedPanel(*data);
  pages::SetActive(self, "BuyPanel", false);

  if (!data->locked) {
    pages::SetActive(self, "UpgradePanel", true);
    // The price is written before the bar is filled, since FillDurationBar blanks it again when
    // the level is at its maximum.
    ShowText(upgradeButtonText.Get(), pages::FormatNumber(data->upgradeCost()));
    FillDurationBar(data->level, 0, UITrucksPage::kMaxDurationLevel, false);
    pages::SetActive(self, "descrTextField2", false);
    return;
  }
  pages::SetActive(self, "UpgradePanel", false);
  ShowText(buyButtonText.Get(), pages::FormatNumber(data->cost));
  pages::SetActive(self, "descrTextField2", true);
  const PlayerPersistentData* profile = PlayerPersistentData::Instance();
  std::string offer;
  // Take a cost of 50 and unlock level 10. At level 4 the sentence offers 50 diamonds or reaching
  // level 10. At level 12 with an alternative cost of 3000 it offers 3000 coins or 50 diamonds. A
  // negative alternative cost means no coin offer, which at level 12 leaves the diamonds alone; 0
  // still counts as an offer.
  if (profile->Level() < data->unlockAtLevel || data->alternativeCost < 0) {
    // The sentence's numbers are plain decimals, unlike the button's price.
    offer = fmt::format("{} {} {}", pages::Text("buy_for"), data->cost, pages::Text("diamonds"));
    if (profile->Level() < data->unlockAtLevel) {
      offer += fmt::format(" {} {} {} {}", pages::Text("or"), pages::Text("unlock_specials_prefix"),
                           data->unlockAtLevel, pages::Text("buy_with_coins_postfix"));
    }
  } else {
    offer = fmt::format("{} {} {} {} {} {} {}", pages::Text("buy_for"), data->alternativeCost, pages::Text("coins"),
                        pages::Text("or"), pages::Text("buy_for"), data->cost, pages::Text("diamonds"));
  }
  pages::SetText(self, "descrTextField2", offer);
}

// With value 3, minimum 0, maximum 5 and six elements, 1 to 3 show full, 4 and 5 empty, and 6
// neither. `forceEmpty` ignores `value` for the drawing, so only elements up to `minValue` stay
// full; the check for the maximum still uses `value`.
void UIBuyPopup::FillDurationBar(int value, int minValue, int maxValue, bool forceEmpty) {
  engine::Node* info = GetNode()->FindChild("UpgradePanel/InfoItem");
  if (!info) return;
  engine::Node* bar = info->FindChild("Bar");
  engine::Node* button = info->FindChild("UpgradeButton");
  if (button) {
    if (UIButton* own = button->Get<UIButton>()) own->State(UIButton::StateType::Normal);
    // Nothing in this class changes upgradeCarCurrency from its default, so the coin is the icon
    // shown.
    pages::SetActive(button, "coin", upgradeCarCurrency == CurrencyType::FirstCurrency);
    pages::SetActive(button, "diamond", upgradeCarCurrency == CurrencyType::SecondCurrency);
  }
  // A missing bar counts as zero elements, which makes any value from 0 up the maximum below.
  const int elements = bar ? bar->ChildCount() : 0;
  for (int k = 1; k <= elements; ++k) {
    // Elements are found by name, counted from 1, not by child order; a gap in the numbering is
    // skipped.
    engine::Node* element = bar->FindChild(fmt::format("barElement{}", k));
    if (!element) continue;
    const bool inRange = k <= maxValue;
    const bool full = k <= minValue || (!forceEmpty && k <= value);
    pages::SetActive(element, "empty", inRange && !full);
    pages::SetActive(element, "full", inRange && full);
  }
  // The bar's own size caps the level too: with five elements, value 5 is the top even if
  // `maxValue` is 8.
  const bool atMaximum = value >= maxValue || value >= elements;
  UITextField* maxed = MaxedOutText.Get();
  if (!atMaximum) {
    // Button and "maxed" text change places together, so a button already on means there is
    // nothing to switch.
    if (button && button->ActiveSelf()) return;
    if (maxed) maxed->GetNode()->SetActive(false);
    if (button) button->SetActive(true);
    return;
  }
  ShowText(upgradeButtonText.Get(), "");
  if (button) button->SetActive(false);
  if (maxed) maxed->GetNode()->SetActive(true);
}

// The page decides about the purchase; the redraw follows whatever it did, and runs even when no
// page was found.
void UIBuyPopup::Signal_OnBuyReleased(UIButton*) {
  if (!Resolve()) return;
  if (UITrucksPage* page = Page()) page->OnBuyPressed(static_cast<int>(specialCarIndex), truckRef.Get());
  UpdatePopupStatus();
}

void UIBuyPopup::Signal_OnBuyAlternativeReleased(UIButton*) {
  if (!Resolve()) return;
  if (UITrucksPage* page = Page()) page->OnBuyAlternativePressed(static_cast<int>(specialCarIndex), truckRef.Get());
  UpdatePopupStatus();
}

void UIBuyPopup::Signal_OnUpdateReleased(UIButton*) {
  if (!Resolve()) return;
  if (UITrucksPage* page = Page()) page->OnMoreDurationPressed(static_cast<int>(specialCarIndex));
  UpdatePopupStatus();
}

void UIBuyPopup::Signal_OnInfoReleased(UIButton*) {
  if (!Resolve()) return;
  pages::Click();
  // The popup has to be opened before the front one is asked for, as the long description is
  // written into whichever popup is then in front.
  pages::OpenPopup(kSingleButtonPopup);
  if (UIPopup* front = uiManager->FrontPopup())
    pages::SetText(front->GetNode(), "content/popupTextField",
                   TorvaneGameplay::GetCarLocalizedLongDescrStr(currSpecialCarData.type));
}
