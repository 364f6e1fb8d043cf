/*
 * Adds a pair of arrows to the right of a text button and swaps them, with the text colour, as the
 * pointer enters and leaves. OnCreate subscribes to the button's events and builds the arrows,
 * OnFrame keeps them beside the text, and Highlight switches colour and visibility. Without an
 * arrow sprite or a text field no arrows are made, and the later steps skip them.
 */
#include "game/portal/ui_pellora_btn.h"

#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/layout/ui_rect.h"
#include "game/ui/text/ui_text_field.h"

#include <cmath>

TORVANE_REGISTER(UIPelloraBtn);

namespace {

// The arrow takes its parent's layer and the caller's sorting order, so it is drawn along with the
// text it belongs to.
engine::Node* MakeArrow(engine::World& world, engine::Node* parent, const char* name,
                        const std::shared_ptr<engine::Sprite>& sprite, int sortingOrder) {
  engine::Node* node = world.CreateNode(name, parent);
  node->SetLocalPosition({0, 0, 0});
  node->SetLayer(parent->Layer());
  auto* renderer = node->Add<engine::SpriteRenderer>();
  renderer->sprite = sprite;
  renderer->sortingOrder = sortingOrder;
  return node;
}

}  // namespace

void UIPelloraBtn::Describe(engine::TypeInfo<UIPelloraBtn>& type) {
  type.Field("arrow", &UIPelloraBtn::arrow)
      .Field("arrowOver", &UIPelloraBtn::arrowOver)
      .Field("textColorOver", &UIPelloraBtn::textColorOver)
      .Handler("PelloraMouseOver", &UIPelloraBtn::PelloraMouseOver)
      .Handler("PelloraMouseOut", &UIPelloraBtn::PelloraMouseOut);
}

void UIPelloraBtn::OnCreate() {
  engine::Node* node = GetNode();
  button = node->Get<UIButton>();
  if (button) {
    button->onMouseOverEvent.AddTarget(node, engine::Name("PelloraMouseOver"));
    button->onMouseOutEvent.AddTarget(node, engine::Name("PelloraMouseOut"));
    // A press released outside the button also ends the highlight.
    button->onReleaseOutsideEvent.AddTarget(node, engine::Name("PelloraMouseOut"));
  }
  textField = node->Get<UITextField>();
  if (!textField) textField = node->GetInChildren<UITextField>(true);
  // Remembers the colour to go back to; Highlight overwrites the one in the field.
  if (textField) textColor = textField->color;
  if (!arrow || !textField) return;
  if (button) button->resizeOffset.y += std::round(arrow->rect.z);
  // Units per texture pixel: a size of 0.5 over 50 pixels gives 0.01, so the gap of 30 pixels
  // becomes 0.3 units. A zero height gives 0 and no gap.
  pixelsToUnit = arrow->rect.w > 0 ? arrow->Size().y / arrow->rect.w : 0;
  engine::World& world = GetWorld();
  arrowGO = MakeArrow(world, node, "arrow", arrow, textField->sortingOrder);
  arrowOverGO = MakeArrow(world, node, "arrowOver", arrowOver ? arrowOver : arrow, textField->sortingOrder);
  arrowOverGO->SetActive(false);
}

void UIPelloraBtn::OnFrame() {
  engine::Node* shown = arrowGO.Get();
  engine::Node* over = arrowOverGO.Get();
  if (!shown || !over || !textField) return;
  // Measured every frame, so the arrows follow a text whose bounds change. With yMin -10 and yMax
  // 30 they sit at y 10.
  const UIRect bounds = textField->GetTextBounds();
  const engine::Node* normal = button ? button->normal.Get() : nullptr;
  const engine::Vec3 at(bounds.xMax + pixelsToUnit * kArrowDistance, (bounds.yMin + bounds.yMax) * 0.5f,
                        normal ? normal->LocalPosition().z : 0);
  shown->SetLocalPosition(at);
  over->SetLocalPosition(at);
}

void UIPelloraBtn::PelloraMouseOver(UIButton* /*btn*/) { Highlight(true); }
void UIPelloraBtn::PelloraMouseOut(UIButton* /*btn*/) { Highlight(false); }

void UIPelloraBtn::Highlight(bool over) {
  if (textField) {
    textField->color = over ? textColorOver : textColor;
    textField->ApplyParameters();
  }
  engine::Node* shown = arrowGO.Get();
  engine::Node* overArrow = arrowOverGO.Get();
  if (shown && overArrow) {
    shown->SetActive(!over);
    overArrow->SetActive(over);
  }
}
