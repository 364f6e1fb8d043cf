/*
 * Checks the play state, position and gain that sources report, without an output device. Each
 * test builds its own world, starts sources on generated tones and lets real time pass in frames
 * of 1/60 s. Positions are worked out from the time run, less pauses and delays and multiplied by
 * pitch.
 */
#include "audio_fixture.h"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

// One frame, about 0.0167 s, plus rounding: a source may start counting a frame sooner or later
// than the test does.
constexpr float kFrameTolerance = 1.0f / 60 + 1e-4f;

TEST(AudioSource, PausesKeepingItsPlaceAndStopsBackToTheStart) {
  AudioWorld w;
  AudioSource* source = w.AddSource(Tone(2));
  source->Play();
  w.Run(0.5);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_NEAR(source->Time(), 0.5f, kFrameTolerance);

  source->Pause();
  EXPECT_FALSE(source->IsPlaying());
  w.Run(1);
  EXPECT_NEAR(source->Time(), 0.5f, kFrameTolerance);

  source->UnPause();
  EXPECT_TRUE(source->IsPlaying());
  w.Run(0.25);
  EXPECT_NEAR(source->Time(), 0.75f, kFrameTolerance);

  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->Time(), 0);
  w.Run(0.5);
  EXPECT_EQ(source->Time(), 0);
}

TEST(AudioSource, PlaysFromAPositionSetBeforeAndReadsZeroOnceFinished) {
  AudioWorld w;
  AudioSource* source = w.AddSource(Tone(2));
  source->SetTime(1.2f);
  EXPECT_FLOAT_EQ(source->Time(), 1.2f);
  source->Play();
  w.Run(0.5);
  EXPECT_NEAR(source->Time(), 1.7f, kFrameTolerance);
  // 1.7 + 0.5 passes the end at 2 s, so a source that does not loop stops and its position goes
  // back to 0.
  w.Run(0.5);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->Time(), 0);
}

TEST(AudioSource, CountsAsPlayingWhileWaitingOnADelayedPlay) {
  AudioWorld w;
  AudioSource* source = w.AddSource(Tone(2));
  source->PlayDelayed(0.5f);
  EXPECT_TRUE(source->IsPlaying());
  w.Run(0.25);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(source->Time(), 0);
  // A pause holds the wait too.
  source->Pause();
  w.Run(1);
  source->UnPause();
  // 0.25 s of the delay was left when paused, so this 0.5 s ends the wait and then plays 0.25 s.
  w.Run(0.5);
  EXPECT_NEAR(source->Time(), 0.25f, kFrameTolerance);
}

TEST(AudioSource, LoopsAroundAndAdvancesByPitch) {
  AudioWorld w;
  AudioSource* source = w.AddSource(Tone(1));
  source->SetLoop(true);
  source->SetPitch(2);
  source->Play();
  w.Run(1.25);
  EXPECT_TRUE(source->IsPlaying());
  // 1.25 s at pitch 2 covers 2.5 s of a 1 s clip: two full rounds and a half. A frame moves the
  // position twice as far, hence the doubled tolerance.
  EXPECT_NEAR(source->Time(), 0.5f, 2 * kFrameTolerance);
}

TEST(AudioSource, KeepsRealTimeWhenMutedOrWhenTheGameIsFrozen) {
  AudioWorld w;
  AudioSource* source = w.AddSource(Tone(2));
  source->SetMute(true);
  w->Time().SetTimeScale(0);
  source->Play();
  w.Run(0.5);
  EXPECT_NEAR(source->Time(), 0.5f, kFrameTolerance);
  EXPECT_EQ(source->AudibleGain(), 0);
  // On the game's clock the next 0.5 s would add 1.5 s; the position moves by 0.5 s, so the scale
  // has no effect.
  w->Time().SetTimeScale(3);
  w.Run(0.5);
  EXPECT_NEAR(source->Time(), 1.0f, kFrameTolerance);
}

TEST(AudioSource, ClampsVolumeToZeroToOne) {
  AudioWorld w;
  AudioSource* source = w.AddSource(Tone(1));
  // Naming the pair type in the first element lets the remaining ones be plain braces.
  for (auto [set, expected] : {std::pair{1.7f, 1.0f}, {-0.2f, 0.0f}, {0.4f, 0.4f}}) {
    source->SetVolume(set);
    EXPECT_FLOAT_EQ(source->Volume(), expected) << "set " << set;
  }
}

TEST(AudioSystem, ListsActiveSourcesAndStopsThoseOfADeactivatedObject) {
  AudioWorld w;
  Node* car = w->CreateNode("Car");
  std::vector<AudioSource*> onCar;
  for (int i = 0; i < 12; ++i) onCar.push_back(w.AddSource(Tone(3), car));
  AudioSource* music = w.AddSource(Tone(3));
  for (AudioSource* source : onCar) source->Play();
  music->Play();
  // Set while the source already plays, so it takes effect when the car is activated again.
  onCar[0]->SetPlayOnEnable(true);
  EXPECT_EQ(w.audio.Sources().size(), 13u);

  car->SetActive(false);
  EXPECT_EQ(w.audio.Sources().size(), 1u);
  EXPECT_EQ(w.audio.Sources()[0], music);
  for (AudioSource* source : onCar) EXPECT_FALSE(source->IsPlaying());
  EXPECT_TRUE(music->IsPlaying());

  car->SetActive(true);
  // All 13 are listed again although just one on the car plays: the list holds active sources, not
  // sounding ones.
  EXPECT_EQ(w.audio.Sources().size(), 13u);
  EXPECT_TRUE(onCar[0]->IsPlaying());
  EXPECT_FALSE(onCar[1]->IsPlaying());
}

TEST(AudioSource, OneShotsPlayOverTheSourceWithoutMakingItPlay) {
  AudioWorld w;
  AudioSource* source = w.AddSource(Tone(2));
  source->PlayOneShot(Tone(0.3), 0.5f);
  source->PlayOneShot(Tone(0.6));
  EXPECT_EQ(source->OneShotsPlaying(), 2);
  EXPECT_FALSE(source->IsPlaying());
  // 0.4 s lies between the two lengths, so the 0.3 s shot has ended and the 0.6 s one goes on.
  w.Run(0.4);
  EXPECT_EQ(source->OneShotsPlaying(), 1);
  source->Stop();
  EXPECT_EQ(source->OneShotsPlaying(), 0);
}

TEST(AudioSource, AClipPlayedAtAPointFadesWithDistanceAndCleansUpAfter) {
  AudioWorld w;
  Node* ears = w->CreateNode("Camera");
  ears->Add<AudioListener>();
  ears->SetPosition({0, 0, -2});
  AudioSource* shot = AudioSource::PlayClipAtPoint(*w, Tone(0.5), {0, 0, 3}, 0.8f);
  ASSERT_NE(shot, nullptr);
  // A weak view of the temporary node; it turns false once that node has been destroyed after the
  // sound.
  Ref<Node> holder = shot->GetNode();
  shot->SetDistances(1, 11);
  w.Run(0.1);
  // 5 units away, on a linear fade from 1 at 1 unit to 0 at 11: 0.6 of its volume.
  EXPECT_NEAR(shot->AudibleGain(), 0.8f * 0.6f, 1e-4f);
  shot->SetSpatialBlend(0.5f);
  w.Run(0.05);
  // Half spatial lies midway between the full 1 and the faded 0.6, which gives 0.8.
  EXPECT_NEAR(shot->AudibleGain(), 0.8f * 0.8f, 1e-4f);
  w.Run(0.5);
  EXPECT_FALSE(holder);
}

}  // namespace
}  // namespace engine::testing
