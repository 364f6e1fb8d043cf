/*
 * Finds, keys and drives audio sources for the sound managers and players. The level scope walks
 * node trees, while the engine scope copies the audio system's own list. The play and stop helpers
 * go through TorvaneSoundsManager when there is one and otherwise act on the source directly.
 */
#include "game/audio/sound_sources.h"

#include "engine/audio/audio_system.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_sounds_manager.h"
#include "game/core/core_utils.h"
#include "game/track/level/level_root.h"

std::shared_ptr<engine::AudioClip> RandomClip(std::span<const std::shared_ptr<engine::AudioClip>> clips) {
  if (clips.empty()) return nullptr;
  // The size itself must never come back as an index: three clips allow 0, 1 and 2.
  const int index = torvane_detail::PlatformRandom().Range(0, static_cast<int>(clips.size()));
  return clips[static_cast<size_t>(index)];
}

void LevelScopeSources(const engine::World& world, bool useLevelRoot, std::vector<engine::AudioSource*>& sources) {
  sources.clear();
  if (LevelRoot* level = useLevelRoot ? LevelRoot::Instance() : nullptr) {
    level->GetNode()->GetAllInChildren(sources, true);
    return;
  }
  for (engine::Node* root : world.Roots()) {
    if (root->ActiveSelf()) root->GetAllInChildren(sources, true);
  }
}

std::vector<engine::AudioSource*> EngineScopeSources(const engine::World& world) {
  const engine::AudioSystem* audio = world.Audio();
  if (!audio) return {};
  return {audio->Sources().begin(), audio->Sources().end()};
}

uint64_t SourceKey(const engine::AudioSource& source) {
  // Slot 3 with generation 2 gives 0x300000002; a later source in slot 3 has another generation
  // and so another key.
  return (static_cast<uint64_t>(source.Id().slot) << 32) | source.Id().generation;
}

void PlayThroughLayer(engine::AudioSource* source, bool playInPause) {
  if (!source) return;
  if (TorvaneSoundsManager* layer = TorvaneSoundsManager::Instance()) return layer->PlaySource(source, playInPause);
  // Without the layer the rewind is done here, so the sound starts from its beginning.
  source->SetTime(0);
  source->Play();
}

void StopThroughLayer(engine::AudioSource* source) {
  if (!source) return;
  if (TorvaneSoundsManager* layer = TorvaneSoundsManager::Instance()) return layer->StopSource(source);
  source->Stop();
}

void HoldClip(engine::AudioSource& source, const std::shared_ptr<engine::AudioClip>& clip) {
  if (source.Clip() != clip) source.SetClip(clip);
}
