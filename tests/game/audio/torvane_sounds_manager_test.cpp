/*
 * Checks the sound layer that the game's players use: how its two switches are stored, which
 * sources they mute, and what a pause, a forced pause or a return of the application does to
 * playing sounds. Each test builds its own world, adds the layer and a few sources with tones,
 * plays them through the layer and reads the sources' state. The time manager's pause reaches the
 * layer through the level, while the forced calls go to it directly.
 */
#include "sound_world.h"

#include <gtest/gtest.h>

namespace audio_test {
namespace {

TEST(SoundSwitchesStored, OnlyAStoredOneMeansOnAndEachToggleWritesAtOnce) {
  struct Case {
    bool stored;
    int value;
    bool on;
  };
  // Nothing stored counts as on, 1 as on, and 0 and 2 as off. The 2 shows that the test is for
  // exactly 1 and not for any value other than zero.
  for (const Case& c : {Case{false, 0, true}, Case{true, 1, true}, Case{true, 0, false}, Case{true, 2, false}}) {
    SoundWorld w;
    // The values are written before the layer is added, so they are already there when it first
    // reports its switches.
    if (c.stored) {
      w.preferences->SetInt("sm_mu", c.value);
      w.preferences->SetInt("sm_sf", c.value);
    }
    TorvaneSoundsManager* layer = w.AddLayer();
    EXPECT_EQ(layer->MusicActive(), c.on) << "stored " << c.stored << " value " << c.value;
    EXPECT_EQ(layer->SoundsActive(), c.on);
    layer->SoundsActive(c.on);  // the same value toggles nothing
    EXPECT_EQ(layer->SoundsActive(), c.on);
    layer->MusicActive(!c.on);
    layer->SoundsActive(!c.on);
    // The fallback -1 is neither of the two written values, so a toggle that failed to write would
    // show up. Starting from a stored 2, which means off, the toggle writes 1.
    EXPECT_EQ(w.preferences->GetInt("sm_mu", -1), c.on ? 0 : 1);
    EXPECT_EQ(w.preferences->GetInt("sm_sf", -1), c.on ? 0 : 1);
  }
}

TEST(SoundLayer, TheEffectsSwitchMutesEverythingButTheMusicAndPlayingUnmutesOutsideTheLevel) {
  SoundWorld w;
  TorvaneSoundsManager* layer = w.AddLayer();
  auto music = Tone(5);
  engine::AudioSource* tune = w.AddSource(music);
  // A source without a clip is still switched, so one that gets its clip later already has the
  // right mute state.
  engine::AudioSource* clipless = w.AddSource(nullptr);
  // An explosion's source has no parent: the switch does not reach it, only playing does.
  engine::AudioSource* outside = w.world->CreateNode("FxSoundSource_0")->Add<engine::AudioSource>();
  outside->SetClip(Tone(1));
  layer->musicClip = music;
  layer->PlayMusicSource(tune);

  layer->SoundsActive(false);
  EXPECT_FALSE(tune->Mute());
  EXPECT_TRUE(clipless->Mute());
  layer->PlaySource(outside);
  EXPECT_TRUE(outside->Mute());
  layer->SoundsActive(true);
  EXPECT_FALSE(clipless->Mute());
  layer->PlaySource(outside);
  EXPECT_FALSE(outside->Mute()) << "played with sounds on, it is heard again";

  layer->MusicActive(false);
  EXPECT_TRUE(tune->Mute());
  engine::AudioSource* next = w.AddSource(music);
  layer->PlayMusicSource(next);
  EXPECT_TRUE(next->Mute()) << "new music starts muted while music is off";
  EXPECT_FALSE(tune->IsPlaying()) << "the earlier music stops";
}

TEST(SoundLayer, APauseHoldsWhatPlayedAndTheResumeBringsBackOnlyThat) {
  SoundWorld w;
  TorvaneSoundsManager* layer = w.AddLayer();
  auto music = Tone(10);
  engine::AudioSource* tune = w.AddSource(music);
  engine::AudioSource* longShot = w.AddSource(Tone(3));
  engine::AudioSource* shortShot = w.AddSource(Tone(0.2));
  layer->musicClip = music;
  layer->PlayMusicSource(tune);
  layer->PlaySource(longShot);
  layer->PlaySource(shortShot);
  w.Run(1);
  ASSERT_FALSE(shortShot->IsPlaying());

  w.Pause();  // the time manager broadcasts "OnPause" to the level
  // The clock goes on for a second in the pause, but the music's kept time must stay near 1 s and
  // not move to 2 s.
  w.Run(1);
  EXPECT_FALSE(tune->IsPlaying());
  EXPECT_FALSE(longShot->IsPlaying());
  EXPECT_NEAR(layer->LastMusicTime(), 1, 0.05);
  engine::AudioSource* asked = w.AddSource(Tone(1));
  layer->PlaySource(asked);
  EXPECT_FALSE(asked->IsPlaying()) << "nothing plays in the pause";
  const int before = w.PlayingCount();
  layer->PlaySource(asked, true);
  EXPECT_FALSE(asked->IsPlaying());
  EXPECT_EQ(w.PlayingCount(), before + 1) << "a play-in-pause sound is heard once, on a source of its own";

  w.Resume();
  EXPECT_TRUE(tune->IsPlaying());
  EXPECT_TRUE(longShot->IsPlaying());
  EXPECT_NEAR(longShot->Time(), 1, 0.05) << "from where it was paused";
  EXPECT_FALSE(shortShot->IsPlaying()) << "a sound that had ended stays ended";
  // A request refused in the pause is not queued, so the resume has nothing to start for it.
  EXPECT_FALSE(asked->IsPlaying());
}

TEST(SoundLayer, TheInRunPauseHoldsEverythingAndAnAppResumeDuringAPauseHoldsItAgain) {
  SoundWorld w;
  TorvaneSoundsManager* layer = w.AddLayer();
  auto music = Tone(10);
  engine::AudioSource* tune = w.AddSource(music);
  engine::AudioSource* shot = w.AddSource(Tone(3));
  layer->musicClip = music;
  layer->PlayMusicSource(tune);
  layer->PlaySource(shot);
  w.Run(0.5);
  // Despite its name, this call holds the effect source as well as the music.
  layer->PauseMusicForced();
  EXPECT_FALSE(tune->IsPlaying());
  EXPECT_FALSE(shot->IsPlaying());
  layer->ResumeForced();
  EXPECT_TRUE(tune->IsPlaying());
  EXPECT_TRUE(shot->IsPlaying());

  layer->OnAppPause(false);  // the game runs: nothing changes
  EXPECT_TRUE(shot->IsPlaying());
  w.Pause();
  // The forced resume comes while the master source is still paused, so the application's return
  // finds sounds that should be held and has to pause them again.
  layer->ResumeForced();
  layer->OnAppPause(false);  // resumed while the master source is paused
  EXPECT_FALSE(tune->IsPlaying());
  EXPECT_FALSE(shot->IsPlaying());
}

TEST(SoundLayer, StoppingWhilePausedIsRememberedForTheResume) {
  SoundWorld w;
  TorvaneSoundsManager* layer = w.AddLayer();
  engine::AudioSource* shot = w.AddSource(Tone(3));
  layer->PlaySource(shot);
  w.Pause();
  // The shot is already silent here, but the layer keeps it for the resume. Stopping it has to
  // drop that record, or the resume would start it again.
  layer->StopSource(shot);
  w.Resume();
  EXPECT_FALSE(shot->IsPlaying());
  layer->StopMusicSource();  // no music: nothing to stop, no fault
  EXPECT_EQ(layer->musicClip, nullptr);
}

}  // namespace
}  // namespace audio_test
