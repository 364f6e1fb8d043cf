#pragma once

#include "engine/scene/component.h"

/// A shader clock: adds `speed` (negated with `flipDirection`) per second of frame time to "_EnvTimer" of its
/// renderer's own material. It is never reset; the shaders decide what scrolls.
class SetScrollSpeed : public engine::Component {
  TORVANE_COMPONENT(SetScrollSpeed, engine::Component)

 public:
  static void Describe(engine::TypeInfo<SetScrollSpeed>& type);
  void OnFrame();

  bool flipDirection = false;
  float speed = 0;
  float timer = 0;
};
