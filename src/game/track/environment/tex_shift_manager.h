#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {
class Material;
}

/// Scrolls the main texture of shared materials by the master clock, so that every object drawn with one scrolls
/// together: in steps of `shift` every `dt` seconds, or continuously when `smooth`. One per scene.
class TexShiftManager : public engine::Component {
  TORVANE_COMPONENT(TexShiftManager, engine::Component)

 public:
  struct TexShiftDesc {
    TORVANE_RECORD(TexShiftDesc)
    static void Describe(engine::TypeInfo<TexShiftDesc>& type);
    std::shared_ptr<engine::Material> material;
    float dt = 1;
    engine::Vec2 shift{1, 0};
    bool smooth = true;
  };

  static void Describe(engine::TypeInfo<TexShiftManager>& type);
  static TexShiftManager* Instance() { return instance.Get(); }

  /// Overwrites the material's record, or adds one.
  void AddMaterial(const std::shared_ptr<engine::Material>& material, float dt, engine::Vec2 shift, bool smooth);
  /// Drops the material's record and puts its offset back to (0, 0); a material without one is ignored.
  void RemoveMaterial(const std::shared_ptr<engine::Material>& material);

  void OnCreate();
  void OnDestroy();
  void OnFrame();

  std::vector<TexShiftDesc> texShiftDescs;

 private:
  void Reindex();

  inline static engine::Ref<TexShiftManager> instance;
  std::unordered_map<const engine::Material*, size_t> texShiftDict;  // into texShiftDescs
};
