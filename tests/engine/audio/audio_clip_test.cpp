/*
 * Checks that sound files are decoded whole or streamed according to their length, and that
 * undecodable files give a null clip and a single logged error. A helper makes a temporary content
 * folder and writes tones or raw bytes into it, and the clips are then loaded through an asset
 * store rooted there.
 */
#include "audio_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <filesystem>
#include <fstream>

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

/// A content folder of its own for each test.
struct ContentFolder {
  // The counter is shared by all instances, so two folders made in one run get different names
  // even though the seed is the same.
  fs::path root = fs::temp_directory_path() /
                  fmt::format("torvane-audio-{}", ::testing::UnitTest::GetInstance()->random_seed() + counter++);
  ContentFolder() { fs::create_directories(root / "sounds"); }
  ~ContentFolder() { fs::remove_all(root); }

  std::string WriteSound(const std::string& name, double seconds, int channels, int format) {
    const auto tone = ToneSamples(seconds, 0.5f);
    std::vector<float> interleaved;
    // Repeats each mono sample once per channel: with two channels, a, b becomes a, a, b, b.
    for (float sample : tone) interleaved.insert(interleaved.end(), static_cast<size_t>(channels), sample);
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = channels;
    info.format = format;
    const fs::path path = root / "sounds" / name;
    SNDFILE* out = sf_open(path.c_str(), SFM_WRITE, &info);
    EXPECT_NE(out, nullptr) << sf_strerror(nullptr);
    // EXPECT_NE does not leave the function, so a failed open must still be kept away from the
    // write and the close.
    if (out) {
      // The count is in frames, not floats, so it is the length of the mono tone whatever the
      // number of channels.
      sf_writef_float(out, interleaved.data(), static_cast<sf_count_t>(tone.size()));
      sf_close(out);
    }
    return "sounds/" + name;
  }
  void WriteBytes(const std::string& name, const std::string& bytes) {
    std::ofstream(root / "sounds" / name, std::ios::binary) << bytes;
  }
  static inline int counter = 0;
};

TEST(AudioClip, DecodesShortClipsWholeAndStreamsLongOnes) {
  ContentFolder content;
  AssetStore store(content.root.string());
  const auto wav = content.WriteSound("blip.wav", 0.5, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  const auto ogg =
      content.WriteSound("tune.ogg", AudioClip::kStreamLongerThanSeconds + 2, 2, SF_FORMAT_OGG | SF_FORMAT_VORBIS);

  auto blip = store.Load<AudioClip>(wav);
  ASSERT_NE(blip, nullptr);
  EXPECT_FALSE(blip->Streamed());
  EXPECT_EQ(blip->Channels(), 1);
  EXPECT_NEAR(blip->Length(), 0.5, 1e-3);
  EXPECT_TRUE(blip->Samples().empty()) << "no device is open to take them";
  const auto samples = blip->TakeSamples();
  ASSERT_TRUE(samples) << samples.Error();
  EXPECT_EQ(samples.Value().size(), 22050u);
  // Sample 25 lies 25 * 440 / 44100 = 0.249 of a cycle in, next to the crest, so about 0.5 is
  // expected; dividing by 32767 brings the 16-bit value back to that scale.
  EXPECT_NEAR(samples.Value()[25] / 32767.0, 0.5 * std::sin(2 * std::numbers::pi * 440 * 25 / 44100), 1e-3);

  auto tune = store.Load<AudioClip>(ogg);
  ASSERT_NE(tune, nullptr);
  EXPECT_TRUE(tune->Streamed());
  EXPECT_TRUE(tune->Samples().empty());
  EXPECT_EQ(tune->Channels(), 2);
  EXPECT_NEAR(tune->Length(), AudioClip::kStreamLongerThanSeconds + 2, 1e-3);
}

TEST(AudioClip, AFileThatFailsToDecodeLogsOneErrorNamingIt) {
  ContentFolder content;
  content.WriteSound("good.wav", 0.3, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  std::ifstream good(content.root / "sounds" / "good.wav", std::ios::binary);
  const std::string header(120, '\0');
  std::string start(30, '\0');
  // 30 bytes end inside the usual 44-byte WAV header, so the file starts correctly but has no
  // sound data.
  good.read(start.data(), 30);
  const std::pair<const char*, std::string> broken[] = {
      {"noise.ogg", "this is not a sound file at all, only words"},
      {"empty.ogg", ""},
      {"truncated.wav", start},
      {"zeros.wav", header},
  };
  for (const auto& [name, bytes] : broken) {
    TestWorld log;  // captures the errors
    content.WriteBytes(name, bytes);
    AssetStore store(content.root.string());
    EXPECT_EQ(store.Load<AudioClip>(std::string("sounds/") + name), nullptr);
    // The second load must fail as well, without adding a second error.
    EXPECT_EQ(store.Load<AudioClip>(std::string("sounds/") + name), nullptr);
    ASSERT_EQ(log.errors.size(), 1u) << name;
    EXPECT_THAT(log.errors[0], ::testing::HasSubstr(name));
  }
}

}  // namespace
}  // namespace engine::testing
