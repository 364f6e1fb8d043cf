#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"

/// A spinning prop: turns about its own axes by `speed` degrees per second of scaled time, from a random start
/// angle so that copies of one prop differ. The start angle is drawn when the prop first runs, not when it is made:
/// a road block's props are copied, and left waiting, long before they are first shown.
class Rotate : public engine::Component {
  TORVANE_COMPONENT(Rotate, engine::Component)

 public:
  static void Describe(engine::TypeInfo<Rotate>& type);
  void OnBegin();
  void OnFrame();

  engine::Vec3 speed{0, 0, 0};
};
