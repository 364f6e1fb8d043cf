/*
 * Drives a popup that is set up once and refilled each time it is enabled. Creation binds the
 * shared managers as one group, enabling writes the localized texts and positions the title, and
 * the button handlers then close the popup. Closing goes either through the transition manager or
 * straight to the UI manager's popup stack, depending on the button and on whether the game is
 * paused. The back button has no closing logic of its own: it fires the release event of a button
 * that is present and usable.
 */
#include "game/hud/ranks/ui_reach_rank_popup.h"

#include "engine/render/text_mesh.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_fireworks.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/core/collaborators.h"
#include "game/core/time_manager.h"
#include "game/core/time_source.h"
#include "game/run/tutorial/torvane_tutorial_manager.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/shell/ui_exp_animation.h"
#include "game/ui/shell/ui_root.h"
#include "game/ui/text/ui_text_field.h"

#include <array>

TORVANE_REGISTER(UIReachRankPopup);

namespace {
using engine::Name;
}  // namespace

void UIReachRankPopup::Describe(engine::TypeInfo<UIReachRankPopup>& type) {
  type.Field("tfText1", &UIReachRankPopup::tfText1)
      .Field("tfText2", &UIReachRankPopup::tfText2)
      .Field("tfLevelText", &UIReachRankPopup::tfLevelText)
      .Field("tfTap", &UIReachRankPopup::tfTap)
      .Field("starsGo", &UIReachRankPopup::starsGo)
      .Handler("OnResizeDone", &UIReachRankPopup::OnResizeDone)
      .Handler("StartFireworks", &UIReachRankPopup::StartFireworks)
      .Handler("Signal_OnCancelRelease", &UIReachRankPopup::Signal_OnCancelRelease)
      .Handler("Signal_OnOkRelease", &UIReachRankPopup::Signal_OnOkRelease)
      .Handler("Signal_OnOkSingleButtonRelease", &UIReachRankPopup::Signal_OnOkSingleButtonRelease)
      .Handler("Signal_OnOkTutorialButtonRelease", &UIReachRankPopup::Signal_OnOkTutorialButtonRelease)
      .Handler("Signal_OnHelpButtonRelease", &UIReachRankPopup::Signal_OnHelpButtonRelease)
      .Handler("Signal_OnShow", &UIReachRankPopup::Signal_OnShow)
      .Handler("Signal_OnHide", &UIReachRankPopup::Signal_OnHide)
      .Handler("OnBackButtonAction", &UIReachRankPopup::OnBackButtonAction);
}

void UIReachRankPopup::OnCreate() {
  KVX::Core::Requirements required(*this);
  UIManager* ui = required(UIManager::Instance(), "UIManager");
  UIRoot* root = required(UIRoot::Instance(), "UIRoot on the object \"UI\"");
  TorvaneUITransitionManager* shell =
      required(TorvaneUITransitionManager::Instance(), "TorvaneUITransitionManager on the object \"UI\"");
  TorvaneTutorialManager* lessons =
      required(TorvaneTutorialManager::Instance(), "TorvaneTutorialManager on the object tagged \"GameplayManagers\"");
  TorvaneFireworks* celebrations = required(TorvaneFireworks::Instance(), "TorvaneFireworks");
  // The references are assigned only when all five were found, so a set `uiManager` means the
  // others were bound too. The handlers rely on this when they test `uiManager` alone.
  if (!required.Complete()) return;
  uiManager = ui;
  uiRoot = root;
  transitions = shell;
  tutorial = lessons;
  fireworks = celebrations;
}

void UIReachRankPopup::ClosePopup() { transitions->ClosePopup(); }

