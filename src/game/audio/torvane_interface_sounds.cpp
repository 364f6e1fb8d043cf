/*
 * Plays the interface sounds on sources that OnCreate adds to this object: a pool for short clips,
 * and one source each for the music, the jingle and the ending-time sound. Short clips go through
 * PlayPooled, which takes a free pool source; the other sources keep their clip through HoldClip.
 * The music is handed to TorvaneSoundsManager by setting its musicClip, and the other sounds reach
 * that layer through PlayThroughLayer.
 */
#include "game/audio/torvane_interface_sounds.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/node.h"
#include "game/audio/audio_game_state.h"
#include "game/audio/sound_sources.h"
#include "game/audio/torvane_sounds.h"
#include "game/audio/torvane_sounds_manager.h"

#include <array>

using engine::AudioSource;

void TorvaneInterfaceSounds::Describe(engine::TypeInfo<TorvaneInterfaceSounds>& type) {
  type.Field("scroll_car", &TorvaneInterfaceSounds::scroll_car)
      .Field("popup", &TorvaneInterfaceSounds::popup)
      .Field("buy", &TorvaneInterfaceSounds::buy)
      .Field("change_location", &TorvaneInterfaceSounds::change_location)
      .Field("counter_star", &TorvaneInterfaceSounds::counter_star)
      .Field("counter_coin", &TorvaneInterfaceSounds::counter_coin)
      .Field("panel_exit", &TorvaneInterfaceSounds::panel_exit)
      .Field("panel_enter", &TorvaneInterfaceSounds::panel_enter)
      .Field("padlock_open", &TorvaneInterfaceSounds::padlock_open)
      .Field("spin_peg", &TorvaneInterfaceSounds::spin_peg)
      .Field("spin_coin", &TorvaneInterfaceSounds::spin_coin)
      .Field("spin_powerup", &TorvaneInterfaceSounds::spin_powerup)
      .Field("spin_main", &TorvaneInterfaceSounds::spin_main)
      .Field("fireworks", &TorvaneInterfaceSounds::fireworks)
      .Field("click", &TorvaneInterfaceSounds::click)
      .Field("hurryUp", &TorvaneInterfaceSounds::hurryUp)
      .Field("ready", &TorvaneInterfaceSounds::ready)
      .Field("go", &TorvaneInterfaceSounds::go)
      .Field("swish", &TorvaneInterfaceSounds::swish)
      .Field("turboExplosion", &TorvaneInterfaceSounds::turboExplosion)
      .Field("checkPointClips", &TorvaneInterfaceSounds::checkPointClips)
      .Field("offgameMusic", &TorvaneInterfaceSounds::offgameMusic)
      .Field("jinglePos", &TorvaneInterfaceSounds::jinglePos)
      .Field("jingleNeg", &TorvaneInterfaceSounds::jingleNeg)
      .Field("endingTime", &TorvaneInterfaceSounds::endingTime)
      .Field("minTickInterval", &TorvaneInterfaceSounds::minTickInterval)
      .Field("level", &TorvaneInterfaceSounds::level)
      .Handler("PlayGeneralInterfaceSound", &TorvaneInterfaceSounds::PlayGeneralInterfaceSound)
      .Handler("PlayOffGameMusic", &TorvaneInterfaceSounds::PlayOffGameMusic)
      .Handler("PlayCheckpointSound", &TorvaneInterfaceSounds::PlayCheckpointSound)
      .Handler("PlayEndingTimeSound", &TorvaneInterfaceSounds::PlayEndingTimeSound)
      .Handler("StopEndingTimeSound", &TorvaneInterfaceSounds::StopEndingTimeSound)
      .Handler("PauseEndingTimeSound", &TorvaneInterfaceSounds::PauseEndingTimeSound)
      .Handler("StopAllSources", &TorvaneInterfaceSounds::StopAllSources)
      .Handler("PlayerIsDead", &TorvaneInterfaceSounds::PlayerIsDead);
}
TORVANE_REGISTER(TorvaneInterfaceSounds);

AudioSource* TorvaneInterfaceSounds::AddSource(bool loop) {
  auto* source = GetNode()->Add<AudioSource>();
  source->SetVolume(level);
  source->SetLoop(loop);
  return source;
}

void TorvaneInterfaceSounds::OnCreate() {
  instance = this;
  interfaceSources.clear();
  // The pool must not loop: a source becomes free again only when its clip has ended.
  for (int i = 0; i < kPoolSize; ++i) interfaceSources.emplace_back(AddSource(false));
  musicSource = AddSource(true);
  jingleSource = AddSource(false);
  endingTimeSource = AddSource(false);
  if (endingTime) endingTimeSource->SetClip(endingTime);
}

void TorvaneInterfaceSounds::OnBegin() { PlayOffGameMusic(); }

AudioSource* TorvaneInterfaceSounds::PlayPooled(const Clip& clip, bool playInPause) {
  if (!clip) return nullptr;
  AudioSource* source = FirstFreeSource(interfaceSources);
  // The null result tells WheelTick and WheelExtraSpin that nothing was started.
  if (!source) return nullptr;
  // A free source is not playing, so changing its clip cuts nothing off.
  source->SetClip(clip);
  PlayThroughLayer(source, playInPause);
  return source;
}

