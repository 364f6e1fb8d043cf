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

/// The framework's older sound layer, with the same switches as TorvaneSoundsManager: used by the framework's
/// vehicle sounds, the legacy popup's buttons and RandomSound. It plays sources where they stand (no rewind) and
/// keeps no memory of earlier music.
class SoundsManager : public engine::Component {
  TORVANE_COMPONENT(SoundsManager, engine::Component)

 public:
  static void Describe(engine::TypeInfo<SoundsManager>& type);
  static SoundsManager* Instance() { return instance.Get(); }

  float MusicVolume() const { return musicVol; }
  void MusicVolume(float volume);
  bool MusicActive() const { return musicOn; }
  void MusicActive(bool on);
  bool SoundsActive() const { return soundsOn; }
  void SoundsActive(bool on);

  virtual void ToggleMusicOnOff();
  virtual void ToggleSoundsOnOff();
  /// The interface click of the legacy popup; this layer has none of its own.
  virtual void PlayClick() {}
  void UpdateMusicOnOff();
  void UpdateDeviceMusicPlaying() { UpdateMusicOnOff(); }

  void PlayMusicSource(engine::AudioSource* source);
  void StopMusicSource();
  /// Plays the source unless `useAlternativeBehavior` holds it during a pause; a source asked for during a pause
  /// without `forced` is remembered and paused, to sound at the resume.
  void PlaySource(engine::AudioSource* source, bool forced = false);
  void StopSource(engine::AudioSource* source);

  void OnPause();
  void OnResume();
  void OnAppPause(bool paused);
  void OnCreate();
  void OnDestroy();

  bool IsMusic(const engine::AudioSource* source) const;

  std::shared_ptr<engine::AudioClip> musicClip;
  bool pauseMusic = false;
  bool useLevelRootToFindSources = true;
  bool useAlternativeBehavior = false;
  float musicVol = 1;
  bool musicOn = true;
  bool soundsOn = true;

 private:
  // The sources the switches reach, kept between calls: the music's volume is set every frame of a wheel spin.
  std::vector<engine::AudioSource*> scopeSources;
  void PauseAll();

  inline static engine::Ref<SoundsManager> instance;
  std::unordered_map<uint64_t, bool> wasPlaying;
};
