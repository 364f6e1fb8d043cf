/*
 * Keeps a bar and a scroller matched in both directions. SetUp caches the scroller's window and,
 * for a draggable bar, adds a button and a collider; LayOut sizes and places the bar from the
 * scroller's areas and offset. OnFrame runs SetUp again when the window changes and LayOut when
 * the offset does. During a drag it turns the pointer into an offset, then places the bar from the
 * offset the scroller accepted. The button's press and release handlers switch the drag on and
 * off.
 */
#include "engine/input/input_system.h"
#include "engine/physics/physics_2d.h"
#include "engine/render/camera.h"
#include "engine/scene/node.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/nine_slice/ui_nine_slice.h"
#include "game/ui/scroller/ui_scroller.h"

#include <algorithm>

void UIScrollBar::Describe(engine::TypeInfo<UIScrollBar>& type) {
  type.Field("scroller", &UIScrollBar::scroller)
      .Field("minWidth", &UIScrollBar::minWidth)
      .Field("minHeight", &UIScrollBar::minHeight)
      .Field("draggable", &UIScrollBar::draggable)
      .Field("bg", &UIScrollBar::bg)
      .Handler("Signal_OnScrollbarPressed", &UIScrollBar::Signal_OnScrollbarPressed)
      .Handler("Signal_OnScrollbarRelease", &UIScrollBar::Signal_OnScrollbarRelease);
}

void UIScrollBar::OnCreate() { barNineSlice = Get<UINineSlice>(); }

void UIScrollBar::SetUp() {
  const UIScroller* target = scroller.Get();
  if (!target) return;
  setUpDone = true;
  if (UIManager* manager = UIManager::Instance()) uiCamera = manager->UICamera();
  // Above the scroller's own layer, so UIManager::GetScroller does not give that list a touch that
  // lands on the bar's button while the bar lies outside the list.
  inputLayer = target->inputLayer + 2;
  scrScrollArea = target->ScrollArea();
  scrOffset = target->Offset();
  // The longest bar fills the window; lengths are the bar's own units, the window's are the scroller's.
  const engine::Vec3 ratio =
      glm::abs(target->GetNode()->LossyScale()) / glm::max(glm::abs(GetNode()->LossyScale()), engine::Vec3(1e-6f));
  // A window 3 wide on a scroller of scale 2 is 6 units long for a bar of scale 1. The floor in
  // the ratio avoids dividing by a zero scale.
  maxWidth = scrScrollArea.Width() * ratio.x;
  maxHeight = scrScrollArea.Height() * ratio.y;
  if (draggable) {
    // Set up again when the window changes: the button and its targets are added once only.
    if (!barButton) {
      UIButton* button = Get<UIButton>();
      if (!button) button = GetNode()->Add<UIButton>();
      engine::Node* self = GetNode();
      button->onReleaseEvent.AddTarget(self, "Signal_OnScrollbarRelease");
      // A finger may slide off the bar before it lifts, so both kinds of release have to end the
      // drag.
      button->onReleaseOutsideEvent.AddTarget(self, "Signal_OnScrollbarRelease");
      button->onPressedEvent.AddTarget(self, "Signal_OnScrollbarPressed");
      barButton = button;
    }
    barButton->inputLayer = inputLayer;
    collider = Get<engine::BoxCollider2D>();
    if (!collider) collider = GetNode()->Add<engine::BoxCollider2D>();
  }
  LayOut();
}

void UIScrollBar::LayOut() {
  const UIScroller* target = scroller.Get();
  UINineSlice* bar = barNineSlice.Get();
  if (!target || !bar) return;
  engine::Node* node = GetNode();
  const engine::Vec3 scrollerScale = glm::abs(target->GetNode()->LossyScale());
  const engine::Vec3 ratio = scrollerScale / glm::max(glm::abs(node->LossyScale()), engine::Vec3(1e-6f));
  const UIRect& s = scrScrollArea;
  const UIRect& t = target->TotalArea();
  const engine::Vec3 at = node->Position();
  if (target->xDragSets != UIScroller::DragActions::Locked && s.Width() < t.Width()) {
    // The bar is to the window as the window is to the content: a window of 4 over content of 10
    // gives 4 * 4 / 10 = 1.6.
    const float length = s.Width() * s.Width() / t.Width();
    // The inner min keeps the lower bound from passing the upper one, which std::clamp requires,
    // when the window is shorter than minWidth.
    bar->width = std::clamp(length * ratio.x, std::min(minWidth, maxWidth), maxWidth);
    bar->pivot.x = bar->width * 0.5f;
    const engine::Vec2 end = target->GetScrollerX();
    // GetScrollerX gives the bar's left end in world space, and the pivot is at its middle, hence
    // the added half width. Dividing by the ratio turns the bar's units back into the scroller's.
    node->SetPosition(engine::Vec3(end.x + scrollerScale.x * (bar->width / ratio.x) * 0.5f, end.y, at.z));
    if (UINineSlice* back = bg.Get()) {
      back->height = bar->height;
      const engine::Vec3 centre = target->GetNode()->TransformPoint(engine::Vec3(s.Center(), 0));
      back->GetNode()->SetPosition(engine::Vec3(centre.x, node->Position().y, back->GetNode()->Position().z));
    }
  }
  if (target->yDragSets != UIScroller::DragActions::Locked) {
    // Content shorter than the window gives more than the window's height, which the clamp cuts to
    // maxHeight; empty content takes the window's height outright.
    const float length = t.Height() > 0 ? s.Height() * s.Height() / t.Height() : s.Height();
    bar->height = std::clamp(length * ratio.y, std::min(minHeight, maxHeight), maxHeight);
    bar->pivot.y = bar->height * 0.5f;
    const engine::Vec2 end = target->GetScrollerY();
    const engine::Vec3 centre = target->GetNode()->TransformPoint(engine::Vec3(s.Center(), 0));
    // Content shorter than the window: the bar stands centred in it.
    const float y = s.Height() < t.Height() ? end.y + scrollerScale.y * (bar->height / ratio.y) * 0.5f : centre.y;
    node->SetPosition(engine::Vec3(end.x, y, at.z));
    if (UINineSlice* back = bg.Get()) {
      back->width = bar->width;
      back->GetNode()->SetPosition(engine::Vec3(node->Position().x, centre.y, back->GetNode()->Position().z));
      back->ApplyParameters();
    }
  }
  if (engine::BoxCollider2D* box = collider.Get(); box && draggable) {
    // Centres the collider on the panel wherever its pivot is: a pivot of half the size gives an
    // offset of 0, a pivot of 0 gives half the size.
    box->SetOffset(-bar->pivot + engine::Vec2(bar->width, bar->height) * 0.5f);
    box->SetSize(engine::Vec2(bar->width, bar->height));
  }
}

