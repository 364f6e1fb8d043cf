#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

class WheelRay;

/// Lays its object on the ground under a set of ray wheels: at the wheels' mean ground point, lifted `offset` along
/// their mean ground normal, and turned with the wheels' heading in the ground's plane.
class VehicleShadow : public engine::Component {
  TORVANE_COMPONENT(VehicleShadow, engine::Component)

 public:
  static void Describe(engine::TypeInfo<VehicleShadow>& type);

  void OnFrame();

  engine::Ref<WheelRay> wheelRay;
  /// World units above the ground.
  float offset = 0.05f;
};
