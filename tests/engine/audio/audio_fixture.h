#pragma once

#include "engine/audio/audio_system.h"
#include "support/test_world.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <span>
#include <vector>

namespace engine::testing {

inline std::vector<float> ToneSamples(double seconds, float amplitude, double hz = 440, int rate = 44100) {
  std::vector<float> samples(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate));
  }
  return samples;
}

/// A mono sine clip.
inline std::shared_ptr<AudioClip> Tone(double seconds, float amplitude = 0.5f, double hz = 440) {
  return AudioClip::FromSamples(ToneSamples(seconds, amplitude, hz), 1, 44100);
}

/// A stepped world with an audio system, and one object to hang sources on.
class AudioWorld : public TestWorld {
 public:
  explicit AudioWorld(AudioOutput output = AudioOutput::None)
      : audio(AudioSystem::Install(*world, {.output = output})), speaker(world->CreateNode("Speaker")) {}

  AudioSource* AddSource(std::shared_ptr<AudioClip> clip, Node* on = nullptr) {
    auto* source = (on ? on : speaker)->Add<AudioSource>();
    source->SetClip(std::move(clip));
    return source;
  }
  /// Lets `seconds` of real time pass in frames of 1/60 s.
  void Run(double seconds) { Step(static_cast<int>(std::lround(seconds * 60))); }

  AudioSystem& audio;
  Node* speaker;
};

/// The RMS of an interleaved stereo stretch, from `fromSeconds` for `seconds`.
inline double Rms(std::span<const float> stereo, double fromSeconds, double seconds, int rate = 44100) {
  const size_t begin = static_cast<size_t>(fromSeconds * rate) * 2;
  const size_t end = std::min(stereo.size(), begin + static_cast<size_t>(seconds * rate) * 2);
  double sum = 0;
  for (size_t i = begin; i < end; ++i) sum += static_cast<double>(stereo[i]) * stereo[i];
  return end > begin ? std::sqrt(sum / static_cast<double>(end - begin)) : 0;
}

inline float Peak(std::span<const float> samples) {
  float peak = 0;
  for (float sample : samples) peak = std::max(peak, std::abs(sample));
  return peak;
}

}  // namespace engine::testing
