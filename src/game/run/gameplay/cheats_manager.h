#pragma once

#include "engine/scene/component.h"

/// Debug entry points for the run; nothing in the game calls them.
class CheatsManager : public engine::Component {
  TORVANE_COMPONENT(CheatsManager, engine::Component)

 public:
  static void Describe(engine::TypeInfo<CheatsManager>& type);

  /// Ends the run on the object tagged "GameplayManagers" at once, with a rich score, and goes to the reward page.
  void SkipToReward();
  void HandleCheats() {}
};
