/*
 * Holds the latest created root as the registered one; a destroyed root clears the registration
 * only if it is still the holder.
 */
#include "game/track/level_root.h"

#include "engine/scene/world.h"

LevelRoot* LevelRoot::Instance() {
  if (LevelRoot* registered = instance.Get()) return registered;
  engine::World* world = engine::World::Current();
  return world ? world->FindFirst<LevelRoot>() : nullptr;
}

void LevelRoot::OnCreate() { instance = this; }

void LevelRoot::OnDestroy() {
  if (instance == this) instance = nullptr;
}

TORVANE_REGISTER(LevelRoot);
