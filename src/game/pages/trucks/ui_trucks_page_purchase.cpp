/*
 * Handles the buying side of the vehicles page: it shows the right price controls, checks and
 * charges the purchase, and marks the vehicle as owned. The normal price may first go through the
 * padlock animation in BuyTruckTask, whereas the alternative price and duration upgrades are
 * charged at once. Both ways of buying end in CompletePurchase, which records ownership and saves
 * it with the payment. lockAnimPlaying is the state they share: while it is set, new vehicle
 * purchases are refused and the lock panel keeps its buttons hidden.
 */
#include "engine/scene/node.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/pages/common/page_services.h"
#include "game/pages/trucks/ui_buy_popup.h"
#include "game/pages/trucks/ui_trucks_page.h"
#include "game/progression/achievements/torvane_achievements.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/ui/shell/ui_root.h"

#include <fmt/format.h>

namespace {

using torvane::CurrencyType;
using ItemBought = PlayerPersistentData::ItemBought;

constexpr engine::Vec3 kLockPanelPosition{1.45f, 0, 0};
constexpr engine::Vec3 kBuyButtonsPosition{2.02f, 0.16f, 0};
constexpr engine::Vec3 kBarEffectScale{1.125f, 0.875f, 1};

void Show(engine::Node* node, bool visible) {
  if (node) node->SetActive(visible);
}

// The prefix is put straight before the icon's name, so it must end in a slash: "Currency/" leads
// to "Currency/coin". At most one of the two icons is shown, and a currency other than these two
// hides both.
void ShowCurrencyIcons(engine::Node* root, std::string_view prefix, CurrencyType currency) {
  pages::SetActive(root, fmt::format("{}coin", prefix), currency == CurrencyType::FirstCurrency);
  pages::SetActive(root, fmt::format("{}diamond", prefix), currency == CurrencyType::SecondCurrency);
}

}  // namespace

// Any currency other than the second opens the money tab.
void UITrucksPage::ShowNotEnough(CurrencyType currency) {
  pages::ShowNotEnough(static_cast<int>(currency == CurrencyType::SecondCurrency ? UIRoot::ShopPopupTypes::Diamonds
                                                                                 : UIRoot::ShopPopupTypes::Money));
}

// The order of the tests matters: canBeBought wins over locked, so a locked vehicle that may
// already be bought shows the buy buttons and not the padlock. A vehicle that is neither hides
// both.
void UITrucksPage::SetupLockedPanel(const SpecialCarData& data) {
  if (!uiManager) return;
  engine::Node* lock = lockItem.Get();
  engine::Node* buttons = buyButtons.Get();
  if (data.canBeBought) {
    Show(lock, false);
    Show(buttons, true);
  } else if (data.locked) {
    Show(lock, true);
    Show(buttons, false);
    // A refresh during the padlock animation must not bring the purchase button back or reset the
    // two animation nodes, so these follow lockAnimPlaying.
    Show(BuyPanelLocked.Get(), !lockAnimPlaying);
    if (!lockAnimPlaying) {
      Show(LockAnimationBump.Get(), true);
      Show(LockAnimationUnlock.Get(), false);
    }
  } else {
    Show(lock, false);
    Show(buttons, false);
  }
  if (lock) lock->SetPosition(kLockPanelPosition);
  if (buttons) buttons->SetPosition(kBuyButtonsPosition);

  // The visibility set above decides which set of prices is filled in, so this has to come after
  // it.
  if (lock && lock->ActiveSelf()) {
    pages::SetText(lock, "BuyPanelLocked/Star/tfLevelValue", std::to_string(data.unlockAtLevel));
    pages::SetText(lock, "BuyPanelLocked/PurchaseButton/tfTextfield", std::to_string(data.cost));
    ShowCurrencyIcons(lock, "BuyPanelLocked/PurchaseButton/", data.currency);
    // An alternative price of -1 is not offered.
    pages::SetActive(lock, "PurchaseButtonCoins", data.alternativeCost >= 0);
    pages::SetText(lock, "PurchaseButtonCoins/tfTextfield", pages::FormatNumber(data.alternativeCost));
  } else if (buttons && buttons->ActiveSelf()) {
    if (engine::Node* alternative = buyAlternative.Get()) {
      alternative->SetActive(data.alternativeCost >= 0);
      pages::SetText(alternative, "PriceTextField", pages::FormatNumber(data.alternativeCost));
      ShowCurrencyIcons(alternative, "Currency/", data.alternativeCurrency);
    }
    if (engine::Node* normal = buyNormal.Get()) {
      pages::SetText(normal, "PriceTextField", pages::FormatNumber(data.cost));
      ShowCurrencyIcons(normal, "Currency/", data.currency);
    }
  }
}

