#include "game/pages/popups/ui_pause_popup.h"

#include "engine/scene/node.h"
#include "game/audio/torvane_sounds_manager.h"
#include "game/pages/common/page_services.h"
#include "game/progression/missions/torvane_single_run_missions.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/tutorial/torvane_tutorial_manager.h"
#include "game/social/torvane_fb_login_popup_manager.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/manager/ui_page.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/shell/ui_root.h"

#include <vector>

TORVANE_REGISTER(UIPausePopup);

void UIPausePopup::Describe(engine::TypeInfo<UIPausePopup>& type) {
  type.Field("closeButton", &UIPausePopup::closeButton)
      .Field("replayButton", &UIPausePopup::replayButton)
      .Field("resumeButton", &UIPausePopup::resumeButton)
      .Field("helpButton", &UIPausePopup::helpButton)
      .Field("layout1", &UIPausePopup::layout1)
      .Field("layout2", &UIPausePopup::layout2)
      .Handler("OnShow", &UIPausePopup::OnShow)
      .Handler("Signal_OnResumeRelease", &UIPausePopup::Signal_OnResumeRelease)
      .Handler("Signal_OnRestartRelease", &UIPausePopup::Signal_OnRestartRelease)
      .Handler("Signal_OnQuitRelease", &UIPausePopup::Signal_OnQuitRelease)
      .Handler("Signal_OnHelpRelease", &UIPausePopup::Signal_OnHelpRelease)
      .Handler("OnBackButtonAction", &UIPausePopup::OnBackButtonAction);
}

void UIPausePopup::OnCreate() {
  if (TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance()) {
    transitions->InitializeBackground(GetNode()->FindChild("bg_black_gradient"));
  }
}

void UIPausePopup::Click() { pages::Click(); }

void UIPausePopup::OnShow(UIPopup*) {
  engine::Node* popup = GetNode();
  pages::SetText(popup, "content/PopupTitle", pages::Text("paused"));
  pages::SetText(popup, "content/Layout1/tfText", pages::Text("pause_text"));
  pages::SetText(popup, "content/Layout2/tfText", pages::Text("pause_tutorial_text"));
  pages::SetText(popup, "content/QuitButton/tfLabel", pages::Text("quit"));
  pages::SetText(popup, "content/RestartButton/tfLabel", pages::Text("restart"));
  pages::SetText(popup, "content/ResumeButton/tfLabel", pages::Text("resume"));
  pages::SetText(popup, "content/HelpButton/tfLabel", pages::Text("help"));
  GetNode()->Broadcast(engine::Name("Update"));
  TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance();
  const bool tutorialOn = tutorial && tutorial->TutorialActive();
  if (engine::Node* normal = layout1.Get()) normal->SetActive(!tutorialOn);
  if (engine::Node* tutorialLayout = layout2.Get()) tutorialLayout->SetActive(tutorialOn);
  const float y = tutorialOn ? 0.0f : kButtonsHeight;
  for (engine::Node* button : {closeButton.Get(), replayButton.Get(), resumeButton.Get(), helpButton.Get()}) {
    if (!button) continue;
    engine::Vec3 position = button->LocalPosition();
    position.y = y;
    button->SetLocalPosition(position);
  }
  if (engine::Node* help = helpButton.Get()) help->SetActive(false);
}

void UIPausePopup::Signal_OnResumeRelease(UIButton*) {
  UIManager* ui = UIManager::Instance();
  if (ui && ui->ActivePage())
    ui->ActivePage()->GetNode()->Send(engine::Name("ActivateResumeButton"), engine::ArgOf(false));
  Click();
  if (ui) ui->PopPopup();
  if (TorvaneGameplay* gameplay = TorvaneGameplay::Instance()) gameplay->ChangeState(torvane::GameplayStates::Racing);
  TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance();
  if (tutorial && tutorial->TutorialActiveAndIngame()) {
    if (TorvaneSoundsManager* sounds = TorvaneSoundsManager::Instance()) sounds->ResumeForced();
  }
}

namespace {
void EndSession() {
  if (TorvaneSingleRunMissions* missions = TorvaneSingleRunMissions::Instance()) {
    missions->GetNode()->Send(engine::Name("OnEndSession"));
  }
  if (TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance()) tutorial->StopRallenty();
  // Pausing swapped the run page's pause button for its resume button; the next run must find pause again.
  if (UIManager* ui = UIManager::Instance()) {
    if (UIPage* ingame = ui->GetPage(kIngamePage)) {
      ingame->GetNode()->Send(engine::Name("ActivateResumeButton"), engine::ArgOf(false));
    }
  }
}
}  // namespace

void UIPausePopup::Signal_OnRestartRelease(UIButton*) {
  EndSession();
  if (TorvaneGameplay* gameplay = TorvaneGameplay::Instance()) gameplay->FirstTimeSaveMeShown(true);
  if (UIRoot* root = UIRoot::Instance()) root->RestartFromGame();
}

void UIPausePopup::Signal_OnQuitRelease(UIButton*) {
  EndSession();
  Click();
  if (TorvaneFBLoginPopupManager* pacing = TorvaneFBLoginPopupManager::Instance()) pacing->justEnteredInGarage = true;
  if (UIRoot* root = UIRoot::Instance()) root->QuitFromGame();
}

void UIPausePopup::Signal_OnHelpRelease(UIButton*) {
  Click();
  if (UIRoot* root = UIRoot::Instance()) root->OpenHelpPopup();
}

void UIPausePopup::OnBackButtonAction() {
  engine::Node* resume = GetNode()->FindChild("ResumeButton");
  if (!resume) {
    std::vector<UIButton*> buttons;
    GetNode()->GetAllInChildren(buttons, true);
    for (UIButton* each : buttons) {
      if (each->GetNode()->GetName() == "ResumeButton") resume = each->GetNode();
    }
  }
  UIButton* button = resume ? resume->Get<UIButton>() : nullptr;
  if (button) button->onReleaseEvent.Invoke(button);
}
