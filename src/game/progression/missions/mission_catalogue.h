#pragma once

#include "game/progression/missions/driver_mission.h"

#include <vector>

namespace torvane {

/// The four missions of a new player's first runs.
const std::vector<MissionDefinition>& FirstTimeMissionDefinitions();
/// The 42 regular missions, in catalogue order (the twelve reach-combo missions last).
const std::vector<MissionDefinition>& CatalogueMissionDefinitions();

}  // namespace torvane
