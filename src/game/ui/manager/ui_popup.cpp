#include "game/ui/manager/ui_popup.h"

#include "engine/scene/node.h"
#include "game/core/collaborators.h"
#include "game/ui/manager/ui_manager.h"

void UIPopup::Describe(engine::TypeInfo<UIPopup>& type) {
  type.Field("onShow", &UIPopup::onShow)
      .Field("onHide", &UIPopup::onHide)
      .Field("onRemoveFromStack", &UIPopup::onRemoveFromStack)
      .Field("showOnAwake", &UIPopup::showOnAwake)
      .Field("pausesGame", &UIPopup::pausesGame);
}

void UIPopup::OnCreate() {
  awakeGuard = true;
  UIManager* manager = KVX::Core::Require(*this, UIManager::Instance(), "UIManager, above the popup");
  if (manager) manager->AddPopup(this);
  GetNode()->SetActive(false);
  if (manager && showOnAwake) manager->PushPopup(this, true);
  awakeGuard = false;
}

void UIPopup::OnEnable() {
  if (!awakeGuard) onShow.Invoke(this);
}

void UIPopup::OnDisable() {
  // The popup is already out of sight here; its own handlers of the hide (and those of its children) still run.
  if (!awakeGuard) onHide.InvokeFromHidden(this, GetNode());
}

void UIPopup::OnDestroy() {
  if (UIManager* manager = UIManager::Instance()) manager->RemovePopup(this);
}

TORVANE_REGISTER(UIPopup);
