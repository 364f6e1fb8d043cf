/*
 * Redraws the garage's view of one car and its set from the player's records. FillCarInfo drives a
 * redraw: it updates the set's five records, then has the sale panels, the lock view and the
 * location buttons filled in that order. The sale panels are drawn as if the set were open, and
 * the lock view then covers them when the parking lot is locked, so the two steps can't be
 * swapped. The steps share currentSetIndex and the set's selected car index, from which the
 * record, the scene car and its game data are each looked up afresh.
 */
#include "game/pages/garage/ui_garage_page.h"

// The garage page's car display: the selected car's name, stat rows, prices and locks, the parking lot's view and
// the location buttons.

#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "game/config/economy/torvane_economy.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/pages/common/page_services.h"
#include "game/pages/garage/ui_garage_page_internal.h"
#include "game/run/player/player_game_data.h"
#include "game/run/player/player_kinematics.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/text/ui_text_field.h"

#include <algorithm>

using namespace garage_detail;

namespace {

/// The first car id of each set, in set order; the five cars of a set follow it.
constexpr std::array<int, 4> kFirstCarId{3, 13, 8, 18};

}  // namespace

// The id on the scene car wins; the computed one serves when the index is outside the list, the
// slot is empty or the car has no PlayerKinematics. The const_cast is there because CarsOf is a
// non-const method; the list is just read.
UIGaragePage::CarId UIGaragePage::CarIdOf(int set, int index) const {
  const auto& cars = const_cast<UIGaragePage*>(this)->CarsOf(set);
  if (index >= 0 && index < static_cast<int>(cars.size())) {
    if (engine::Node* car = cars[static_cast<size_t>(index)].Get()) {
      if (const PlayerKinematics* kinematics = car->Get<PlayerKinematics>()) return kinematics->carId;
    }
  }
  // The first ids do not rise with the set: set 1, index 2 gives 13 + 2 = 15, while set 2, index 2
  // gives 8 + 2 = 10. The clamp keeps a set of -1, the value before the first entry, inside the
  // table.
  return static_cast<CarId>(kFirstCarId[static_cast<size_t>(std::clamp(set, 0, kSetCount - 1))] + index);
}

PlayerData* UIGaragePage::SelectedRecord() {
  return PlayerPersistentData::Instance()->GetPlayerData(CarIdOf(currentSetIndex, SelectedCarIndex()));
}

// Null when the selection lies past the end of the set's list, the slot is empty or the car
// carries no such component, so callers test the result.
const PlayerGameData* UIGaragePage::SelectedGameData() const {
  const auto& cars = CurrentCarsList();
  const int index = SelectedCarIndex();
  if (index >= static_cast<int>(cars.size())) return nullptr;
  engine::Node* car = cars[static_cast<size_t>(index)].Get();
  return car ? car->GetInChildren<PlayerGameData>(true) : nullptr;
}

bool UIGaragePage::SetUnavailable() const {
  // An announced set counts as unavailable whatever its lock says. Before the first entry
  // currentSetIndex is -1, and the lock question is then asked of set 0.
  return IsComingSoonActive(currentSetIndex) ||
         PlayerPersistentData::Instance()->IsParkingLotLocked(std::max(currentSetIndex, 0));
}

