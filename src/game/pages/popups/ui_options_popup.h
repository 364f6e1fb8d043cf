#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <array>
#include <vector>

namespace engine {
class Node;
}
class UIButton;
class UIPopup;
class UIScroller;
class UITextField;

/// The options popup "OptionsPopup": switches for sound effects, music and the tutorial, the version line and a
/// credits list that drifts by itself.
///
/// Collaborators (docs/architecture.md, "Collaborators"), all of which a scene may lack: the shell (`UIRoot` and its
/// transition manager), which a popup made alone lacks, as the pages' shared steps allow (then it opens and closes
/// without tweens and leaves the shared pieces as they are), the close then closing the popup itself rather than
/// through the home button; the sounds' manager and the tutorial (their switches then change nothing) and the
/// platform's achievements view.
class UIOptionsPopup : public engine::Component {
  TORVANE_COMPONENT(UIOptionsPopup, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UIOptionsPopup>& type);

  /// Where the credits start: below their view.
  static constexpr float kCreditsStart = -19;

  void OnBegin();
  void OnFrame();

  void Signal_OnPageEnter(UIPopup* popup);
  void Signal_OnPageExit(UIPopup* popup);
  void FillCreditsScroller();
  void Signal_OnSoundsRelease(UIButton* button);
  void Signal_OnMusicsRelease(UIButton* button);
  void Signal_OnTutorialRelease(UIButton* button);
  void Signal_OnInfoRelease(UIButton* button);
  void Signal_OnGameCenterRelease(UIButton* button);
  void Signal_OnCloseRelease(UIButton* button);
  void OnBackButtonAction();

  engine::Ref<UIButton> btSounds;
  engine::Ref<UIButton> btMusics;
  engine::Ref<UIButton> btTutorial;
  engine::Ref<UIScroller> creditsScroller;
  engine::Ref<UITextField> tfDevelopedBy;
  /// The credits sections, in list order.
  std::vector<engine::Ref<UITextField>> credits;

 private:
  void SetUp();
  void ShowSwitches();
  void ResetCredits();
  /// Shows only the credits inside the list's window: the list does not clip.
  void ClipCredits();
};
