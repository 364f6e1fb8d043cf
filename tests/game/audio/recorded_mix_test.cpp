#include "sound_world.h"

#include "engine/assets/asset.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <span>

namespace audio_test {
namespace {

using Speech = TorvaneSounds::Speech;
using Game = TorvaneSounds::GeneralGameSounds;

/// RMS of the recording's stereo frames from `from` for `seconds`.
double Rms(std::span<const float> mix, double from, double seconds) {
  const size_t begin = std::min(mix.size(), static_cast<size_t>(from * 44100) * 2);
  const size_t end = std::min(mix.size(), begin + static_cast<size_t>(seconds * 44100) * 2);
  double sum = 0;
  for (size_t i = begin; i < end; ++i) sum += static_cast<double>(mix[i]) * mix[i];
  return end > begin ? std::sqrt(sum / static_cast<double>(end - begin)) : 0;
}

double Db(double level) { return 20 * std::log10(std::max(level, 1e-9)); }

// The whole game's mix, as the "Sounds" prefab levels it, recorded on a stepped clock: the menu music, the run's
// music with a fade down and up, the engine, a line and a crowd of effects at the loudest moment of a run, then
// the switches.
TEST(RecordedMix, MusicFadesSpeechAndEffectsAreHeardTheSwitchesSilenceThemAndNothingClips) {
  const char* content = std::getenv("TORVANE_CONTENT");
  ASSERT_NE(content, nullptr);
  SoundWorld w(engine::AudioOutput::Loopback, content);
  ASSERT_TRUE(w.audio.HasOutput());
  w.world->Instantiate("prefabs/audio/sounds_manager.xml", w.level);
  ASSERT_NE(w.world->Instantiate("prefabs/audio/sounds.xml", w.level), nullptr);
  TorvaneSoundsManager* layer = TorvaneSoundsManager::Instance();
  TorvaneSounds* sounds = TorvaneSounds::Instance();
  TorvaneInterfaceSounds* interface = TorvaneInterfaceSounds::Instance();
  TorvaneEffectsSounds* effects = TorvaneEffectsSounds::Instance();
  ASSERT_TRUE(layer && sounds && interface && effects);
  ASSERT_TRUE(w.errors.empty()) << w.errors.front();

  w.Run(2);  // the menu music starts at the first frame
  sounds->PlayInGameMusic();
  w.Run(2);
  sounds->StartReduceMusicVolume();
  w.Run(3);
  sounds->StopReduceMusicVolume();
  w.Run(2);

  // The loudest moment of a run: over the music and the car's engine, the tank fires (its cannon, an explosion and
  // the announcer's line in the same frame), and a big coin and a checkpoint follow while they ring.
  auto* engineSound = w.AddSource(w.world->Assets().Load<engine::AudioClip>("sounds/cars/engine_loop.ogg"));
  engineSound->SetLoop(true);
  engineSound->SetPitch(1.8f);
  engineSound->SetVolume(0.45f);
  layer->PlaySource(engineSound);
  sounds->PlaySpeech(Speech::Boom);
  sounds->PlayGeneralGameSound(Game::TankCannon);
  effects->PlayFxSoundInPosition({0, 0, 0}, torvane::ObjectType::TankExplosion);
  w.Run(0.3);
  sounds->PlayBonusCollected(torvane::ObjectType::BonusMoneyBig);
  w.Run(0.2);
  interface->PlayCheckpointSound();
  w.Run(1.5);

  // The announcer alone, with the music switched off and the engine stopped.
  layer->MusicActive(false);
  layer->StopSource(engineSound);
  w.Run(0.2);
  sounds->StopSpeech();
  sounds->PlaySpeech(Speech::Hurry);
  w.Run(1);

  // Both switches off: nothing is heard, whatever plays.
  layer->SoundsActive(false);
  sounds->PlaySpeech(Speech::TimeEnd);
  effects->PlayFxSoundInPosition({0, 0, 0}, torvane::ObjectType::TankExplosion);
  sounds->PlayGeneralGameSound(Game::MissionCompleted);
  interface->PlayGeneralInterfaceSound(TorvaneInterfaceSounds::InterfaceSoundsType::Click);
  layer->PlaySource(engineSound);
  w.Run(1.5);

  const auto mix = w.audio.Recording();
  ASSERT_GE(mix.size(), static_cast<size_t>(13.6 * 44100 * 2));
  const double menu = Rms(mix, 0.5, 1.4);
  const double run = Rms(mix, 2.3, 1.6);
  const double down = Rms(mix, 5.8, 1.1);
  const double up = Rms(mix, 7.8, 1.1);
  const double loudest = Rms(mix, 9.05, 1.0);
  const double line = Rms(mix, 11.25, 0.5);
  const double silent = Rms(mix, 12.3, 1.4);
  float peak = 0;
  size_t nearFull = 0;
  for (float sample : mix) {
    peak = std::max(peak, std::abs(sample));
    nearFull += std::abs(sample) >= 0.98f;
  }
  std::cout << fmt::format(
      "levels (dBFS RMS): menu {:.1f}, run {:.1f}, faded {:.1f}, back up {:.1f}, loudest {:.1f}, line alone {:.1f}, "
      "switched off {:.1f}; peak {:.2f} dBFS\n",
      Db(menu), Db(run), Db(down), Db(up), Db(loudest), Db(line), Db(silent), Db(peak));

  EXPECT_GT(menu, 0.03) << "the menu music";
  EXPECT_GT(run, 0.02) << "the run's music";
  EXPECT_LT(down / run, 0.2) << "the fade down to a tenth";
  EXPECT_GT(up / run, 0.7) << "and back up";
  EXPECT_GT(loudest, run) << "speech and effects over the music";
  EXPECT_GT(line, 0.02) << "the announcer on its own";
  EXPECT_LT(silent, 1e-4) << "switches off";
  EXPECT_LT(peak, 0.95f) << "below the limiter: nothing is squashed or clipped";
  EXPECT_EQ(nearFull, 0u);
  if (const char* out = std::getenv("TORVANE_WRITE_MIX")) {
    EXPECT_TRUE(w.audio.WriteRecording(out));
  }
}

}  // namespace
}  // namespace audio_test
