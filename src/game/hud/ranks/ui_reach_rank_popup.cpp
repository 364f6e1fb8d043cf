#include "game/hud/ranks/ui_reach_rank_popup.h"
#include "game/config/loader/torvane_data_loader.h"

#include "engine/render/text_mesh.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_fireworks.h"
#include "game/audio/torvane_interface_sounds.h"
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

/// Closes the front popup.
void ClosePopup() {
  if (TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance()) {
    transitions->ClosePopup();
  } else if (UIManager* ui = UIManager::Instance()) {
    ui->PopPopup();
  }
}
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

void UIReachRankPopup::OnEnable() {
  if (engine::Node* sounds = GetWorld().FindWithTag(Name("Sounds")))
    interfaceSounds = sounds->Get<TorvaneInterfaceSounds>();
  if (TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance()) {
    transitions->InitializeBackground(GetNode()->FindChild("background/bg_black_gradient"));
  }
  ShowText(tfText1.Get(), LocaleText("unlock_tier_prefix"));
  OnResizeDone(tfText1.Get());
  ShowText(tfTap.Get(), LocaleText("popup_tutorial_tap"));
  if (engine::Node* label = GetNode()->FindChild("content/OkButton/Label")) {
    if (engine::TextMesh* mesh = label->Get<engine::TextMesh>()) mesh->text = LocaleText("ok");
  }
  closed = false;
}

void UIReachRankPopup::OnResizeDone(UITextField* tf) {
  if (!tf) return;
  engine::Node* node = tf->GetNode();
  const engine::Vec3 at = node->LocalPosition();
  const float x = TextX(static_cast<int>(tf->text.size()));
  node->SetLocalPosition(engine::Vec3(x, at.y, at.z));
  if (engine::Node* stars = starsGo.Get()) {
    const engine::Vec3 s = stars->LocalPosition();
    stars->SetLocalPosition(engine::Vec3(x + 0.4f, s.y, s.z));
  }
}

void UIReachRankPopup::StartFireworks() {
  engine::Node* at = GetNode()->FindChild("fireworks");
  if (TorvaneFireworks* fireworks = TorvaneFireworks::Instance(); fireworks && at) {
    fireworks->StartFireworksEffect(25, at);
  }
}

void UIReachRankPopup::Click() {
  if (interfaceSounds) interfaceSounds->PlayGeneralInterfaceSound(TorvaneInterfaceSounds::InterfaceSoundsType::Click);
}

void UIReachRankPopup::Signal_OnCancelRelease(UIButton* /*button*/) {
  if (closed) return;
  Click();
  ClosePopup();
  closed = true;
}

void UIReachRankPopup::Signal_OnOkRelease(UIButton* /*button*/) {}

void UIReachRankPopup::Signal_OnOkSingleButtonRelease(UIButton* /*button*/) {
  if (TorvaneFireworks* fireworks = TorvaneFireworks::Instance()) fireworks->ClearFireworks();
  if (UIRoot* root = UIRoot::Instance()) root->PauseExperienceBarAnimation(false);
  Click();
  ClosePopup();
}

void UIReachRankPopup::Signal_OnOkTutorialButtonRelease(UIButton* /*button*/) {
  Click();
  if (TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance()) tutorial->ActivateIngameArrows(true);
  if (UIManager* ui = UIManager::Instance()) ui->PopPopup();
}

void UIReachRankPopup::Signal_OnHelpButtonRelease(UIButton* /*button*/) {
  Click();
  const TimeManager* time = TimeManager::Instance();
  if (time && time->MasterSource() && time->MasterSource()->IsPaused()) {
    if (UIManager* ui = UIManager::Instance()) ui->PopPopup();
  } else {
    ClosePopup();
  }
}

void UIReachRankPopup::Signal_OnShow(UIPopup* /*popup*/) {}

void UIReachRankPopup::Signal_OnHide(UIPopup* /*popup*/) {}

void UIReachRankPopup::OnBackButtonAction() {
  const UIManager* ui = UIManager::Instance();
  if (ui && ui->disableInputs) return;
  for (const char* path : {"BlockButton", "content/CancelButton", "content/OkButton"}) {
    engine::Node* node = GetNode()->FindChild(path);
    UIButton* button = node ? node->Get<UIButton>() : nullptr;
    if (button && button->State() != UIButton::StateType::Disabled) {
      button->onReleaseEvent.Invoke(button);
      return;
    }
  }
}
