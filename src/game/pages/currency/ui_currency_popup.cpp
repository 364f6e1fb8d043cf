/*
 * Fills the rows of the currency shop for the coins or the fuel tab and carries out what is bought
 * there. The configuration's tables are read once into arrays, Initialize shows one tab from them,
 * and a pressed button is traced back to its row index, which picks quantity and price from the
 * same arrays. Initialize also sets the tab that decides how a press is understood, so it has to
 * run before the first one. A purchase checks the balance, changes the profile, saves and then
 * opens the feedback popup.
 */
#include "game/pages/currency/ui_currency_popup.h"

#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/config/fuel/torvane_fuel_manager.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/core/collaborators.h"
#include "game/core/prefs/encrypted_player_prefs.h"
#include "game/pages/common/page_services.h"
#include "game/pages/currency/ui_currency_shop_item.h"
#include "game/services/admob_control.h"
#include "game/services/torvane_coins_service.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/manager/ui_popup.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/shell/ui_root.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

TORVANE_REGISTER(UICurrencyPopup);

namespace {

using torvane::CurrencyType;
using torvane::ShopPopupTypes;

// Shops list their rows cheapest first; the popup shows the dearest first.
template <class Quantity, class Price>
void ReadRowsReversed(const std::vector<std::array<int, 2>>& rows, std::array<Quantity, UICurrencyPopup::kItemCount>& q,
                      std::array<Price, UICurrencyPopup::kItemCount>& p) {
  // Reverses within the rows that fit: prices 1, 5, 9 become 9, 5, 1, but with too many rows the
  // surplus at the end is dropped first, so the dearest ones are missing. With fewer rows than
  // slots the remaining slots keep their former values.
  const int count = std::min<int>(static_cast<int>(rows.size()), UICurrencyPopup::kItemCount);
  if (static_cast<int>(rows.size()) > UICurrencyPopup::kItemCount)
    engine::Log::Warning("UICurrencyPopup: a shop has {} rows; the first {} are shown", rows.size(),
                         UICurrencyPopup::kItemCount);
  for (int i = 0; i < count; ++i) {
    const std::array<int, 2>& row = rows[static_cast<size_t>(count - 1 - i)];
    q[static_cast<size_t>(i)] = row[0];
    p[static_cast<size_t>(i)] = static_cast<Price>(row[1]);
  }
}

}  // namespace

// The handler names are what other objects send: the currency bar opens a tab by sending
// "Initialize" with the tab to the popup. Renaming one here means renaming it at its senders too.
void UICurrencyPopup::Describe(engine::TypeInfo<UICurrencyPopup>& type) {
  type.Field("tempMoneyQuantity", &UICurrencyPopup::tempMoneyQuantity)
      .Field("tempFuelQuantity", &UICurrencyPopup::tempFuelQuantity)
      .Field("tempMoneyPrice", &UICurrencyPopup::tempMoneyPrice)
      .Field("tempFuelPrice", &UICurrencyPopup::tempFuelPrice)
      .Field("interfaceSounds", &UICurrencyPopup::interfaceSounds)
      .Field("freeMoneyIcons", &UICurrencyPopup::freeMoneyIcons)
      .Handler("Initialize", &UICurrencyPopup::Initialize)
      .Handler("Signal_OnAddCurrencyRelease", &UICurrencyPopup::Signal_OnAddCurrencyRelease)
      .Handler("OnExitCurrencyPopup", &UICurrencyPopup::OnExitCurrencyPopup)
      .Handler("RefreshVideoButton", &UICurrencyPopup::RefreshVideoButton)
      .Handler("Signal_OnShow", &UICurrencyPopup::Signal_OnShow)
      .Handler("Signal_OnHide", &UICurrencyPopup::Signal_OnHide);
}

void UICurrencyPopup::OnCreate() {
  if (!interfaceSounds) {
    if (engine::Node* sounds = GetWorld().FindWithTag(engine::Name("Sounds")))
      interfaceSounds = sounds->Get<TorvaneInterfaceSounds>();
  }
  // The nodes count from 1 and the array from 0, so "ShopItem1" is items[0]. A node that is not
  // found leaves its slot empty, and code that uses a slot has to check it first.
  for (int i = 0; i < kItemCount; ++i) {
    engine::Node* item = GetNode()->FindChild(fmt::format("content/ShopItem{}", i + 1));
    items[static_cast<size_t>(i)] = item ? item->Get<UICurrencyShopItem>() : nullptr;
  }
  // Read before the required collaborators are checked, because Initialize can fill the rows
  // without them.
  ReadTables();
  KVX::Core::Requirements required(*this);
  UIManager* ui = required(UIManager::Instance(), "UIManager");
  TorvaneUITransitionManager* pageChanges =
      required(TorvaneUITransitionManager::Instance(), "TorvaneUITransitionManager on the object \"UI\"");
  // When this returns early, uiManager stays empty, and the press, feedback and exit methods give
  // up at their first check.
  if (!required.Complete()) return;
  uiManager = ui;
  transitions = pageChanges;
  transitions->InitializeBackground(GetNode()->FindChild("background/bg_black_gradient"));
}

