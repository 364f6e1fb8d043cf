/*
 * Runs a popup about free coins that shows either a lone OK button or a watch and cancel pair.
 * SetupPopup picks the buttons and texts, OnEnable fills in the coin amount, and the show signal
 * starts the fireworks and labels the buttons that are active. The show signal and OnEnable can
 * come in either order, so both go through Resolve before using the shell or the fireworks.
 * Watching closes the popup and then passes control to the coins service.
 */
#include "game/services/ui_video_feedback_popup.h"

#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_fireworks.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/core/collaborators.h"
#include "game/services/torvane_coins_service.h"
#include "game/social/social_popup_steps.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/manager/ui_popup.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/shell/ui_enter_exit_animations.h"
#include "game/ui/text/ui_text_field.h"

namespace {

// Accepts null, so an unassigned button counts as inactive and callers need no test of their own.
bool IsActive(const UIButton* button) { return button && button->GetNode()->ActiveInHierarchy(); }

}  // namespace

void UIVideoFeedbackPopup::Describe(engine::TypeInfo<UIVideoFeedbackPopup>& type) {
  type.Field("tfOk", &UIVideoFeedbackPopup::tfOk)
      .Field("tfWatch", &UIVideoFeedbackPopup::tfWatch)
      .Field("tfCancel", &UIVideoFeedbackPopup::tfCancel)
      .Field("tfTitle", &UIVideoFeedbackPopup::tfTitle)
      .Field("tfDescr", &UIVideoFeedbackPopup::tfDescr)
      .Field("tfCoinsAmount", &UIVideoFeedbackPopup::tfCoinsAmount)
      .Field("okButton", &UIVideoFeedbackPopup::okButton)
      .Field("watchButton", &UIVideoFeedbackPopup::watchButton)
      .Field("cancelButton", &UIVideoFeedbackPopup::cancelButton)
      .Handler("Signal_OnShow", &UIVideoFeedbackPopup::Signal_OnShow)
      .Handler("Signal_OnWatchNowRelease", &UIVideoFeedbackPopup::Signal_OnWatchNowRelease)
      .Handler("Signal_OnCancelRelease", &UIVideoFeedbackPopup::Signal_OnCancelRelease)
      .Handler("Signal_OnOkRelease", &UIVideoFeedbackPopup::Signal_OnOkRelease)
      .Handler("OnBackButtonAction", &UIVideoFeedbackPopup::OnBackButtonAction);
}

void UIVideoFeedbackPopup::OnEnable() {
  // Sounds are looked up before Resolve and stay optional: without them Click is silent and the
  // popup still works.
  if (engine::Node* sounds = GetWorld().FindWithTag(engine::Name("Sounds")))
    interfaceSounds = sounds->Get<TorvaneInterfaceSounds>();
  if (!Resolve()) return;
  shell.transitions->InitializeBackground(GetNode()->FindChild("background/bg_black_gradient"));
  const TorvaneCoinsService* coins = TorvaneCoinsService::Instance();
  // Without the coins service the amount reads 0.
  ShowText(tfCoinsAmount.Get(), std::to_string(coins ? coins->FreeCoinsReward() : 0));
  GetNode()->Broadcast(engine::Name("ResetEnterExitAnimation"),
                       engine::ArgOf(UIEnterExitAnimations::AnimationType::FadeInPopup));
}

// At the first showing the popup's own show signal comes before this component is enabled.
bool UIVideoFeedbackPopup::Resolve() {
  // Once both are found, later calls return here without looking them up again.
  if (shell && fireworks) return true;
  fireworks = KVX::Core::Require(*this, TorvaneFireworks::Instance(), "TorvaneFireworks of the main scene");
  return shell.Resolve(*this) && fireworks;
}

void UIVideoFeedbackPopup::Signal_OnShow(UIPopup* /*popup*/) {
  if (!Resolve()) return;
  // If the placeholder node is absent the fireworks are skipped, but the labels below are still
  // set.
  if (engine::Node* placeholders = GetNode()->FindChild("content/fireworks"))
    fireworks->StartFireworksEffect(kFireworks, placeholders);
  // Only active buttons get a label, so the choice made by SetupPopup has to be in place before
  // this signal.
  if (IsActive(okButton.Get())) ShowText(tfOk.Get(), LocaleText("ok"));
  if (IsActive(watchButton.Get())) ShowText(tfWatch.Get(), LocaleText("popup_free_coins_watch_now"));
  if (IsActive(cancelButton.Get())) ShowText(tfCancel.Get(), LocaleText("popup_free_coins_later"));
}

void UIVideoFeedbackPopup::SetupPopup(int buttonsNum, const std::string& title, const std::string& descr) {
  // Exactly 1 gives the OK button alone. Any other number, 0 as well as 2, gives the watch and
  // cancel pair.
  const bool single = buttonsNum == 1;
  if (UIButton* ok = okButton.Get()) ok->GetNode()->SetActive(single);
  if (UIButton* watch = watchButton.Get()) watch->GetNode()->SetActive(!single);
  if (UIButton* cancel = cancelButton.Get()) cancel->GetNode()->SetActive(!single);
  ShowText(tfTitle.Get(), title);
  ShowText(tfDescr.Get(), descr);
}

void UIVideoFeedbackPopup::Click() {
  if (TorvaneInterfaceSounds* sounds = interfaceSounds.Get())
    sounds->PlayGeneralInterfaceSound(TorvaneInterfaceSounds::InterfaceSoundsType::Click);
}

// Uses the shell without a test, so callers must check it first, as both release handlers do.
void UIVideoFeedbackPopup::Close() { shell.ui->PopPopup(); }

void UIVideoFeedbackPopup::Signal_OnWatchNowRelease(UIButton* /*button*/) {
  if (!shell) return;
  Click();
  // PopPopup is not told which popup to remove, so it runs before the coins service is called and
  // has a chance to put up another.
  Close();
  if (TorvaneCoinsService* coins = TorvaneCoinsService::Instance()) coins->OnFreeCoinsSelected();
}

void UIVideoFeedbackPopup::Signal_OnCancelRelease(UIButton* /*button*/) {
  if (!shell) return;
  Click();
  Close();
}

void UIVideoFeedbackPopup::Signal_OnOkRelease(UIButton* /*button*/) {}

void UIVideoFeedbackPopup::OnBackButtonAction() {
  // Cancel is tried before OK. The button's own release event is invoked, so the back button
  // reaches the same listeners as a tap.
  for (UIButton* button : {cancelButton.Get(), okButton.Get()}) {
    if (IsActive(button)) {
      button->onReleaseEvent.Invoke(button);
      return;
    }
  }
  // Reached when neither button is active; the popup then closes as if cancelled. Null is fine
  // here because the handler ignores its argument.
  Signal_OnCancelRelease(nullptr);
}

TORVANE_REGISTER(UIVideoFeedbackPopup);
