#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <memory>
#include <vector>

namespace engine {
class AudioSource;
}

/// A scene object's sound: one clip of `soundClips`, chosen at random, placed at the object and played through
/// the framework's SoundsManager when the object is created; without one (a scene of its own), directly.
class RandomSound : public engine::Component {
  TORVANE_COMPONENT(RandomSound, engine::Component)

 public:
  static void Describe(engine::TypeInfo<RandomSound>& type);
  void OnCreate();

  engine::AudioSource* Source() const { return soundSource.Get(); }

  std::vector<std::shared_ptr<engine::AudioClip>> soundClips;
  bool playOnAwake = true;
  float volume = 15;
  float minDistance = 5;
  float maxDistance = 25;

 private:
  engine::Ref<engine::AudioSource> soundSource;
};
