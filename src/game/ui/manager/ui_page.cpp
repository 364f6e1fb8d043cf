/*
 * Registers a page with the UI manager at creation and hides it, then passes later activations on
 * as onEnter.
 */
#include "game/ui/manager/ui_page.h"

#include "engine/scene/node.h"
#include "game/core/collaborators.h"
#include "game/ui/manager/ui_manager.h"

void UIPage::Describe(engine::TypeInfo<UIPage>& type) {
  type.Field("onEnter", &UIPage::onEnter).Field("onExit", &UIPage::onExit).Field("showOnAwake", &UIPage::showOnAwake);
}

void UIPage::OnCreate() {
  // Held up until the end of creation, so that an enable caused by GoToPage below does not fire
  // onEnter.
  awakeGuard = true;
  UIManager* manager = KVX::Core::Require(*this, UIManager::Instance(), "UIManager, above the page");
  if (manager) manager->AddPage(this);
  GetNode()->SetActive(false);
  if (manager && showOnAwake) manager->GoToPage(this);
  awakeGuard = false;
}

void UIPage::OnEnable() {
  if (!awakeGuard) onEnter.Invoke(this);
}

void UIPage::OnDestroy() {
  if (UIManager* manager = UIManager::Instance()) manager->RemovePage(this);
}

TORVANE_REGISTER(UIPage);
