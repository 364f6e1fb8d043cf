/*
 * Looks up the three objects that the run's pages and popups share, trying the expected place
 * first and a wider search second, and hands them over only as a full set.
 */
#include "game/hud/run_collaborators.h"

#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/collaborators.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/scoring/ui_shared_data.h"
#include "game/ui/manager/ui_manager.h"

namespace hud {

bool FindRunCollaborators(const engine::Component& owner, engine::Ref<UIManager>& ui, engine::Ref<TorvaneGameplay>& run,
                          engine::Ref<UISharedData>& shared) {
  engine::World& world = owner.GetWorld();
  KVX::Core::Requirements required(owner);
  UIManager* foundUi = required(UIManager::Instance(), "UIManager");
  engine::Node* managers = world.FindWithTag(engine::Name("GameplayManagers"));
  TorvaneGameplay* foundRun = managers ? managers->Get<TorvaneGameplay>() : nullptr;
  // The tagged object wins over the global instance, which serves only when the tag or its
  // component is missing.
  foundRun = required(foundRun ? foundRun : TorvaneGameplay::Instance(),
                      "TorvaneGameplay on the object tagged \"GameplayManagers\"");
  engine::Node* root = world.Find("UI");
  UISharedData* foundShared = root ? root->Get<UISharedData>() : nullptr;
  foundShared =
      required(foundShared ? foundShared : world.FindFirst<UISharedData>(), "UISharedData on the object \"UI\"");
  // The outputs are written after this check, so a caller may test any one of them for all three.
  if (!required.Complete()) return false;
  ui = foundUi;
  run = foundRun;
  shared = foundShared;
  return true;
}

}  // namespace hud
