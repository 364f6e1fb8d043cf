#include "engine/scene/component.h"
#include "engine/scene/type_info.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"

#include <string>

// Navigation for the interface kit's own scene (tests/data/ui/kit_scene.xml), which has no game behind its pages:
// part of the driver and of the kit's test, never of the game.
namespace ui_testing {

/// The kit scene's navigation: on its button's release, goes to a page, pushes a popup or pops the front one.
class KitAction final : public engine::Component {
  TORVANE_COMPONENT(KitAction, engine::Component)

 public:
  static void Describe(engine::TypeInfo<KitAction>& type) {
    type.Field("goTo", &KitAction::goTo)
        .Field("push", &KitAction::push)
        .Field("pop", &KitAction::pop)
        .Handler("Signal_OnRelease", &KitAction::Signal_OnRelease);
  }
  void OnCreate() {
    if (UIButton* button = Get<UIButton>()) button->onReleaseEvent.AddTarget(GetNode(), "Signal_OnRelease");
  }
  void Signal_OnRelease(UIButton*) {
    UIManager* manager = UIManager::Instance();
    if (!goTo.empty()) manager->GoToPage(goTo);
    if (!push.empty()) manager->PushPopup(push, true);
    if (pop) manager->PopPopup();
  }

  std::string goTo;
  std::string push;
  bool pop = false;
};
TORVANE_REGISTER(KitAction);

}  // namespace ui_testing