void UIReachRankPopup::OnEnable() {
  // The sounds are looked up again on each enable, before the manager test. If the tagged node is
  // absent, the reference keeps its earlier value, and `Click` checks it before use.
  if (engine::Node* sounds = GetWorld().FindWithTag(Name("Sounds")))
    interfaceSounds = sounds->Get<TorvaneInterfaceSounds>();
  if (!uiManager) return;
  transitions->InitializeBackground(GetNode()->FindChild("background/bg_black_gradient"));
  ShowText(tfText1.Get(), LocaleText("unlock_tier_prefix"));
  // The title's position depends on its length, so it is computed again right after the text
  // changes.
  OnResizeDone(tfText1.Get());
  ShowText(tfTap.Get(), LocaleText("popup_tutorial_tap"));
  if (engine::Node* label = GetNode()->FindChild("content/OkButton/Label")) {
    if (engine::TextMesh* mesh = label->Get<engine::TextMesh>()) mesh->text = LocaleText("ok");
  }
  // Cleared on each enable, so a popup object that is shown again can be cancelled again.
  closed = false;
}

void UIReachRankPopup::OnResizeDone(UITextField* tf) {
  if (!tf) return;
  engine::Node* node = tf->GetNode();
  const engine::Vec3 at = node->LocalPosition();
  // With 10 characters, `TextX` gives (2.0 + 0.4) * 0.5 - 0.4 = 0.8, which puts the stars at 1.2.
  // An empty text gives -0.2. Only x changes; y and z stay as the scene set them.
  const float x = TextX(static_cast<int>(tf->text.size()));
  node->SetLocalPosition(engine::Vec3(x, at.y, at.z));
  if (engine::Node* stars = starsGo.Get()) {
    const engine::Vec3 s = stars->LocalPosition();
    stars->SetLocalPosition(engine::Vec3(x + 0.4f, s.y, s.z));
  }
}

void UIReachRankPopup::StartFireworks() {
  engine::Node* at = GetNode()->FindChild("fireworks");
  if (fireworks && at) fireworks->StartFireworksEffect(25, at);
}

void UIReachRankPopup::Click() {
  if (interfaceSounds) interfaceSounds->PlayGeneralInterfaceSound(TorvaneInterfaceSounds::InterfaceSoundsType::Click);
}

// `closed` makes cancelling a one-time action per enable: a second release plays no click and does
// not ask the transition manager to close again.
void UIReachRankPopup::Signal_OnCancelRelease(UIButton* /*button*/) {
  if (closed || !uiManager) return;
  Click();
  ClosePopup();
  closed = true;
}

void UIReachRankPopup::Signal_OnOkRelease(UIButton* /*button*/) {}

void UIReachRankPopup::Signal_OnOkSingleButtonRelease(UIButton* /*button*/) {
  if (!uiManager) return;
  fireworks->ClearFireworks();
  uiRoot->PauseExperienceBarAnimation(false);
  Click();
  ClosePopup();
}

// Pops the popup directly instead of going through `ClosePopup`, after the in-game arrows have
// been switched on.
void UIReachRankPopup::Signal_OnOkTutorialButtonRelease(UIButton* /*button*/) {
  if (!uiManager) return;
  Click();
  tutorial->ActivateIngameArrows(true);
  uiManager->PopPopup();
}

void UIReachRankPopup::Signal_OnHelpButtonRelease(UIButton* /*button*/) {
  if (!uiManager) return;
  Click();
  const TimeManager* time = TimeManager::Instance();
  // Only a master time source that reports a pause leads to the direct pop. A missing time manager
  // or master source takes the other branch, as a running game does.
  if (time && time->MasterSource() && time->MasterSource()->IsPaused()) {
    uiManager->PopPopup();
  } else {
    ClosePopup();
  }
}

void UIReachRankPopup::Signal_OnShow(UIPopup* /*popup*/) {}

void UIReachRankPopup::Signal_OnHide(UIPopup* /*popup*/) {}

void UIReachRankPopup::OnBackButtonAction() {
  if (!uiManager || uiManager->disableInputs) return;
  // The order of the paths is the priority, and the first usable button ends the search. If
  // "BlockButton" is missing and the cancel button is disabled, for example, the OK button's
  // release event fires. If none qualifies, the back action does nothing.
  for (const char* path : {"BlockButton", "content/CancelButton", "content/OkButton"}) {
    engine::Node* node = GetNode()->FindChild(path);
    UIButton* button = node ? node->Get<UIButton>() : nullptr;
    if (button && button->State() != UIButton::StateType::Disabled) {
      button->onReleaseEvent.Invoke(button);
      return;
    }
  }
}