// Checks ownership and money before anything moves on screen. With the padlock showing, the charge
// waits for its animation; otherwise the vehicle is unlocked immediately. The price is fixed here
// and passed along.
void UITrucksPage::OnBuyPressed(int carType, engine::Node* truckRef) {
  if (!uiManager) return;
  pages::Click();
  // The padlock is opening for a purchase already under way: that one pays.
  if (lockAnimPlaying) return;
  const SpecialCarData* data = UnlockingManager::Instance()->GetSpecialCarData(static_cast<TrasformType>(carType));
  if (!data || !data->locked) return;
  if (!PlayerPersistentData::Instance()->CanAfford(data->currency, static_cast<float>(data->cost))) {
    ShowNotEnough(data->currency);
    return;
  }
  engine::Node* lock = lockItem.Get();
  Show(BuyPanelLocked.Get(), false);
  if (lock && lock->ActiveSelf()) {
    StartRoutine(BuyTruckTask(carType, data->cost, truckRef), engine::Name("BuyTruckTask"));
  } else {
    UnlockTruckInternal(carType, data->cost, truckRef);
  }
}

// Plays the padlock and charges at the end. The truck is held as a Ref because the carousel's
// copies can be destroyed during the wait. The flag is cleared before UnlockTruckInternal, so that
// the SetupLockedPanel call made there, or by RestoreLockPanel after a refusal, sees the animation
// as finished.
engine::Routine UITrucksPage::BuyTruckTask(int carType, int carCost, engine::Ref<engine::Node> truckRef) {
  lockAnimPlaying = true;
  pages::ReplayAnimation(LockAnimationUnlock.Get());
  co_await engine::EndOfFrame();
  Show(LockAnimationBump.Get(), false);
  co_await engine::Seconds(kUnlockAnimationSeconds);
  lockAnimPlaying = false;
  if (!UnlockTruckInternal(carType, carCost, truckRef.Get())) RestoreLockPanel();
}

// Puts the panel back after a purchase that did not go through. It uses the current selection and
// not the vehicle being bought, since the player may have moved the carousel meanwhile. When the
// page is already hidden, the final refresh is skipped.
void UITrucksPage::RestoreLockPanel() {
  Show(LockAnimationUnlock.Get(), false);
  Show(LockAnimationBump.Get(), true);
  Show(BuyPanelLocked.Get(), true);
  const SpecialCarData* data =
      UnlockingManager::Instance()->GetSpecialCarData(static_cast<TrasformType>(currentSpecialCarSelected));
  if (data && GetNode()->ActiveInHierarchy()) SetupLockedPanel(*data);
}

bool UITrucksPage::UnlockTruckInternal(int carType, int carCost, engine::Node* truckRef) {
  SpecialCarData* data = UnlockingManager::Instance()->GetSpecialCarData(static_cast<TrasformType>(carType));
  // Also stops a second payment for a vehicle that became owned during the animation; the false
  // result makes BuyTruckTask restore the panel.
  if (!data || !data->locked) return false;
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  // Checked again now: the padlock took a while, and another purchase may have spent the money meanwhile.
  if (!profile->CanAfford(data->currency, static_cast<float>(carCost))) {
    ShowNotEnough(data->currency);
    return false;
  }
  profile->BuyItem(data->currency, static_cast<float>(carCost),
                   {.showPopup = true,
                    .titleText = pages::Text("popup_amazing"),
                    .descriptionText = pages::Text("popup_unlocked_special"),
                    .itemBougth = ItemBought::SpecialUnlock,
                    .itemName = TorvaneGameplay::GetCarLocalizedStr(data->type)});
  // Ownership is recorded first, so that SetupLockedPanel and the popup's status update work from
  // the new state.
  CompletePurchase(*data, carType, truckRef);
  SetupLockedPanel(*data);
  if (engine::Node* node = panel.Get()) node->Send(engine::Name("UpdatePopupStatus"), {}, true);
  return true;
}

// Last part of both purchase paths. Callers must have taken the payment already, as nothing is
// charged or checked here.
void UITrucksPage::CompletePurchase(const SpecialCarData& data, int carType, engine::Node* truckRef) {
  UnlockingManager::Instance()->BuySpecialCar(data.type);
  // The vehicle and the price are flushed together: a crash now keeps both or neither.
  PlayerPersistentData::Instance()->Save(true);
  FillCarInfo();
  // Dresses the truck again with locked set to false, which gives the fire truck its own light bar
  // instead of the grey one.
  ActivatePlayer(truckRef, false, carType, false);
  TorvaneAchievements::Notify(torvane::AchievementType::BUY_SPECIAL_VEHICLE, 1);
}

