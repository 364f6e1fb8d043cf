#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {
class Node;
}
class TorvaneGameplay;
class UIButton;
class UIManager;
class UIPopup;
class UIRoot;

/// The pause popup "PausePopup" over a run: Resume, Restart and Quit, in the normal layout or, while the tutorial
/// runs, the tutorial's. Its opener has put the run in the Paused state.
///
/// Collaborators (docs/architecture.md, "Collaborators"). Required, from each time it is shown: the `UIManager`, the
/// `UIRoot` on "UI", which restarts and quits the run, and the run's `TorvaneGameplay`; a popup shown without them
/// reports what is missing and its buttons do nothing. May be missing: the transition manager (a popup made on its
/// own keeps its background as made), the tutorial (then the normal layout), the single-run missions, the sounds'
/// manager and the start-up scene's log-in pacing.
class UIPausePopup : public engine::Component {
  TORVANE_COMPONENT(UIPausePopup, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UIPausePopup>& type);

  /// The buttons' common height in the normal layout; the tutorial layout puts them at 0.
  static constexpr float kButtonsHeight = -0.9386783f;

  void OnCreate();

  void OnShow(UIPopup* popup);
  void Signal_OnResumeRelease(UIButton* button);
  void Signal_OnRestartRelease(UIButton* button);
  void Signal_OnQuitRelease(UIButton* button);
  void Signal_OnHelpRelease(UIButton* button);
  /// The back key resumes, as the Resume button does.
  void OnBackButtonAction();

  engine::Ref<engine::Node> closeButton;
  engine::Ref<engine::Node> replayButton;
  engine::Ref<engine::Node> resumeButton;
  engine::Ref<engine::Node> helpButton;
  engine::Ref<engine::Node> layout1;
  engine::Ref<engine::Node> layout2;

 private:
  void Click();
  /// The run's session ends: the missions hear it, the tutorial's slow motion stops, the HUD gets its pause back.
  void EndSession();

  engine::Ref<UIManager> uiManager;
  engine::Ref<UIRoot> uiRoot;
  engine::Ref<TorvaneGameplay> gameplayManager;
};
