/*
 * Sells cars, stat upgrades and parking lots, and opens cars and lots that the player's level has
 * reached. A sale checks CanAfford, charges through BuyItem, changes the record, then saves and
 * refreshes the panel with FillCarInfo. The level checks charge nothing: they change the locks,
 * move the page to the set concerned and raise a flag for the popup methods to lower. All of them
 * work on the selected car or on currentSetIndex, so a change of selection changes what is sold.
 */
#include "game/pages/garage/ui_garage_page.h"

// The garage page's purchases: cars, their upgrades and the parking lots, bought or unlocked by level, and the
// popups that announce them.

#include "engine/scene/node.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/config/economy/torvane_economy.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/pages/common/page_services.h"
#include "game/pages/garage/ui_garage_page_internal.h"
#include "game/pages/popups/ui_buy_feedback_popup.h"
#include "game/progression/achievements/torvane_achievements.h"
#include "game/run/player/player_game_data.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/input/ui_toggle_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/shell/page_names.h"

#include <algorithm>

using namespace garage_detail;

// ---- cars and upgrades ----

void UIGaragePage::ClearSteppers() {
  for (const engine::Ref<engine::Node>& effect : elementsEffects) {
    // Each effect also has a one-second timer of its own, so some references may already be empty
    // by now.
    if (engine::Node* node = effect.Get()) node->GetWorld().Destroy(node);
  }
  elementsEffects.clear();
  oldCarId = CarId::None;
}

void UIGaragePage::SaveCarsAndProfile() {
  // The cars first: a save of the profile alone keeps the coins spent but not what they bought.
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  profile->SaveCars();
  profile->Save(true);
}

void UIGaragePage::Signal_OnStatButtonPressed(UIButton* button) {
  pages::Click();
  if (!button) return;
  int stat = -1;
  for (int i = 0; i < 4; ++i) {
    // The pressed button is told apart by its parent: the stat row holding it gives the index. A
    // button outside the four rows leaves stat at -1 and buys nothing.
    if (infoBars[static_cast<size_t>(i)].Get() == button->GetNode()->Parent()) stat = i;
  }
  PlayerData* record = SelectedRecord();
  if (stat < 0 || !record) return;
  // The button is the only guard the rules give; it is tested again here so that no tap buys past it.
  if (button->State() == UIButton::StateType::Disabled || !record->owned) return;
  const auto [minValue, maxValue] = StatRange(SelectedGameData(), stat);
  (void)minValue;
  // A full stat stops here, before any price is asked. Without game data StatRange gives 0 to 10,
  // so the limit is then 10.
  if (StatOf(*record, stat) >= maxValue) return;
  const TorvaneEconomy* economy = TorvaneEconomy::Instance();
  const int price = economy ? economy->GetCarUpgradeCost(*record, kStatCostKeys[static_cast<size_t>(stat)]) : 0;
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  if (profile->CanAfford(CurrencyType::FirstCurrency, static_cast<float>(price))) {
    engine::Node* row = infoBars[static_cast<size_t>(stat)].Get();
    // Bar elements count from 1, so a stat of 4 lights up "barElement5". The path has to be built
    // before the stat is raised below. If the element is missing, only the sound and the effect
    // are skipped.
    const std::string elementPath = "Bar/barElement" + std::to_string(StatOf(*record, stat) + 1);
    if (engine::Node* element = pages::Find(row, elementPath)) {
      if (TorvaneInterfaceSounds* sounds = interfaceSounds.Get()) sounds->PlayUnlockSound();
      if (engine::Node* effect = upgradeEffect.Get()) {
        engine::Node* copy = GetWorld().Clone(*effect, effect->Parent());
        if (copy) {
          copy->SetActive(true);
          copy->SetPosition(element->Position());
          // Kept so that ClearSteppers can remove the effect before its second is over.
          elementsEffects.emplace_back(copy);
          GetWorld().Destroy(copy, 1.0f);
        }
      }
    }
    profile->BuyItem(CurrencyType::FirstCurrency, static_cast<float>(price), {});
    ++StatRef(*record, stat);
    const PlayerGameData* game = SelectedGameData();
    bool maxed = true;
    // Tested after the raise, so the upgrade that fills the last stat is the one that reports.
    // With limits of 10, going from 10, 10, 10, 9 to four tens notifies. It cannot repeat, because
    // later presses return at the maximum check.
    for (int i = 0; i < 4; ++i) maxed = maxed && StatOf(*record, i) >= StatRange(game, i).second;
    if (maxed) TorvaneAchievements::Notify(torvane::AchievementType::MAX_OUT_CAR, 1);
  } else {
    pages::ShowNotEnough(0);
  }
  SaveCarsAndProfile();
  FillCarInfo(false);
}

