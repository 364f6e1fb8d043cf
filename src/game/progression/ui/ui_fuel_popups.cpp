#include "game/progression/ui/ui_fuel_popups.h"

#include "engine/scene/node.h"
#include "game/audio/torvane_fireworks.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/config/fuel/torvane_fuel_manager.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/progression/missions/mission_texts.h"
#include "game/services/admob_control.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/shell/ui_enter_exit_animations.h"
#include "game/ui/shell/ui_root.h"
#include "game/ui/text/ui_text_field.h"

using torvane::MissionText;

namespace {

void SetText(engine::Node* node, std::string_view path, const std::string& text) {
  engine::Node* child = node ? node->FindChild(path) : nullptr;
  if (UITextField* field = child ? child->Get<UITextField>() : nullptr) {
    field->text = text;
    field->ApplyParameters();
  }
}

void Click() {
  if (TorvaneInterfaceSounds* sounds = TorvaneInterfaceSounds::Instance()) {
    sounds->PlayGeneralInterfaceSound(TorvaneInterfaceSounds::InterfaceSoundsType::Click);
  }
}

void Close() {
  if (TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance()) {
    transitions->ClosePopup();
  } else if (UIManager* ui = UIManager::Instance()) {
    ui->PopPopup();
  }
}

void PressIfEnabled(engine::Node* popup, std::string_view path) {
  const UIManager* ui = UIManager::Instance();
  if (ui && ui->disableInputs) return;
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

void UIFuelGiftPopup::OnEnable() {
  SetText(GetNode(), "content/tfTitle", MissionText("fuel_gift_title"));
  const TorvaneDataLoader* config = TorvaneDataLoader::Instance();
  const int gift = config ? config->GetFirstFuelGift() : 0;
  SetText(GetNode(), "content/tfDescription", MissionText("fuel_gift_description"));
  SetText(GetNode(), "content/tfAmount", "+" + std::to_string(gift));
  SetText(GetNode(), "content/ResumeButton/tfLabel", MissionText("collect"));
}

void UIFuelGiftPopup::StartFireworks() {
  if (TorvaneFireworks* fireworks = TorvaneFireworks::Instance()) {
    fireworks->StartFireworksEffect(25, GetNode()->FindChild("fireworks"));
  }
}

void UIFuelGiftPopup::Signal_OnOkSingleButtonRelease(UIButton*) {
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  const TorvaneDataLoader* config = TorvaneDataLoader::Instance();
  if (profile) profile->SaveFirstTimeFuelFinished();
  if (TorvaneFuelManager* fuel = TorvaneFuelManager::Instance(); fuel && config) {
    fuel->SetFuel(fuel->Fuel() + config->GetFirstFuelGift());
  }
  if (UIRoot* root = UIRoot::Instance()) root->UpdateCurrenciesItem();
  Click();
  Close();
}

void UIFuelGiftPopup::OnBackButtonAction() { PressIfEnabled(GetNode(), "content/ResumeButton"); }

// ---- refill ----

void UIFuelRefillPopup::Describe(engine::TypeInfo<UIFuelRefillPopup>& type) {
  type.Handler("Signal_OnWatchVideoRelease", &UIFuelRefillPopup::Signal_OnWatchVideoRelease)
      .Handler("Signal_OnGoToShopRelease", &UIFuelRefillPopup::Signal_OnGoToShopRelease)
      .Handler("Signal_OnTapOutside", &UIFuelRefillPopup::Signal_OnTapOutside)
      .Handler("OnBackButtonAction", &UIFuelRefillPopup::OnBackButtonAction);
}

void UIFuelRefillPopup::OnEnable() {
  SetText(GetNode(), "content/tfTitle", MissionText("not_enough_fuel"));
  SetText(GetNode(), "content/tfDescription1", MissionText("watch_video"));
  SetText(GetNode(), "content/tfDescription2", MissionText("get_free_fuel"));
  SetText(GetNode(), "content/tfDescription3", MissionText("or"));
  SetText(GetNode(), "content/ShopButton/tfLabel", MissionText("buy_fuel"));
  SetText(GetNode(), "content/VideoButton/tfLabel", MissionText("free"));
}

void UIFuelRefillPopup::Signal_OnWatchVideoRelease(UIButton*) {
  Click();
  // With no video loaded nothing shows and one is asked for; the fuel comes once the game is back in front.
  if (AdmobControl* ads = AdmobControl::s_Instance()) ads->ShowRewardVideo(TypeRewardVideo::PlusFuel);
}

void UIFuelRefillPopup::Signal_OnGoToShopRelease(UIButton*) {
  Click();
  StartRoutine(AfterPopupClosed(), engine::Name("AfterPopupClosed"));
}

engine::Routine UIFuelRefillPopup::AfterPopupClosed() {
  while (UIEnterExitAnimations::activeAnimationsCounter > 0) co_await engine::NextFrame();
  if (UIManager* ui = UIManager::Instance()) ui->PopPopup();
  if (UIRoot* root = UIRoot::Instance()) root->OpenCurrencyPopup(torvane::ShopPopupTypes::Fuel);
}

void UIFuelRefillPopup::Signal_OnTapOutside(UIButton*) { Close(); }
void UIFuelRefillPopup::OnBackButtonAction() { Close(); }

TORVANE_REGISTER(UIFuelGiftPopup);
TORVANE_REGISTER(UIFuelRefillPopup);
