#pragma once

#include "engine/scene/component.h"

/// Starts its object's default clip at a random point, so that copies of one animated object run out of step.
class AnimationRandomTime : public engine::Component {
  TORVANE_COMPONENT(AnimationRandomTime, engine::Component)

 public:
  static void Describe(engine::TypeInfo<AnimationRandomTime>& type);
  void OnBegin();
};
