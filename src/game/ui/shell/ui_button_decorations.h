#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <vector>

namespace engine {
class Animation;
}

class TorvaneInterfaceSounds;
class UIButton;
class UITextField;

/// Recolours a button's labels with the button's state. Labels whose object name contains "stroke" keep their own
/// colour; a release on a button that is disabled by then paints it disabled. It wires itself to the button's seven
/// signals at creation and switches itself off while there is no label.
class UIButtonsColorModified : public engine::Component {
  TORVANE_COMPONENT(UIButtonsColorModified, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UIButtonsColorModified>& type);

  void OnCreate();
  void OnEnable();
  /// Collects the active labels under the object again; enabled exactly when there is one.
  void RefreshTextFields();

  void UIButtonTextColor_OnPressed(UIButton* button);
  void UIButtonTextColor_OnRelease(UIButton* button);
  void UIButtonTextColor_OnReleaseOutside(UIButton* button);
  void UIButtonTextColor_OnMouseOver(UIButton* button);
  void UIButtonTextColor_OnMouseOut(UIButton* button);
  void UIButtonTextColor_OnEnable(UIButton* button);
  void UIButtonTextColor_OnDisable(UIButton* button);

  engine::Color normal{1, 1, 1, 1};
  engine::Color onHover{1, 1, 1, 1};
  engine::Color onPressed{1, 1, 1, 1};
  engine::Color disabled{1, 1, 1, 1};
  std::vector<engine::Ref<UITextField>> textFields;

 private:
  void Paint(const engine::Color& color);
  bool ButtonDisabled() const;
};

/// Makes its object bob up and down to draw attention: 0.2 s up by 0.2, 0.5 s bouncing down. A running tween on the
/// object holds it at rest; the rest height is taken again when the tween ends.
class BounceBehaviour : public engine::Component {
  TORVANE_COMPONENT(BounceBehaviour, engine::Component)

 public:
  static constexpr float kNotRecorded = -9999;
  static constexpr float kHeight = 0.2f;
  static void Describe(engine::TypeInfo<BounceBehaviour>& type);

  void OnBegin();
  void OnFrame();
  void OnDestroy();

  float startTime = 0;
  float elapsedTime = 0;
  float startYPosition = kNotRecorded;
  float startYPositionTemp = kNotRecorded;
  float animationDuration1 = 0.2f;
  float animationDuration2 = 0.5f;
  int direction = 1;

 private:
  float Now() const;
};

/// Stops a button's animations while the button is disabled, and plays them again when it is enabled.
class StopAnimOnButtonDisable : public engine::Component {
  TORVANE_COMPONENT(StopAnimOnButtonDisable, engine::Component)

 public:
  static void Describe(engine::TypeInfo<StopAnimOnButtonDisable>& type);
  void OnBegin();
  void StopAnim(UIButton* button);
  void ResumeAnim(UIButton* button);

  engine::Ref<UIButton> Button;
  std::vector<engine::Ref<engine::Animation>> Animations;
  bool RewindOnStop = true;
  bool RewindOnEnable = true;

 private:
  /// Plays or stops every animation, from its first frame when `rewind`.
  void Switch(bool play, bool rewind);
};

/// The garage's left and right arrows, as messages to the active page.
class UIArrowButtons : public engine::Component {
  TORVANE_COMPONENT(UIArrowButtons, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UIArrowButtons>& type);
  void OnCreate();
  void Signal_OnMoveSelectedCarLeft(UIButton* button);
  void Signal_OnMoveSelectedCarRight(UIButton* button);
  void Signal_OnLeftArrowReleased(UIButton* button);
  void Signal_OnRightArrowReleased(UIButton* button);
  void OnShowArrowButtons();

  engine::Ref<TorvaneInterfaceSounds> interfaceSounds;
  engine::Ref<UIButton> leftArrow;
  engine::Ref<UIButton> rightArrow;

 private:
  void Click();
};

/// Lets its object switch itself off when called by name from a clip or a signal.
class UIAnims : public engine::Component {
  TORVANE_COMPONENT(UIAnims, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UIAnims>& type);
  void OnDeactivateMe();
};
