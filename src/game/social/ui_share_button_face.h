#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/type_info.h"

class UIButton;
class UITextField;

/// The face of a popup's share button: each time the popup is shown the button is pressable again, reads "share"
/// and carries the network's logo over its left part; once a share has disabled the button, the greyed logo stands
/// in for the bright one. The press itself belongs to the popup.
class UIShareButtonFace : public engine::Component {
  TORVANE_COMPONENT(UIShareButtonFace, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UIShareButtonFace>& type);

  void OnEnable();
  void OnFrame();

  engine::Ref<UITextField> label;
  engine::Ref<engine::Node> logo;
  engine::Ref<engine::Node> logoGhost;

 private:
  void ShowLogo(bool bright);
  UIButton* Button() const;
};
