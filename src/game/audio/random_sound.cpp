/*
 * Adds an audio source to the object at creation, sets it up from the described fields and, with
 * playOnAwake, starts it at once.
 */
#include "game/audio/random_sound.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/node.h"
#include "game/audio/sound_sources.h"
#include "game/audio/sounds_manager.h"

void RandomSound::Describe(engine::TypeInfo<RandomSound>& type) {
  type.Field("soundClips", &RandomSound::soundClips)
      .Field("playOnAwake", &RandomSound::playOnAwake)
      .Field("volume", &RandomSound::volume)
      .Field("minDistance", &RandomSound::minDistance)
      .Field("maxDistance", &RandomSound::maxDistance);
}
TORVANE_REGISTER(RandomSound);

void RandomSound::OnCreate() {
  auto* source = GetNode()->Add<engine::AudioSource>();
  soundSource = source;
  // Gives the source a clip even when playOnAwake is off and no random one is drawn below.
  if (!soundClips.empty()) source->SetClip(soundClips.front());
  source->SetLoop(false);
  source->SetVolume(volume);
  source->SetSpatialBlend(1);
  source->SetDistances(minDistance, maxDistance);
  if (!playOnAwake) return;
  if (auto clip = RandomClip(soundClips)) source->SetClip(std::move(clip));
  if (SoundsManager* layer = SoundsManager::Instance()) {
    // Not forced: a sound created during a master pause is paused at once.
    layer->PlaySource(source, false);
  } else {
    source->Play();
  }
}
