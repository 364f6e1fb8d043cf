#include "game/pages/currency/ui_currency_bar_item.h"

#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/config/fuel/torvane_fuel_manager.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/core/collaborators.h"
#include "game/core/core_utils.h"
#include "game/pages/common/page_services.h"
#include "game/services/analytic_controller.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/manager/ui_popup.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/shell/ui_enter_exit_animations.h"
#include "game/ui/shell/ui_home_button.h"
#include "game/ui/shell/ui_root.h"
#include "game/ui/text/ui_text_field.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>

TORVANE_REGISTER(UICurrencyBarItem);

namespace {

constexpr std::string_view kCellName = "barElement";
constexpr float kHundredthsToUnits = 0.01f;

void Show(const engine::Ref<engine::Node>& node, bool visible) {
  if (engine::Node* target = node.Get()) target->SetActive(visible);
}

void ShowField(UITextField* field, bool visible) {
  if (field) field->GetNode()->SetActive(visible);
}

}  // namespace

void UICurrencyBarItem::Describe(engine::TypeInfo<UICurrencyBarItem>& type) {
  type.Field("interfaceSounds", &UICurrencyBarItem::interfaceSounds)
      .Field("LinksBarItem", &UICurrencyBarItem::LinksBarItem)
      .Field("saveFuelTimer", &UICurrencyBarItem::saveFuelTimer)
      .Field("normalBar", &UICurrencyBarItem::normalBar)
      .Field("freezeBar", &UICurrencyBarItem::freezeBar)
      .Field("barElementPrefab", &UICurrencyBarItem::barElementPrefab)
      .Field("fuelsIcons", &UICurrencyBarItem::fuelsIcons)
      .Field("fuelsFreezeIcons", &UICurrencyBarItem::fuelsFreezeIcons)
      .Field("fuelBarElementsNum", &UICurrencyBarItem::fuelBarElementsNum)
      .Field("totalBarWidth", &UICurrencyBarItem::totalBarWidth)
      .Field("intraElementsSpace", &UICurrencyBarItem::intraElementsSpace)
      .Field("elementWidth", &UICurrencyBarItem::elementWidth)
      .Handler("OnShowBar", &UICurrencyBarItem::OnShowBar)
      .Handler("SetFuelVisibility", &UICurrencyBarItem::SetFuelVisibility)
      .Handler("SetFuelValue", &UICurrencyBarItem::SetFuelValue)
      .Handler("Signal_OnCoinsReleased", &UICurrencyBarItem::Signal_OnCoinsReleased)
      .Handler("Signal_OnFuelReleased", &UICurrencyBarItem::Signal_OnFuelReleased);
}

void UICurrencyBarItem::OnCreate() {
  pages::LinkPurchases();
  if (!interfaceSounds) {
    if (engine::Node* sounds = GetWorld().FindWithTag(engine::Name("Sounds")))
      interfaceSounds = sounds->Get<TorvaneInterfaceSounds>();
  }
  Show(LinksBarItem, false);
  Resolve();
}

bool UICurrencyBarItem::Resolve() {
  if (uiManager) return true;
  KVX::Core::Requirements required(*this);
  UIManager* ui = required(UIManager::Instance(), "UIManager");
  UIRoot* root = required(UIRoot::Instance(), "UIRoot on the object \"UI\" above the bar");
  TorvaneUITransitionManager* pageChanges =
      required(TorvaneUITransitionManager::Instance(), "TorvaneUITransitionManager on the object \"UI\"");
  if (!required.Complete()) return false;
  uiManager = ui;
  uiRoot = root;
  transitions = pageChanges;
  return true;
}

void UICurrencyBarItem::OnFrame() {
  if (!uiManager) return;
  // The tank refills and runs are paid while the bar shows: the cells follow the fuel, whoever changed it.
  const TorvaneFuelManager* fuel = TorvaneFuelManager::Instance();
  if (fuel && fuel->Fuel() != lastFuelShown) SetFuelValue();
  RefreshTimeData();
}

void UICurrencyBarItem::OnShowBar() {
  if (!Resolve()) return;
  const TorvaneFuelManager* fuel = TorvaneFuelManager::Instance();
  fuelSaverActive = fuel && fuel->IsFuelFreezeActive();
  engine::Node* self = GetNode();
  fuelBar = self->FindChild("FuelItem/FuelNormal/FuelBar");
  if (engine::Node* time = self->FindChild("FuelItem/FuelNormal/tfFuelTime")) tfFuelTime = time->Get<UITextField>();
  if (engine::Node* value = self->FindChild("FuelItem/FuelNormal/tfFuelValue")) tfFuelValue = value->Get<UITextField>();
  pages::SetText(self, "FuelItem/FuelFreeze/tfFuelFreezeText", pages::Text("freeze"));

  prevSaverActive = fuelSaverActive;
  ShowLook(fuelSaverActive);
  BuildCells();
  SetFuelValue();
  UpdateTotalCoinsValue();
  RefreshTimeData();
  SetFuelVisibility(true);
}

