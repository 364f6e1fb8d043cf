#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/track/vehicles/companions/polyline.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {
class Material;
}
class VehiclePhysics;

/// A drawn wheel of a fully simulated car: the car's step places it, and it lays a skid mark behind the tyre while
/// it slides hard on a surface, throws up the particles of that surface, and shows a flame under nitro.
class WheelGraphics : public engine::Component {
  TORVANE_COMPONENT(WheelGraphics, engine::Component)

 public:
  static void Describe(engine::TypeInfo<WheelGraphics>& type);

  void OnCreate();
  void OnBegin();
  void OnFrame();
  void OnDestroy();
  void IsPlayerAiEnabled(bool flag) { aiEnabled = flag; }
  /// Stops every particle effect of the wheel.
  void ResetParticles();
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
  /// One effect per surface type (none, asphalt, grass), copied under the wheel at its first frame.
  std::vector<engine::Ref<engine::Node>> particleSystems;
  /// The nitro flame, copied under the wheel at its first frame.
  engine::Ref<engine::Node> fireParticleSystems;

  engine::Node* ParticleInstance(int surface) const { return particles[static_cast<size_t>(surface)].Get(); }
  engine::Node* FireInstance() const { return fire.Get(); }
  /// Whether an effect copy is emitting.
  static bool Emitting(const engine::Node* effect);

 private:
  std::unique_ptr<KVX::VFX::Polyline> strip;
  engine::Ref<engine::Node> stripObject;
  engine::Node* CopyUnderWheel(const engine::Node* original);
  static void SetEmitting(engine::Node* effect, bool on);

  std::array<engine::Ref<engine::Node>, 3> particles;
  engine::Ref<engine::Node> fire;
  bool polylineActive = false;
  bool aiEnabled = false;
};
