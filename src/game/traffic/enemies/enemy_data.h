#pragma once

#include "game/run/game_enums.h"

#include <cstdint>

namespace torvane {

/// How police cars come into the run (`PoliceBehaviour::EnterStyle`): a column from behind, or one car ahead.
enum class PoliceEnterStyle : int32_t { FromBehind = 0, FromFront = 1 };

/// The argument of "ActivateBadGuy" (`TorvaneEnemiesManager::EnemyData`): what the spawn manager is to place.
struct EnemyData {
  ObjectType type = ObjectType::None;
  PoliceEnterStyle enterStyle = PoliceEnterStyle::FromBehind;
  int quantity = 0;
};

}  // namespace torvane
