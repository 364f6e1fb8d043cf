/*
 * Runs the two popups shown for an empty fuel tank: one pays a configured gift, the other offers a
 * video or the fuel shop. Both find the UI manager on creation, fill in their localized texts when
 * enabled, and then wait for button handlers. Closing normally goes through a shared helper, but
 * the way to the shop waits for running animations and removes the popup itself.
 */
#include "game/progression/ui/ui_fuel_popups.h"

#include "engine/scene/node.h"
#include "game/audio/torvane_fireworks.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/config/fuel/torvane_fuel_manager.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/core/collaborators.h"
#include "game/services/admob_control.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/shell/ui_enter_exit_animations.h"
#include "game/ui/shell/ui_root.h"
#include "game/ui/text/ui_text_field.h"

namespace {

void SetText(engine::Node* node, std::string_view path, const std::string& text) {
  ShowTextOn(node ? node->FindChild(path) : nullptr, text);
}

void Click() {
  if (TorvaneInterfaceSounds* sounds = TorvaneInterfaceSounds::Instance()) {
    sounds->PlayGeneralInterfaceSound(TorvaneInterfaceSounds::InterfaceSoundsType::Click);
  }
}

/// Through the shell's page changes, which tween it out; at once without the shell.
void Close(UIManager& ui) {
  if (TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance()) {
    transitions->ClosePopup();
  } else {
    ui.PopPopup();
  }
}

// Lets the back button act as a press on an on-screen button by firing that button's release
// event, so both run the same handlers. Nothing happens while inputs are disabled, or if the
// button is missing or disabled.
void PressIfEnabled(const UIManager& ui, engine::Node* popup, std::string_view path) {
  if (ui.disableInputs) return;
  engine::Node* node = popup->FindChild(path);
  UIButton* button = node ? node->Get<UIButton>() : nullptr;
  if (button && button->State() != UIButton::StateType::Disabled) button->onReleaseEvent.Invoke(button);
}

}  // namespace

// ---- gift ----

void UIFuelGiftPopup::Describe(engine::TypeInfo<UIFuelGiftPopup>& type) {
  type.Handler("StartFireworks", &UIFuelGiftPopup::StartFireworks)
      .Handler("Signal_OnOkSingleButtonRelease", &UIFuelGiftPopup::Signal_OnOkSingleButtonRelease)
      .Handler("OnBackButtonAction", &UIFuelGiftPopup::OnBackButtonAction);
}

void UIFuelGiftPopup::OnCreate() {
  KVX::Core::Requirements required(*this);
  UIManager* ui = required(UIManager::Instance(), "UIManager");
  TorvaneFireworks* celebrations = required(TorvaneFireworks::Instance(), "TorvaneFireworks of the main scene");
  // Both references are stored only after both were found, so at creation a set uiManager also
  // means that the fireworks exist. The handlers rely on this and test uiManager alone.
  if (!required.Complete()) return;
  uiManager = ui;
  fireworks = celebrations;
}

int UIFuelGiftPopup::Gift() {
  const TorvaneDataLoader* config = TorvaneDataLoader::Instance();
  return config ? config->GetFirstFuelGift() : 0;
}

void UIFuelGiftPopup::OnEnable() {
  if (!uiManager) return;
  SetText(GetNode(), "content/tfTitle", LocaleText("fuel_gift_title"));
  SetText(GetNode(), "content/tfDescription", LocaleText("fuel_gift_description"));
  // Reads the same configured value that collecting pays: a gift of 5 shows as "+5".
  SetText(GetNode(), "content/tfAmount", "+" + std::to_string(Gift()));
  SetText(GetNode(), "content/ResumeButton/tfLabel", LocaleText("collect"));
}

void UIFuelGiftPopup::StartFireworks() {
  if (fireworks) fireworks->StartFireworksEffect(25, GetNode()->FindChild("fireworks"));
}