void UIGaragePage::Signal_OnBuyAllUpgradesReleased(UIButton*) {
  PlayerData* record = SelectedRecord();
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  if (!record || !record->owned) return;
  // allUpgradesCost is not worked out here, so it must already match the selected car when this
  // handler runs.
  if (!profile->CanAfford(CurrencyType::FirstCurrency, static_cast<float>(allUpgradesCost))) {
    pages::ShowNotEnough(0);
    return;
  }
  profile->BuyItem(CurrencyType::FirstCurrency, static_cast<float>(allUpgradesCost), {});
  const PlayerGameData* game = SelectedGameData();
  // Sets every stat to the top of its own range, whatever it was before. StatRef returns a
  // reference, so this writes into the record that is saved next.
  for (int i = 0; i < 4; ++i) StatRef(*record, i) = StatRange(game, i).second;
  SaveCarsAndProfile();
  FillCarInfo(false);
}

void UIGaragePage::Signal_OnBuyCarButtonPressed(UIButton* button) {
  PlayerData* record = SelectedRecord();
  // Nothing is sold in a set that is locked or only announced.
  if (!record || record->owned || lockAnimPlaying || SetUnavailable()) return;
  // Read before the star is hidden further down, as afterwards it would no longer be active in the
  // hierarchy and the animation would never play.
  const bool withAnimation = record->locked && StarObject && StarObject->ActiveInHierarchy();
  CurrencyType currency = record->currency;
  int price = record->cost;
  // A button with "Coins" in its name pays the alternative cost in the first currency. Any other
  // button, or null, pays the car's main price.
  if (button && button->GetNode()->GetName().find("Coins") != std::string::npos) {
    currency = CurrencyType::FirstCurrency;
    price = record->alternativeCost;
  }
  // A negative price means the car is not offered this way. A price of 0 goes through.
  if (price < 0) return;
  if (!PlayerPersistentData::Instance()->CanAfford(currency, static_cast<float>(price))) {
    pages::ShowNotEnoughReally(Shop(currency));
    return;
  }
  if (engine::Node* locked = purchaseCarLocked.Get()) pages::SetActive(locked, "PurchaseButton", false);
  if (button && button->GetNode()->Parent()) pages::SetActive(button->GetNode()->Parent(), "tfBuyLabel", false);
  if (engine::Node* star = StarObject.Get()) star->SetActive(false);
  if (withAnimation) {
    // Currency, price and car id are handed over as they are now, so moving the carousel during
    // the animation does not change which car is bought or what it costs.
    StartRoutine(LockAnimTask(currency, price, record->carId), "LockAnimTask");
  } else {
    UnlockCarInternal(currency, price, record->carId);
  }
}

void UIGaragePage::Signal_OnBuyAlternativeCarButtonPressed(UIButton*) {
  PlayerData* record = SelectedRecord();
  // The alternative offer uses the record's own currency and goes straight to the purchase without
  // the lock animation. A negative alternative cost means there is no such offer.
  if (!record || record->owned || lockAnimPlaying || record->alternativeCost < 0 || SetUnavailable()) return;
  if (!PlayerPersistentData::Instance()->CanAfford(record->alternativeCurrency,
                                                   static_cast<float>(record->alternativeCost))) {
    pages::ShowNotEnoughReally(Shop(record->alternativeCurrency));
    return;
  }
  UnlockCarInternal(record->alternativeCurrency, record->alternativeCost, record->carId);
}

engine::Routine UIGaragePage::LockAnimTask(CurrencyType currency, int cost, CarId carId) {
  // Both buy handlers refuse while this is set, so a second tap during the animation cannot start
  // another purchase. Nothing has been charged yet at this point.
  lockAnimPlaying = true;
  pages::ReplayAnimation(LockAnimationUnlock.Get());
  co_await engine::EndOfFrame();
  if (engine::Node* bump = LockAnimationBump.Get()) bump->SetActive(false);
  co_await engine::Seconds(1.5f);
  // Lowered before the purchase, so the buy buttons answer again whether UnlockCarInternal
  // succeeds or refuses.
  lockAnimPlaying = false;
  UnlockCarInternal(currency, cost, carId);
}