void UICurrencyBarItem::ShowLook(bool freeze) {
  Show(normalBar, !freeze);
  Show(freezeBar, freeze);
}

void UICurrencyBarItem::BuildCells() {
  engine::Node* bar = fuelBar.Get();
  if (!bar) return;
  const TorvaneDataLoader* config = TorvaneDataLoader::Existing();
  const int cells = config ? config->GetFuelVisibleInBar() : fuelBarElementsNum;
  fuelBarElementsNum = cells;
  if (bar->ChildCount() == cells) return;

  const int existing = bar->ChildCount();
  for (int i = 1; i <= existing; ++i) {
    if (engine::Node* old = bar->FindChild(fmt::format("{}{}", kCellName, i))) GetWorld().DestroyNow(old);
  }
  if (cells <= 0) return;
  elementScaleX = totalBarWidth / ((elementWidth + intraElementsSpace) * static_cast<float>(cells));
  engine::Node* prefab = barElementPrefab.Get();
  if (!prefab) return;
  const float step = (elementWidth + intraElementsSpace) * elementScaleX * kHundredthsToUnits;
  for (int i = 0; i < cells; ++i) {
    engine::Node* cell = GetWorld().Clone(*prefab, bar);
    cell->SetName(fmt::format("{}{}", kCellName, cells - i));
    cell->SetActive(true);
    cell->SetLocalPosition({-static_cast<float>(i) * step, 0, 0});
    cell->SetLocalScale({elementScaleX, 1, 1});
  }
}

void UICurrencyBarItem::SetFuelVisibility(bool visible) {
  const auto& icons = fuelSaverActive ? fuelsFreezeIcons : fuelsIcons;
  Show(icons[0], visible);
  Show(icons[1], !visible);
}

void UICurrencyBarItem::SetFuelValue() {
  engine::Node* bar = fuelBar.Get();
  if (!bar || !Resolve()) return;
  const TorvaneFuelManager* manager = TorvaneFuelManager::Instance();
  const int fuel = manager ? manager->Fuel() : 0;
  lastFuelShown = fuel;
  const int cells = bar->ChildCount();
  for (int i = 1; i <= cells; ++i) {
    engine::Node* cell = bar->FindChild(fmt::format("{}{}", kCellName, i));
    if (!cell) continue;
    pages::SetActive(cell, "empty", fuel < i);
    pages::SetActive(cell, "full", fuel >= i);
  }
  ShowText(tfFuelValue.Get(), "+" + uiRoot->FormatTextNumber(fuel - cells));
  ShowField(tfFuelValue.Get(), fuel > cells);
  ShowField(tfFuelTime.Get(), fuel < cells);
  UpdateFuelText();
}

void UICurrencyBarItem::UpdateTotalCoinsValue() {
  if (!Resolve()) return;
  const PlayerPersistentData* profile = PlayerPersistentData::Instance();
  pages::SetText(GetNode(), "CoinsItem/ValueTextField", uiRoot->FormatTextNumber(static_cast<int>(profile->Coins())));
}

void UICurrencyBarItem::UpdateFuelText() {
  UITextField* field = tfFuelTime.Get();
  if (!field || !field->GetNode()->ActiveInHierarchy()) return;
  const TorvaneFuelManager* fuel = TorvaneFuelManager::Instance();
  const float seconds = fuel ? fuel->RemainingFuelTimerNextSlot() : 0;
  const std::string text = KVX::Core::StringUtils::MillisecondsToTime(seconds, false);
  if (field->text != text) ShowText(field, text);
}

void UICurrencyBarItem::RefreshTimeData() {
  const TorvaneFuelManager* fuel = TorvaneFuelManager::Instance();
  const bool freeze = fuel && fuel->IsFuelFreezeActive();
  fuelSaverActive = freeze;
  if (freeze != prevSaverActive) ShowLook(freeze);
  prevSaverActive = freeze;

  engine::Node* timer = saveFuelTimer.Get();
  if (timer && timer->ActiveInHierarchy() && fuel) {
    const double seconds = std::chrono::duration<double>(fuel->FuelFreezeTimer()).count();
    const std::string text = FormatFreezeTime(seconds);
    UITextField* field = timer->Get<UITextField>();
    if (!field) field = timer->GetInChildren<UITextField>();
    if (field && field->text != text) ShowText(field, text);
  }
  UpdateFuelText();
}