// With carChanged true the call gives way to a running page transition and drops the upgrade
// effects first; with false it redraws in place and leaves both alone, as fits a refresh after a
// purchase or a new level.
void UIGaragePage::FillCarInfo(bool carChanged) {
  // Until the first entry has initialised the page, a call changes nothing.
  if (!initialized) return;
  if (carChanged) {
    if (pages::InTransition()) return;
    ClearSteppers();
  }
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  // All five records are brought up to date, not just the selected one, before anything below
  // reads their locked, owned or cost values.
  for (int i = 0; i < kCarsPerSet; ++i) {
    if (PlayerData* record = profile->GetPlayerData(CarIdOf(currentSetIndex, i))) record->UpdateStatus();
  }
  SetupParkingLot();
  const auto& cars = CurrentCarsList();
  const int index = SelectedCarIndex();
  // An index past the list leaves selectedCar empty instead of pointing at the car shown before.
  selectedCar = index < static_cast<int>(cars.size()) ? cars[static_cast<size_t>(index)] : engine::Ref<engine::Node>();
  PlayerData* record = SelectedRecord();
  const PlayerGameData* game = SelectedGameData();
  if (engine::Node* stats = carStatsGroup.Get()) {
    pages::SetText(stats, "tfCarName", game ? pages::Text(game->carName) : std::string());
  }
  // Without a record this step is skipped, and the stat rows keep the values they had.
  if (record) FillSalePanels(*record);
  pages::UpdateCurrenciesItem();
  // Off and on again gives the group a real change of state even when it was already showing. This
  // has to come before FillLockView, which hides the group for a locked lot; afterwards it would
  // bring the stats back over the lock panel.
  if (engine::Node* stats = carStatsGroup.Get()) {
    stats->SetActive(false);
    stats->SetActive(true);
  }
  FillLockView();
  FillLocationButtons();
  if (UIButton* play = playButton.Get()) {
    // In a set that is locked or only announced Play does nothing but click: show it as such.
    const bool unavailable = SetUnavailable();
    play->State(unavailable ? UIButton::StateType::Disabled : UIButton::StateType::Normal);
    // Both arrows follow the state read back from the button, so exactly one of the two is asked
    // to show.
    pages::SetActive(play->GetNode(), "Arrow_enable", play->State() != UIButton::StateType::Disabled);
    pages::SetActive(play->GetNode(), "Arrow_disable", play->State() == UIButton::StateType::Disabled);
  }
  // A closed lot sells no car, so it says nothing of buying one.
  if (SetUnavailable()) {
    if (UITextField* unlock = unlockCarText.Get()) unlock->GetNode()->SetActive(false);
    if (UITextField* buy = buyCarText.Get()) buy->GetNode()->SetActive(false);
  }
  if (record && !SetUnavailable()) {
    // This goes by the record's own locked flag, while the stat rows in FillSalePanels compare the
    // unlock level with the player's level. An owned car shows neither the unlock sentence nor the
    // buy sentence.
    const bool levelLocked = record->locked && !record->owned;
    if (UITextField* unlock = unlockCarText.Get()) {
      unlock->GetNode()->SetActive(levelLocked);
      if (levelLocked) {
        const std::string level = std::to_string(record->unlockAtLevel);
        // A car sold for coins waits for its level; only a diamond price can be paid before it, and the sentence
        // that offers the diamond price would misname a coin price. Its numbers are plain decimals.
        const std::string cost = std::to_string(record->cost);
        // The order of the pieces differs by currency. For level 12 and cost 5000, a coin car
        // reads prefix, 12, "and buy it for", 5000, coins; any other currency puts the price first
        // and the level after "or".
        ShowText(unlock, record->currency == CurrencyType::FirstCurrency
                             ? pages::Text("unlock_tier_prefix") + " " + level + " " + pages::Text("and_buy_it_for") +
                                   " " + cost + " " + pages::Text("coins")
                             : pages::Text("buy_for") + " " + cost + " " + pages::Text("diamonds") + " " +
                                   pages::Text("or") + " " + pages::Text("unlock_specials_prefix") + " " + level + " " +
                                   pages::Text("buy_with_coins_postfix"));
      }
    }
    if (UITextField* buy = buyCarText.Get()) {
      buy->GetNode()->SetActive(!record->locked && !record->owned);
      if (!record->locked && !record->owned) ShowText(buy, pages::Text("buy_car"));
    }
  }
}

