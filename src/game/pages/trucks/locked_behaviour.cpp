/*
 * Swaps the materials of a model's parts, where the part's name decides how much of the given set
 * it takes; locking and unlocking run the same pass with different sets.
 */
#include "game/pages/trucks/locked_behaviour.h"

#include "engine/render/mesh_renderer.h"
#include "engine/scene/node.h"

#include <algorithm>

TORVANE_REGISTER(LockedBehaviour);

void LockedBehaviour::Describe(engine::TypeInfo<LockedBehaviour>& type) {
  type.Field("unaffectObjects", &LockedBehaviour::unaffectObjects);
}

void LockedBehaviour::OnObjectLocked(const Materials& lockedMaterial,
                                     const std::vector<engine::MeshRenderer*>& objectsToAffect) {
  // This also guards the read of element 0 below.
  if (lockedMaterial.empty()) return;
  for (engine::MeshRenderer* renderer : objectsToAffect) {
    if (!renderer) continue;
    const std::string& name = renderer->GetNode()->GetName();
    // Exclusion needs the exact name, while the tests below match anywhere in it.
    if (std::find(unaffectObjects.begin(), unaffectObjects.end(), name) != unaffectObjects.end()) continue;
    if (name.find("pl_ufo") != std::string::npos) {
      renderer->materials = lockedMaterial;
    } else {
      renderer->SetSharedMaterial(lockedMaterial[0], 0);
    }
    if (name.find("pl_biplane") != std::string::npos && lockedMaterial.size() > 1 &&
        renderer->GetNode()->ChildCount() > 0) {
      if (auto* child = renderer->GetNode()->Child(0)->Get<engine::MeshRenderer>())
        child->SetSharedMaterial(lockedMaterial[1], 0);
    }
  }
}

// Excluded parts are skipped in this direction too, so they need no restoring.
void LockedBehaviour::OnObjectUnlocked(const Materials& defaultMaterial,
                                       const std::vector<engine::MeshRenderer*>& objectsToAffect) {
  OnObjectLocked(defaultMaterial, objectsToAffect);
}