void UICurrencyPopup::ReadTables() {
  const TorvaneDataLoader* config = TorvaneDataLoader::Existing();
  // Without a configuration the four arrays keep the values they already hold.
  if (!config) return;
  ReadRowsReversed(config->GetShopData(ShopPopupTypes::Money), tempMoneyQuantity, tempMoneyPrice);
  ReadRowsReversed(config->GetShopData(ShopPopupTypes::Fuel), tempFuelQuantity, tempFuelPrice);
}

// Fills the popup again with the tab shown last. The currency bar sends Initialize after pushing
// the popup, so a tab asked for there replaces this one.
void UICurrencyPopup::OnEnable() {
  if (lastPopupType != ShopPopupTypes::None) Initialize(lastPopupType);
}

// How many percent more a row gives than its price would buy at the reference rate, rounded up. At
// a rate of 100 and a price of 5 the base is 500, so a quantity of 750 gives 50. A row below the
// rate gives a negative number.
int UICurrencyPopup::Bonus(int quantity, float price, float referenceRate) {
  const float base = referenceRate * price;
  // Written as a negated comparison so that NaN is caught as well as zero and negative values; the
  // division below needs a positive base.
  if (!(base > 0) || !std::isfinite(base)) return 0;
  return static_cast<int>(std::ceil((static_cast<float>(quantity) - base) / base * 100.0f));
}

void UICurrencyPopup::Initialize(ShopPopupTypes tab) {
  // Only coins and fuel have a tab: a lack of diamonds, or no tab at all, shows the tab shown last.
  if (tab != ShopPopupTypes::Money && tab != ShopPopupTypes::Fuel)
    tab = lastPopupType == ShopPopupTypes::Fuel ? ShopPopupTypes::Fuel : ShopPopupTypes::Money;
  // The last tab is what OnEnable and the fallback above return to, while the current tab tells a
  // button press which table to use.
  lastPopupType = tab;
  currentPopupType = tab;
  const bool fuelTab = tab == ShopPopupTypes::Fuel;
  const std::array<int, kItemCount>& quantity = fuelTab ? tempFuelQuantity : tempMoneyQuantity;
  const std::array<float, kItemCount>& price = fuelTab ? tempFuelPrice : tempMoneyPrice;
  pages::SetText(GetNode(), "content/Title", pages::Text(fuelTab ? "shop_fuel_title" : "shop_coins_title"));
  // The fifth slot sets the rate the other rows are measured against: 500 for a price of 5 gives
  // 100 per unit. A price of zero makes the rate 0, and Bonus then returns 0 for each row.
  const float rate = price[4] > 0 ? static_cast<float>(quantity[4]) / price[4] : 0;

  for (int i = 0; i < kItemCount; ++i) {
    UICurrencyShopItem* item = items[static_cast<size_t>(i)].Get();
    if (!item) continue;
    const size_t k = static_cast<size_t>(i);
    // A slot without a quantity is hidden. This holds for the free coins row too: its table
    // quantity must be positive for it to show, although the reward written on it comes from
    // elsewhere.
    const bool shown = quantity[k] > 0;
    item->GetNode()->SetActive(shown);
    // The same row objects serve both tabs, so the marks of the tab shown before are cleared
    // first, on hidden rows as well.
    item->ActivateBestTag(false);
    item->ActivateSpecialOffer(false);
    item->SetItemType(tab);
    // On the fuel tab the last slot sells the fuel freeze instead of an amount of fuel.
    if (fuelTab && i == kItemCount - 1) item->SetItemType(ShopPopupTypes::FuelFreeze);
    const int bonus = Bonus(quantity[k], price[k], rate);
    for (const engine::Ref<engine::Node>& icon : freeMoneyIcons) {
      if (icon) icon->SetActive(false);
    }
    if (!shown) continue;

    const bool freeCoins = !fuelTab && i == freeCoinsIndex;
    item->SetType(currentPopupType, !freeCoins);
    item->EnableButton();
    if (fuelTab) {
      item->SetTypeText(std::to_string(quantity[k]), pages::ShortNumber(price[k]), ShopPopupTypes::Fuel,
                        static_cast<float>(bonus));
    } else if (freeCoins) {
      // The coins service pays the video, so its reward is the one shown; the configuration's until it exists.
      const TorvaneDataLoader* config = TorvaneDataLoader::Existing();
      const TorvaneCoinsService* coins = TorvaneCoinsService::Instance();
      const int reward = coins                                    ? coins->FreeCoinsReward()
                         : config && config->GetVideoAdSettings() ? config->GetVideoAdSettings()->coinsRewardForVideo
                                                                  : 0;
      item->SetTypeText(std::to_string(reward), pages::Text("btFreeCoins"), ShopPopupTypes::Money, 0);
      item->EnableButton();
      if (freeMoneyIcons[0]) freeMoneyIcons[0]->SetActive(true);
      if (freeMoneyIcons[1]) freeMoneyIcons[1]->SetActive(false);
    } else {
      item->SetTypeText(std::to_string(quantity[k]), pages::ShortNumber(price[k]), ShopPopupTypes::Money,
                        static_cast<float>(bonus));
    }
  }

  const TorvaneDataLoader* config = TorvaneDataLoader::Existing();
  if (!config) return;
  const ShopOffers& offers = config->GetOffersData(tab);
  // Offers name rows from 1 in the order shown, after the reversal: number 1 is items[0], the
  // dearest row. A number outside the range, or one whose slot is empty, is skipped.
  auto itemNumbered = [this](int number) -> UICurrencyShopItem* {
    if (number < 1 || number > kItemCount) return nullptr;
    return items[static_cast<size_t>(number - 1)].Get();
  };
  // The tags are set after the row loop because that loop clears them.
  for (int number : offers.specialOffers) {
    if (UICurrencyShopItem* item = itemNumbered(number)) item->ActivateSpecialOffer(true);
  }
  for (int number : offers.bestOffers) {
    if (UICurrencyShopItem* item = itemNumbered(number)) item->ActivateBestTag(true);
  }
}

