#include "game/run/special/opponent_lookup.h"

#include "engine/scene/node.h"
#include "engine/scene/type_info.h"
#include "game/track/level/level_root.h"

namespace torvane::special {

engine::Node* OpponentAt(engine::Node* hit) {
  // The opponents' component comes with the traffic; it is looked up by name so that these vehicles need not know it.
  static const engine::TypeInfoBase* opponent = engine::TypeRegistry::Find("OpponentKinematics");
  if (!opponent) opponent = engine::TypeRegistry::Find("OpponentKinematics");
  for (engine::Node* node = hit; node && opponent; node = node->Parent()) {
    if (node->Get(*opponent)) return node;
  }
  return nullptr;
}

void ReportDestroyed(int missionType) {
  if (LevelRoot* level = LevelRoot::Instance()) {
    // The number is a `TorvaneSingleRunMissions::MissionType`, which the missions receive as its value.
    level->GetNode()->Broadcast(engine::Name("OnGenericMissionEvent"), missionType);
  }
}

}  // namespace torvane::special
