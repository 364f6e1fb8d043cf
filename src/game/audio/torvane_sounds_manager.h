#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {
class AudioSource;
}

/// The game's sound layer: the music and sound-effect switches, which clip is the music, and how every source
/// behaves while the game is paused. The sound players start and stop their sources through it, so the switches,
/// the music volume and the pause rules hold everywhere.
///
/// A music source is any source whose clip is `musicClip`. The switches reach the sources of the level (the level
/// root's tree, inactive objects included, or every top-level tree without a level root); pausing reaches every
/// active source of the engine.
class TorvaneSoundsManager : public engine::Component {
  TORVANE_COMPONENT(TorvaneSoundsManager, engine::Component)

 public:
  static void Describe(engine::TypeInfo<TorvaneSoundsManager>& type);
  static TorvaneSoundsManager* Instance() { return instance.Get(); }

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
  /// Gives the level's music sources the music volume and the music switch's mute.
  void UpdateMusicOnOff();
  void UpdateDeviceMusicPlaying() { UpdateMusicOnOff(); }

  /// Starts `source` as the music from its start, stopping the earlier music. The caller has set its clip and
  /// `musicClip`; it is muted when music is off and paused at once when the game is paused, but never unmuted.
  void PlayMusicSource(engine::AudioSource* source);
  /// Keeps the music's position, stops every music source of the level and forgets `musicClip`.
  void StopMusicSource();
  /// Plays a sound from its start. While the game is paused only a `playInPause` sound is heard, once, at the main
  /// camera. Its mute always follows the sound-effects switch.
  void PlaySource(engine::AudioSource* source, bool playInPause = false);
  /// Stops a sound; while paused it remembers its position and whether it played, for the resume.
  void StopSource(engine::AudioSource* source);
  /// The in-run pause: pauses the music and every other source at once, remembering them.
  void PauseMusicForced();
  void ResumeForced() { OnResume(); }

  void OnPause();
  void OnResume();
  void OnAppPause(bool paused);
  void OnCreate();
  void OnDestroy();

  /// Whether `source` plays the current music.
  bool IsMusic(const engine::AudioSource* source) const;
  /// Where the music was when it last stopped or paused.
  float LastMusicTime() const { return lastMusicTime; }

  std::shared_ptr<engine::AudioClip> musicClip;
  bool pauseMusic = true;
  bool useLevelRootToFindSources = true;
  float musicVol = 1;
  bool musicOn = true;
  bool soundsOn = true;

 private:
  // The sources the switches reach, kept between calls: the music's volume is set every frame of a wheel spin.
  std::vector<engine::AudioSource*> scopeSources;
  struct PauseRecord {
    bool playing = false;
    float time = 0;
  };

  void Record(const engine::AudioSource& source);

  inline static engine::Ref<TorvaneSoundsManager> instance;
  std::unordered_map<uint64_t, PauseRecord> records;  // wasPlaying and m_kTimes, by source
  engine::Ref<engine::AudioSource> oldMusic;
  float lastMusicTime = 0;
};
