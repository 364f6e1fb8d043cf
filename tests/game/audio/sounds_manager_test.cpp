#include "game/audio/sounds_manager.h"
#include "engine/audio/audio_source.h"
#include "game/audio/random_sound.h"
#include "sound_world.h"

#include <gtest/gtest.h>

#include <set>

namespace audio_test {
namespace {

// The framework's older layer keeps the music going through a pause unless it is told to pause it, and a sound
// asked for during a pause waits for the resume.
TEST(OlderSoundLayer, APauseHoldsTheEffectsButNotTheMusicAndASoundAskedForInThePauseWaitsForTheResume) {
  SoundWorld w;
  auto* layer = w.world->CreateNode("SoundsManager", w.level)->Add<SoundsManager>();
  ASSERT_EQ(SoundsManager::Instance(), layer);
  auto music = Tone(10);
  engine::AudioSource* tune = w.AddSource(music);
  engine::AudioSource* engineHum = w.AddSource(Tone(5));
  layer->musicClip = music;
  layer->PlayMusicSource(tune);
  layer->PlaySource(engineHum);
  w.Run(0.5);

  w.Pause();
  EXPECT_TRUE(tune->IsPlaying()) << "pauseMusic is off by default";
  EXPECT_FALSE(engineHum->IsPlaying());
  engine::AudioSource* asked = w.AddSource(Tone(2));
  layer->PlaySource(asked);
  EXPECT_FALSE(asked->IsPlaying()) << "held for the resume";
  engine::AudioSource* click = w.AddSource(Tone(0.5));
  layer->PlaySource(click, true);
  EXPECT_TRUE(click->IsPlaying()) << "a forced sound plays through the pause";

  w.Resume();
  EXPECT_TRUE(engineHum->IsPlaying());
  EXPECT_LT(engineHum->Time(), 0.05) << "this layer keeps no times: a held sound starts again";
  EXPECT_TRUE(asked->IsPlaying());

  // With the sound effects off, a source that plays is muted; the music is not.
  layer->SoundsActive(false);
  engine::AudioSource* muted = w.AddSource(Tone(1));
  layer->PlaySource(muted);
  EXPECT_TRUE(muted->Mute());
  EXPECT_FALSE(tune->Mute());
}

TEST(RandomSound, PlaysOneOfItsClipsAtItsObjectThroughTheLayerOrOnlyPreparesTheFirst) {
  SoundWorld w;
  auto* layer = w.world->CreateNode("SoundsManager", w.level)->Add<SoundsManager>();
  const std::vector<std::shared_ptr<engine::AudioClip>> clips = {Tone(1, 0.5f, 300), Tone(1, 0.5f, 500),
                                                                 Tone(1, 0.5f, 700)};
  std::set<const engine::AudioClip*> heard;
  for (int i = 0; i < 40; ++i) {
    engine::Node* crate = w.world->CreateNode("Crate", w.level);
    crate->SetActive(false);
    auto* sound = crate->Add<RandomSound>();
    sound->soundClips = clips;
    sound->volume = 0.7f;
    sound->minDistance = 3;
    sound->maxDistance = 30;
    crate->SetActive(true);
    engine::AudioSource* source = sound->Source();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FALSE(source->Loop());
    EXPECT_FLOAT_EQ(source->Volume(), 0.7f);
    EXPECT_FLOAT_EQ(source->MinDistance(), 3);
    heard.insert(source->Clip().get());
    w.world->DestroyNow(crate);
  }
  EXPECT_EQ(heard.size(), clips.size()) << "each clip is chosen some time";

  // Not played on creation: it only holds the first clip. During a pause, one that plays waits for the resume.
  engine::Node* quiet = w.world->CreateNode("Quiet", w.level);
  quiet->SetActive(false);
  auto* still = quiet->Add<RandomSound>();
  still->soundClips = clips;
  still->playOnAwake = false;
  quiet->SetActive(true);
  EXPECT_FALSE(still->Source()->IsPlaying());
  EXPECT_EQ(still->Source()->Clip(), clips.front());

  w.Pause();
  engine::Node* late = w.world->CreateNode("Late", w.level);
  late->SetActive(false);
  late->Add<RandomSound>()->soundClips = clips;
  late->SetActive(true);
  EXPECT_FALSE(late->Get<RandomSound>()->Source()->IsPlaying());
  w.Resume();
  EXPECT_TRUE(late->Get<RandomSound>()->Source()->IsPlaying());
  (void)layer;
}

}  // namespace
}  // namespace audio_test
