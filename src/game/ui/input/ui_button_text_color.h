#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <vector>

namespace engine {
class Node;
}

class UIButton;
class UITextField;

/// Wires the seven state signals of `button` to the handlers "UIButtonTextColor_OnPressed", "..._OnRelease",
/// "..._OnReleaseOutside", "..._OnMouseOver", "..._OnMouseOut", "..._OnEnable" and "..._OnDisable" of `listener`.
void ListenToButtonStates(UIButton& button, engine::Node* listener);
/// The text fields under `node`, itself included, active ones only.
std::vector<engine::Ref<UITextField>> TextFieldsUnder(engine::Node& node);

/// Colours the text fields under a button by the button's state. It wires itself to the button's seven signals at
/// creation, and switches itself off when there is no text field to colour.
class UIButtonTextColor : public engine::Component {
  TORVANE_COMPONENT(UIButtonTextColor, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UIButtonTextColor>& type);

  void OnCreate();
  /// Collects the active text fields under the object again; enabled exactly when there is one.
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

 private:
  void Paint(const engine::Color& color);
  std::vector<engine::Ref<UITextField>> textFields;
};
