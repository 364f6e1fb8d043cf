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

/// The game's sound layer: the music and sound-effect switches, which clip is the music, and how every source
/// behaves while the game is paused. The sound players start and stop their sources through it, so the switches,
/// the music volume and the pause rules hold everywhere.
///
/// A music source is any source whose clip is `musicClip`. The switches reach the sources of the level (the level
/// root's tree, inactive objects included, or every top-level tree without a level root); pausing reaches every
/// active source of the engine.
class TorvaneSoundsManager : public SoundSwitchLayer {
  TORVANE_COMPONENT(TorvaneSoundsManager, SoundSwitchLayer)

 public:
  static void Describe(engine::TypeInfo<TorvaneSoundsManager>& type);
  static TorvaneSoundsManager* Instance() { return instance.Get(); }

  /// Starts `source` as the music from its start, stopping the earlier music. The caller has set its clip and
  /// `musicClip`; it is muted when music is off and paused at once when the game is paused, but never unmuted.
  /// `mixLevel` is the player's level for its music, kept for the volume that the layer sets from then on.
  void PlayMusicSource(engine::AudioSource* source, float mixLevel = 1);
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

  /// Where the music was when it last stopped or paused.
  float LastMusicTime() const { return lastMusicTime; }

  bool pauseMusic = true;

 private:
  struct PauseRecord {
    bool playing = false;
    float time = 0;
  };

  void Record(const engine::AudioSource& source);
  /// Pauses the engine scope's sources, the music only when `pauseMusic` says so; with `record`, what each of the
  /// others was doing is kept for OnResume.
  void PauseSources(bool record);

  inline static engine::Ref<TorvaneSoundsManager> instance;
  std::unordered_map<uint64_t, PauseRecord> records;  // wasPlaying and m_kTimes, by source
  engine::Ref<engine::AudioSource> oldMusic;
  float lastMusicTime = 0;
};
