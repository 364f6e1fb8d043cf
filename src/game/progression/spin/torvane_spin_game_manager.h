#pragma once

#include "game/core/manager.h"

#include <cstdint>

/// A small prize game of three prize sizes; nothing in the game calls it.
///
/// Collaborators (docs/architecture.md, "Collaborators"): the start-up scene's fuel manager may be missing (the main
/// scene loaded without the start-up scene: a prize's fuel is then not paid).
class TorvaneSpinGameManager : public Manager<TorvaneSpinGameManager> {
  TORVANE_COMPONENT(TorvaneSpinGameManager, Manager<TorvaneSpinGameManager>)

 public:
  enum class SpinPrizes : int32_t { Little = 0, Medium = 1, Precious = 2 };

  static void Describe(engine::TypeInfo<TorvaneSpinGameManager>&) {}
  static TorvaneSpinGameManager* Instance() { return Get(); }

  /// Adds one of four outcomes of the prize's size to the profile (not saved).
  void SpinGameReward(SpinPrizes prize);
};
