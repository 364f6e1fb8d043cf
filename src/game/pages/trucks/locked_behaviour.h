#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

/// Dresses a special-vehicle model with a set of materials: the locked look of a vehicle not owned yet, or its own.
/// Parts named in `unaffectObjects` keep their materials; a part named "pl_ufo..." takes the whole set, a
/// "pl_biplane..." part gives its first child the set's second material.
class LockedBehaviour : public engine::Component {
  TORVANE_COMPONENT(LockedBehaviour, engine::Component)

 public:
  using Materials = std::vector<std::shared_ptr<engine::Material>>;

  static void Describe(engine::TypeInfo<LockedBehaviour>& type);

  void OnObjectLocked(const Materials& lockedMaterial, const std::vector<engine::MeshRenderer*>& objectsToAffect);
  void OnObjectUnlocked(const Materials& defaultMaterial, const std::vector<engine::MeshRenderer*>& objectsToAffect);

  std::vector<std::string> unaffectObjects{"baron_propellers"};
};
