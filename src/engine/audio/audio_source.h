#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"

#include <memory>
#include <vector>

namespace engine {

class AudioSystem;
class World;
struct AudioVoice;

/// Plays clips on its object. Its state and play position are kept by the engine's real-time clock, with or without
/// a sound device, and ignore the time scale:
///   Play            from the start, or from a position set while stopped;
///   PlayDelayed     the same after real seconds, counted as playing while it waits;
///   Pause/UnPause   a paused source is not playing and keeps its position;
///   Stop            not playing, position 0; a clip that ends without looping does the same.
/// A muted source keeps advancing. Deactivating its object stops it.
///
/// Spatial blend 0 is a flat sound; 1 is placed at the object, heard from the AudioListener's object and fading
/// linearly from full volume at `minDistance` to silence at `maxDistance`.
class AudioSource final : public Component {
  TORVANE_COMPONENT(AudioSource, Component)

 public:
  static void Describe(TypeInfo<AudioSource>& type);
  ~AudioSource() override;

  void OnEnable();
  void OnDisable();

  // ---- settings ----
  const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
  /// Changing the clip stops the source.
  void SetClip(std::shared_ptr<AudioClip> clip);
  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  float Volume() const { return Clamp01(volume_); }
  /// Clamped to 0..1.
  void SetVolume(float volume) { volume_ = Clamp01(volume); }
  float Pitch() const { return pitch_; }
  /// Playback speed (1 is as recorded); the position advances at this rate. Negative values are taken as 0.
  void SetPitch(float pitch) { pitch_ = pitch < 0 ? 0 : pitch; }
  bool Mute() const { return mute_; }
  void SetMute(bool mute) { mute_ = mute; }
  bool PlayOnEnable() const { return playOnEnable_; }
  void SetPlayOnEnable(bool play) { playOnEnable_ = play; }
  float SpatialBlend() const { return Clamp01(spatialBlend_); }
  void SetSpatialBlend(float blend) { spatialBlend_ = Clamp01(blend); }
  float MinDistance() const { return minDistance_; }
  float MaxDistance() const { return maxDistance_; }
  void SetDistances(float minDistance, float maxDistance);

  // ---- playing ----
  void Play();
  void PlayDelayed(float seconds);
  void Pause();
  void UnPause();
  void Stop();
  /// Playing, or waiting on a delayed play. One-shots do not count.
  bool IsPlaying() const { return state_ == State::Playing || state_ == State::Delayed; }
  bool IsPaused() const { return state_ == State::Paused; }
  /// Seconds into the clip. While stopped, the position the next Play starts from.
  float Time() const { return static_cast<float>(main_.position); }
  /// Seeks; a value outside the clip is clamped into it.
  void SetTime(float seconds);

  /// Plays `clip` once over whatever this source plays, with its settings, at `volumeScale` of its volume. Stop and
  /// Pause affect it too.
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);
  int OneShotsPlaying() const { return static_cast<int>(oneShots_.size()); }
  /// Plays a clip once at a point in the world on a new object, which is destroyed when it ends.
  static AudioSource* PlayClipAtPoint(World& world, std::shared_ptr<AudioClip> clip, const Vec3& position,
                                      float volume = 1);

  /// The gain the source would sound at now, from its volume, mute, the distance to the listener and the system's
  /// master volume; computed each audio step.
  float AudibleGain() const { return audibleGain_; }

 private:
  friend class AudioSystem;
  enum class State { Stopped, Delayed, Playing, Paused };

  /// One sound in progress on this source: its main clip or a one-shot.
  struct Playback {
    std::shared_ptr<AudioClip> clip;
    double position = 0;
    float volumeScale = 1;
    AudioVoice* voice = nullptr;  // the device's voice, when there is a device and one was free
    bool seek = false;            // the voice must restart at `position`
  };

  void StartPlaying(float delay);
  /// Moves the state on by real seconds; called by the AudioSystem once per frame.
  void Advance(double seconds);

  std::shared_ptr<AudioClip> clip_;
  bool loop_ = false;
  float volume_ = 1;
  float pitch_ = 1;
  bool mute_ = false;
  bool playOnEnable_ = false;
  float spatialBlend_ = 0;
  float minDistance_ = 1;
  float maxDistance_ = 500;

  State state_ = State::Stopped;
  bool pausedWhileDelayed_ = false;
  double delay_ = 0;
  Playback main_;
  std::vector<Playback> oneShots_;
  float audibleGain_ = 0;
  bool destroyWhenDone_ = false;
  AudioSystem* system_ = nullptr;
};

/// Marks the object whose position and rotation sounds are heard from. The first active one counts.
class AudioListener final : public Component {
  TORVANE_COMPONENT(AudioListener, Component)
};

}  // namespace engine
