#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"

#include <memory>
#include <vector>

namespace engine {
class AudioSource;
}

/// What both sound managers share: the music and sound-effect switches (read from and written to SoundSwitches),
/// the music's volume, which clip is the music, and how a switch reaches the sources of the level (the level root's
/// tree, inactive objects included, or every top-level tree without a level root).
class SoundSwitchLayer : public engine::Component {
  TORVANE_COMPONENT(SoundSwitchLayer, engine::Component)

 public:
  static void Describe(engine::TypeInfo<SoundSwitchLayer>& type);

  float MusicVolume() const { return musicVol; }
  /// Stores the volume and applies it to the music.
  void MusicVolume(float volume);
  bool MusicActive() const { return musicOn; }
  void MusicActive(bool on);
  bool SoundsActive() const { return soundsOn; }
  void SoundsActive(bool on);

  /// Flips the switch, stores it, and applies it to the music.
  virtual void ToggleMusicOnOff();
  /// Flips the switch, stores it, and mutes or unmutes every other source of the level.
  virtual void ToggleSoundsOnOff();
  /// Gives the level's music sources the music volume, times the music's mix level, and the music switch's mute.
  void UpdateMusicOnOff();
  void UpdateDeviceMusicPlaying() { UpdateMusicOnOff(); }

  /// Whether `source` plays the current music.
  bool IsMusic(const engine::AudioSource* source) const;

  std::shared_ptr<engine::AudioClip> musicClip;
  bool useLevelRootToFindSources = true;
  float musicVol = 1;
  /// The mix level of the music playing now, set by its player as it starts it: a source sounds at the music volume
  /// times this.
  float musicMixLevel = 1;
  bool musicOn = true;
  bool soundsOn = true;

 protected:
  SoundSwitchLayer() = default;
  /// Reads the player's switches; each manager calls it as it is created.
  void ReadSwitches();
  /// The level's sources that the switches reach, found again into a kept list: the music's volume is set every
  /// frame of a wheel spin.
  const std::vector<engine::AudioSource*>& FindScopeSources();

 private:
  std::vector<engine::AudioSource*> scopeSources;
};
