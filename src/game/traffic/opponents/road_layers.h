#pragma once

#include "engine/scene/arg.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace torvane::traffic {

/// The bits of the named layers; unknown names add nothing.
uint32_t LayerBits(std::initializer_list<std::string_view> names);

/// The layers that every lane probe of a traffic car ignores besides those set in the scene.
uint32_t ProbeIgnoredLayers();

/// The run's master clock (scaled, pausable), 0 without one (without the start-up scene's time manager).
float MasterTotalTime();

/// Broadcasts from the level root, when there is one (it comes with the main scene).
void BroadcastToLevel(std::string_view message, const engine::Arg& arg);

}  // namespace torvane::traffic
