#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

class VehiclePhysics;

/// The drawn body of a fully simulated car: it registers itself as the car's chassis, which the car's step places,
/// and lays its shadow under the car on the mean of the wheels' contacts.
class ChassisGraphics : public engine::Component {
  TORVANE_COMPONENT(ChassisGraphics, engine::Component)

 public:
  static void Describe(engine::TypeInfo<ChassisGraphics>& type);

  void OnBegin() { Init(); }
  void Init();
  void OnFrame();

  float heightOffset = 0;
  engine::Ref<VehiclePhysics> vehiclePhysics;
  engine::Ref<engine::Node> shadow;
  /// A projector looks straight down; a plain shadow lies on the ground.
  bool shadowIsProjector = false;

 private:
  bool initialized = false;
};
