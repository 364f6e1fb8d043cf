/*
 * Drives a two-step popup that ends in moving the mission page on, buying the current mission for
 * diamonds, or simply closing. Creation resolves the shell, the transition manager and the
 * missions together and fills in the fixed texts. SetupPopup then picks the visible step and, for
 * step 2, stores the price that the skip button later charges; until then the cost is its initial
 * 0. Each way out closes through the transition manager, and the OK path alone hands it a callback
 * to run afterwards.
 */
#include "game/hud/reward/ui_skip_mission_popup.h"

#include "engine/animation/tween_system.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/core/collaborators.h"
#include "game/hud/reward/ui_reward_page.h"
#include "game/progression/missions/torvane_single_run_missions.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/shell/ui_root.h"
#include "game/ui/text/ui_text_field.h"

TORVANE_REGISTER(UISkipMissionPopup);

namespace {
using engine::Name;

// Gives null both when the path leads nowhere and when the node there has no text field.
UITextField* TextAt(engine::Node& root, std::string_view path) {
  engine::Node* node = root.FindChild(path);
  return node ? node->Get<UITextField>() : nullptr;
}
}  // namespace

void UISkipMissionPopup::Describe(engine::TypeInfo<UISkipMissionPopup>& type) {
  type.Field("title_step1", &UISkipMissionPopup::title_step1)
      .Field("title_step2", &UISkipMissionPopup::title_step2)
      .Field("description_step1", &UISkipMissionPopup::description_step1)
      .Field("description_step2", &UISkipMissionPopup::description_step2)
      .Field("buttonText", &UISkipMissionPopup::buttonText)
      .Field("Step1Item", &UISkipMissionPopup::Step1Item)
      .Field("Step2Item", &UISkipMissionPopup::Step2Item)
      .Handler("Signal_OnOkRelease", &UISkipMissionPopup::Signal_OnOkRelease)
      .Handler("Signal_OnSkipButtonRelease", &UISkipMissionPopup::Signal_OnSkipButtonRelease)
      .Handler("Signal_OnCancelRelease", &UISkipMissionPopup::Signal_OnCancelRelease)
      .Handler("OnBackButtonAction", &UISkipMissionPopup::OnBackButtonAction)
      .Handler("Advance", &UISkipMissionPopup::Advance);
}

void UISkipMissionPopup::OnCreate() {
  KVX::Core::Requirements required(*this);
  UIRoot* root = required(UIRoot::Instance(), "UIRoot on the object \"UI\"");
  TorvaneUITransitionManager* shell =
      required(TorvaneUITransitionManager::Instance(), "TorvaneUITransitionManager on the object \"UI\"");
  TorvaneSingleRunMissions* runMissions = required(
      TorvaneSingleRunMissions::Instance(), "TorvaneSingleRunMissions on the object tagged \"GameplayManagers\"");
  // The three references are set together or not at all, so the button handlers can test
  // `transitions` alone before using the other two.
  if (required.Complete()) {
    uiRoot = root;
    transitions = shell;
    missions = runMissions;
  }
  if (engine::Node* sounds = GetWorld().FindWithTag(Name("Sounds")))
    interfaceSounds = sounds->Get<TorvaneInterfaceSounds>();
  ShowText(title_step1.Get(), LocaleText("skip_popup_title_step1"));
  ShowText(title_step2.Get(), LocaleText("skip_popup_title_step2"));
  ShowText(description_step1.Get(), LocaleText("skip_popup_text_step1"));
  ShowText(description_step2.Get(), LocaleText("skip_popup_text_step2"));
  ShowText(TextAt(*GetNode(), "content/step1/OkButton/tfTextField"), LocaleText("skip_popup_upgrade"));
  ShowText(TextAt(*GetNode(), "content/step2/CancelButton/tfTextField"), LocaleText("cancel"));
}

// Any step other than 1 or 2 hides both panels. The price is taken at step 2 only: SetupPopup(2,
// 30) stores 30 and writes it on the button, while a later SetupPopup(1, 50) leaves both at 30.
void UISkipMissionPopup::SetupPopup(int step, int buy_cost) {
  if (!missions) return;
  tierMission = missions->CurrentTierMission();
  if (Step1Item) Step1Item->SetActive(step == 1);
  if (Step2Item) Step2Item->SetActive(step == 2);
  if (step == 2) {
    cost = buy_cost;
    ShowText(buttonText.Get(), std::to_string(cost));
  }
}

void UISkipMissionPopup::Click() {
  if (interfaceSounds) interfaceSounds->PlayGeneralInterfaceSound(TorvaneInterfaceSounds::InterfaceSoundsType::Click);
}

void UISkipMissionPopup::Signal_OnOkRelease(UIButton* /*button*/) {
  if (!transitions) return;
  Click();
  // Running tweens and the reward page's panel switching are stopped before the close begins, so
  // neither goes on behind the closing popup.
  if (engine::TweenSystem* tweens = GetWorld().Tweens()) tweens->CancelAll();
  if (UIRewardPage* page = UIRewardPage::Active()) page->StopSwitchPanel();
  // The close animation ends later: the shell may be gone by then.
  transitions->ClosePopup([root = uiRoot] {
    if (UIRoot* shell = root.Get()) shell->OnMissionPageAdvance();
  });
}

void UISkipMissionPopup::Signal_OnSkipButtonRelease(UIButton* /*button*/) {
  if (!transitions) return;
  Click();
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  // A shortage returns before the profile or the mission is touched. This popup is not closed, so
  // the player can press again later.
  if (!profile->CanAfford(torvane::CurrencyType::SecondCurrency, static_cast<float>(cost))) {
    uiRoot->ShowWarningPopup(UIRoot::ShopPopupTypes::Diamonds);
    return;
  }
  // Paid first: completing the mission credits its reward and saves, and that save holds the payment with it.
  profile->BuyItem(torvane::CurrencyType::SecondCurrency, static_cast<float>(cost), {});
  missions->BuyCurrentTierMission();
  // The counter is shared with the reward page. It is reset only once the purchase has gone
  // through, so a cancel or a shortage leaves it as it was.
  UIRewardPage::skipMissionCounter = 0;
  transitions->ClosePopup({});
}

// The callback is empty: unlike OK, a cancel does not advance the mission page.
void UISkipMissionPopup::Signal_OnCancelRelease(UIButton* /*button*/) {
  if (!transitions) return;
  Click();
  transitions->ClosePopup({});
}

// Back fires the OK button's own release event, so whatever listens to that button answers. A
// missing or disabled button makes Back do nothing.
void UISkipMissionPopup::OnBackButtonAction() {
  engine::Node* ok = GetNode()->FindChild("content/step1/OkButton");
  UIButton* button = ok ? ok->Get<UIButton>() : nullptr;
  if (button && button->State() != UIButton::StateType::Disabled) button->onReleaseEvent.Invoke(button);
}

// Null is fine here because the handler ignores its argument.
void UISkipMissionPopup::Advance() { Signal_OnOkRelease(nullptr); }
