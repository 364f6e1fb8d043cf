#pragma once

#include "engine/base/enum_names.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"

#include <array>
#include <span>
#include <vector>

/// Turns its object about a pivot on its fixed steps: continuously, or swinging between two angles (a turret).
class RotationAround final : public engine::Component {
  TORVANE_COMPONENT(RotationAround, engine::Component)

 public:
  enum class RotationType { Loop = 0, ABClassic = 1 };
  friend constexpr std::span<const engine::EnumEntry<RotationType>> EnumNamesOf(RotationType) { return kTypeNames; }

  static void Describe(engine::TypeInfo<RotationAround>& type);

  void OnFixedStep();
  /// One turn of `speed` x `rotationDir` x `step` degrees about the pivot.
  void Step(float step);

  RotationType type = RotationType::Loop;
  /// In the object's own frame, from its position.
  engine::Vec3 Pivot{0, 0, 0};
  bool RotateX = true;
  bool RotateY = false;
  bool RotateZ = false;
  /// Degrees per second.
  float speed = 45;
  /// Swinging: [0] the limit on the positive side, [1] the one on the negative side as an angle above 180.
  std::vector<float> ABAngles;
  int rotationDir = 1;

 private:
  static constexpr std::array<engine::EnumEntry<RotationType>, 2> kTypeNames{
      {{RotationType::Loop, "Loop"}, {RotationType::ABClassic, "ABClassic"}}};
  void CheckLimits();
};