void TorvaneInterfaceSounds::PlayGeneralInterfaceSound(InterfaceSoundsType type) {
  // The enum's numeric value is the index, so this order has to follow InterfaceSoundsType: value
  // 0 plays click and value 3 plays go.
  static constexpr std::array<Clip TorvaneInterfaceSounds::*, 6> kClips{
      &TorvaneInterfaceSounds::click, &TorvaneInterfaceSounds::hurryUp, &TorvaneInterfaceSounds::ready,
      &TorvaneInterfaceSounds::go,    &TorvaneInterfaceSounds::swish,   &TorvaneInterfaceSounds::turboExplosion,
  };
  const auto index = static_cast<size_t>(type);
  // A negative value turns into a huge index and is turned away here too.
  if (index >= kClips.size()) return;
  // Only the click is heard in the pause popup.
  PlayPooled(this->*kClips[index], type == InterfaceSoundsType::Click);
}

void TorvaneInterfaceSounds::PlayOffGameMusic() {
  TorvaneSoundsManager* layer = TorvaneSoundsManager::Instance();
  if (layer) {
    // The old music is stopped while musicClip still names it.
    layer->StopMusicSource();
    // Leaves the layer without music when the check below returns early.
    layer->musicClip = nullptr;
  }
  if (!musicSource || !offgameMusic) return;
  HoldClip(*musicSource, offgameMusic);
  if (!layer) {
    musicSource->Play();
    return;
  }
  // Has to be set before the volume call below, because the switch layer knows its music by this
  // clip.
  layer->musicClip = offgameMusic;
  layer->PlayMusicSource(musicSource.Get(), level);
  const TorvaneSounds* sounds = TorvaneSounds::Instance();
  // Follows PlayMusicSource because the heard volume is this value times the mix level, which is
  // set as the music starts: 0.5 at level 0.8 sounds at 0.4.
  layer->MusicVolume(sounds ? sounds->offgameMusicBaseVolume : 1.0f);
}

void TorvaneInterfaceSounds::StopOffGameMusic() {
  if (TorvaneSoundsManager* layer = TorvaneSoundsManager::Instance()) layer->StopMusicSource();
}

void TorvaneInterfaceSounds::PlayCheckpointSound() { PlayPooled(RandomClip(checkPointClips)); }

void TorvaneInterfaceSounds::WheelTick() {
  const float now = audio_game_state::MasterTime();
  // With an interval of 0.05 and a tick heard at 10.00, a call at 10.03 is dropped and one at
  // 10.06 may play. A negative last time skips the test.
  if (lastTickSoundTime >= 0 && now - lastTickSoundTime < minTickInterval) return;
  // The time is kept only for a tick that got a source, so one dropped by a full pool does not
  // hold back the next.
  if (PlayPooled(spin_peg)) lastTickSoundTime = now;
}

// When nothing could be played the reference becomes empty, and StopWheelExtraSpinSound then does
// nothing.
void TorvaneInterfaceSounds::WheelExtraSpin() { spinwheelSource = PlayPooled(spin_main); }

void TorvaneInterfaceSounds::StopWheelExtraSpinSound() {
  if (spinwheelSource) StopThroughLayer(spinwheelSource.Get());
}

void TorvaneInterfaceSounds::PlayJingle() {
  // The in-run music stops even when there is no jingle to play.
  if (TorvaneSounds* sounds = TorvaneSounds::Instance()) sounds->StopIngameMusic();
  if (!jingleSource || !jinglePos) return;
  HoldClip(*jingleSource, jinglePos);
  PlayThroughLayer(jingleSource.Get());
}

void TorvaneInterfaceSounds::PlayEndingTimeSound() {
  if (!endingTimeSource) return;
  // OnCreate normally set this clip already; this call matters when endingTime has changed since.
  HoldClip(*endingTimeSource, endingTime);
  PlayThroughLayer(endingTimeSource.Get());
}

// Needs no check of its own, as StopThroughLayer ignores null.
void TorvaneInterfaceSounds::StopEndingTimeSound() { StopThroughLayer(endingTimeSource.Get()); }

void TorvaneInterfaceSounds::PauseEndingTimeSound(bool inPause) {
  if (!endingTimeSource) return;
  if (inPause) {
    // Read before the stop, which may reset the position.
    endingTimeTime = endingTimeSource->Time();
    StopThroughLayer(endingTimeSource.Get());
    return;
  }
  // Zero means no position is kept, so a resume without an earlier pause starts nothing.
  if (endingTimeTime == 0) return;
  // For a sound paused at 3.2 s, this starts it from 0 and the next step moves it to 3.2.
  PlayThroughLayer(endingTimeSource.Get());
  // Playing rewinds: the kept position goes on after it.
  endingTimeSource->SetTime(endingTimeTime);
  // Cleared so that a second resume does not start the sound again.
  endingTimeTime = 0;
}

// Stops the jingle alone; the pool, the music and the ending-time sound play on.
void TorvaneInterfaceSounds::StopAllSources() {
  if (jingleSource) jingleSource->Stop();
}
