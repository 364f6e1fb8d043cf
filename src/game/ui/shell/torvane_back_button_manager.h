#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <string>

class TorvaneUITransitionManager;
class UIHomeButton;
class UIManager;
class UIRoot;

/// Turns the back key (Escape) into the home button's action, hands it to the front popup where that popup answers
/// it itself, asks before quitting on the start page, and pauses a run when the application loses its focus. One
/// lives for the whole process.
///
/// Collaborators (docs/architecture.md, "Collaborators"). Required: the `UIManager` made before it (from its
/// creation), and the `UIRoot` with its `TorvaneUITransitionManager` on "UI", made after it (from its beginning); a
/// scene without them is reported and the key does nothing. May be missing: the run's `TorvaneGameplay`, outside a
/// run (a loss of focus then only shows the pause popup), and the home button, until the UI root hands it over.
class TorvaneBackButtonManager : public engine::Component {
  TORVANE_COMPONENT(TorvaneBackButtonManager, engine::Component)

 public:
  static void Describe(engine::TypeInfo<TorvaneBackButtonManager>& type);
  static TorvaneBackButtonManager* Instance() { return instance.Get(); }
  /// For tests, which start each case with no manager.
  static void ResetInstance() { instance = nullptr; }

  void OnCreate();
  void OnBegin();
  void OnDestroy();
  void OnFrame();

  void SetHomeButton(UIHomeButton* homeButton);
  /// In a run, losing focus pauses it and shows "PausePopup", unless the save-me offer is up.
  void ManageAndroidHasFocusPause();
  /// The back key went down this frame.
  bool ShouldManageBackKeyEvents() const;
  /// Saves the profile and asks whether to quit.
  void QuitGame();
  void AndroidQuitGame();
  void onExitPopupClicked(const std::string& buttonText);

  bool shouldUseBackButton = false;
  engine::Ref<UIHomeButton> uiHomeButton;
  engine::Ref<UIManager> uiManager;
  bool androidHasFocusBackup = true;

 private:
  void HandleBackKey();
  engine::Ref<UIRoot> uiRoot;
  engine::Ref<TorvaneUITransitionManager> transitionManager;
  inline static engine::Ref<TorvaneBackButtonManager> instance;
};
