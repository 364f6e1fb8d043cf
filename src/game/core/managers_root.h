#pragma once

#include "engine/scene/component.h"

/// Keeps the managers placed under its object alive across scene loads, and hangs itself under each new level's root
/// so that the managers receive the broadcasts sent to the level. The level root comes with the main scene: before
/// it, or in a scene without one, the managers stay at the top.
class ManagersRoot : public engine::Component {
  TORVANE_COMPONENT(ManagersRoot, engine::Component)

 public:
  static void Describe(engine::TypeInfo<ManagersRoot>& type);

  /// Marks each child, in order, and then its own object to survive scene loads.
  void OnCreate();
  /// Moves under the level root, when the loaded scenes have one.
  void OnSceneLoaded();
  /// Makes its object a top-level object again.
  void OnLoadNewLevel();
};
