#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

class TorvaneInterfaceSounds;
class UIButton;

/// The popup "NoMoreSpinsPopup": extra spins of the prize wheel for diamonds, or skip. The wheel fills its texts and
/// reads the player's spins itself.
///
/// Collaborators (docs/architecture.md, "Collaborators"), all of which a scene may lack: the shell (`UIRoot` and its
/// transition manager), which a popup made alone lacks, as the pages' shared steps allow (then it opens and closes
/// without tweens and leaves the shared pieces as they are); the interface sounds (silent); the configuration (then it
/// offers nothing).
class UINoMoreSpinsPopup : public engine::Component {
  TORVANE_COMPONENT(UINoMoreSpinsPopup, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UINoMoreSpinsPopup>& type);

  void OnEnable();
  void Signal_OnCancelRelease(UIButton* button);
  void Signal_OnBuyExtraSpinRelease(UIButton* button);
  void OnBackButtonAction();

 private:
  void FillDefaultTexts();

  engine::Ref<TorvaneInterfaceSounds> interfaceSounds;
};
