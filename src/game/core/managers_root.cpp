/*
 * Moves the managers' object between the top level and the loaded level's root, as scene load
 * events and the OnLoadNewLevel message arrive.
 */
#include "game/core/managers_root.h"

#include "engine/scene/node.h"
#include "game/track/level/level_root.h"

void ManagersRoot::Describe(engine::TypeInfo<ManagersRoot>& type) {
  type.Handler("OnLoadNewLevel", &ManagersRoot::OnLoadNewLevel);
}

void ManagersRoot::OnCreate() {
  for (engine::Node* child : GetNode()->Children()) child->SetPersistent(true);
  GetNode()->SetPersistent(true);
}

// Without a level root the current parent is left as it is.
void ManagersRoot::OnSceneLoaded() {
  if (LevelRoot* level = LevelRoot::Instance()) GetNode()->SetParent(level->GetNode());
}

void ManagersRoot::OnLoadNewLevel() { GetNode()->SetParent(nullptr); }

TORVANE_REGISTER(ManagersRoot);
