#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {
class Node;
}
class UIButton;
class UIPopup;

/// The pause popup "PausePopup" over a run: Resume, Restart and Quit, in the normal layout or, while the tutorial
/// runs, the tutorial's. Its opener has put the run in the Paused state.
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
};