void UIFuelGiftPopup::Signal_OnOkSingleButtonRelease(UIButton*) {
  if (!uiManager) return;
  // Recorded before the fuel is added and whether or not a fuel manager exists, so the gift counts
  // as used even when nothing could be paid.
  PlayerPersistentData::Instance()->SaveFirstTimeFuelFinished();
  if (TorvaneFuelManager* fuel = TorvaneFuelManager::Instance()) fuel->SetFuel(fuel->Fuel() + Gift());
  // Comes after SetFuel so that the currency bar is refreshed with the new amount.
  if (UIRoot* root = UIRoot::Instance()) root->UpdateCurrenciesItem();
  Click();
  Close(*uiManager);
}

// Does not close the popup directly: back goes through ResumeButton, and so has no effect while
// that button is disabled.
void UIFuelGiftPopup::OnBackButtonAction() {
  if (uiManager) PressIfEnabled(*uiManager, GetNode(), "content/ResumeButton");
}

// ---- refill ----

void UIFuelRefillPopup::Describe(engine::TypeInfo<UIFuelRefillPopup>& type) {
  type.Handler("Signal_OnWatchVideoRelease", &UIFuelRefillPopup::Signal_OnWatchVideoRelease)
      .Handler("Signal_OnGoToShopRelease", &UIFuelRefillPopup::Signal_OnGoToShopRelease)
      .Handler("Signal_OnTapOutside", &UIFuelRefillPopup::Signal_OnTapOutside)
      .Handler("OnBackButtonAction", &UIFuelRefillPopup::OnBackButtonAction);
}

// Unlike the gift popup, this one fills in its texts even without a UI manager; only the handlers
// that need the manager test for it.
void UIFuelRefillPopup::OnCreate() { uiManager = KVX::Core::Require(*this, UIManager::Instance(), "UIManager"); }

void UIFuelRefillPopup::OnEnable() {
  SetText(GetNode(), "content/tfTitle", LocaleText("not_enough_fuel"));
  SetText(GetNode(), "content/tfDescription1", LocaleText("watch_video"));
  SetText(GetNode(), "content/tfDescription2", LocaleText("get_free_fuel"));
  SetText(GetNode(), "content/tfDescription3", LocaleText("or"));
  SetText(GetNode(), "content/ShopButton/tfLabel", LocaleText("buy_fuel"));
  SetText(GetNode(), "content/VideoButton/tfLabel", LocaleText("free"));
}

// The popup stays open here; asking for the video does not close it.
void UIFuelRefillPopup::Signal_OnWatchVideoRelease(UIButton*) {
  Click();
  // With no video loaded nothing shows and one is asked for; the fuel comes once the game is back in front.
  if (AdmobControl* ads = AdmobControl::s_Instance()) ads->ShowRewardVideo(TypeRewardVideo::PlusFuel);
}

void UIFuelRefillPopup::Signal_OnGoToShopRelease(UIButton*) {
  if (!uiManager) return;
  Click();
  // The change to the shop runs as a routine because it may have to wait several frames for
  // animations to end.
  StartRoutine(AfterPopupClosed(), engine::Name("AfterPopupClosed"));
}

// Waits frame by frame until no enter or exit animation is running, then removes this popup before
// opening the shop, so the shop does not open on top of it. With the counter already at 0 it goes
// on without waiting.
engine::Routine UIFuelRefillPopup::AfterPopupClosed() {
  while (UIEnterExitAnimations::activeAnimationsCounter > 0) co_await engine::NextFrame();
  // Tested again because the reference may have become empty during the frames spent waiting.
  if (!uiManager) co_return;  // the scene is ending
  uiManager->PopPopup();
  if (UIRoot* root = UIRoot::Instance()) root->OpenCurrencyPopup(torvane::ShopPopupTypes::Fuel);
}

void UIFuelRefillPopup::Signal_OnTapOutside(UIButton*) {
  if (uiManager) Close(*uiManager);
}
// Back does the same as a tap outside: it closes the popup without choosing either offer.
void UIFuelRefillPopup::OnBackButtonAction() {
  if (uiManager) Close(*uiManager);
}

TORVANE_REGISTER(UIFuelGiftPopup);
TORVANE_REGISTER(UIFuelRefillPopup);
