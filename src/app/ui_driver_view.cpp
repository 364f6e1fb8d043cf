#include "app/ui_driver_view.h"

#include "app/driver_fields.h"
#include "app/reachable_buttons.h"
#include "engine/scene/node.h"
#include "game/ui/legacy/button.h"
#include "game/ui/legacy/overlay.h"
#include "game/ui/legacy/popup.h"
#include "game/ui/legacy/scroller.h"
#include "game/ui/legacy/ui_manager_old.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/manager/ui_page.h"
#include "game/ui/manager/ui_popup.h"
#include "game/ui/scroller/ui_scroller.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"

namespace app {
namespace {

/// The front popup of the legacy toolkit's first holder that shows one, or null.
const KVX::UI::Popup* LegacyFrontPopup(std::string* holderName = nullptr) {
  const UIManager_OLD* legacy = UIManager_OLD::Instance();
  if (!legacy) return nullptr;
  for (const auto& [name, holder] : legacy->PopupHolders()) {
    if (const KVX::UI::Popup* popup = holder->FrontPopup()) {
      if (holderName) *holderName = name;
      return popup;
    }
  }
  return nullptr;
}

/// The buttons of the legacy front popup that a touch would reach: shown, enabled, on the toolkit's input layer.
void ListLegacyPopupButtons(std::vector<ReachableButton>& out) {
  std::string holderName;
  const KVX::UI::Popup* popup = LegacyFrontPopup(&holderName);
  if (!popup) return;
  const UIManager_OLD* legacy = UIManager_OLD::Instance();
  for (const auto& [id, button] : popup->Buttons()) {
    if (!button->Visibility() || button->Clipped() || button->InputLayer() != legacy->InputLayer() ||
        button->State() == KVX::UI::Button::StateType::Disabled) {
      continue;
    }
    // Toolkit pixels are from the top left, as the driver's are.
    const KVX::UI::Rect rect = button->HitRect();
    out.push_back({.path = "/" + legacy->GetNode()->GetName() + "/" + holderName + "/" + popup->Name() + "/" + id,
                   .label = button->Text(),
                   .x = static_cast<int>(rect.x),
                   .y = static_cast<int>(rect.y),
                   .width = static_cast<int>(rect.width),
                   .height = static_cast<int>(rect.height)});
  }
}

/// The UI manager's reachable buttons, as the driver lists them, then those of the legacy toolkit's front popup.
class UiManagerButtons final : public ReachableButtons {
 public:
  void List(engine::World&, std::vector<ReachableButton>& out) const override {
    ListLegacyPopupButtons(out);
    UIManager* manager = UIManager::Instance();
    if (!manager) return;
    for (const UIManager::ReachableButton& button : manager->ReachableButtons()) {
      out.push_back({.path = button.path,
                     .label = button.label,
                     .x = static_cast<int>(button.pixelRect.x),
                     .y = static_cast<int>(button.pixelRect.y),
                     .width = static_cast<int>(button.pixelRect.z),
                     .height = static_cast<int>(button.pixelRect.w)});
    }
  }
};

}  // namespace

void AddUiDriverView() {
  DriverFields::Add("page", [](engine::World&) -> FieldValue {
    const UIManager* manager = UIManager::Instance();
    const std::string page = manager ? manager->ActivePageName() : std::string();
    return page.empty() ? std::string("none") : page;
  });
  DriverFields::Add("popup", [](engine::World&) -> FieldValue {
    const UIManager* manager = UIManager::Instance();
    const std::string popup = manager ? manager->FrontPopupName() : std::string();
    return popup.empty() ? std::string("none") : popup;
  });
  // Every popup in the stack, from the bottom to the front, joined by spaces; "none" when it is empty.
  DriverFields::Add("popupStack", [](engine::World&) -> FieldValue {
    const UIManager* manager = UIManager::Instance();
    std::string stack;
    if (manager) {
      for (const engine::Ref<UIPopup>& popup : manager->PopupStack()) {
        if (popup) stack += (stack.empty() ? "" : " ") + popup->GetNode()->GetName();
      }
    }
    return stack.empty() ? std::string("none") : stack;
  });
  // How many entries have left the popup stack so far.
  DriverFields::Add("popupsRemoved", [](engine::World&) -> FieldValue {
    const UIManager* manager = UIManager::Instance();
    return manager ? manager->PopupsRemoved() : int64_t{0};
  });
  // A page change or a popup's close runs: input is held back until it ends.
  DriverFields::Add("busy", [](engine::World&) -> FieldValue {
    const UIManager* manager = UIManager::Instance();
    const TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance();
    return (transitions && transitions->isInTransition) || (manager && manager->disableInputs);
  });
  // The snap position of the active page's first scroller that snaps across: which card of a shelf is in front;
  // -1 without one.
  DriverFields::Add("pageSnapX", [](engine::World&) -> FieldValue {
    const UIManager* manager = UIManager::Instance();
    const UIPage* page = manager ? manager->ActivePage() : nullptr;
    if (!page) return int64_t{-1};
    std::vector<UIScroller*> scrollers;
    page->GetNode()->GetAllInChildren<UIScroller>(scrollers);
    for (const UIScroller* scroller : scrollers) {
      if (scroller->xDragSets == UIScroller::DragActions::Snap) return int64_t{scroller->snapX()};
    }
    return int64_t{-1};
  });
  // How many of the reward page's bottom-bar buttons a touch would reach now: none once that page is left.
  DriverFields::Add("rewardBarButtons", [](engine::World&) -> FieldValue {
    UIManager* manager = UIManager::Instance();
    if (!manager) return int64_t{0};
    int64_t count = 0;
    for (const UIManager::ReachableButton& button : manager->ReachableButtons()) {
      if (button.path.find("/RewarBottomBar/") != std::string::npos) ++count;
    }
    return count;
  });
  // The legacy toolkit: its front popup, the opacity of its fade, and how far its first scroller has moved.
  DriverFields::Add("legacyPopup", [](engine::World&) -> FieldValue {
    const KVX::UI::Popup* popup = LegacyFrontPopup();
    return popup ? popup->Name() : std::string("none");
  });
  DriverFields::Add("legacyFade", [](engine::World&) -> FieldValue {
    const UIManager_OLD* legacy = UIManager_OLD::Instance();
    const KVX::UI::Overlay* fade = legacy ? legacy->FadeOverlay() : nullptr;
    return fade && fade->Visibility() ? static_cast<double>(fade->Color().a) : 0.0;
  });
  DriverFields::Add("legacyScrollY", [](engine::World&) -> FieldValue {
    const UIManager_OLD* legacy = UIManager_OLD::Instance();
    return legacy && !legacy->Scrollers().empty() ? static_cast<double>(legacy->Scrollers().front()->Offset().y) : 0.0;
  });
  ReachableButtons::Publish(std::make_unique<UiManagerButtons>());
}

}  // namespace app
