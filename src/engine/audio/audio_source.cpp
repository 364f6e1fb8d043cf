/*
 * Keeps the playback state of a sound source: one main clip that can be delayed, paused or looped,
 * plus one-shots that overlap it. Control calls only change state and positions here, while
 * Advance moves them on by elapsed time. Wherever a position is set rather than played up to, the
 * seek flag is raised beside it. Voices belong to the audio system and are released through it on
 * stop and destruction.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <cmath>

namespace engine {

TORVANE_REGISTER(AudioSource);
TORVANE_REGISTER(AudioListener);

void AudioSource::Describe(TypeInfo<AudioSource>& type) {
  type.Field("clip", &AudioSource::clip_)
      .Field("loop", &AudioSource::loop_)
      .Field("volume", &AudioSource::volume_)
      .Field("pitch", &AudioSource::pitch_)
      .Field("mute", &AudioSource::mute_)
      .Field("playOnEnable", &AudioSource::playOnEnable_)
      .Field("spatialBlend", &AudioSource::spatialBlend_)
      .Field("minDistance", &AudioSource::minDistance_)
      .Field("maxDistance", &AudioSource::maxDistance_);
}

AudioSource::~AudioSource() {
  if (system_) {
    system_->ReleaseVoices(*this);
    system_->Unregister(*this);
  }
}

void AudioSource::OnEnable() {
  if (AudioSystem* audio = GetWorld().Audio()) audio->Register(*this);
  // Registration comes first, so the source is known to the audio system before it starts playing.
  if (playOnEnable_) Play();
}

void AudioSource::OnDisable() {
  // Stopping also rewinds and drops one-shots, so a source enabled again does not resume where it
  // was.
  Stop();
  if (system_) system_->Unregister(*this);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  Stop();
  clip_ = std::move(clip);
}

void AudioSource::SetDistances(float minDistance, float maxDistance) {
  // The minimum is settled first because the maximum is held to at least that: 5 and 2 become 5
  // and 5.
  minDistance_ = std::max(minDistance, 0.0f);
  maxDistance_ = std::max(maxDistance, minDistance_);
}

void AudioSource::Play() { StartPlaying(0); }

void AudioSource::PlayDelayed(float seconds) { StartPlaying(seconds); }

void AudioSource::StartPlaying(float delay) {
  // A source that is not active would never be advanced, and would read as playing forever.
  if (!clip_ || !IsActiveAndEnabled()) return;
  // From the position set while stopped; a source already under way starts over.
  if (state_ != State::Stopped) main_.position = 0;
  main_.clip = clip_;
  main_.seek = true;
  delay_ = std::max(delay, 0.0f);
  state_ = delay_ > 0 ? State::Delayed : State::Playing;
}

void AudioSource::Pause() {
  if (state_ != State::Playing && state_ != State::Delayed) return;
  // The remaining delay is left untouched, so a source paused with 0.3 seconds to wait still waits
  // 0.3 after UnPause.
  pausedWhileDelayed_ = state_ == State::Delayed;
  state_ = State::Paused;
}

void AudioSource::UnPause() {
  if (state_ != State::Paused) return;
  state_ = pausedWhileDelayed_ ? State::Delayed : State::Playing;
}

void AudioSource::Stop() {
  if (system_) system_->ReleaseVoices(*this);
  state_ = State::Stopped;
  delay_ = 0;
  main_.position = 0;
  main_.seek = true;
  oneShots_.clear();
}

void AudioSource::SetTime(float seconds) {
  const double length = clip_ ? clip_->Length() : 0;
  // Kept just short of the end, since Advance treats a position at the full length as finished.
  // With no clip the result is 0.
  main_.position = std::clamp<double>(seconds, 0, std::max(length - 1e-6, 0.0));
  main_.seek = true;
}

// Leaves the main clip and state alone, so a shot can be added while the source is stopped or
// playing.
void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (!clip || !IsActiveAndEnabled()) return;
  Playback shot;
  shot.clip = std::move(clip);
  shot.volumeScale = std::max(volumeScale, 0.0f);
  shot.seek = true;
  oneShots_.push_back(std::move(shot));
}

AudioSource* AudioSource::PlayClipAtPoint(World& world, std::shared_ptr<AudioClip> clip, const Vec3& position,
                                          float volume) {
  if (!clip) return nullptr;
  Node* node = world.CreateNode("One shot audio");
  node->SetPosition(position);
  auto* source = node->Add<AudioSource>();
  source->SetClip(std::move(clip));
  source->SetSpatialBlend(1);
  source->SetVolume(volume);
  source->destroyWhenDone_ = true;
  // Play comes last: SetClip stops the source, and Play does nothing without a clip.
  source->Play();
  return source;
}

void AudioSource::Advance(double seconds) {
  // Positions are in clip seconds, so half a second at pitch 2 moves them by 1. The delay below
  // counts unscaled seconds.
  const double step = seconds * pitch_;
  if (state_ != State::Paused) {
    for (Playback& shot : oneShots_) shot.position += step;
  }
  if (state_ == State::Delayed) {
    delay_ -= seconds;
    if (delay_ > 0) return;
    // The part of the step after the delay ran out already plays.
    const double late = -delay_;
    delay_ = 0;
    state_ = State::Playing;
    // With 0.1 seconds of delay left, a step of 0.25 and pitch 2, 0.15 seconds are late and the
    // position moves by 0.3.
    main_.position += late * pitch_;
    main_.seek = true;
  } else if (state_ == State::Playing) {
    main_.position += step;
  } else {
    return;
  }
  const double length = clip_ ? clip_->Length() : 0;
  if (main_.position < length) return;
  // Wrapping keeps the overshoot: 2.5 in a 2-second clip becomes 0.5. A zero length must not reach
  // fmod, which would give NaN, so such a source stops even when looping.
  if (loop_ && length > 0) {
    main_.position = std::fmod(main_.position, length);
  } else {
    state_ = State::Stopped;
    main_.position = 0;
  }
}

}  // namespace engine
