#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <cstdint>

namespace engine {
class Rigidbody;
}

/// Keeps a fast body from passing through thin colliders between two physics steps: a body that moved more than its
/// smallest half-extent is set back to just before the first surface its path crossed.
class DontGoThroughThings : public engine::Component {
  TORVANE_COMPONENT(DontGoThroughThings, engine::Component)

 public:
  static void Describe(engine::TypeInfo<DontGoThroughThings>& type);
  void OnCreate();
  void OnFixedStep();
  void OnBallRespawn(engine::Vec3 position) { previousPosition = position; }

  uint32_t layerMask = 0xffffffffu;
  float skinWidth = 0.1f;

 private:
  float minimumExtent = 0;
  float partialExtent = 0;
  float sqrMinimumExtent = 0;
  engine::Vec3 previousPosition{0, 0, 0};
  engine::Ref<engine::Rigidbody> myRigidbody;
};
