#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/type_info.h"

class UIButton;
class UIPopup;
class UIRoot;
class UITextField;

/// "FBFeedbackPopup": thanks for using up the period's invites, with a reminder to come back for more.
///
/// Collaborators: required, from each time it is shown, the `UIRoot` on "UI". May be missing: the start-up scene's
/// gifts manager (then nothing is told of the close).
class UIFBFeedbackPopup : public engine::Component {
  TORVANE_COMPONENT(UIFBFeedbackPopup, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UIFBFeedbackPopup>& type);

  void OnEnable();
  void Signal_OnShow(UIPopup* popup);
  void Signal_OnExit(UIPopup* popup);
  /// Once per showing: the gifts manager closes the popup, and the reward fly-ins go on.
  void Signal_OnCollectRelease(UIButton* button);
  void OnBackButtonAction();

  engine::Ref<UITextField> friendNameText;
  engine::Ref<UITextField> rewardText;
  engine::Ref<UITextField> okButtonText;

 private:
  engine::Ref<UIRoot> uiRoot;
  bool pressed = false;
};
