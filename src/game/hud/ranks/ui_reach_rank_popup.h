#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {
class Node;
}

class TorvaneInterfaceSounds;
class UIButton;
class UIPopup;
class UITextField;

/// The popup "ReachRankPopup": advice from the garage to reach level N to unlock the next tier. The garage fills
/// `tfLevelText` (the level) and `tfText2` (what it unlocks). It carries the buttons of several layouts; the scene
/// shows the ones it needs.
class UIReachRankPopup : public engine::Component {
  TORVANE_COMPONENT(UIReachRankPopup, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UIReachRankPopup>& type);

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

  engine::Ref<TorvaneInterfaceSounds> interfaceSounds;
  bool closed = false;
};
