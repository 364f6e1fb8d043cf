/*
 * Helpers that turn layer names into bit masks, read the master clock and send messages to the
 * level, each coping with a missing layer, clock or level root.
 */
#include "game/traffic/opponents/road_layers.h"

#include "engine/scene/layer_table.h"
#include "engine/scene/node.h"
#include "game/core/time_manager.h"
#include "game/track/level/level_root.h"

namespace torvane::traffic {

uint32_t LayerBits(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (std::string_view name : names) {
    // A negative index marks an unknown name and must not reach the shift; index 3 sets the bit
    // worth 8.
    if (const int layer = engine::LayerTable::Index(name); layer >= 0) mask |= 1u << layer;
  }
  return mask;
}

uint32_t ProbeIgnoredLayers() { return LayerBits({"Ignore Raycast", "Blocks", "Bonus", "Player"}); }

float MasterTotalTime() {
  const TimeManager* time = TimeManager::Instance();
  return time && time->MasterSource() ? time->MasterSource()->TotalTime() : 0;
}

void BroadcastToLevel(std::string_view message, const engine::Arg& arg) {
  if (LevelRoot* level = LevelRoot::Instance()) level->GetNode()->Broadcast(engine::Name(message), arg);
}

}  // namespace torvane::traffic
