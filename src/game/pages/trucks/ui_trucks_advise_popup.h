#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

class TorvaneFireworks;
class TorvaneInterfaceSounds;
class TorvaneTutorialManager;
class TorvaneUITransitionManager;
class UIButton;
class UIManager;
class UIPopup;
class UIRoot;
class UITextField;

/// The popup "TrucksAdvisePopup" that tells the player once about the special vehicles.
///
/// Collaborators (docs/architecture.md, "Collaborators"). Required, from its creation: the `UIManager`, the
/// `UIRoot` and `TorvaneUITransitionManager` of the object "UI", the main scene's `TorvaneFireworks` and the run's
/// `TorvaneTutorialManager`; without them it stands down. May be missing: the interface sounds (then silent) and
/// the time manager (then the popup closes as over a running game).
class UITrucksAdvisePopup : public engine::Component {
  TORVANE_COMPONENT(UITrucksAdvisePopup, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UITrucksAdvisePopup>& type);

  void OnCreate();
  void OnEnable();

  void Signal_OnCancelRelease(UIButton* button);
  void Signal_OnOkSingleButtonRelease(UIButton* button);
  void Signal_OnOkTutorialButtonRelease(UIButton* button);
  void Signal_OnHelpButtonRelease(UIButton* button);
  void Signal_OnOkRelease(UIButton* button);
  void Signal_OnShow(UIPopup* popup);
  void Signal_OnHide(UIPopup* popup);
  void StartFireworks();
  /// Acts as the first enabled of "BlockButton", "content/CancelButton" and "content/OkButton".
  void OnBackButtonAction();

  engine::Ref<UITextField> tfTextBig;
  engine::Ref<UITextField> tfTextSmall;
  engine::Ref<UITextField> tfTap;

 private:
  engine::Ref<TorvaneInterfaceSounds> interfaceSounds;
  engine::Ref<UIManager> uiManager;
  engine::Ref<UIRoot> uiRoot;
  engine::Ref<TorvaneUITransitionManager> transitions;
  engine::Ref<TorvaneFireworks> fireworks;
  engine::Ref<TorvaneTutorialManager> tutorial;
  bool closed = false;
};
