/*
 * Gives the car one looping engine source and a small set of one-shot sources, all added to its
 * own node at creation. The loop starts silent: game start and a car swap stop it and raise its
 * volume, and the frame update then starts it again once the car moves. Each frame also derives
 * the loop's pitch from the car's speed and runs down the timer set by a car swap. One-shot sounds
 * share the other sources, and both kinds start only while the master time source is not paused.
 */
#include "game/run/player/player_sounds.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_sounds_manager.h"
#include "game/core/time_manager.h"
#include "game/run/player/player_kinematics.h"

#include <algorithm>

TORVANE_REGISTER(PlayerSounds);

namespace {

constexpr float kEngineRestartDelay = 1;  // seconds after a car swap

const KVX::Core::TimeSource* MasterSource() {
  const TimeManager* time = TimeManager::Instance();
  return time ? time->MasterSource().get() : nullptr;
}
// Without a time manager or a master source the game counts as running, so sounds still play.
bool MasterPaused() {
  const KVX::Core::TimeSource* master = MasterSource();
  return master && master->IsPaused();
}

}  // namespace

void PlayerSounds::Describe(engine::TypeInfo<PlayerSounds>& type) {
  type.Field("hits", &PlayerSounds::hits)
      .Field("engineClip", &PlayerSounds::engineClip)
      .Field("turboStartClip", &PlayerSounds::turboStartClip)
      .Field("minEnginePitch", &PlayerSounds::minEnginePitch)
      .Handler("PlayPlayerSound", &PlayerSounds::PlayPlayerSound)
      .Handler("OnTurboActive", &PlayerSounds::OnTurboActive)
      .Handler("OnSlipstreamActive", &PlayerSounds::OnSlipstreamActive)
      .Handler("OnStartGame", &PlayerSounds::OnStartGame)
      .Handler("OnChangePlayerCar", &PlayerSounds::OnChangePlayerCar)
      .Handler("OnPausePlayerEngine", &PlayerSounds::OnPausePlayerEngine)
      .Handler("OnRestartPlayerEngine", &PlayerSounds::OnRestartPlayerEngine)
      .Handler("UpdatePlayerEngineVolume", &PlayerSounds::UpdatePlayerEngineVolume);
}

// The loop is created at volume 0 and is not started here; OnStartGame, OnChangePlayerCar or
// UpdatePlayerEngineVolume makes it audible.
void PlayerSounds::OnCreate() {
  for (auto& slot : playerSources) {
    engine::AudioSource* source = GetNode()->Add<engine::AudioSource>();
    source->SetVolume(1);
    source->SetLoop(false);
    source->SetPlayOnEnable(false);
    source->SetDistances(10, 150);
    slot = source;
  }
  engine::AudioSource* loop = GetNode()->Add<engine::AudioSource>();
  loop->SetVolume(0);
  loop->SetPlayOnEnable(false);
  loop->SetLoop(true);
  if (engineClip) loop->SetClip(engineClip);
  loop->SetPitch(minEnginePitch);
  loop->SetDistances(1, 60);
  engineSource = loop;
}

void PlayerSounds::OnBegin() { playerKinematics = GetNode()->Get<PlayerKinematics>(); }

void PlayerSounds::OnFrame() {
  engine::AudioSource* loop = engineSource.Get();
  const PlayerKinematics* car = playerKinematics.Get();
  if (!loop || !car) return;
  const bool dead = car->PlayerIsDead();
  // This is the only place that starts the loop. The handlers that stop it rely on this test to
  // bring it back on a later frame.
  if (car->Speed() > 0 && !loop->IsPlaying() && !dead && !MasterPaused()) {
    if (TorvaneSoundsManager* sounds = TorvaneSoundsManager::Instance()) {
      sounds->PlaySource(loop);
    } else {
      loop->Play();
    }
  }
  if (dead) {
    loop->SetPitch(minEnginePitch);
  } else if (loop->IsPlaying()) {
    // With the default minimum of 0.5, speed 60 gives 0.5 + 60 * 0.015 = 1.4, and the cap of 2.4
    // is reached near speed 127. std::clamp requires minEnginePitch to be no greater than
    // kMaxEnginePitch.
    loop->SetPitch(std::clamp(minEnginePitch + car->Speed() * kPitchPerSpeed, minEnginePitch, kMaxEnginePitch));
  }
  // A negative timer means idle, and 0 still counts as running. From 1 with steps of 0.25 it
  // reaches 0 on the fourth frame and expires on the fifth.
  if (engineSourceDelayTimer >= 0 && !MasterPaused()) {
    const KVX::Core::TimeSource* master = MasterSource();
    engineSourceDelayTimer -= master ? master->DeltaTime() : Time().Delta();
    if (engineSourceDelayTimer < 0) {
      engineSourceDelayTimer = -1;
      loop->SetVolume(1);
    }
  }
}

void PlayerSounds::PlayPlayerSound(PlayerSoundsType type) {
  engine::AudioSource* free = nullptr;
  for (auto& slot : playerSources) {
    if (slot && !slot->IsPlaying()) {
      free = slot.Get();
      break;
    }
  }
  // When all the one-shot sources are busy the new sound is dropped; a playing one is never cut
  // off.
  if (!free) return;
  if (type == PlayerSoundsType::Hit && !hits.empty()) {
    free->SetClip(hits[static_cast<size_t>(hitChoice.Range(0, static_cast<int>(hits.size())))]);
  } else if (type == PlayerSoundsType::TurboStart && turboStartClip) {
    free->SetClip(turboStartClip);
  }
  // A sound requested during a pause is not queued for later: the source gets its clip but stays
  // stopped.
  if (!MasterPaused()) {
    free->SetTime(0);
    free->Play();
  }
  const TorvaneSoundsManager* sounds = TorvaneSoundsManager::Instance();
  if (sounds && !sounds->SoundsActive()) free->SetMute(true);
}

void PlayerSounds::OnTurboActive(bool active) {
  if (active) PlayPlayerSound(PlayerSoundsType::TurboStart);
}

void PlayerSounds::OnSlipstreamActive(bool active) {
  if (active) PlayPlayerSound(PlayerSoundsType::TurboStart);
}

void PlayerSounds::OnStartGame() {
  if (engine::AudioSource* loop = engineSource.Get()) {
    loop->Stop();
    loop->SetVolume(1);
    loop->SetPitch(minEnginePitch);
  }
}

void PlayerSounds::OnChangePlayerCar() {
  if (engine::AudioSource* loop = engineSource.Get()) {
    loop->Stop();
    loop->SetPitch(minEnginePitch);
    loop->SetVolume(1);
  }
  engineSourceDelayTimer = kEngineRestartDelay;
}

void PlayerSounds::OnPausePlayerEngine() { UpdatePlayerEngineVolume(0); }
void PlayerSounds::OnRestartPlayerEngine() { UpdatePlayerEngineVolume(1); }

void PlayerSounds::UpdatePlayerEngineVolume(float volume) {
  if (engine::AudioSource* loop = engineSource.Get()) loop->SetVolume(volume);
}
