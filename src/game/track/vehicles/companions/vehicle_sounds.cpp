/*
 * Plays looping wheel and engine sounds whose volume and pitch follow the car. Init creates the
 * sources once, silent, and calls OnFrame to set their first levels; OnFrame then updates them
 * from the speed and the revs. The engine clips are layers spread evenly up to the rev limit and
 * cross-faded, so their order in engineClips must run from low revs to high.
 */
#include "game/track/vehicles/companions/vehicle_sounds.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/node.h"
#include "game/audio/sounds_manager.h"
#include "game/track/vehicles/simulation/vehicle_parts.h"
#include "game/track/vehicles/simulation/vehicle_physics.h"

#include <algorithm>
#include <cmath>

namespace {

/// A layer's pitch follows the revs around its own point, within these bounds.
constexpr float kMinPitch = 0.5f;
constexpr float kMaxPitch = 2.0f;

void Start(engine::AudioSource& source) {
  if (SoundsManager* sounds = SoundsManager::Instance()) {
    sounds->PlaySource(&source);
  } else {
    source.Play();
  }
}

}  // namespace

void VehicleSounds::Describe(engine::TypeInfo<VehicleSounds>& type) {
  type.Field("wheelClip", &VehicleSounds::wheelClip)
      .Field("engineClips", &VehicleSounds::engineClips)
      .Field("engineVolume", &VehicleSounds::engineVolume)
      .Field("wheelVolume", &VehicleSounds::wheelVolume)
      .Field("wheelFullSpeed", &VehicleSounds::wheelFullSpeed);
}

void VehicleSounds::Init() {
  if (initialized) return;
  VehiclePhysics* physics = Get<VehiclePhysics>();
  // Leaves `initialized` false, so a later call can still succeed once the physics is there.
  if (!physics) return;
  initialized = true;
  vehicle = physics;
  const KVX::Racing::Engine* engine = physics->GetEngine();
  rpmLimit = engine ? engine->RPMLimit() : 0;
  if (wheelClip) {
    for (int i = 0; i < 4; ++i) {
      engine::Node* wheel = physics->GetWheelGraphics(i);
      if (!wheel) continue;
      auto* source = wheel->Add<engine::AudioSource>();
      source->SetClip(wheelClip);
      source->SetLoop(true);
      // Silent until OnFrame sets the level, so a loop does not start with a burst.
      source->SetVolume(0);
      wheelSources[static_cast<size_t>(i)] = source;
      Start(*source);
    }
  }
  for (const auto& clip : engineClips) {
    // Empty entries create no source, and the layers are spaced by the sources made, so a gap in
    // the list leaves no hole in the rev range.
    if (!clip) continue;
    auto* source = GetNode()->Add<engine::AudioSource>();
    source->SetClip(clip);
    source->SetLoop(true);
    source->SetVolume(0);
    engineSources.emplace_back(source);
    Start(*source);
  }
  OnFrame();
}

// The revs at which a layer plays at its natural pitch. With a limit of 8000 and four layers these
// are 2000, 4000, 6000 and 8000.
float VehicleSounds::LayerRpm(int index) const {
  const int layers = static_cast<int>(engineSources.size());
  if (layers == 0 || rpmLimit <= 0) return 0;
  return rpmLimit * static_cast<float>(index + 1) / static_cast<float>(layers);
}

void VehicleSounds::OnFrame() {
  const VehiclePhysics* physics = vehicle.Get();
  if (!initialized || !physics) return;
  // Reversing sounds the same as driving forward.
  const float speed = std::abs(physics->GetSpeed());
  const float rolling = wheelFullSpeed > 0 ? std::clamp(speed / wheelFullSpeed, 0.0f, 1.0f) : 0;
  for (const auto& wheel : wheelSources) {
    if (engine::AudioSource* source = wheel.Get()) {
      source->SetVolume(wheelVolume * rolling);
      // Pitch climbs from 0.6 at rest to 1.2 at wheelFullSpeed and stays there beyond it.
      source->SetPitch(0.6f + 0.6f * rolling);
    }
  }
  const KVX::Racing::Engine* engine = physics->GetEngine();
  const float rpm = engine ? std::max(0.0f, engine->RPM()) : 0;
  const int layers = static_cast<int>(engineSources.size());
  // Each layer owns an equal share of the range up to the limit and fades out over one share either side.
  const float share = layers > 0 && rpmLimit > 0 ? rpmLimit / static_cast<float>(layers) : 0;
  for (int i = 0; i < layers; ++i) {
    engine::AudioSource* source = engineSources[static_cast<size_t>(i)].Get();
    if (!source) continue;
    const float centre = LayerRpm(i);
    // In the example above, 5000 revs are halfway between the second and third layers, so each
    // gets 0.5 and the others 0. Between two points the weights add up to 1.
    const float weight = share > 0 ? std::clamp(1 - std::abs(rpm - centre) / share, 0.0f, 1.0f) : 0;
    // The lowest layer carries the idle, the highest the revs beyond its point.
    const bool carries = (i == 0 && rpm < centre) || (i == layers - 1 && rpm > centre);
    source->SetVolume(engineVolume * (carries ? 1.0f : weight));
    // At 5000 revs the 4000 layer plays at 1.25 and the 6000 layer at 0.83, so both follow the
    // same engine speed.
    source->SetPitch(centre > 0 ? std::clamp(rpm / centre, kMinPitch, kMaxPitch) : 1.0f);
  }
}

TORVANE_REGISTER(VehicleSounds);
