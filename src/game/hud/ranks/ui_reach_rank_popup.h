#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {
class Node;
}

class TorvaneFireworks;
class TorvaneInterfaceSounds;
class TorvaneTutorialManager;
class TorvaneUITransitionManager;
class UIButton;
class UIManager;
class UIPopup;
class UIRoot;
class UITextField;

/// The popup "ReachRankPopup": advice from the garage to reach level N to unlock the next tier. The garage fills
/// `tfLevelText` (the level) and `tfText2` (what it unlocks). It carries the buttons of several layouts; the scene
/// shows the ones it needs.
///
/// Collaborators (docs/architecture.md, "Collaborators"), required from its creation: the `UIManager`, the shell's
/// `UIRoot` and its `TorvaneUITransitionManager` on the object "UI", the tutorial manager on the run's managers and
/// the celebrations (`TorvaneFireworks`); a popup without them stands down. May be missing: the time manager (without
/// the start-up scene: then the game counts as running) and the interface sounds (then silent).
class UIReachRankPopup : public engine::Component {
  TORVANE_COMPONENT(UIReachRankPopup, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UIReachRankPopup>& type);

  void OnCreate();
  void OnEnable();

  /// Centres the text by its length, with the stars beside it.
  void OnResizeDone(UITextField* tf);
  void StartFireworks();
  void Signal_OnCancelRelease(UIButton* button);
  void Signal_OnOkRelease(UIButton* button);
  void Signal_OnOkSingleButtonRelease(UIButton* button);
  void Signal_OnOkTutorialButtonRelease(UIButton* button);
  void Signal_OnHelpButtonRelease(UIButton* button);
  void Signal_OnShow(UIPopup* popup);
  void Signal_OnHide(UIPopup* popup);
  void OnBackButtonAction();

  /// The text's local x for a text of that many characters.
  static float TextX(int characters) { return (characters * 0.2f + 0.4f) * 0.5f - 0.4f; }

  // ---- scene settings ----
  engine::Ref<UITextField> tfText1;
  engine::Ref<UITextField> tfText2;
  engine::Ref<UITextField> tfLevelText;
  engine::Ref<UITextField> tfTap;
  engine::Ref<engine::Node> starsGo;

 private:
  void Click();
  void ClosePopup();

  engine::Ref<UIManager> uiManager;
  engine::Ref<UIRoot> uiRoot;
  engine::Ref<TorvaneUITransitionManager> transitions;
  engine::Ref<TorvaneTutorialManager> tutorial;
  engine::Ref<TorvaneFireworks> fireworks;

  engine::Ref<TorvaneInterfaceSounds> interfaceSounds;
  bool closed = false;
};
