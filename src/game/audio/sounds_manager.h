#pragma once

#include "engine/scene/ref.h"
#include "game/audio/sound_switch_layer.h"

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
class SoundsManager : public SoundSwitchLayer {
  TORVANE_COMPONENT(SoundsManager, SoundSwitchLayer)

 public:
  static void Describe(engine::TypeInfo<SoundsManager>& type);
  static SoundsManager* Instance() { return instance.Get(); }

  /// The interface click of the legacy popup; this layer has none of its own.
  virtual void PlayClick() {}

  void PlayMusicSource(engine::AudioSource* source, float mixLevel = 1);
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

  bool pauseMusic = false;
  bool useAlternativeBehavior = false;

 private:
  void PauseAll();

  inline static engine::Ref<SoundsManager> instance;
  std::unordered_map<uint64_t, bool> wasPlaying;
};
