#pragma once

#include "engine/audio/audio_source.h"
#include "engine/scene/ref.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {
class World;
}

/// The sound players' pools: a sound takes the first source, in order, that is not playing; with none free it is
/// dropped rather than cutting one that plays.
inline engine::AudioSource* FirstFreeSource(std::span<const engine::Ref<engine::AudioSource>> sources) {
  for (const auto& source : sources) {
    if (source && !source->IsPlaying()) return source.Get();
  }
  return nullptr;
}

/// A uniformly chosen clip of a list, or none when the list is empty.
std::shared_ptr<engine::AudioClip> RandomClip(std::span<const std::shared_ptr<engine::AudioClip>> clips);

/// The sources the switches reach: the level root's tree when there is one and `useLevelRoot` is set, else every
/// active top-level tree; inactive objects inside are included. Fills `sources` (cleared first), so that a caller
/// that asks every frame can keep one buffer.
void LevelScopeSources(const engine::World& world, bool useLevelRoot, std::vector<engine::AudioSource*>& sources);
/// The sources pausing reaches: every active source of the engine.
std::vector<engine::AudioSource*> EngineScopeSources(const engine::World& world);
/// A key for remembering a source across frames that never names a later source.
uint64_t SourceKey(const engine::AudioSource& source);

/// Plays and stops through TorvaneSoundsManager, so the switches and pause rules apply; without one, directly.
void PlayThroughLayer(engine::AudioSource* source, bool playInPause = false);
void StopThroughLayer(engine::AudioSource* source);
/// Puts `clip` on `source` unless it holds it already (a new clip stops the source).
void HoldClip(engine::AudioSource& source, const std::shared_ptr<engine::AudioClip>& clip);
