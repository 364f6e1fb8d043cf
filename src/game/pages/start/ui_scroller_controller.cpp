/*
 * Moves the scroller on the same node along y, with OnFrame gathering the hold state and the clock
 * and Step doing the motion and the wrap to yMin.
 */
#include "game/pages/start/ui_scroller_controller.h"

#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/collaborators.h"
#include "game/core/time_source.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/scroller/ui_scroller.h"

TORVANE_REGISTER(UIScrollerController);

void UIScrollerController::Describe(engine::TypeInfo<UIScrollerController>&) {}

void UIScrollerController::OnCreate() {
  scr = GetNode()->Get<UIScroller>();
  uiManager = KVX::Core::Require(*this, UIManager::Instance(), "UIManager");
}

void UIScrollerController::OnFrame() {
  UIManager* ui = uiManager.Get();
  if (!ui) return;  // wired wrong, which it has said
  const float dt = ui->UITimeSource() ? ui->UITimeSource()->DeltaTime() : Time().UnscaledDelta();
  Step(ui->ScrollerUnderFinger(0) == scr.Get(), dt);
}

void UIScrollerController::Step(bool held, float dt) {
  isMovingUnderMouse = held;
  UIScroller* scroller = scr.Get();
  if (!scroller || isMovingUnderMouse) return;
  const engine::Vec2 velocity = scroller->OffsetVelocity();
  // The squared speed is weighed against the frame time: at dt = 0.016 a list faster than about
  // 0.126 is left alone. A dt of zero also returns here, since a square cannot be below zero.
  if (velocity.y * velocity.y >= dt) return;
  scroller->Offset({0, scroller->Offset().y + dt * kSpeed});
  if (scroller->Offset().y >= scroller->OffsetRect().yMax) scroller->Offset({0, scroller->OffsetRect().yMin});
}
