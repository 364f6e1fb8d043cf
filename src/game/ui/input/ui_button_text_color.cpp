#include "game/ui/input/ui_button_text_color.h"

#include "engine/scene/node.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/text/ui_text_field.h"

void UIButtonTextColor::Describe(engine::TypeInfo<UIButtonTextColor>& type) {
  type.Field("normal", &UIButtonTextColor::normal)
      .Field("onHover", &UIButtonTextColor::onHover)
      .Field("onPressed", &UIButtonTextColor::onPressed)
      .Field("disabled", &UIButtonTextColor::disabled)
      .Handler("UIButtonTextColor_OnPressed", &UIButtonTextColor::UIButtonTextColor_OnPressed)
      .Handler("UIButtonTextColor_OnRelease", &UIButtonTextColor::UIButtonTextColor_OnRelease)
      .Handler("UIButtonTextColor_OnReleaseOutside", &UIButtonTextColor::UIButtonTextColor_OnReleaseOutside)
      .Handler("UIButtonTextColor_OnMouseOver", &UIButtonTextColor::UIButtonTextColor_OnMouseOver)
      .Handler("UIButtonTextColor_OnMouseOut", &UIButtonTextColor::UIButtonTextColor_OnMouseOut)
      .Handler("UIButtonTextColor_OnEnable", &UIButtonTextColor::UIButtonTextColor_OnEnable)
      .Handler("UIButtonTextColor_OnDisable", &UIButtonTextColor::UIButtonTextColor_OnDisable);
}

void UIButtonTextColor::OnCreate() {
  if (UIButton* button = Get<UIButton>()) {
    engine::Node* self = GetNode();
    button->onPressedEvent.AddTarget(self, "UIButtonTextColor_OnPressed");
    button->onReleaseEvent.AddTarget(self, "UIButtonTextColor_OnRelease");
    button->onReleaseOutsideEvent.AddTarget(self, "UIButtonTextColor_OnReleaseOutside");
    button->onMouseOverEvent.AddTarget(self, "UIButtonTextColor_OnMouseOver");
    button->onMouseOutEvent.AddTarget(self, "UIButtonTextColor_OnMouseOut");
    button->onEnableEvent.AddTarget(self, "UIButtonTextColor_OnEnable");
    button->onDisableEvent.AddTarget(self, "UIButtonTextColor_OnDisable");
  }
  RefreshTextFields();
  Paint(normal);
}

void UIButtonTextColor::RefreshTextFields() {
  std::vector<UITextField*> found;
  GetNode()->GetAllInChildren(found);
  textFields.assign(found.begin(), found.end());
  SetEnabled(!textFields.empty());
}

void UIButtonTextColor::Paint(const engine::Color& color) {
  for (const engine::Ref<UITextField>& field : textFields) {
    if (UITextField* each = field.Get()) {
      each->color = color;
      each->ApplyParameters();
    }
  }
}

void UIButtonTextColor::UIButtonTextColor_OnPressed(UIButton*) { Paint(onPressed); }
void UIButtonTextColor::UIButtonTextColor_OnRelease(UIButton*) { Paint(onHover); }
void UIButtonTextColor::UIButtonTextColor_OnReleaseOutside(UIButton*) { Paint(normal); }
void UIButtonTextColor::UIButtonTextColor_OnMouseOver(UIButton*) { Paint(onHover); }
void UIButtonTextColor::UIButtonTextColor_OnMouseOut(UIButton*) { Paint(normal); }
void UIButtonTextColor::UIButtonTextColor_OnEnable(UIButton*) { Paint(normal); }
void UIButtonTextColor::UIButtonTextColor_OnDisable(UIButton*) { Paint(disabled); }

TORVANE_REGISTER(UIButtonTextColor);