int UICurrencyPopup::IndexOf(const UICurrencyShopItem* item) const {
  for (int i = 0; i < kItemCount; ++i) {
    // The check on item matters: an empty slot also yields null, so a null item would otherwise
    // match it and return a valid index.
    if (item && items[static_cast<size_t>(i)].Get() == item) return i;
  }
  return -1;
}

void UICurrencyPopup::Signal_OnAddCurrencyRelease(UIButton* button) {
  if (!uiManager) return;
  pages::Click();
  // The button must be a direct child of the row's node. With any other parent no index is found,
  // and the press does nothing beyond its click sound.
  engine::Node* parent = button ? button->GetNode()->Parent() : nullptr;
  UICurrencyShopItem* item = parent ? parent->Get<UICurrencyShopItem>() : nullptr;
  const int index = IndexOf(item);
  if (index < 0) return;
  if (currentPopupType == ShopPopupTypes::Money) {
    if (index == freeCoinsIndex) {
      // The video's coins come from the ad wrapper once the game is back in front.
      if (AdmobControl* ads = AdmobControl::s_Instance()) ads->ShowRewardVideo(TypeRewardVideo::PlusCoin);
    } else {
      BuyCoins(index);
    }
  } else if (item->GetNode()->GetName() == "ShopItem6") {
    // The freeze row is told apart by its node's name, not by its index; renamed, it would be sold
    // as plain fuel.
    BuyFreeze(index);
  } else {
    BuyFuel(index);
  }
  // Runs after a refused purchase as well as a completed one. The message makes the currency bar
  // redraw its fuel cells at once.
  if (UIRoot* root = UIRoot::Instance()) {
    root->UpdateCurrenciesItem();
    if (engine::Node* bar = root->UICurrenciesGO.Get()) bar->Send(engine::Name("SetFuelValue"));
  }
}

void UICurrencyPopup::BuyCoins(int index) {
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  const size_t k = static_cast<size_t>(index);
  const float price = tempMoneyPrice[k];
  // Coins are paid for with the second currency, so a shortage is reported as one of diamonds and
  // nothing has been changed yet.
  if (!profile->CanAfford(CurrencyType::SecondCurrency, price)) {
    pages::ShowNotEnough(static_cast<int>(ShopPopupTypes::Diamonds));
    return;
  }
  {
    // Each increment saves: held, the coins and the diamonds that pay for them are written by one flush, so that a
    // crash between the two cannot keep the coins unpaid.
    EncryptedPlayerPrefs::SaveHold hold;
    profile->IncrementCurrency(CurrencyType::FirstCurrency, static_cast<float>(tempMoneyQuantity[k]));
    // Takes whole units only: a price of 5 removes 5, and 4.5 would remove 4.
    profile->IncrementCurrency(CurrencyType::SecondCurrency, -std::trunc(price));
  }
  // Stands outside the braces above, so the hold has already ended when this save is asked for.
  profile->Save(true);
  ShowFeedbackPopup(pages::FormatNumber(tempMoneyQuantity[k]) + " " + pages::Text("coins"));
}

