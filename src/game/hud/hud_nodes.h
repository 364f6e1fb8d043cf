#pragma once

#include "engine/render/particle_system.h"
#include "engine/scene/node.h"

#include <vector>

/// Showing and hiding the parts of a HUD scene. A part the scene leaves out (a null node) is passed over, so one
/// page serves every layout.
namespace hud {

inline void SetActive(engine::Node* node, bool active) {
  if (node) node->SetActive(active);
}

/// Plays or stops every particle system under `node`, inactive ones included.
inline void PlayParticlesWithChildren(engine::Node* node, bool play) {
  if (!node) return;
  std::vector<engine::ParticleSystem*> systems;
  node->GetAllInChildren(systems, true);
  for (engine::ParticleSystem* system : systems) play ? system->Play() : system->Stop();
}

}  // namespace hud