// Knows three panel names and ignores any other. The panels are not plain switches: each name also
// resets related objects, so calling with the state a panel already has can still change the view.
void UIGaragePage::ActivatePanel(std::string_view name, bool active) {
  if (name == "LockedPanel") {
    if (engine::Node* panel = lockedPanel.Get()) panel->SetActive(active);
    // The unlock animation is put away in both directions, so a finished one does not linger over
    // the next car.
    if (engine::Node* unlock = LockAnimationUnlock.Get()) unlock->SetActive(false);
    if (active) {
      // Switching the bump off first makes the second call a true activation even if it was
      // already on.
      if (engine::Node* bump = LockAnimationBump.Get()) {
        bump->SetActive(false);
        bump->SetActive(true);
      }
      if (engine::Node* star = StarObject.Get()) star->SetActive(true);
      if (engine::Node* locked = purchaseCarLocked.Get()) {
        pages::SetActive(locked, "PurchaseButton", true);
        pages::SetActive(locked, "tfBuyLabel", true);
      }
    }
  } else if (name == "PurchasePanel") {
    if (engine::Node* sale = purchaseCar.Get()) {
      sale->SetActive(active);
      // A sale panel parked far to the right is pulled back into view: x = 20 becomes 1.3, while x
      // = 5 or less stays. Height and depth are kept.
      if (sale->LocalPosition().x > 5) sale->SetLocalPosition({1.3f, sale->LocalPosition().y, sale->LocalPosition().z});
    }
  } else if (name == "InfoPanel") {
    for (int i = 0; i < static_cast<int>(comingSoonObjects.size()); ++i) {
      if (engine::Node* object = comingSoonObjects[static_cast<size_t>(i)].Get())
        object->SetActive(IsComingSoonActive(i));
    }
    // One lock panel is chosen and set opposite to the stats: announced set first, then level,
    // then price. With a threshold of 10, level 7 picks the XP panel and level 10 the price panel,
    // since the comparison is strict. FillLockView chooses in the same order, and the two must
    // agree.
    engine::Node* lockPanel = parkingLotLocked.Get();
    const int set = std::max(currentSetIndex, 0);
    const float threshold = set < static_cast<int>(playerLevelToUnlockTiers.size())
                                ? playerLevelToUnlockTiers[static_cast<size_t>(set)]
                                : 0.0f;
    if (IsComingSoonActive(set)) {
      lockPanel = comingSoonPanel.Get();
    } else if (threshold > static_cast<float>(PlayerPersistentData::Instance()->Level())) {
      lockPanel = parkingLotLockedXP.Get();
    }
    if (lockPanel) lockPanel->SetActive(!active);
    if (engine::Node* stats = carStatsGroup.Get()) stats->SetActive(active);
    for (const auto& row : infoBars) {
      engine::Node* button = pages::Find(row.Get(), "GreenButtonSquare");
      UIButton* upgrade = button ? button->Get<UIButton>() : nullptr;
      // Hiding the panel disables upgrade buttons that were usable; showing it does not enable
      // them again. FillInfoBar decides that for each row.
      if (upgrade && upgrade->State() == UIButton::StateType::Normal && !active) {
        upgrade->State(UIButton::StateType::Disabled);
      }
    }
  }
}