void UIGaragePage::UnlockCarInternal(CurrencyType currency, int cost, CarId carId) {
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  PlayerData* record = profile->GetPlayerData(carId);
  // Tested again when charging: another purchase may have spent the money meanwhile, or bought the car.
  if (!record || record->owned || !profile->CanAfford(currency, static_cast<float>(cost))) {
    FillCarInfo(false);
    // A car that is already owned ends quietly. The notice is only for a car still unowned that
    // the player can no longer pay for.
    if (record && !record->owned) pages::ShowNotEnoughReally(Shop(currency));
    return;
  }
  profile->BuyItem(currency, static_cast<float>(cost),
                   {.showPopup = true,
                    .titleText = pages::Text("popup_amazing"),
                    .descriptionText = pages::Text("popup_unlocked_car"),
                    .itemBougth = PlayerPersistentData::ItemBought::Car});
  // The record changes after the charge and before the save, so one SaveCarsAndProfile stores the
  // car and the money spent together.
  record->BuyCar();
  SaveCarsAndProfile();
  FillCarInfo(false);
  TorvaneAchievements::Notify(torvane::AchievementType::BUY_CAR, 1);
  int owned = 0;
  for (int i = 0; i < kCarsPerSet; ++i) {
    const PlayerData* each = profile->GetPlayerData(CarIdOf(currentSetIndex, i));
    // A car locked by the daily rule does not count even if owned. With five cars a set, four
    // owned and a fifth owned but still locked gives 4, and the achievement waits.
    if (each && each->owned && !each->lockedByDaily) ++owned;
  }
  if (owned == kCarsPerSet) TorvaneAchievements::Notify(torvane::AchievementType::ALL_SCENARIO_CARS, 1);
}

// Reaching the level makes a car buyable but does not give it to the player. Cleared locks keep a
// car from being announced twice, and if several sets have news, the page ends on the last of
// them.
void UIGaragePage::UnlockCarsByXP() {
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  bool unlocked = false;
  for (int set = 0; set < kSetCount; ++set) {
    for (int i = 0; i < kCarsPerSet; ++i) {
      PlayerData* record = profile->GetPlayerData(CarIdOf(set, i));
      // A car already owned (bought early) is not announced again.
      if (!record || record->owned || !record->locked || record->unlockAtLevel < 0 ||
          profile->Level() < record->unlockAtLevel) {
        continue;
      }
      showCarUnlockedPopup = true;
      unlocked = true;
      record->canBeBought = true;
      record->locked = false;
      if (set != currentSetIndex) {
        currentSetIndex = set;
        SetupParkingLot();
        pages::SetupBackground(set);
        ShowCars();
      }
      categorySelectedCar[static_cast<size_t>(set)] = i;
      // One car per set is opened in a call. At level 10, with locked cars due at 5 and then 8 in
      // the same set, this call opens the first and the next call the second.
      break;
    }
  }
  // A car the level has made buyable stays so, and is announced once, even if the game is stopped now.
  if (unlocked) SaveCarsAndProfile();
}

void UIGaragePage::ShowCarUnlockedPopup() {
  if (!Resolve()) return;
  // Lowered before the popup opens, so one unlock leads to one announcement.
  showCarUnlockedPopup = false;
  pages::OpenBuyPopup(pages::Text("popup_amazing"), pages::Text("popup_unlocked_car"));
  UIPopup* front = uiManager->FrontPopup();
  // The popup in front may be a different one, so both its name and its component are checked
  // before it is told what was unlocked.
  if (front && front->GetNode()->GetName() == kSingleButtonFeedbackPopup) {
    if (UIBuyFeedbackPopup* feedback = front->GetNode()->Get<UIBuyFeedbackPopup>()) {
      feedback->SetBoughtItem(PlayerPersistentData::ItemBought::Car);
      feedback->SetShareButtonVisibility(false);
    }
  }
}

// ---- parking lots ----

