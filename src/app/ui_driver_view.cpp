#include "app/ui_driver_view.h"

#include "app/driver_fields.h"
#include "app/reachable_buttons.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"

namespace app {
namespace {

/// The UI manager's reachable buttons, as the driver lists them.
class UiManagerButtons final : public ReachableButtons {
 public:
  void List(engine::World&, std::vector<ReachableButton>& out) const override {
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
  // A page change or a popup's close runs: input is held back until it ends.
  DriverFields::Add("busy", [](engine::World&) -> FieldValue {
    const UIManager* manager = UIManager::Instance();
    const TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance();
    return (transitions && transitions->isInTransition) || (manager && manager->disableInputs);
  });
  ReachableButtons::Publish(std::make_unique<UiManagerButtons>());
}

}  // namespace app
