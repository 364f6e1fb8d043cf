/*
 * Gathers three singletons into locals and stores them together, so a failed call leaves the refs
 * as they were.
 */
#include "game/ui/shell/shell_collaborators.h"

#include "game/core/collaborators.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/shell/ui_root.h"

bool ShellCollaborators::Resolve(const engine::Component& owner) {
  KVX::Core::Requirements required(owner);
  UIManager* foundUi = required(UIManager::Instance(), "UIManager");
  UIRoot* foundRoot = required(UIRoot::Instance(), "UIRoot on the object \"UI\"");
  TorvaneUITransitionManager* foundTransitions =
      required(TorvaneUITransitionManager::Instance(), "TorvaneUITransitionManager on the object \"UI\"");
  // Tested only after all three lookups, so one call reports each missing piece, not just the
  // first.
  if (!required.Complete()) return false;
  ui = foundUi;
  root = foundRoot;
  transitions = foundTransitions;
  return true;
}
