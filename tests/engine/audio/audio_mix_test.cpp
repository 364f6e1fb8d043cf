/*
 * Plays sources through a loopback output and judges the recorded stereo mix by its RMS and peak,
 * in windows of time matched to what the sources were doing. Run lets time pass in frames, and
 * Recording returns the mix since the start. Windows keep a margin from each change, so that a
 * fade or a little latency at the switch does not count.
 */
#include "audio_fixture.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

/// Writes mono 16-bit samples at 44.1 kHz to a WAV file; false if it cannot be opened.
bool WriteWav(const fs::path& file, const std::vector<float>& samples) {
  SF_INFO info{};
  info.samplerate = 44100;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
  if (!out) return false;
  // Counts single samples, which equal frames here because the file is mono.
  sf_write_float(out, samples.data(), static_cast<sf_count_t>(samples.size()));
  sf_close(out);
  return true;
}

TEST(AudioMix, ATestToneIsHeardAndFollowsItsVolume) {
  AudioWorld w(AudioOutput::Loopback);
  ASSERT_TRUE(w.audio.HasOutput());
  AudioSource* source = w.AddSource(Tone(3, 0.5f));
  source->Play();
  w.Run(1);
  source->SetVolume(0.25f);
  w.Run(1);
  const auto mix = w.audio.Recording();
  // Two seconds of stereo are 176400 floats; the 2000 allowed to be missing are 1000 frames, about
  // 23 ms.
  ASSERT_GE(mix.size(), size_t{2 * 44100 * 2 - 2000});
  const double loud = Rms(mix, 0.2, 0.6);
  const double quiet = Rms(mix, 1.2, 0.6);
  EXPECT_GT(loud, 0.1);
  // Comparing the two stretches cancels the device's own gain: a volume of 0.25 must give a
  // quarter of the amplitude.
  EXPECT_NEAR(quiet / loud, 0.25, 0.02);
}

TEST(AudioMix, MutedAndPausedSourcesAreSilentButKeepTheirPlace) {
  AudioWorld w(AudioOutput::Loopback);
  AudioSource* source = w.AddSource(Tone(3, 0.5f));
  source->SetMute(true);
  source->Play();
  w.Run(0.5);
  source->SetMute(false);
  source->Pause();
  w.Run(0.5);
  source->UnPause();
  w.Run(0.5);
  const auto mix = w.audio.Recording();
  EXPECT_LT(Rms(mix, 0.05, 0.4), 1e-3);
  EXPECT_LT(Rms(mix, 0.55, 0.4), 1e-3);
  EXPECT_GT(Rms(mix, 1.05, 0.4), 0.1);
  // The muted half second counts and the paused one does not: 0.5 + 0.5 = 1.0, although 1.5 s have
  // passed.
  EXPECT_NEAR(source->Time(), 1.0f, 0.02f);
}

TEST(AudioMix, ALoudMixIsLimitedRatherThanClipped) {
  AudioWorld w(AudioOutput::Loopback);
  // Sixteen full-scale tones in phase sum to about eleven times full scale.
  for (int i = 0; i < 16; ++i) w.AddSource(Tone(1, 0.99f, 220))->Play();
  w.Run(1);
  const auto mix = w.audio.Recording();
  EXPECT_GT(Rms(mix, 0.2, 0.6), 0.3);
  EXPECT_LE(Peak(mix), 1.001f);
  // Clipping flattens the tops of the waves; limiting only grazes full scale at each crest.
  size_t atTop = 0;
  for (float sample : mix) atTop += std::abs(sample) >= 0.999f;
  // A sine at eleven times full scale, simply cut off, would spend about 94% of its samples at the
  // top, so 5% tells limiting from clipping clearly.
  EXPECT_LT(static_cast<double>(atTop) / static_cast<double>(mix.size()), 0.05);
}

