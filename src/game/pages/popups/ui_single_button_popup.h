#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {
class Node;
}
class UIButton;
class UIManager;
class UIPopup;
class UITextField;

/// The generic message popup "SingleButtonPopup": a text in "content/popupTextField", an OK button (some layouts
/// also a cancel button) and optional fireworks. The scene binds the OK handler that fits each popup object.
///
/// Collaborators (docs/architecture.md, "Collaborators"). Required, from each time it shows: the `UIManager` whose
/// popup it is. May be missing: the shell (`UIRoot` and its transition manager), which a popup made alone lacks, as the
/// pages' shared steps allow (then it opens and closes without tweens and leaves the shared pieces as they are); the
/// fireworks, the tutorial and the time manager (then none of them is asked).
class UISingleButtonPopup : public engine::Component {
  TORVANE_COMPONENT(UISingleButtonPopup, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UISingleButtonPopup>& type);

  void OnEnable();

  void StartFireworks();
  void Signal_OnOkSingleButtonRelease(UIButton* button);
  void Signal_OnOkTutorialButtonRelease(UIButton* button);
  void Signal_OnHelpButtonRelease(UIButton* button);
  void Signal_OnCancelRelease(UIButton* button);
  void Signal_OnOkRelease(UIButton* button);
  void Signal_OnShow(UIPopup* popup);
  void Signal_OnHide(UIPopup* popup);
  void OnBackButtonAction();

  /// When set, the next plain OK also moves on to the reward page, once.
  bool goToRewardPageFlag = false;
  engine::Ref<UITextField> tfOk;

 private:
  void Click();

  engine::Ref<UIManager> uiManager;
};
