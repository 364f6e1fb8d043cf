#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

/// Keeps the sky with the view: every physics step the sky stands at its controller (the camera) plus an offset. Its
/// rotation is left alone.
class TorvaneSkyManager : public engine::Component {
  TORVANE_COMPONENT(TorvaneSkyManager, engine::Component)

 public:
  static void Describe(engine::TypeInfo<TorvaneSkyManager>& type);
  void OnFixedStep();

  engine::Ref<engine::Node> controller;
  engine::Vec3 startOffset{0, 0, 0};
};