std::string UICurrencyBarItem::FormatFreezeTime(double seconds) {
  // A freeze that has just ended reads -1 s until the next refresh switches the look: show it as over.
  const int64_t whole = seconds > 0 ? static_cast<int64_t>(std::floor(seconds)) : 0;
  const int64_t days = whole / 86400;
  const int64_t hours = whole / 3600 % 24;
  const int64_t minutes = whole / 60 % 60;
  const int64_t secs = whole % 60;
  if (days > 0) return fmt::format("{}.{:02}:{:02}:{:02}", days, hours, minutes, secs);
  return fmt::format("{:02}:{:02}:{:02}", hours, minutes, secs);
}

bool UICurrencyBarItem::ShopCanOpenHere() const {
  // The shop closes only by the home button, which brings back the popup it was opened over when it knows one: over
  // any other popup (a gift, a log-in request, an offer) the shop would be left with nowhere to go. That popup is
  // answered first.
  const std::string front = uiManager ? uiManager->FrontPopupName() : std::string();
  return front.empty() || front == kCurrencyPopup || UIHomeButton::ShopReturnsTo(front);
}

void UICurrencyBarItem::Signal_OnCoinsReleased(UIButton*) {
  if (!Resolve()) return;
  if (AnalyticController* analytics = AnalyticController::s_Instance()) analytics->LogBuyCoin();
  if (transitions->isInTransition) return;
  if (uiManager->IsPopupInStack(kNoMoreSpinsPopup)) return;
  if (!ShopCanOpenHere()) return;
  pages::Click();
  StartRoutine(GoToNextPage(std::string(kCurrencyPopup), ShopPopupTypes::Money));
}

void UICurrencyBarItem::Signal_OnFuelReleased(UIButton*) {
  if (!Resolve()) return;
  if (AnalyticController* analytics = AnalyticController::s_Instance()) analytics->LogBuyFuel();
  if (transitions->isInTransition) return;
  if (!ShopCanOpenHere()) return;
  pages::Click();
  StartRoutine(GoToNextPage(std::string(kCurrencyPopup), ShopPopupTypes::Fuel));
}

engine::Routine UICurrencyBarItem::GoToNextPage(std::string nextPage, ShopPopupTypes tab) {
  // A page change or a popup's close that runs (the way home from the wheel, a question leaving) settles first where
  // the shop opens: opened in the middle of it, the shop would come up over a popup on its way out, and without the
  // home button that leads back from it. The UI root may start it before the bar's first showing, which creates it.
  if (!Resolve()) co_return;
  bool waited = false;
  while (transitions && transitions->HoldsInput()) {
    waited = true;
    co_await engine::NextFrame();
  }
  UIManager* ui = uiManager.Get();
  if (!ui || (waited && !ShopCanOpenHere())) co_return;
  if (UIPage* page = ui->ActivePage()) page->GetNode()->Broadcast(engine::Name("ResetAnimationsCounter"));
  std::string current = ui->ActivePageName();

  if (ui->IsPopupInStack(kCurrencyPopup)) {
    // The tabs switch only while the shop is in front: a popup over it (the free-coins offer) is answered first, and
    // popping that popup in the shop's place would leave the shop without its home button.
    if (ui->FrontPopupName() != kCurrencyPopup) co_return;
    // The shop in front is popped and pushed again on the asked tab, without the page's way in or out.
    if (nextPage == kCurrencyPopup) ui->PopPopup();
    ui->PushPopup(nextPage, true);
    if (UIPopup* front = ui->FrontPopup()) {
      front->GetNode()->SetPosition({0, 0, 0});
      front->GetNode()->Send(engine::Name("Initialize"), tab);
    }
    co_return;
  }

  if (UIPopup* front = ui->FrontPopup()) {
    const std::string& name = front->GetNode()->GetName();
    if (name == kWheelPopup || name == kOptionsPopup || name == kFBFriendsPopup) current = name;
  }
  uiRoot->lastPageBeforePopup = current;
  const engine::Ref<UIPopup> frontBefore(ui->FrontPopup());
  transitions->OnPageExiting(current, nextPage);
  while (UIEnterExitAnimations::activeAnimationsCounter > 0) co_await engine::NextFrame();
  // The routine may outlive the shell's pieces at a scene's end.
  if (!uiManager || !transitions) co_return;

  // A popup that came up while the exit ran (a friend's gift arriving with the log-in) keeps the front: the shop
  // opens beneath it and shows once it is answered. Opened over it, the shop hid the gift that holds the home button
  // disabled until its answer, and stood with no way out.
  UIPopup* frontNow = ui->FrontPopup();
  const engine::Ref<UIPopup> newcomer(frontNow != frontBefore.Get() ? frontNow : nullptr);
  ui->PushPopup(nextPage, true);
  if (UIPopup* front = ui->FrontPopup()) front->GetNode()->Send(engine::Name("Initialize"), tab);
  transitions->OnPageChanged(nextPage, current);
  if (UIPopup* arrived = newcomer.Get(); arrived && ui->IsPopupInStack(arrived)) ui->BringPopupToFront(arrived);
}
