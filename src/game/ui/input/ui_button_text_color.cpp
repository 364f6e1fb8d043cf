/*
 * Repaints the text fields under a button when the button's signals report a new state. At
 * creation the component wires its handlers to the button on its own object, collects the text
 * fields and paints them in the normal colour. From then on a signal reaches its handler by name,
 * and the handler calls `Paint` with the colour for that state. The list of fields is kept between
 * signals, so it stays as it was until `RefreshTextFields` runs again.
 */
#include "game/ui/input/ui_button_text_color.h"

#include "engine/scene/node.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/text/ui_text_field.h"

// The handler names must equal the strings that `ListenToButtonStates` passes to `AddTarget`; the
// compiler does not notice when they differ.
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

void ListenToButtonStates(UIButton& button, engine::Node* listener) {
  button.onPressedEvent.AddTarget(listener, engine::Name("UIButtonTextColor_OnPressed"));
  button.onReleaseEvent.AddTarget(listener, engine::Name("UIButtonTextColor_OnRelease"));
  button.onReleaseOutsideEvent.AddTarget(listener, engine::Name("UIButtonTextColor_OnReleaseOutside"));
  button.onMouseOverEvent.AddTarget(listener, engine::Name("UIButtonTextColor_OnMouseOver"));
  button.onMouseOutEvent.AddTarget(listener, engine::Name("UIButtonTextColor_OnMouseOut"));
  button.onEnableEvent.AddTarget(listener, engine::Name("UIButtonTextColor_OnEnable"));
  button.onDisableEvent.AddTarget(listener, engine::Name("UIButtonTextColor_OnDisable"));
}

std::vector<engine::Ref<UITextField>> TextFieldsUnder(engine::Node& node) {
  std::vector<UITextField*> found;
  node.GetAllInChildren(found);
  return {found.begin(), found.end()};
}

void UIButtonTextColor::OnCreate() {
  // Without a button on the same object nothing is wired, and the fields keep the normal colour
  // painted below.
  if (UIButton* button = Get<UIButton>()) ListenToButtonStates(*button, GetNode());
  // Comes before `Paint`, which walks the list filled here.
  RefreshTextFields();
  Paint(normal);
}

void UIButtonTextColor::RefreshTextFields() {
  textFields = TextFieldsUnder(*GetNode());
  SetEnabled(!textFields.empty());
}

void UIButtonTextColor::Paint(const engine::Color& color) {
  for (const engine::Ref<UITextField>& field : textFields) {
    // A reference can have become null since the list was collected.
    if (UITextField* each = field.Get()) {
      each->color = color;
      each->ApplyParameters();
    }
  }
}

void UIButtonTextColor::UIButtonTextColor_OnPressed(UIButton*) { Paint(onPressed); }
// `UIButton` fires this signal on the way from Pressed to MouseOver, hence the hover colour; a
// release outside leads to Normal.
void UIButtonTextColor::UIButtonTextColor_OnRelease(UIButton*) { Paint(onHover); }
void UIButtonTextColor::UIButtonTextColor_OnReleaseOutside(UIButton*) { Paint(normal); }
void UIButtonTextColor::UIButtonTextColor_OnMouseOver(UIButton*) { Paint(onHover); }
void UIButtonTextColor::UIButtonTextColor_OnMouseOut(UIButton*) { Paint(normal); }
void UIButtonTextColor::UIButtonTextColor_OnEnable(UIButton*) { Paint(normal); }
void UIButtonTextColor::UIButtonTextColor_OnDisable(UIButton*) { Paint(disabled); }

TORVANE_REGISTER(UIButtonTextColor);
