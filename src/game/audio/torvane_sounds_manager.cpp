/*
 * Starts, stops, pauses and resumes the game's music and sound effects. `oldMusic` and
 * `lastMusicTime` carry the music from one call to the next, while `records` holds, per source,
 * whether an effect was playing and where. The pause paths fill these and OnResume reads them
 * back. While a tutorial is active in the game, OnPause still takes its notes but leaves the
 * sources running.
 */
#include "game/audio/torvane_sounds_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/audio_game_state.h"
#include "game/audio/sound_sources.h"
#include "game/core/asserts.h"

using audio_game_state::MasterPaused;
using audio_game_state::TutorialActiveAndIngame;
using engine::AudioSource;

void TorvaneSoundsManager::Describe(engine::TypeInfo<TorvaneSoundsManager>& type) {
  type.Field("pauseMusic", &TorvaneSoundsManager::pauseMusic)
      .Handler("OnPause", &TorvaneSoundsManager::OnPause)
      .Handler("OnResume", &TorvaneSoundsManager::OnResume)
      .Handler("PauseMusicForced", &TorvaneSoundsManager::PauseMusicForced)
      .Handler("ResumeForced", &TorvaneSoundsManager::ResumeForced);
}
TORVANE_REGISTER(TorvaneSoundsManager);

void TorvaneSoundsManager::OnCreate() {
  KVX::Core::Asserts::Assert(!instance, "a second TorvaneSoundsManager");
  instance = this;
  ReadSwitches();
}

void TorvaneSoundsManager::OnDestroy() {
  KVX::Core::Asserts::Assert(instance.Get() == this, "a TorvaneSoundsManager that is not the instance");
  // The test is repeated so that destroying a second manager leaves the registered one in place.
  if (instance.Get() == this) instance = nullptr;
}

void TorvaneSoundsManager::PlayMusicSource(AudioSource* source, float mixLevel) {
  if (!source) return;
  musicMixLevel = mixLevel;
  if (AudioSource* old = oldMusic.Get()) old->Stop();
  source->SetTime(0);
  source->Play();
  oldMusic = source;
  // When the game is already paused, the new music is held below without an OnPause to refresh
  // this, and OnResume would otherwise give it the earlier track's position.
  lastMusicTime = 0;
  if (MasterPaused() && pauseMusic && !TutorialActiveAndIngame()) source->Pause();
  if (!musicOn) source->SetMute(true);
}

void TorvaneSoundsManager::StopMusicSource() {
  // Saved ahead of the early return, so the position is kept even when nothing gets stopped.
  if (const AudioSource* old = oldMusic.Get()) lastMusicTime = old->Time();
  if (!musicClip || TutorialActiveAndIngame()) return;
  for (AudioSource* source : FindScopeSources()) {
    if (IsMusic(source)) source->Stop();
  }
  // Cleared only after the loop, because IsMusic recognises the music by this clip.
  musicClip = nullptr;
}

void TorvaneSoundsManager::PlaySource(AudioSource* source, bool playInPause) {
  if (!source) return;
  if (!MasterPaused()) {
    source->SetTime(0);
    source->Play();
  } else if (playInPause && soundsOn && source->Clip()) {
    engine::World& world = GetWorld();
    const engine::Node* camera = world.FindWithTag("MainCamera");
    const engine::Vec3 at = camera ? camera->Position() : engine::Vec3{0, 0, 0};
    const float scale = world.Time().TimeScale();
    // The one-shot starts with the time scale at 1, and the earlier scale is put back right after,
    // so the game's own pause is unchanged.
    world.Time().SetTimeScale(1);
    AudioSource::PlayClipAtPoint(world, source->Clip(), at, 1);
    world.Time().SetTimeScale(scale);
  }
  // Every play sets the mute, so a source muted while sounds were off (an explosion's, outside the level's tree)
  // is heard again once they are back on.
  source->SetMute(!soundsOn);
}

void TorvaneSoundsManager::StopSource(AudioSource* source) {
  if (!source) return;
  if (!TutorialActiveAndIngame()) source->Stop();
  // Taken after the stop, this replaces the note that OnPause made, so OnResume does not act on
  // the older one.
  if (MasterPaused()) Record(*source);
}

void TorvaneSoundsManager::OnPause() {
  if (const AudioSource* old = oldMusic.Get()) lastMusicTime = old->Time();
  const bool holdStill = !TutorialActiveAndIngame();
  for (AudioSource* source : EngineScopeSources(GetWorld())) {
    if (IsMusic(source)) {
      if (!pauseMusic) continue;
    } else {
      // Noted before the hold: a paused source no longer counts as playing, and OnResume would
      // then skip it.
      Record(*source);
    }
    if (holdStill) source->Pause();
  }
}

void TorvaneSoundsManager::PauseMusicForced() {
  // The current music is held here whatever `pauseMusic` says, since PauseSources passes over
  // music when that is off.
  if (AudioSource* old = oldMusic.Get()) {
    old->Pause();
    lastMusicTime = old->Time();
  }
  PauseSources(true);
}

void TorvaneSoundsManager::OnResume() {
  for (AudioSource* source : EngineScopeSources(GetWorld())) {
    if (IsMusic(source)) {
      if (source->IsPlaying()) continue;
      if (pauseMusic) source->Play();
      // Playing starts a held source over, so the position goes on after it.
      source->SetTime(lastMusicTime);
      continue;
    }
    const auto record = records.find(SourceKey(*source));
    // A source without a note, or one that was silent at the pause, is left as it is.
    if (record == records.end() || !record->second.playing) continue;
    source->Play();
    source->SetTime(record->second.time);
  }
}

// Coming back to a running game does nothing here, while coming back to a paused one holds the
// sources again. No notes are taken: the sources may already be held, and noting them now would
// overwrite "playing" with "not playing" and keep OnResume from restarting them.
void TorvaneSoundsManager::OnAppPause(bool paused) {
  if (!paused && !MasterPaused()) return;
  PauseSources(false);
}

void TorvaneSoundsManager::PauseSources(bool record) {
  for (AudioSource* source : EngineScopeSources(GetWorld())) {
    if (IsMusic(source)) {
      if (!pauseMusic) continue;
      source->Pause();
      lastMusicTime = source->Time();
    } else {
      if (record) Record(*source);
      source->Pause();
    }
  }
}

void TorvaneSoundsManager::Record(const AudioSource& source) {
  records[SourceKey(source)] = {source.IsPlaying(), source.Time()};
}