// Starts from all three sale panels hidden, shows the ordinary one where it applies, then lets the
// set's middle car replace it with its own panel.
void UIGaragePage::FillSalePanels(const PlayerData& data) {
  if (engine::Node* sale = purchaseCar.Get()) sale->SetActive(false);
  if (engine::Node* locked = purchaseCarLocked.Get()) locked->SetActive(false);
  if (engine::Node* unlocked = purchaseCarUnlocked.Get()) unlocked->SetActive(false);
  // A negative cost means no ordinary sale; a cost of 0 still shows the panel.
  ActivatePanel("PurchasePanel", !data.owned && !data.locked && data.cost >= 0);
  if (engine::Node* sale = purchaseCar.Get()) {
    pages::SetText(sale, "PurchaseButton/tfTextfield", pages::FormatNumber(data.cost));
    ShowIcons(pages::Find(sale, "PurchaseButton"), data.currency);
  }
  pages::SetActive(GetNode(), "AnchorCenter/CarRentTimer", false);
  ActivatePanel("InfoPanel", true);
  const PlayerGameData* game = SelectedGameData();
  // Passed to the rows to keep their upgrade buttons disabled; owning the car lifts it whatever
  // the level.
  const bool levelLocked = !data.owned && data.unlockAtLevel > PlayerPersistentData::Instance()->Level();
  const TorvaneEconomy* economy = TorvaneEconomy::Instance();
  for (int i = 0; i < 4; ++i) {
    engine::Node* row = infoBars[static_cast<size_t>(i)].Get();
    if (!row) continue;
    const auto [minValue, maxValue] = StatRange(game, i);
    // Without the economy the price reads 0, but the row is still filled.
    const int cost = economy ? economy->GetCarUpgradeCost(data, kStatCostKeys[static_cast<size_t>(i)]) : 0;
    FillInfoBar(row, StatOf(data, i), minValue, maxValue, data.owned, levelLocked, cost);
    pages::SetText(row, "tfDescription", pages::Text(kStatKeys[static_cast<size_t>(i)]));
  }
  ActivatePanel("LockedPanel", false);
  // Indices count from 0, so 2 is the third of five. The other four cars are finished here, with
  // the ordinary panel or none.
  if (SelectedCarIndex() != 2) return;
  if (data.locked) {
    ActivatePanel("LockedPanel", true);
    // Called for its position correction as well: the panel is switched on, moved if it was
    // parked, and hidden again on the next line, because the locked panel carries the price.
    ActivatePanel("PurchasePanel", true);
    if (engine::Node* sale = purchaseCar.Get()) sale->SetActive(false);
    if (engine::Node* locked = purchaseCarLocked.Get()) {
      pages::SetText(locked, "PurchaseButton/tfTextfield", pages::FormatNumber(data.cost));
      ShowIcons(pages::Find(locked, "PurchaseButton"), data.currency);
      pages::SetText(locked, "Star/tfLevelValue", std::to_string(data.unlockAtLevel));
      // A second price of -1 is not offered.
      pages::SetActive(locked, "PurchaseButtonCoins", data.alternativeCost >= 0);
      pages::SetText(locked, "PurchaseButtonCoins/tfTextfield", pages::FormatNumber(data.alternativeCost));
      locked->SetActive(true);
    }
  } else if (data.canBeBought && !data.owned && data.alternativeCost >= 0) {
    // Two prices replace the single one. With cost 50000 and alternativeCost 100, PurchaseButton
    // shows 100 and PurchaseButton2 shows 50000, each with the icon of its own currency. A
    // negative alternative leaves the ordinary panel up.
    if (engine::Node* sale = purchaseCar.Get()) sale->SetActive(false);
    if (engine::Node* unlocked = purchaseCarUnlocked.Get()) {
      pages::SetText(unlocked, "PurchaseButton/tfTextfield", pages::FormatNumber(data.alternativeCost));
      ShowIcons(pages::Find(unlocked, "PurchaseButton"), data.alternativeCurrency);
      pages::SetText(unlocked, "PurchaseButton2/tfTextfield", pages::FormatNumber(data.cost));
      ShowIcons(pages::Find(unlocked, "PurchaseButton2"), data.currency);
      unlocked->SetActive(true);
    }
  }
}