void UITrucksPage::OnBuyAlternativePressed(int carType, engine::Node* truckRef) {
  if (!uiManager) return;
  pages::Click();
  if (lockAnimPlaying) return;
  SpecialCarData* data = UnlockingManager::Instance()->GetSpecialCarData(static_cast<TrasformType>(carType));
  // A negative alternative price means the offer does not exist, so it is refused before it could
  // reach BuyItem as a negative amount.
  if (!data || !data->locked || data->alternativeCost < 0) return;
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  const float price = static_cast<float>(data->alternativeCost);
  if (!profile->CanAfford(data->alternativeCurrency, price)) {
    ShowNotEnough(data->alternativeCurrency);
    return;
  }
  profile->BuyItem(data->alternativeCurrency, price,
                   {.showPopup = true,
                    .titleText = pages::Text("popup_amazing"),
                    .descriptionText = pages::Text("popup_unlocked_special"),
                    .itemBougth = ItemBought::SpecialUnlock,
                    .itemName = TorvaneGameplay::GetCarLocalizedStr(data->type)});
  CompletePurchase(*data, carType, truckRef);
}

void UITrucksPage::OnMoreDurationPressed(int carType) {
  if (!uiManager) return;
  pages::Click();
  SpecialCarData* data = UnlockingManager::Instance()->GetSpecialCarData(static_cast<TrasformType>(carType));
  // Levels stop at 10: a vehicle at level 10, or one still locked, cannot be upgraded.
  if (!data || data->locked || data->level >= kMaxDurationLevel) return;
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  // Read before the upgrade, because the price belongs to the present level.
  const int price = data->upgradeCost();
  if (!profile->CanAfford(CurrencyType::FirstCurrency, static_cast<float>(price))) {
    ShowNotEnough(CurrencyType::FirstCurrency);
    return;
  }
  if (engine::Node* info = InfoItem.Get()) {
    // The effect plays on the segment about to be filled: at level 3 that is barElement4. A bar
    // without that segment skips the effect and its sound, but the upgrade still goes ahead.
    if (engine::Node* segment = info->FindChild(fmt::format("Bar/barElement{}", data->level + 1)))
      PlayBarElementEffectTrucks(segment->Position());
  }
  // Kept because data points at the manager's entry and is read again after the upgrade. The
  // achievement is thus reported on the step from 9 to 10 alone.
  const int oldLevel = data->level;
  profile->BuyItem(CurrencyType::FirstCurrency, static_cast<float>(price), {});
  UnlockingManager::Instance()->UpgradeSpecialCarLevel(data->type);
  profile->Save(true);
  FillCarInfo();
  if (oldLevel == kMaxDurationLevel - 1 && data->level == kMaxDurationLevel)
    TorvaneAchievements::Notify(torvane::AchievementType::MAX_OUT_SPECIAL_VEHICLE, 1);
}

// The effect hangs from a holder node that is destroyed after one second, taking the effect with
// it. The list keeps a Ref to the holder, so the effect can also be removed earlier.
void UITrucksPage::PlayBarElementEffectTrucks(const engine::Vec3& position) {
  if (interfaceSounds) interfaceSounds->PlayUnlockSound();
  engine::World& world = GetWorld();
  engine::Node* holder = world.CreateNode("BarAnim");
  holder->SetName(fmt::format("BarAnim{}", holder->Id().slot));
  holder->SetPosition(position);
  if (barEffectRef) {
    if (engine::Node* effect = world.Instantiate(*barEffectRef, holder)) {
      effect->SetPosition(position);
      effect->SetRotation(engine::Quat(1, 0, 0, 0));
    }
  }
  holder->SetLocalScale(kBarEffectScale);
  m_kElementsEffects.emplace_back(holder);
  world.Destroy(holder, kBarEffectSeconds);
}

void UITrucksPage::ClearSteppers() {
  // Holders that have already timed out resolve to null and are skipped.
  for (const engine::Ref<engine::Node>& effect : m_kElementsEffects) {
    if (engine::Node* node = effect.Get()) GetWorld().DestroyNow(node);
  }
}

void UITrucksPage::DestroyBarElements() {
  // The id starts at -1, so the first call just remembers the selection. After that, live effects
  // are destroyed when the selection differs: going from vehicle 1 to 2 removes them, while
  // selecting 2 again leaves them running.
  if (m_eOldCarID != -1 && m_eOldCarID != currentSpecialCarSelected) {
    std::erase_if(m_kElementsEffects, [&](const engine::Ref<engine::Node>& effect) {
      if (engine::Node* node = effect.Get()) {
        GetWorld().DestroyNow(node);
        return false;
      }
      return true;
    });
  }
  m_eOldCarID = currentSpecialCarSelected;
}
