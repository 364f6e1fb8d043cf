#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"

/// A pose marker, a control point of a curve frame: the object's world pose when it is created.
class PTFPoint : public engine::Component {
  TORVANE_COMPONENT(PTFPoint, engine::Component)

 public:
  void OnCreate();

  engine::Vec3 position{0, 0, 0};
  engine::Quat rotation{1, 0, 0, 0};
};
