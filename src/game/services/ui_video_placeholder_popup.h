#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <functional>

class UIButton;
class UIManager;
class UITextField;

/// The stand-in for a rewarded video where no ads service exists: a popup that says what it is and counts a few
/// seconds down on real time. Watched to the end it reports a view; closed early, none.
///
/// Collaborators: required, from each time it is shown, the `UIManager` whose popup it is.
class UIVideoPlaceholderPopup : public engine::Component {
  TORVANE_COMPONENT(UIVideoPlaceholderPopup, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UIVideoPlaceholderPopup>& type);

  /// Opens the popup over whatever shows; without a UI that has it, the video counts as watched at once.
  static void Present(std::function<void(bool watched)> done);

  void OnEnable();
  void OnFrame();
  void Signal_OnCloseRelease(UIButton* button);
  void OnBackButtonAction();

  float seconds = 3;
  engine::Ref<UITextField> tfTitle;
  engine::Ref<UITextField> tfText;
  engine::Ref<UITextField> tfCountdown;

 private:
  void Finish(bool watched);
  void ShowCountdown();

  engine::Ref<UIManager> uiManager;
  std::function<void(bool)> done_;
  float remaining_ = 0;
  int shownSeconds_ = -1;
};
