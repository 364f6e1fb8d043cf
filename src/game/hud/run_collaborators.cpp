#include "game/hud/run_collaborators.h"

#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/collaborators.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/scoring/ui_shared_data.h"
#include "game/ui/manager/ui_manager.h"

namespace hud {

std::optional<RunCollaborators> FindRunCollaborators(const engine::Component& owner) {
  engine::World& world = owner.GetWorld();
  KVX::Core::Requirements required(owner);
  RunCollaborators found;
  found.ui = required(UIManager::Instance(), "UIManager");
  engine::Node* managers = world.FindWithTag(engine::Name("GameplayManagers"));
  TorvaneGameplay* run = managers ? managers->Get<TorvaneGameplay>() : nullptr;
  found.run =
      required(run ? run : TorvaneGameplay::Instance(), "TorvaneGameplay on the object tagged \"GameplayManagers\"");
  engine::Node* root = world.Find("UI");
  UISharedData* shared = root ? root->Get<UISharedData>() : nullptr;
  found.shared = required(shared ? shared : world.FindFirst<UISharedData>(), "UISharedData on the object \"UI\"");
  if (!required.Complete()) return std::nullopt;
  return found;
}

}  // namespace hud