void UIGaragePage::BuyParkingLot(CurrencyType currency, int cost) {
  // Both parking lot handlers end here, with currency and price already chosen. A lot not for sale
  // is refused without a word, while a lack of money opens the notice for that currency.
  const int set = std::max(currentSetIndex, 0);
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  // A price of 0 or less means "not offered", and a set only announced is not for sale.
  if (cost <= 0 || IsComingSoonActive(set) || !profile->IsParkingLotLocked(set)) return;
  if (!profile->CanAfford(currency, static_cast<float>(cost))) {
    pages::ShowNotEnough(Shop(currency));
    return;
  }
  profile->BuyItem(currency, static_cast<float>(cost),
                   {.showPopup = true,
                    .titleText = pages::Text("popup_amazing"),
                    .descriptionText = pages::Text("popup_unlocked_tier"),
                    .itemBougth = PlayerPersistentData::ItemBought::ParkingLot,
                    .itemName = garageTitles[static_cast<size_t>(set)]});
  // Unlocked only after the charge, then saved together with it. The lock also guards against
  // paying twice, because the check at the top refuses an open lot.
  profile->UnlockParkingLot(set);
  SaveCarsAndProfile();
  FillCarInfo(false);
}

void UIGaragePage::Signal_OnBuyParkingLotReleased(UIButton*) {
  const int set = std::max(currentSetIndex, 0);
  const TorvaneDataLoader* loader = TorvaneDataLoader::Instance();
  // The reference keeps the temporary list alive until the method ends, so the lookup below can
  // use it. Without a loader the list is empty and the second currency is taken.
  const auto& currencies = loader ? loader->GetTiersCurrencies() : std::vector<CurrencyType>{};
  const CurrencyType currency =
      set < static_cast<int>(currencies.size()) ? currencies[static_cast<size_t>(set)] : CurrencyType::SecondCurrency;
  BuyParkingLot(currency, PlayerPersistentData::Instance()->GetParkingLotCost(set));
}

void UIGaragePage::Signal_OnBuyParkingLotForDiamondsReleased(UIButton*) {
  const int set = std::max(currentSetIndex, 0);
  const int cost =
      set < static_cast<int>(tiersBuyFor.size()) ? static_cast<int>(tiersBuyFor[static_cast<size_t>(set)]) : 0;
  BuyParkingLot(CurrencyType::SecondCurrency, cost);
}

void UIGaragePage::UnlockParkingLotsByXP() {
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  for (int set = 0; set < static_cast<int>(playerLevelToUnlockTiers.size()) && set < kSetCount; ++set) {
    const float threshold = playerLevelToUnlockTiers[static_cast<size_t>(set)];
    // A threshold of 0 or less means level never opens this lot.
    if (threshold <= 0 || !profile->IsParkingLotLocked(set) || static_cast<float>(profile->Level()) < threshold)
      continue;
    profile->UnlockParkingLot(set);
    // Several lots can open in one call, and the page stays on the last. At level 12, with locked
    // sets at 5, 10 and 20, sets 0 and 1 open and currentSetIndex ends at 1.
    currentSetIndex = set;
    showParkingLotUnlockedPopup = true;
    SetupParkingLot();
    pages::SetupBackground(set);
    if (engine::Node* container = Find("AnchorCenter/Locations/locations_container")) {
      auto* group = container->Get<UIToggleButton>();
      // The child's position is used as the set index, so the location buttons must stand in the
      // same order as the sets.
      if (group && set < container->ChildCount()) group->SetActiveButton(container->Child(set)->Get<UIButton>());
    }
    ShowCars();
  }
  if (showParkingLotUnlockedPopup) SaveCarsAndProfile();
}

void UIGaragePage::ShowTierUnlockedPopup() {
  if (!Resolve()) return;
  showParkingLotUnlockedPopup = false;
  // The name comes from currentSetIndex, which UnlockParkingLotsByXP left on the lot it opened
  // last. If the set changes before this runs, the popup names the wrong lot.
  const std::string title = garageTitles[static_cast<size_t>(std::clamp(currentSetIndex, 0, kSetCount - 1))];
  pages::OpenBuyPopup(pages::Text("popup_amazing"), title + " " + pages::Text("parkinglot_unlocked"));
  UIPopup* front = uiManager->FrontPopup();
  if (front && front->GetNode()->GetName() == kSingleButtonFeedbackPopup) {
    if (UIBuyFeedbackPopup* feedback = front->GetNode()->Get<UIBuyFeedbackPopup>()) {
      feedback->SetBoughtItem(PlayerPersistentData::ItemBought::ParkingLot);
      feedback->SetFeedItemName(title);
    }
  }
}