// Fills one stat row: cells, price, button state and the maxed label. It runs once per row, so
// whatever it does for the whole car must bear being repeated.
void UIGaragePage::FillInfoBar(engine::Node* row, int value, int minValue, int maxValue, bool carOwned,
                               bool carLockedByLevel, int upgradeCost) {
  const CarId shown = CarIdOf(currentSetIndex, SelectedCarIndex());
  // The first row drawn for a new car removes the old car's upgrade effects and records the new
  // id, so the remaining rows find nothing to do. A redraw of the same car leaves running effects
  // alone.
  if (oldCarId != CarId::None && oldCarId != shown) {
    for (const auto& effect : elementsEffects) {
      if (engine::Node* node = effect.Get()) GetWorld().Destroy(node);
    }
    elementsEffects.clear();
  }
  oldCarId = shown;
  pages::SetText(row, "tfMaxed", pages::Text("maxed"));
  engine::Node* buttonNode = row->FindChild("GreenButtonSquare");
  if (buttonNode) buttonNode->SetActive(true);
  pages::SetActive(row, "tfMaxed", false);
  // Cells are counted by name from barElement1 up to the first missing number, so a gap in the
  // numbering ends the bar there.
  int elements = 0;
  if (engine::Node* bar = row->FindChild("Bar")) {
    while (bar->FindChild("barElement" + std::to_string(elements + 1))) ++elements;
    for (int j = 1; j <= elements; ++j) {
      engine::Node* element = bar->FindChild("barElement" + std::to_string(j));
      // With minValue 2, value 4, maxValue 6 and eight cells, cells 1 to 4 are full, 5 and 6
      // empty, 7 and 8 locked. Cells up to minValue are full even if the value is lower.
      const bool used = j <= maxValue;
      const bool full = j <= minValue || (j <= maxValue && j <= value);
      // Beyond the car's range a cell is dark; within it, a cell still to buy is lit but hollow.
      pages::SetActive(element, "locked", !used);
      pages::SetActive(element, "empty", used && !full);
      pages::SetActive(element, "full", used && full);
    }
  }
  // A row without the button ends here, its cells filled and the maxed label hidden.
  if (!buttonNode) return;
  pages::SetText(buttonNode, "tfPrice", pages::FormatNumber(upgradeCost));
  UIButton* button = buttonNode->Get<UIButton>();
  // The value must also be below the number of cells, as a further step could not be drawn. At
  // value 8, maxValue 10 and eight cells the button is disabled but stays visible, for the maxed
  // label depends on maxValue alone.
  const bool enabled = !carLockedByLevel && carOwned && value < maxValue && value < elements;
  if (button) button->State(enabled ? UIButton::StateType::Normal : UIButton::StateType::Disabled);
  buttonNode->Send(engine::Name(enabled ? "UIButtonTextColor_OnEnable" : "UIButtonTextColor_OnDisable"),
                   engine::ArgOf(button));
  if (value >= maxValue) {
    buttonNode->SetActive(false);
    pages::SetActive(row, "tfMaxed", true);
  }
}

