#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/track/vehicles/companions/polyline.h"

#include <memory>

namespace engine {
class Material;
}
class VehiclePhysics;

/// A drawn wheel of a fully simulated car: the car's step places it, and it lays a skid mark behind the tyre while
/// it slides hard on a surface.
class WheelGraphics : public engine::Component {
  TORVANE_COMPONENT(WheelGraphics, engine::Component)

 public:
  static void Describe(engine::TypeInfo<WheelGraphics>& type);

  void OnCreate();
  void OnBegin();
  void OnFrame();
  void OnDestroy();
  void IsPlayerAiEnabled(bool flag) { aiEnabled = flag; }
  bool PolylineActive() const { return polylineActive; }
  const KVX::VFX::Polyline* Strip() const { return strip.get(); }

  engine::Ref<VehiclePhysics> vehiclePhysics;
  /// Which wheel: front-left 0, front-right 1, rear-left 2, rear-right 3.
  int index = 0;
  float polylineWidth = 0.5f;
  int polylinePoints = 25;
  float polylineTextureMult = 1;
  float polylineHeightOffset = 0.01f;
  std::shared_ptr<engine::Material> polylineMaterial;

 private:
  std::unique_ptr<KVX::VFX::Polyline> strip;
  engine::Ref<engine::Node> stripObject;
  bool polylineActive = false;
  bool aiEnabled = false;
};
