#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine
class VehiclePhysics;

/// The sounds of a fully simulated car: a rolling loop on each wheel's drawn object and a stack of engine loops,
/// each keyed to a share of the engine's rev range up to its limit. Set up once by the car's physics when the car's
/// object carries this component; from then on every frame sets the wheels' loops by the car's speed and the engine
/// layers by the revs, each layer loudest at its own point of the range and pitched around it.
///
/// The framework's SoundsManager is optional, asked for where used: without one the layers play directly.
class VehicleSounds : public engine::Component {
  TORVANE_COMPONENT(VehicleSounds, engine::Component)

 public:
  static void Describe(engine::TypeInfo<VehicleSounds>& type);

  /// Adds the looping sources and starts them through the sounds manager (silent while sounds are off).
  void Init();
  void OnFrame();

  bool Initialized() const { return initialized; }
  const std::vector<engine::Ref<engine::AudioSource>>& EngineLayers() const { return engineSources; }
  const std::array<engine::Ref<engine::AudioSource>, 4>& WheelSources() const { return wheelSources; }
  /// The revs at which engine layer `index` is loudest.
  float LayerRpm(int index) const;

  std::shared_ptr<engine::AudioClip> wheelClip;
  std::vector<std::shared_ptr<engine::AudioClip>> engineClips;
  float engineVolume = 0.8f;
  float wheelVolume = 0.5f;
  /// Speed (m/s) at which the rolling loops reach full volume and their recorded pitch.
  float wheelFullSpeed = 30;

 private:
  engine::Ref<VehiclePhysics> vehicle;
  std::vector<engine::Ref<engine::AudioSource>> engineSources;
  std::array<engine::Ref<engine::AudioSource>, 4> wheelSources{};
  float rpmLimit = 0;
  bool initialized = false;
};