// Clears all lock panels and shows the arrows first, so an open lot returns early with nothing
// left over from a locked one. For a locked lot it then undoes what FillSalePanels has just put
// up.
void UIGaragePage::FillLockView() {
  if (engine::Node* panel = comingSoonPanel.Get()) panel->SetActive(false);
  if (engine::Node* panel = parkingLotLocked.Get()) panel->SetActive(false);
  if (engine::Node* panel = parkingLotLockedXP.Get()) panel->SetActive(false);
  pages::SetActive(GetNode(), "LeftCenterAnchor/InfoPanel/ParkingLotLockedWeb", false);
  pages::ShowArrowsButtons(true);
  const int set = std::max(currentSetIndex, 0);
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  if (!profile->IsParkingLotLocked(set)) return;
  const float threshold =
      set < static_cast<int>(playerLevelToUnlockTiers.size()) ? playerLevelToUnlockTiers[static_cast<size_t>(set)] : 0;
  const float early = set < static_cast<int>(tiersBuyFor.size()) ? tiersBuyFor[static_cast<size_t>(set)] : 0;
  engine::Node* panel = nullptr;
  // Reaching the threshold exactly counts as enough: the lot then shows its price panel instead of
  // the XP one.
  const bool levelLocked = threshold > static_cast<float>(profile->Level());
  if (IsComingSoonActive(set)) {
    panel = comingSoonPanel.Get();
  } else if (!levelLocked) {
    panel = parkingLotLocked.Get();
  } else {
    panel = parkingLotLockedXP.Get();
    pages::SetText(panel, "tfXPTitle", pages::Text("unlock_tier_prefix"));
    pages::SetText(panel, "tfXP", pages::ShortNumber(threshold));
    pages::SetText(panel, "tfXPText", pages::Text("unlock_tier_postfix"));
    pages::SetText(panel, "tfBuyFor", pages::Text("or_buy_for"));
    // An early price of 0 or less is not offered.
    pages::SetActive(panel, "BuyParkingLotButton", early > 0);
    pages::SetActive(panel, "tfBuyFor", early > 0);
    if (engine::Node* button = pages::Find(panel, "BuyParkingLotButton"); button && early > 0) {
      ShowIcons(button, CurrencyType::SecondCurrency);
      pages::SetText(button, "tfTextfield", pages::ShortNumber(early));
    }
  }
  if (panel) panel->SetActive(true);
  if (engine::Node* stats = carStatsGroup.Get()) stats->SetActive(false);
  // The first set offers no purchase and keeps the arrows; any other locked set hides them.
  if (set == 0) {
    pages::SetActive(parkingLotLocked.Get(), "BuyParkingLotButton", false);
  } else {
    pages::ShowArrowsButtons(false);
    // The lot's price belongs to the price panel; the XP panel got its early price above. A cost
    // of 0 or less hides the button.
    if (panel == parkingLotLocked.Get() && panel) {
      engine::Node* button = pages::Find(panel, "BuyParkingLotButton");
      const int cost = profile->GetParkingLotCost(set);
      pages::SetActive(panel, "BuyParkingLotButton", cost > 0);
      if (button) {
        const TorvaneDataLoader* loader = TorvaneDataLoader::Instance();
        // Without the loader the list is empty, and the size test below falls back to
        // SecondCurrency. The const reference keeps the temporary list alive to the end of the
        // block.
        const auto& currencies = loader ? loader->GetTiersCurrencies() : std::vector<CurrencyType>{};
        ShowIcons(button, set < static_cast<int>(currencies.size()) ? currencies[static_cast<size_t>(set)]
                                                                    : CurrencyType::SecondCurrency);
        pages::SetText(button, "tfTextfield", pages::FormatNumber(cost));
      }
    }
  }
  // The selected car's own panels go last, since a car in a closed lot must not be offered for
  // sale.
  ActivatePanel("LockedPanel", false);
  if (engine::Node* stats = carStatsGroup.Get()) stats->SetActive(false);
  if (engine::Node* sale = purchaseCar.Get()) sale->SetActive(false);
  if (engine::Node* unlocked = purchaseCarUnlocked.Get()) unlocked->SetActive(false);
}

void UIGaragePage::FillLocationButtons() {
  engine::Node* container = Find("AnchorCenter/Locations/locations_container");
  if (!container) return;
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  // The child order of the container is taken as the set order, so moving a button in the scene
  // changes which set it stands for. Surplus children are ignored.
  for (int i = 0; i < container->ChildCount() && i < kSetCount; ++i) {
    engine::Node* button = container->Child(i);
    const bool shown = i == currentSetIndex;
    button->SetLocalScale(engine::Vec3(shown ? 0.9f : 0.7f));
    std::vector<engine::SpriteRenderer*> sprites;
    button->GetAllInChildren(sprites, true);
    // The whole colour is replaced, not just the alpha, so any tint a sprite under the button had
    // is lost.
    for (engine::SpriteRenderer* sprite : sprites) sprite->color = engine::Color(1, 1, 1, shown ? 1.0f : 0.5f);
    engine::Node* lock = button->FindChild("lockGroup");
    // A button without a lock group still gets its size and fade above.
    if (!lock) continue;
    const bool locked = profile->IsParkingLotLocked(i);
    lock->SetActive(locked);
    // The level is written just for a locked set that has a threshold; otherwise the label keeps
    // its text.
    if (locked && i < static_cast<int>(playerLevelToUnlockTiers.size())) {
      pages::SetText(lock, "levelToUnlock", pages::ShortNumber(playerLevelToUnlockTiers[static_cast<size_t>(i)]));
    }
  }
}
