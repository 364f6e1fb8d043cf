#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <memory>

namespace engine {
struct Sprite;
}
class UIButton;
class UITextField;

/// A text link of the portal build: its text changes colour and a second arrow shows while the pointer is over it.
class UIPelloraBtn : public engine::Component {
  TORVANE_COMPONENT(UIPelloraBtn, engine::Component)

 public:
  /// Gap between the text and the arrow, in the arrow's texture pixels.
  static constexpr float kArrowDistance = 30;

  static void Describe(engine::TypeInfo<UIPelloraBtn>& type);

  void OnCreate();
  void OnFrame();
  void PelloraMouseOver(UIButton* btn);
  void PelloraMouseOut(UIButton* btn);

  std::shared_ptr<engine::Sprite> arrow;
  std::shared_ptr<engine::Sprite> arrowOver;
  engine::Color textColorOver{1, 1, 1, 1};

 private:
  void Highlight(bool over);

  UIButton* button = nullptr;
  UITextField* textField = nullptr;
  engine::Color textColor{1, 1, 1, 1};
  float pixelsToUnit = 0;
  engine::Ref<engine::Node> arrowGO;
  engine::Ref<engine::Node> arrowOverGO;
};
