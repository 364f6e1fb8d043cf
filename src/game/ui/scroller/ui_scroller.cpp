#include "game/ui/scroller/ui_scroller.h"

#include "game/ui/manager/ui_manager.h"

void UIScroller::Describe(engine::TypeInfo<UIScroller>& type) {
  type.Field("inputLayer", &UIScroller::inputLayer)
      .Field("scrollArea", &UIScroller::mScrollArea)
      .Field("scrollX", &UIScroller::scrollX)
      .Field("scrollY", &UIScroller::scrollY);
}

void UIScroller::OnEnable() {
  if (UIManager* manager = UIManager::Instance()) manager->AddScroller(this);
}

void UIScroller::OnDisable() {
  if (UIManager* manager = UIManager::Instance()) manager->RemoveScroller(this);
}

TORVANE_REGISTER(UIScroller);
