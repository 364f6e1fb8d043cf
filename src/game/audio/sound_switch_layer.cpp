/*
 * Holds the music and sound-effect switches and pushes them to the sources in scope, which are
 * searched again for each change. A source counts as music only while it holds musicClip, so that
 * clip has to be set before a volume or mute can reach the music.
 */
#include "game/audio/sound_switch_layer.h"

#include "engine/audio/audio_source.h"
#include "game/audio/sound_sources.h"
#include "game/audio/sound_switches.h"

using engine::AudioSource;

void SoundSwitchLayer::Describe(engine::TypeInfo<SoundSwitchLayer>& type) {
  type.Field("musicClip", &SoundSwitchLayer::musicClip)
      .Field("useLevelRootToFindSources", &SoundSwitchLayer::useLevelRootToFindSources)
      .Field("musicVol", &SoundSwitchLayer::musicVol);
}

void SoundSwitchLayer::ReadSwitches() {
  musicOn = SoundSwitches::Read(SoundSwitches::kMusicKey);
  soundsOn = SoundSwitches::Read(SoundSwitches::kSoundsKey);
}

const std::vector<AudioSource*>& SoundSwitchLayer::FindScopeSources() {
  // Each call refills the same buffer, so a loop over the result must not call this again.
  LevelScopeSources(GetWorld(), useLevelRootToFindSources, scopeSources);
  return scopeSources;
}

void SoundSwitchLayer::MusicVolume(float volume) {
  musicVol = volume;
  UpdateMusicOnOff();
}

void SoundSwitchLayer::MusicActive(bool on) {
  // Setting the state it already has stores nothing and touches no source.
  if (on != musicOn) ToggleMusicOnOff();
}

void SoundSwitchLayer::SoundsActive(bool on) {
  if (on != soundsOn) ToggleSoundsOnOff();
}

void SoundSwitchLayer::ToggleMusicOnOff() {
  musicOn = !musicOn;
  SoundSwitches::Write(SoundSwitches::kMusicKey, musicOn);
  UpdateMusicOnOff();
}

void SoundSwitchLayer::ToggleSoundsOnOff() {
  soundsOn = !soundsOn;
  SoundSwitches::Write(SoundSwitches::kSoundsKey, soundsOn);
  for (AudioSource* source : FindScopeSources()) {
    if (!IsMusic(source)) source->SetMute(!soundsOn);
  }
}

bool SoundSwitchLayer::IsMusic(const AudioSource* source) const {
  // Without a music clip nothing is music; otherwise sources with no clip would match null.
  return musicClip && source && source->Clip() == musicClip;
}

void SoundSwitchLayer::UpdateMusicOnOff() {
  if (!musicClip) return;
  for (AudioSource* source : FindScopeSources()) {
    if (!IsMusic(source)) continue;
    // A music volume of 0.5 at mix level 0.8 gives 0.4.
    source->SetVolume(musicVol * musicMixLevel);
    source->SetMute(!musicOn);
  }
}
