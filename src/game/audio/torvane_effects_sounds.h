#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/run/game_enums.h"

#include <memory>
#include <vector>

namespace engine {
class AudioSource;
class Node;
}  // namespace engine

/// Explosions of the run's weapons and hits, on a pool of eight sources of their own (top-level objects
/// "FxSoundSource_0" to "_7", made and removed with this component). A ninth sound at once is dropped.
///
/// Optional, asked for where used: the run's `TorvaneSounds`, which turns the music down under an explosion
/// (without it the explosion plays at its level over the music), and the sound layer (then it plays directly).
class TorvaneEffectsSounds : public engine::Component {
  TORVANE_COMPONENT(TorvaneEffectsSounds, engine::Component)

 public:
  using ObjectType = torvane::ObjectType;

  struct FxSoundSource {
    engine::Ref<engine::Node> go;
    engine::Ref<engine::AudioSource> s;
  };

  static void Describe(engine::TypeInfo<TorvaneEffectsSounds>& type);
  static TorvaneEffectsSounds* Instance() { return instance.Get(); }

  /// Plays on the first free source: a random explosion for `Explosion` and `TankExplosion`, else the clip that
  /// source last held. The effect sources stay where they were made; `position` is not used.
  void PlayFxSoundInPosition(const engine::Vec3& position, ObjectType type);
  void StopAllSources();

  void OnCreate();
  void OnDestroy();

  const std::vector<FxSoundSource>& FxSources() const { return fxSources; }

  std::vector<std::shared_ptr<engine::AudioClip>> Explosions;
  int fxSourcesNum = 8;
  /// Mix level: the heard volume of an explosion at full volume.
  float level = 1;

 private:
  inline static engine::Ref<TorvaneEffectsSounds> instance;
  std::vector<FxSoundSource> fxSources;
};
