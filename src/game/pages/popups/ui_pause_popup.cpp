/*
 * Drives the pause popup during a run. OnShow gathers the manager, the shell root and the gameplay
 * object, fills the texts and arranges the buttons for normal or tutorial play. Resume pops the
 * popup and sets the run racing again; restart and quit first pass through EndSession, then hand
 * over to the root. These handlers check uiManager alone, which stands for all three collaborators
 * because OnShow sets them together. The back button acts as resume.
 */
#include "game/pages/popups/ui_pause_popup.h"

#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_sounds_manager.h"
#include "game/core/collaborators.h"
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
  KVX::Core::Requirements required(*this);
  UIManager* ui = required(UIManager::Instance(), "UIManager");
  UIRoot* root = required(UIRoot::Instance(), "UIRoot on the object \"UI\"");
  engine::Node* managers = GetWorld().FindWithTag(engine::Name("GameplayManagers"));
  TorvaneGameplay* run = managers ? managers->Get<TorvaneGameplay>() : nullptr;
  // The object tagged in the scene comes first and the global instance is the fallback; the
  // requirement fails when both are null.
  run = required(run ? run : TorvaneGameplay::Instance(), "TorvaneGameplay on the object tagged \"GameplayManagers\"");
  // All three are stored or none is. Storing them one by one would let a handler pass its
  // uiManager check and then use a null uiRoot or gameplayManager.
  if (required.Complete()) {
    uiManager = ui;
    uiRoot = root;
    gameplayManager = run;
  }
  // From here on nothing needs the collaborators, so the popup gets its texts and layout even when
  // one is missing.
  engine::Node* popup = GetNode();
  pages::SetText(popup, "content/PopupTitle", LocaleText("paused"));
  pages::SetText(popup, "content/Layout1/tfText", LocaleText("pause_text"));
  pages::SetText(popup, "content/Layout2/tfText", LocaleText("pause_tutorial_text"));
  pages::SetText(popup, "content/QuitButton/tfLabel", LocaleText("quit"));
  pages::SetText(popup, "content/RestartButton/tfLabel", LocaleText("restart"));
  pages::SetText(popup, "content/ResumeButton/tfLabel", LocaleText("resume"));
  pages::SetText(popup, "content/HelpButton/tfLabel", LocaleText("help"));
  GetNode()->Broadcast(engine::Name("Update"));
  TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance();
  // Without a tutorial manager the normal layout is used.
  const bool tutorialOn = tutorial && tutorial->TutorialActive();
  if (engine::Node* normal = layout1.Get()) normal->SetActive(!tutorialOn);
  if (engine::Node* tutorialLayout = layout2.Get()) tutorialLayout->SetActive(tutorialOn);
  // The tutorial layout puts the button row at y 0, the normal one at kButtonsHeight. Only y is
  // replaced, so each button keeps its own x and z.
  const float y = tutorialOn ? 0.0f : kButtonsHeight;
  for (engine::Node* button : {closeButton.Get(), replayButton.Get(), resumeButton.Get(), helpButton.Get()}) {
    if (!button) continue;
    engine::Vec3 position = button->LocalPosition();
    position.y = y;
    button->SetLocalPosition(position);
  }
  // Help stays hidden in both layouts, though it is still moved with the row above.
  if (engine::Node* help = helpButton.Get()) help->SetActive(false);
}

// Puts the page's pause button back and removes the popup before the run goes back to Racing.
// Sounds are resumed by force just when a tutorial is active and in game.
void UIPausePopup::Signal_OnResumeRelease(UIButton*) {
  if (!uiManager) return;  // shown in a scene wired wrong, which it has said
  if (UIPage* page = uiManager->ActivePage())
    page->GetNode()->Send(engine::Name("ActivateResumeButton"), engine::ArgOf(false));
  Click();
  uiManager->PopPopup();
  gameplayManager->ChangeState(torvane::GameplayStates::Racing);
  TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance();
  if (tutorial && tutorial->TutorialActiveAndIngame()) {
    if (TorvaneSoundsManager* sounds = TorvaneSoundsManager::Instance()) sounds->ResumeForced();
  }
}

// The shared end of a run for restart and quit. It uses uiManager unchecked, so callers must test
// it first, and it has to run before the root leaves or restarts the game.
void UIPausePopup::EndSession() {
  if (TorvaneSingleRunMissions* missions = TorvaneSingleRunMissions::Instance()) {
    missions->GetNode()->Send(engine::Name("OnEndSession"));
  }
  if (TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance()) tutorial->StopRallenty();
  // Pausing swapped the run page's pause button for its resume button; the next run must find pause again.
  if (UIPage* ingame = uiManager->GetPage(kIngamePage)) {
    ingame->GetNode()->Send(engine::Name("ActivateResumeButton"), engine::ArgOf(false));
  }
}

void UIPausePopup::Signal_OnRestartRelease(UIButton*) {
  if (!uiManager) return;
  EndSession();
  // Set before the restart, so the new run begins with the flag already true.
  gameplayManager->FirstTimeSaveMeShown(true);
  uiRoot->RestartFromGame();
}

void UIPausePopup::Signal_OnQuitRelease(UIButton*) {
  if (!uiManager) return;
  EndSession();
  Click();
  // Raised before QuitFromGame, so the flag is already there for whatever the quit sets off.
  // Without that manager the quit goes on as usual.
  if (TorvaneFBLoginPopupManager* pacing = TorvaneFBLoginPopupManager::Instance()) pacing->justEnteredInGarage = true;
  uiRoot->QuitFromGame();
}

void UIPausePopup::Signal_OnHelpRelease(UIButton*) {
  if (!uiManager) return;
  Click();
  uiRoot->OpenHelpPopup();
}

// Looks for the button directly under the popup first, then by name among all buttons below it,
// since OnShow finds it under "content". If there is none, back does nothing and the game stays
// paused.
void UIPausePopup::OnBackButtonAction() {
  engine::Node* resume = GetNode()->FindChild("ResumeButton");
  if (!resume) {
    std::vector<UIButton*> buttons;
    GetNode()->GetAllInChildren(buttons, true);
    // The loop does not stop at a match, so with two buttons of that name the last one is pressed.
    for (UIButton* each : buttons) {
      if (each->GetNode()->GetName() == "ResumeButton") resume = each->GetNode();
    }
  }
  UIButton* button = resume ? resume->Get<UIButton>() : nullptr;
  if (button) button->onReleaseEvent.Invoke(button);
}
