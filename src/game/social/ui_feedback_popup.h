#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/type_info.h"

#include <string>

class UIManager;
class UIRoot;

namespace engine {
class Node;
}
class UIButton;
class UITextField;

/// A result message with a title, a description, a resume button and a share button that posts a story to the
/// social network's feed, logging in first when needed; one share per showing.
///
/// Collaborators: required, from each time it is shown, the `UIManager` and the `UIRoot` on "UI". May be missing:
/// the start-up scene's social network front (then nothing is posted).
class UIFeedbackPopup : public engine::Component {
  TORVANE_COMPONENT(UIFeedbackPopup, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UIFeedbackPopup>& type);

  void OnCreate();
  void OnEnable();
  void SetPopupText(const std::string& title, const std::string& descr);
  void SetButtonIcons(bool shareActive, bool facebookActive);
  void Signal_OnResumeButtonRelease(UIButton* button);
  void Signal_OnShareButtonRelease(UIButton* button);
  void SendFBMessage();
  void SuccessCallback(bool success);
  void OnBackButtonAction();

  engine::Ref<engine::Node> facebookIcon;
  engine::Ref<engine::Node> shareIcon;
  engine::Ref<UITextField> descriptionText;
  engine::Ref<UITextField> titleText;
  engine::Ref<UITextField> okButtonText;

 private:
  engine::Ref<UIButton> shareButton;
  engine::Ref<UIManager> uiManager;
  engine::Ref<UIRoot> uiRoot;
};
