/*
 * Makes a fixed pool of sources on nodes of their own, and gives each effect the first idle one
 * with a clip and a volume before starting it through the sound layer. The nodes are created
 * through the world and not under this component's node, so OnDestroy removes them itself.
 */
#include "game/audio/torvane_effects_sounds.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/sound_sources.h"
#include "game/audio/torvane_sounds.h"
#include "game/core/asserts.h"

#include <fmt/format.h>

using engine::AudioSource;

namespace {
constexpr float kFxMinDistance = 25;
constexpr float kFxMaxDistance = 150;
}  // namespace

void TorvaneEffectsSounds::Describe(engine::TypeInfo<TorvaneEffectsSounds>& type) {
  type.Field("Explosions", &TorvaneEffectsSounds::Explosions)
      .Field("fxSourcesNum", &TorvaneEffectsSounds::fxSourcesNum)
      .Field("level", &TorvaneEffectsSounds::level)
      .Handler("StopAllSources", &TorvaneEffectsSounds::StopAllSources);
}
TORVANE_REGISTER(TorvaneEffectsSounds);

void TorvaneEffectsSounds::OnCreate() {
  KVX::Core::Asserts::Assert(!instance, "a second TorvaneEffectsSounds");
  instance = this;
  fxSources.clear();
  // With fxSourcesNum at 0 or below the pool stays empty and every effect is dropped.
  for (int i = 0; i < fxSourcesNum; ++i) {
    engine::Node* node = GetWorld().CreateNode(fmt::format("FxSoundSource_{}", i));
    auto* source = node->Add<AudioSource>();
    source->SetLoop(false);
    source->SetVolume(level);
    source->SetDistances(kFxMinDistance, kFxMaxDistance);
    fxSources.push_back({node, source});
  }
}

void TorvaneEffectsSounds::OnDestroy() {
  for (const FxSoundSource& fx : fxSources) {
    if (fx.go) GetWorld().Destroy(fx.go.Get());
  }
  fxSources.clear();
  if (instance.Get() == this) instance = nullptr;
}

void TorvaneEffectsSounds::PlayFxSoundInPosition(const engine::Vec3& /*position*/, ObjectType type) {
  AudioSource* source = nullptr;
  for (const FxSoundSource& fx : fxSources) {
    if (fx.s && !fx.s->IsPlaying()) {
      source = fx.s.Get();
      break;
    }
  }
  if (!source) return;
  if (type == ObjectType::Explosion || type == ObjectType::TankExplosion) {
    // An empty Explosions list gives no clip, and the source keeps the one it has.
    if (auto clip = RandomClip(Explosions)) source->SetClip(std::move(clip));
  }
  if (const TorvaneSounds* sounds = TorvaneSounds::Instance()) {
    sounds->CheckForMusicDownVolume(source, level);
  } else {
    // Set on each play, so a level changed since OnCreate takes effect.
    source->SetVolume(level);
  }
  PlayThroughLayer(source);
}

void TorvaneEffectsSounds::StopAllSources() {
  for (const FxSoundSource& fx : fxSources) {
    // Stops the source directly, so the sound layer is not told.
    if (fx.s) fx.s->Stop();
  }
}