engine::Vec3 UIScrollBar::PointerWorld() const {
  const engine::InputSystem* input = GetWorld().Input();
  const engine::Camera* camera = uiCamera.Get();
  // Returning the last position makes OnFrame see no movement, so the bar stays put.
  if (!input || !camera || input->TouchCount() == 0) return lastInputPosition;
  const UIButton* button = barButton.Get();
  const engine::Touch* touch = button ? input->FindTouch(button->touchFingerId) : nullptr;
  // Without a touch matching the button's finger, the first one stands in; the count check above
  // guarantees there is one.
  if (!touch) touch = &input->Touches().front();
  engine::Vec3 world = camera->ScreenToWorldPoint(engine::Vec3(touch->position, 0));
  world.z = 0;
  return world;
}

void UIScrollBar::OnFrame() {
  UIScroller* target = scroller.Get();
  if (!target) return;
  if (!setUpDone || target->ScrollArea() != scrScrollArea) SetUp();
  if (target->Offset() != scrOffset) {
    LayOut();
    scrOffset = target->Offset();
  }
  if (!isDragging) return;
  const engine::Vec3 pointer = PointerWorld();
  if (pointer == lastInputPosition) return;
  lastInputPosition = pointer;
  const UINineSlice* bar = barNineSlice.Get();
  if (!bar) return;
  engine::Node* node = GetNode();
  const engine::Vec3 scale = glm::abs(node->LossyScale());
  if (target->xDragSets != UIScroller::DragActions::Locked) {
    engine::Vec3 at = node->Position();
    at.x = pointer.x - inputOffset.x;
    node->SetPosition(at);
    // GetOffsetXFromPosition expects the bar's left end, so half the width comes off its centre.
    const float x = target->GetOffsetXFromPosition(at - engine::Vec3(scale.x * bar->width * 0.5f, 0, 0));
    target->Offset(engine::Vec2(x, target->Offset().y));
    const engine::Vec2 end = target->GetScrollerX();
    // Placed again from the offset as accepted, so the bar stops at the end of its track even when
    // the pointer goes further.
    node->SetPosition(engine::Vec3(end.x + scale.x * bar->width * 0.5f, end.y, at.z));
  }
  if (target->yDragSets != UIScroller::DragActions::Locked) {
    engine::Vec3 at = node->Position();
    at.y = pointer.y - inputOffset.y;
    node->SetPosition(at);
    const float y = target->GetOffsetYFromPosition(at - engine::Vec3(0, scale.y * bar->height * 0.5f, 0));
    target->Offset(engine::Vec2(target->Offset().x, y));
    const engine::Vec2 end = target->GetScrollerY();
    node->SetPosition(engine::Vec3(end.x, end.y + scale.y * bar->height * 0.5f, at.z));
  }
  // Recorded so that the next frame does not take the bar's own change for an outside one and lay
  // the bar out again.
  scrOffset = target->Offset();
}

void UIScrollBar::Signal_OnScrollbarPressed(UIButton*) {
  if (!draggable) return;
  isDragging = true;
  lastInputPosition = PointerWorld();
  const engine::Vec3 at = GetNode()->Position();
  // Keeps the grabbed point under the finger: a bar at x 2 pressed at 2.3 stores 0.3, and a
  // pointer at 3.3 then puts the bar at 3.
  inputOffset = lastInputPosition - engine::Vec3(at.x, at.y, 0);
}

void UIScrollBar::Signal_OnScrollbarRelease(UIButton*) {
  if (draggable) isDragging = false;
}

TORVANE_REGISTER(UIScrollBar);
