/*
 * Runs the advice popup: it collects its collaborators once at creation, resets its texts and its
 * closed flag at each enabling, and closes itself from its buttons. Most handlers first check
 * uiManager, which stands for the whole set of collaborators. The back action has no closing logic
 * of its own; it fires the release event of one of the popup's buttons.
 */
#include "game/pages/trucks/ui_trucks_advise_popup.h"

#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_fireworks.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/core/collaborators.h"
#include "game/core/time_manager.h"
#include "game/pages/common/page_services.h"
#include "game/run/tutorial/torvane_tutorial_manager.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/shell/ui_root.h"
#include "game/ui/text/ui_text_field.h"

TORVANE_REGISTER(UITrucksAdvisePopup);

namespace {

constexpr int kFireworksCount = 25;

}  // namespace

void UITrucksAdvisePopup::Describe(engine::TypeInfo<UITrucksAdvisePopup>& type) {
  type.Field("tfTextBig", &UITrucksAdvisePopup::tfTextBig)
      .Field("tfTextSmall", &UITrucksAdvisePopup::tfTextSmall)
      .Field("tfTap", &UITrucksAdvisePopup::tfTap)
      .Handler("Signal_OnCancelRelease", &UITrucksAdvisePopup::Signal_OnCancelRelease)
      .Handler("Signal_OnOkSingleButtonRelease", &UITrucksAdvisePopup::Signal_OnOkSingleButtonRelease)
      .Handler("Signal_OnOkTutorialButtonRelease", &UITrucksAdvisePopup::Signal_OnOkTutorialButtonRelease)
      .Handler("Signal_OnHelpButtonRelease", &UITrucksAdvisePopup::Signal_OnHelpButtonRelease)
      .Handler("Signal_OnOkRelease", &UITrucksAdvisePopup::Signal_OnOkRelease)
      .Handler("Signal_OnShow", &UITrucksAdvisePopup::Signal_OnShow)
      .Handler("Signal_OnHide", &UITrucksAdvisePopup::Signal_OnHide)
      .Handler("StartFireworks", &UITrucksAdvisePopup::StartFireworks)
      .Handler("OnBackButtonAction", &UITrucksAdvisePopup::OnBackButtonAction);
}

// All five are asked for before the result is checked, and the members are set only if none is
// missing. A set uiManager therefore means the other four were set as well, which is why later
// methods test it alone and then use the others directly.
void UITrucksAdvisePopup::OnCreate() {
  KVX::Core::Requirements required(*this);
  UIManager* ui = required(UIManager::Instance(), "UIManager");
  UIRoot* root = required(UIRoot::Instance(), "UIRoot on the object \"UI\"");
  TorvaneUITransitionManager* pageChanges =
      required(TorvaneUITransitionManager::Instance(), "TorvaneUITransitionManager on the object \"UI\"");
  TorvaneFireworks* celebrations = required(TorvaneFireworks::Instance(), "TorvaneFireworks of the main scene");
  TorvaneTutorialManager* lessons =
      required(TorvaneTutorialManager::Instance(), "TorvaneTutorialManager on the object tagged \"GameplayManagers\"");
  if (!required.Complete()) return;
  uiManager = ui;
  uiRoot = root;
  transitions = pageChanges;
  fireworks = celebrations;
  tutorial = lessons;
}

void UITrucksAdvisePopup::OnEnable() {
  if (!uiManager) return;
  if (engine::Node* sounds = GetWorld().FindWithTag(engine::Name("Sounds")))
    interfaceSounds = sounds->Get<TorvaneInterfaceSounds>();
  transitions->InitializeBackground(GetNode()->FindChild("background/bg_black_gradient"));
  ShowText(tfTextBig.Get(), pages::Text("you_know"));
  ShowText(tfTextSmall.Get(), pages::Text("trucks_advise"));
  ShowText(tfTap.Get(), pages::Text("popup_tutorial_tap"));
  // Re-arms the cancel button for this showing; without it a popup cancelled once could not be
  // cancelled again.
  closed = false;
}

void UITrucksAdvisePopup::Signal_OnCancelRelease(UIButton*) {
  // A second release before the next enabling is ignored, so one showing is not closed twice from
  // here, which could otherwise reach another popup.
  if (closed || !uiManager) return;
  pages::Click();
  pages::ClosePopup();
  closed = true;
}

void UITrucksAdvisePopup::Signal_OnOkSingleButtonRelease(UIButton*) {
  if (!uiManager) return;
  // The celebration ends and the experience bar is released from its pause before the popup goes.
  fireworks->ClearFireworks();
  uiRoot->PauseExperienceBarAnimation(false);
  pages::Click();
  pages::ClosePopup();
}

void UITrucksAdvisePopup::Signal_OnOkTutorialButtonRelease(UIButton*) {
  if (!uiManager) return;
  pages::Click();
  tutorial->ActivateIngameArrows(true);
  // Pops directly through the manager, unlike the cancel and single-button handlers, which use
  // pages::ClosePopup.
  uiManager->PopPopup();
}

void UITrucksAdvisePopup::Signal_OnHelpButtonRelease(UIButton*) {
  if (!uiManager) return;
  pages::Click();
  TimeManager* time = TimeManager::Instance();
  // Without a time manager or a master source the game counts as not paused, and the popup closes
  // through pages::ClosePopup.
  const bool paused = time && time->MasterSource() && time->MasterSource()->IsPaused();
  if (paused) {
    uiManager->PopPopup();
  } else {
    pages::ClosePopup();
  }
}

void UITrucksAdvisePopup::Signal_OnOkRelease(UIButton*) {}
void UITrucksAdvisePopup::Signal_OnShow(UIPopup*) {}
void UITrucksAdvisePopup::Signal_OnHide(UIPopup*) {}

void UITrucksAdvisePopup::StartFireworks() {
  // Tests fireworks itself, not uiManager, as it is the only collaborator used here.
  if (fireworks) fireworks->StartFireworksEffect(kFireworksCount, GetNode()->FindChild("fireworks"));
}

void UITrucksAdvisePopup::OnBackButtonAction() {
  if (!uiManager || uiManager->disableInputs) return;
  // The order is the priority, and only the first usable button fires. If "BlockButton" is absent
  // and "Blocker" is disabled, "content/CancelButton" gets the release, just as if it had been
  // tapped. With no usable button the back action does nothing.
  for (const char* path : {"BlockButton", "Blocker", "content/CancelButton", "content/OkButton"}) {
    engine::Node* node = GetNode()->FindChild(path);
    UIButton* button = node ? node->Get<UIButton>() : nullptr;
    if (!button || button->State() == UIButton::StateType::Disabled) continue;
    button->onReleaseEvent.Invoke(button);
    return;
  }
}