void UICurrencyPopup::BuyFuel(int index) {
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  TorvaneFuelManager* fuel = TorvaneFuelManager::Instance();
  const size_t k = static_cast<size_t>(index);
  // Cut to a whole number once, so the balance check and the charge use the same price.
  const int price = static_cast<int>(tempFuelPrice[k]);
  // A missing fuel manager ends in the same popup as a lack of diamonds, before anything is
  // charged.
  if (!fuel || !profile->CanAfford(CurrencyType::SecondCurrency, static_cast<float>(price))) {
    pages::ShowNotEnough(static_cast<int>(ShopPopupTypes::Diamonds));
    return;
  }
  // Adds to the fuel there is, with no cap applied here: 3 plus 5 asks for 8, and the bar has a
  // label for fuel above its cells.
  fuel->SetFuel(fuel->Fuel() + tempFuelQuantity[k]);
  profile->BuyItem(CurrencyType::SecondCurrency, static_cast<float>(price), {});
  // Saved at once, fuel and diamonds together, so that a crash cannot keep one without the other.
  profile->Save(true);
  ShowFeedbackPopup(pages::FormatNumber(tempFuelQuantity[k]) + " " + pages::Text("fuel"));
}

// Uses only the row's price. The quantity in the table has no effect on the freeze, but it must be
// positive for Initialize to show the row.
void UICurrencyPopup::BuyFreeze(int index) {
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  TorvaneFuelManager* fuel = TorvaneFuelManager::Instance();
  const int price = static_cast<int>(tempFuelPrice[static_cast<size_t>(index)]);
  if (!fuel || !profile->CanAfford(CurrencyType::SecondCurrency, static_cast<float>(price))) {
    pages::ShowNotEnough(static_cast<int>(ShopPopupTypes::Diamonds));
    return;
  }
  fuel->StartFuelFreeze();
  profile->BuyItem(CurrencyType::SecondCurrency, static_cast<float>(price), {});
  profile->Save(true);
  // Writes the row again as a freeze, with no quantity and its price as the label.
  if (UICurrencyShopItem* item = items[static_cast<size_t>(index)].Get()) {
    item->SetItemType(ShopPopupTypes::FuelFreeze);
    item->SetTypeText("", pages::FormatNumber(price), ShopPopupTypes::FuelFreeze, 0);
  }
  ShowFeedbackPopup(pages::Text("fuel_freeze"));
}

void UICurrencyPopup::ShowFeedbackPopup(const std::string& text) {
  if (!uiManager) return;
  transitions->OpenPopup(kSingleButtonPopup);
  // The text goes to whichever popup is in front after the call above, so the opened popup has to
  // be on the stack by the time that call returns.
  UIPopup* front = uiManager->FrontPopup();
  if (!front) return;
  pages::SetText(front->GetNode(), "content/popupTextField", pages::Text("you_bought") + " " + text);
  pages::SetActive(front->GetNode(), "content/OkButton", true);
}

void UICurrencyPopup::OnExitCurrencyPopup() {
  if (!uiManager) return;
  // The flag is cleared before the pop, while the shop is still the front popup; afterwards this
  // would reach the popup beneath it.
  if (UIPopup* front = uiManager->FrontPopup()) front->pausesGame = false;
  uiManager->PopPopup();
  // Sent after the pop, so that listeners are told once the closing has been asked for.
  uiManager->GetNode()->Broadcast(engine::Name("OnCurrencyPopupClosed"));
}

void UICurrencyPopup::RefreshVideoButton() {
  UICurrencyShopItem* item = items[freeCoinsIndex].Get();
  if (!item) return;
  if (TorvaneCoinsService::IsVideoAdAvailable()) {
    // Initialize enables the button of each row it shows, so a disabled state set here lasts only
    // until the tab is filled again.
    item->EnableButton();
  } else {
    item->DisableButton();
  }
}

// Does nothing, but Describe registers both of these by name, so they must stay as long as those
// entries do.
void UICurrencyPopup::Signal_OnShow(UIPopup*) {}
void UICurrencyPopup::Signal_OnHide(UIPopup*) {}
