/*
 * Builds the world that the sound tests share: a stepped clock, an audio system, a preferences
 * file and a level node for the sounds. The constructor connects the sound switches to the
 * preferences before a test can add a layer, and the destructor undoes this in the reverse
 * direction. Helpers then add a layer, the players or single sources under the level, so that
 * messages and switches sent through the level reach them.
 */
#pragma once

#include "engine/audio/audio_system.h"
#include "engine/io/preferences.h"
#include "engine/scene/node.h"
#include "game/audio/sound_switches.h"
#include "game/audio/torvane_effects_sounds.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/audio/torvane_sounds.h"
#include "game/audio/torvane_sounds_manager.h"
#include "game/core/time_manager.h"
#include "game/track/level/level_root.h"
#include "support/test_world.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace audio_test {

/// A mono sine clip.
inline std::shared_ptr<engine::AudioClip> Tone(double seconds, float amplitude = 0.5f, double hz = 440) {
  // The length is cut to whole samples: 0.5 s gives 22050 at 44100 a second.
  std::vector<float> samples(static_cast<size_t>(seconds * 44100));
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / 44100));
  }
  return engine::AudioClip::FromSamples(samples, 1, 44100);
}

/// A level on a stepped clock with the time manager, the sound layer under the level root, and plain preferences
/// in a fresh file.
class SoundWorld : public engine::testing::TestWorld {
 public:
  explicit SoundWorld(engine::AudioOutput output = engine::AudioOutput::None, std::string content = {})
      : TestWorld(std::move(content)), audio(engine::AudioSystem::Install(*world, {.output = output})) {
    // The object's address in the name keeps two worlds that live at once apart. An address can be
    // used again later, so a leftover file is removed before opening and stored switches do not
    // carry over.
    const auto file = std::filesystem::temp_directory_path() /
                      ("torvane-audio-prefs-" + std::to_string(reinterpret_cast<uintptr_t>(this)) + ".db");
    std::filesystem::remove(file);
    preferences = std::make_unique<engine::Preferences>(std::move(engine::Preferences::Open(file.string()).Value()));
    SoundSwitches::UsePreferences(preferences.get());
    time = world->CreateNode("Managers")->Add<TimeManager>();
    level = world->CreateNode("Root_eu");
    level->Add<LevelRoot>();
  }
  ~SoundWorld() {
    // The switches hold a plain pointer to the preferences, so it is cleared first. The world goes
    // next, while the preferences its objects may use still exist, and the file last.
    SoundSwitches::UsePreferences(nullptr);
    world.reset();
    if (preferences) std::filesystem::remove(preferences->Path());
  }

  TorvaneSoundsManager* AddLayer() { return world->CreateNode("SoundsManager", level)->Add<TorvaneSoundsManager>(); }
  /// The "Sounds" object with the three players; `setUp` fills their fields before they are created.
  template <class SetUp>
  engine::Node* AddSounds(SetUp setUp) {
    engine::Node* node = world->CreateNode("Sounds", level);
    node->SetTag("Sounds");
    // Components added to an inactive node wait for it to become active, which leaves time for
    // setUp to fill in their clips and levels.
    node->SetActive(false);
    auto* sounds = node->Add<TorvaneSounds>();
    auto* ui = node->Add<TorvaneInterfaceSounds>();
    auto* fx = node->Add<TorvaneEffectsSounds>();
    setUp(*sounds, *ui, *fx);
    node->SetActive(true);
    return node;
  }
  engine::AudioSource* AddSource(std::shared_ptr<engine::AudioClip> clip, engine::Node* parent = nullptr) {
    auto* source = world->CreateNode("Source", parent ? parent : level)->Add<engine::AudioSource>();
    source->SetClip(std::move(clip));
    return source;
  }
  // Sixty steps make a second, rounded to the nearest step: 0.45 s is 27 steps.
  void Run(double seconds) { Step(static_cast<int>(std::lround(seconds * 60))); }
  void Pause() { time->MasterSource()->Pause(); }
  void Resume() { time->MasterSource()->Resume(); }
  int PlayingCount() const {
    int playing = 0;
    for (const engine::AudioSource* source : audio.Sources()) playing += source->IsPlaying();
    return playing;
  }

  engine::AudioSystem& audio;
  std::unique_ptr<engine::Preferences> preferences;
  TimeManager* time = nullptr;
  engine::Node* level = nullptr;
};

}  // namespace audio_test
