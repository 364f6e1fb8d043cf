/*
 * Plays and stops sources under the sound switches and the master pause. The wasPlaying map ties
 * the calls together: OnPause, and PlaySource or StopSource during a pause, record whether a
 * source was playing, and OnResume restarts those recorded true. Music stays out of OnPause's
 * records and follows pauseMusic.
 */
#include "game/audio/sounds_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/audio_game_state.h"
#include "game/audio/sound_sources.h"
#include "game/core/asserts.h"

using audio_game_state::MasterPaused;
using engine::AudioSource;

void SoundsManager::Describe(engine::TypeInfo<SoundsManager>& type) {
  type.Field("pauseMusic", &SoundsManager::pauseMusic)
      .Field("useAlternativeBehavior", &SoundsManager::useAlternativeBehavior)
      .Handler("OnPause", &SoundsManager::OnPause)
      .Handler("OnResume", &SoundsManager::OnResume);
}
TORVANE_REGISTER(SoundsManager);

void SoundsManager::OnCreate() {
  KVX::Core::Asserts::Assert(!instance, "a second SoundsManager");
  instance = this;
  ReadSwitches();
}

void SoundsManager::OnDestroy() {
  KVX::Core::Asserts::Assert(instance.Get() == this, "a SoundsManager that is not the instance");
  if (instance.Get() == this) instance = nullptr;
}

void SoundsManager::PlayMusicSource(AudioSource* source, float mixLevel) {
  if (!source) return;
  // Only stored here; it reaches the source's volume at the next UpdateMusicOnOff.
  musicMixLevel = mixLevel;
  source->Play();
  if (MasterPaused() && pauseMusic) source->Pause();
  if (!musicOn) source->SetMute(true);
}

void SoundsManager::StopMusicSource() {
  if (!musicClip) return;
  for (AudioSource* source : FindScopeSources()) {
    if (IsMusic(source)) source->Stop();
  }
  // Cleared after the loop, because IsMusic compares against it.
  musicClip = nullptr;
}

void SoundsManager::PlaySource(AudioSource* source, bool forced) {
  if (!source) return;
  const bool paused = MasterPaused();
  if (!(useAlternativeBehavior && paused)) source->Play();
  if (paused && !forced) {
    // Recorded after Play and before Pause, so a source that was just started counts as playing
    // and sounds at the resume.
    wasPlaying[SourceKey(*source)] = source->IsPlaying();
    source->Pause();
  }
  // As in the game's own layer, the mute follows the switch both ways.
  source->SetMute(!soundsOn);
}

void SoundsManager::StopSource(AudioSource* source) {
  if (!source) return;
  source->Stop();
  // Replaces an earlier true record, so that the resume does not restart a source stopped during
  // the pause.
  if (MasterPaused()) wasPlaying[SourceKey(*source)] = source->IsPlaying();
}

void SoundsManager::OnPause() {
  for (AudioSource* source : EngineScopeSources(GetWorld())) {
    if (IsMusic(source)) {
      if (pauseMusic) source->Pause();
      continue;
    }
    wasPlaying[SourceKey(*source)] = source->IsPlaying();
    source->Pause();
  }
}

void SoundsManager::OnResume() {
  for (AudioSource* source : EngineScopeSources(GetWorld())) {
    if (IsMusic(source)) {
      if (pauseMusic) source->Play();
      continue;
    }
    const auto record = wasPlaying.find(SourceKey(*source));
    // A source without a record is left as it is; looking it up with find adds no entry.
    if (record != wasPlaying.end() && record->second) source->Play();
  }
}

void SoundsManager::OnAppPause(bool /*paused*/) {
  if (useAlternativeBehavior) PauseAll();
}

// Leaves wasPlaying alone, so a later OnResume still goes by the records made before.
void SoundsManager::PauseAll() {
  for (AudioSource* source : EngineScopeSources(GetWorld())) {
    if (!IsMusic(source) || pauseMusic) source->Pause();
  }
}
