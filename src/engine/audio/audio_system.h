#pragma once

#include "engine/audio/audio_source.h"
#include "engine/base/result.h"
#include "engine/scene/world.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct AudioDevice;

/// Where the mix goes.
enum class AudioOutput {
  /// The default sound device; without one, a warning, and the system runs as None.
  Device,
  /// Nowhere: sources keep their state and position by the clock, and nothing sounds.
  None,
  /// Rendered in step with the engine's clock into a buffer of float stereo frames, for tests and recordings.
  Loopback,
};

struct AudioOptions {
  AudioOutput output = AudioOutput::Device;
  int sampleRate = 44100;
  /// Voices the device mixes at once; sources beyond this keep time silently until a voice frees up.
  int maxVoices = 64;
};

/// Sound: keeps every active AudioSource's state and position by the frame's real time, and mirrors them onto
/// OpenAL voices when there is a device. Install it once per World:
///   AudioSystem::Install(world, {.output = AudioOutput::Device});
class AudioSystem final : public WorldSystem {
 public:
  AudioSystem(World& world, AudioOptions options = {});
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;

  /// Adds an AudioSystem to `world` and makes it the world's audio.
  static AudioSystem& Install(World& world, AudioOptions options = {});

  void Animate(float scaledDelta, float realDelta) override;
  void NodeDeactivated(Node& node) override;

  /// Whether sound reaches a device or loopback buffer (false when running without one).
  bool HasOutput() const;
  AudioOutput Output() const { return output_; }
  /// Every active source, in the order they became active.
  std::span<AudioSource* const> Sources() const { return sources_; }

  float MasterVolume() const { return masterVolume_; }
  void SetMasterVolume(float volume) { masterVolume_ = Clamp01(volume); }

  /// Loopback only: the frames rendered so far, interleaved stereo, in -1..1.
  std::span<const float> Recording() const { return recording_; }
  void ClearRecording() { recording_.clear(); }
  int SampleRate() const { return sampleRate_; }
  /// Loopback only: writes the recording to a 16-bit WAV file.
  Status WriteRecording(const std::string& filePath) const;

 private:
  friend class AudioSource;
  void Register(AudioSource& source);
  void Unregister(AudioSource& source);
  void UpdateListener();
  void UpdateGain(AudioSource& source);
  void SyncVoices(AudioSource& source);
  void SyncVoice(AudioSource& source, AudioSource::Playback& playback, bool loop);
  void ReleaseVoice(AudioSource::Playback& playback);
  void ReleaseVoices(AudioSource& source);
  void RefillStreams();
  void Render(double seconds);

  World& world_;
  AudioOutput output_;
  int sampleRate_;
  float masterVolume_ = 1;
  std::unique_ptr<AudioDevice> device_;
  std::vector<AudioSource*> sources_;
  std::vector<AudioSource*> finished_;  // PlayClipAtPoint objects to destroy after this step
  std::vector<float> recording_;
  double renderDebt_ = 0;  // loopback frames owed to the clock, below one frame
  Vec3 listenerPosition_{0, 0, 0};
  Quat listenerRotation_{1, 0, 0, 0};
};

}  // namespace engine
