#pragma once

namespace engine {
class Node;
}

namespace torvane::special {

/// The traffic car that a shot or a water stream reached: the object carrying the opponent component, on the hit
/// object or above it; null for anything else (scenery, the road, another vehicle's trigger).
engine::Node* OpponentAt(engine::Node* hit);

/// Announces a destroyed car to the missions ("OnGenericMissionEvent" from the level root). The level root may be
/// missing (a special vehicle driven on its own: then nobody hears).
void ReportDestroyed(int missionType);

}  // namespace torvane::special
