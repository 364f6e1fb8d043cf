#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class AudioSource;
}

/// The sounds of the menus and the interface: clicks and the ready-go calls, counters, panels, the prize wheel,
/// checkpoints, unlocks, fireworks, the off-game music, a jingle and the time-running-out warning. One-shots share
/// a pool of 20 sources and are dropped when all play; nothing but the click sounds while the game is paused.
///
/// Optional, asked for where used: the sound layer (then the music and the one-shots play directly) and the run's
/// `TorvaneSounds` (then the off-game music plays at full volume and no in-game music is stopped for a jingle).
class TorvaneInterfaceSounds : public engine::Component {
  TORVANE_COMPONENT(TorvaneInterfaceSounds, engine::Component)

 public:
  using Clip = std::shared_ptr<engine::AudioClip>;
  enum class InterfaceSoundsType : int32_t { Click = 0, HurryUp, Ready, Go, SwishButton, Turbo };
  static constexpr int kPoolSize = 20;

  static void Describe(engine::TypeInfo<TorvaneInterfaceSounds>& type);
  static TorvaneInterfaceSounds* Instance() { return instance.Get(); }

  void PlayGeneralInterfaceSound(InterfaceSoundsType type);
  /// Replaces whatever music plays with the off-game loop at the off-game base volume.
  void PlayOffGameMusic();
  void StopOffGameMusic();
  void PlayCheckpointSound();
  void PlayUnlockSound() { PlayPooled(padlock_open); }
  void ScrollCar() { PlayPooled(scroll_car); }
  void Popup() { PlayPooled(popup); }
  void Buy() { PlayPooled(buy); }
  void ChangeLocation() { PlayPooled(change_location); }
  void CounterStar() { PlayPooled(counter_star); }
  void CounterCoin() { PlayPooled(counter_coin); }
  void PanelExit() { PlayPooled(panel_exit); }
  void PanelEnter() { PlayPooled(panel_enter); }
  void WheelCarOrFuel() { PlayPooled(spin_powerup); }
  void WheelCoinOrDiamonds() { PlayPooled(spin_coin); }
  void PlayFireworkSound() { PlayPooled(fireworks); }
  /// A peg of the wheel; ticks closer than `minTickInterval` of master time make one sound.
  void WheelTick();
  /// The wheel's long spin, on a pooled source remembered for StopWheelExtraSpinSound.
  void WheelExtraSpin();
  void StopWheelExtraSpinSound();
  /// Stops the current music and plays the jingle.
  void PlayJingle();
  void PlayEndingTimeSound();
  void StopEndingTimeSound();
  /// True keeps the warning's position and stops it; false plays it on from there, once.
  void PauseEndingTimeSound(bool inPause);
  void StopAllSources();
  void PlayerIsDead() {}

  void OnCreate();
  void OnBegin();

  engine::AudioSource* MusicSource() const { return musicSource.Get(); }
  engine::AudioSource* EndingTimeSource() const { return endingTimeSource.Get(); }
  const std::vector<engine::Ref<engine::AudioSource>>& InterfaceSources() const { return interfaceSources; }

  Clip scroll_car, popup, buy, change_location, counter_star, counter_coin, panel_exit, panel_enter, padlock_open,
      spin_peg, spin_coin, spin_powerup, spin_main, fireworks, click, hurryUp, ready, go, swish, turboExplosion;
  std::vector<Clip> checkPointClips;
  Clip offgameMusic;
  Clip jinglePos;
  Clip jingleNeg;
  Clip endingTime;
  float minTickInterval = 0.035f;
  /// Mix level: the heard volume of the one-shots, the jingle and the warning.
  float level = 1;

 private:
  /// Plays `clip` on a free pooled source; returns that source, or none when the pool is full.
  engine::AudioSource* PlayPooled(const Clip& clip, bool playInPause = false);
  engine::AudioSource* AddSource(bool loop);

  inline static engine::Ref<TorvaneInterfaceSounds> instance;
  std::vector<engine::Ref<engine::AudioSource>> interfaceSources;
  engine::Ref<engine::AudioSource> musicSource, jingleSource, endingTimeSource, spinwheelSource;
  float endingTimeTime = 0;
  float lastTickSoundTime = -1;
};
