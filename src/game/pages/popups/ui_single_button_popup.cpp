/*
 * Prepares a message popup each time it is enabled and closes it in the way each button needs. The
 * plain OK, Cancel and, outside a pause, Help go through the shared closing step; the tutorial OK
 * and Help during a pause pop the UI manager's stack directly. The plain OK also ends the
 * fireworks and may start the move to the reward page. The back key takes the Cancel path when the
 * shared button press returns false.
 */
#include "game/pages/popups/ui_single_button_popup.h"

#include "engine/scene/node.h"
#include "game/audio/torvane_fireworks.h"
#include "game/core/collaborators.h"
#include "game/core/time_manager.h"
#include "game/core/time_source.h"
#include "game/hud/reward/ui_reward_bar.h"
#include "game/pages/common/page_services.h"
#include "game/run/tutorial/torvane_tutorial_manager.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/shell/ui_enter_exit_animations.h"
#include "game/ui/shell/ui_root.h"
#include "game/ui/text/ui_text_field.h"

TORVANE_REGISTER(UISingleButtonPopup);

void UISingleButtonPopup::Describe(engine::TypeInfo<UISingleButtonPopup>& type) {
  type.Field("goToRewardPageFlag", &UISingleButtonPopup::goToRewardPageFlag)
      .Field("tfOk", &UISingleButtonPopup::tfOk)
      .Handler("StartFireworks", &UISingleButtonPopup::StartFireworks)
      .Handler("Signal_OnOkSingleButtonRelease", &UISingleButtonPopup::Signal_OnOkSingleButtonRelease)
      .Handler("Signal_OnOkTutorialButtonRelease", &UISingleButtonPopup::Signal_OnOkTutorialButtonRelease)
      .Handler("Signal_OnHelpButtonRelease", &UISingleButtonPopup::Signal_OnHelpButtonRelease)
      .Handler("Signal_OnCancelRelease", &UISingleButtonPopup::Signal_OnCancelRelease)
      .Handler("Signal_OnOkRelease", &UISingleButtonPopup::Signal_OnOkRelease)
      .Handler("Signal_OnShow", &UISingleButtonPopup::Signal_OnShow)
      .Handler("Signal_OnHide", &UISingleButtonPopup::Signal_OnHide)
      .Handler("OnBackButtonAction", &UISingleButtonPopup::OnBackButtonAction);
}

void UISingleButtonPopup::OnEnable() {
  // Looked up again at each enabling; the handlers below test it because it may still be empty.
  uiManager = KVX::Core::Require(*this, UIManager::Instance(), "UIManager");
  if (TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance()) {
    transitions->InitializeBackground(GetNode()->FindChild("background/bg_black_gradient"));
  }
  ShowText(tfOk.Get(), LocaleText("ok"));
  GetNode()->Broadcast(engine::Name("ResetEnterExitAnimation"),
                       engine::ArgOf(UIEnterExitAnimations::AnimationType::FadeInPopup));
}

void UISingleButtonPopup::Click() { pages::Click(); }

void UISingleButtonPopup::StartFireworks() {
  if (TorvaneFireworks* fireworks = TorvaneFireworks::Instance()) {
    fireworks->StartFireworksEffect(25, GetNode()->FindChild("fireworks"));
  }
}

void UISingleButtonPopup::Signal_OnOkSingleButtonRelease(UIButton*) {
  if (TorvaneFireworks* fireworks = TorvaneFireworks::Instance()) fireworks->ClearFireworks();
  UIRoot* root = UIRoot::Instance();
  if (root) root->PauseExperienceBarAnimation(false);
  Click();
  pages::ClosePopup();
  // Without the shell the method stops before the flag is cleared, so the move stays pending for a
  // later OK.
  if (!goToRewardPageFlag || !root) return;
  // Cleared before the routine starts, so another OK only closes the popup.
  goToRewardPageFlag = false;
  engine::Node* bar = root->GetNode()->FindChild("RewarBottomBar");
  if (UIRewardBar* rewardBar = bar ? bar->Get<UIRewardBar>() : nullptr) {
    // The routine is started on the reward bar, so it does not depend on this popup, which has
    // just been told to close.
    rewardBar->StartRoutine(root->SkipMissionsPage(), "SkipMissionsPage");
  }
}

void UISingleButtonPopup::Signal_OnOkTutorialButtonRelease(UIButton*) {
  Click();
  if (TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance()) tutorial->ActivateIngameArrows(true);
  if (uiManager) uiManager->PopPopup();  // else wired wrong, which it has said
}

void UISingleButtonPopup::Signal_OnHelpButtonRelease(UIButton*) {
  Click();
  TimeManager* time = TimeManager::Instance();
  // Without a time manager or a master source the game counts as not paused, and the shared
  // closing step is used.
  const bool paused = time && time->MasterSource() && time->MasterSource()->IsPaused();
  if (paused) {
    if (uiManager) uiManager->PopPopup();
  } else {
    pages::ClosePopup();
  }
}

void UISingleButtonPopup::Signal_OnCancelRelease(UIButton*) {
  Click();
  pages::ClosePopup();
}

// Describe registers these three by name, so a scene can bind to them; they do nothing.
void UISingleButtonPopup::Signal_OnOkRelease(UIButton*) {}
void UISingleButtonPopup::Signal_OnShow(UIPopup*) {}
void UISingleButtonPopup::Signal_OnHide(UIPopup*) {}

void UISingleButtonPopup::OnBackButtonAction() {
  if (!pages::PressCancelOrOk(GetNode())) Signal_OnCancelRelease(nullptr);
}