TEST(AudioMix, AFileClipHandsItsSamplesToTheDeviceAndSoundsWhenLoadedBeforeOrAfterIt) {
  const fs::path file = fs::temp_directory_path() / "torvane-audio-short-test.wav";
  const auto samples = ToneSamples(1, 0.5f);
  ASSERT_TRUE(WriteWav(file, samples));

  auto before = AudioClip::Open(file.string());  // no device yet: it keeps no samples and decodes again to play
  ASSERT_TRUE(before) << before.Error();
  EXPECT_TRUE(before.Value()->Samples().empty());
  // The order matters: this opens the device between the two loads, so one clip is opened without
  // a device and the other with one.
  AudioWorld w(AudioOutput::Loopback);
  auto after = AudioClip::Open(file.string());
  ASSERT_TRUE(after) << after.Error();
  EXPECT_EQ(after.Value()->Samples().size(), samples.size()) << "held for the device";
  AudioSource* early = w.AddSource(before.Value());
  early->Play();
  w.Run(0.5);
  // Stopped first, so that the second window of the mix holds the second clip alone.
  early->Stop();
  w.AddSource(after.Value(), w.world->CreateNode("Second"))->Play();
  w.Run(0.5);
  EXPECT_TRUE(after.Value()->Samples().empty()) << "the device holds the copy that plays";
  const auto mix = w.audio.Recording();
  const double first = Rms(mix, 0.1, 0.3);
  EXPECT_GT(first, 0.1);
  EXPECT_NEAR(Rms(mix, 0.6, 0.3) / first, 1.0, 0.05) << "the second sounds as loud as the first";
  fs::remove(file);
}

TEST(AudioMix, AStreamedClipPlaysOnAcrossItsEndWhenLooping) {
  const fs::path file = fs::temp_directory_path() / "torvane-audio-stream-test.wav";
  const auto samples = ToneSamples(AudioClip::kStreamLongerThanSeconds + 1, 0.5f);
  ASSERT_TRUE(WriteWav(file, samples));

  auto clip = AudioClip::Open(file.string());
  ASSERT_TRUE(clip) << clip.Error();
  ASSERT_TRUE(clip.Value()->Streamed());
  AudioWorld w(AudioOutput::Loopback);
  AudioSource* source = w.AddSource(clip.Value());
  source->SetLoop(true);
  // Starts 0.5 s before the end. After 1.5 s the source has wrapped once and stands at 1.0, and
  // the three windows cover the stretch before the wrap and two after it.
  source->SetTime(static_cast<float>(clip.Value()->Length() - 0.5));
  source->Play();
  w.Run(1.5);
  const auto mix = w.audio.Recording();
  for (double at : {0.1, 0.6, 1.1}) EXPECT_GT(Rms(mix, at, 0.3), 0.1) << "at " << at << " s";
  EXPECT_NEAR(source->Time(), 1.0f, 0.02f);
  fs::remove(file);
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

TEST(AudioMix, TheBakedSoundsPlayTogetherWithoutClipping) {
  const char* folder = std::getenv("TORVANE_CONTENT");
  // Needs the built content folder named in the environment; the test stops here before a null
  // pointer reaches the store.
  ASSERT_NE(folder, nullptr);
  AssetStore store(folder);
  AudioWorld w(AudioOutput::Loopback);
  auto music = store.Load<AudioClip>("sounds/music/menu.ogg");
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->Streamed());
  EXPECT_GE(music->Length(), 45.0);
  AudioSource* tune = w.AddSource(music);
  tune->SetLoop(true);
  tune->Play();
  AudioSource* engine = w.AddSource(store.Load<AudioClip>("sounds/cars/engine_loop.ogg"));
  engine->SetLoop(true);
  engine->SetPitch(1.8f);
  engine->Play();
  // These four start in the same frame on top of the music and the engine loop, so their onsets
  // coincide and the mix is at its most crowded.
  for (const char* effect : {"pickups/coin", "ui/click", "crash/crash", "voice/announcer/checkpoint_1"}) {
    auto clip = store.Load<AudioClip>(fmt::format("sounds/{}.ogg", effect));
    ASSERT_NE(clip, nullptr) << effect;
    w.AddSource(clip)->Play();
  }
  w.Run(2);
  const auto mix = w.audio.Recording();
  EXPECT_GT(Rms(mix, 0.1, 1.8), 0.05);
  EXPECT_LE(Peak(mix), 1.001f);
  EXPECT_TRUE(w.errors.empty());
}

}  // namespace
}  // namespace engine::testing
