/*
 * Runs the run, menu and effects sound players, and the fireworks that use them, on a stepped
 * clock and checks which sources play, with which clip and at what volume. A fixture builds the
 * sound layer first and then one object with the three players, whose fields are filled before it
 * becomes active; a second fixture adds a fireworks object and a popup with places for it. The
 * tests then call the players, or send messages to their node or level, step the clock and read
 * the sources back. Clip lengths are chosen against the stepped times, so changing one can shift
 * what a test observes.
 */
#include "game/audio/torvane_fireworks.h"
#include "sound_world.h"

#include "engine/io/xml.h"
#include "engine/render/particle_system.h"
#include "engine/scene/prefab.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace audio_test {
namespace {

using Speech = TorvaneSounds::Speech;
using engine::AudioSource;

/// A run's sound players on the "Sounds" object, each clip a distinct tone so that tests can tell them apart.
class Players : public ::testing::Test {
 protected:
  void SetUp() override {
    // The layer comes before the players because the menu music starts on its own: the first test
    // expects to find its clip in layer->musicClip without having asked for it.
    layer = w.AddLayer();
    w.AddSounds([&](TorvaneSounds& s, TorvaneInterfaceSounds& ui, TorvaneEffectsSounds& fx) {
      s.ingameMusic = Tone(20);
      s.wind = Tone(4);
      // All three are shorter than the 0.8 s that the line test runs between requests, so one line
      // has ended before the next is asked for.
      s.speechCheckpoint = {Tone(0.5), Tone(0.6), Tone(0.7)};
      s.speechHelicopterEnter = {Tone(1)};
      s.speechReporterFirstPart = {{{Tone(1.5)}}, {{Tone(1.6)}}};
      s.speechReporterSecondPart = {{{Tone(2)}}};
      s.ramp = Tone(5);
      // Three clips make 1 to 3 the counts that have a sound; the pool test asks for 0, 4 and -1,
      // which lie just outside or below that range.
      s.bonusTurbo = {Tone(1), Tone(1), Tone(1)};
      ui.offgameMusic = Tone(20);
      ui.click = Tone(1);
      ui.spin_peg = Tone(0.5);
      ui.fireworks = Tone(2);
      ui.spin_main = Tone(3);
      ui.popup = Tone(5);
      ui.endingTime = Tone(5);
      fx.Explosions = {Tone(2), Tone(2)};
      sounds = &s;
      interface = &ui;
      effects = &fx;
    });
    w.Step();
  }

  SoundWorld w;
  TorvaneSoundsManager* layer = nullptr;
  TorvaneSounds* sounds = nullptr;
  TorvaneInterfaceSounds* interface = nullptr;
  TorvaneEffectsSounds* effects = nullptr;
};

TEST_F(Players, TheMenusStartWithTheOffGameMusicAndARunReplacesIt) {
  EXPECT_TRUE(interface->MusicSource()->IsPlaying());
  EXPECT_EQ(layer->musicClip, interface->offgameMusic);
  sounds->PlayInGameMusic();
  EXPECT_TRUE(sounds->IsInGameMusicPlaying());
  EXPECT_FALSE(interface->MusicSource()->IsPlaying());
  EXPECT_EQ(layer->musicClip, sounds->ingameMusic);
  layer->MusicActive(false);
  interface->PlayOffGameMusic();
  EXPECT_TRUE(interface->MusicSource()->Mute()) << "music switched off stays off for the next music";
}

// Each player's mix level stays under whatever music volume the layer sets: the wheel's 0.3 takes the menu music
// 10.5 dB down, and a resume in a run keeps the run's music at its level.
TEST(MusicMix, TheMusicVolumeScalesTheMusicUnderItsPlayersMixLevel) {
  SoundWorld w;
  TorvaneSoundsManager* layer = w.AddLayer();
  TorvaneSounds* sounds = nullptr;
  TorvaneInterfaceSounds* interface = nullptr;
  w.AddSounds([&](TorvaneSounds& s, TorvaneInterfaceSounds& ui, TorvaneEffectsSounds&) {
    s.ingameMusic = Tone(20);
    s.musicLevel = 0.5f;
    ui.offgameMusic = Tone(20);
    ui.level = 0.4f;
    sounds = &s;
    interface = &ui;
  });
  w.Step();
  const AudioSource* menu = interface->MusicSource();
  ASSERT_TRUE(menu->IsPlaying());
  EXPECT_FLOAT_EQ(menu->Volume(), 0.4f) << "the off-game base volume 1 at the menu music's level";
  layer->MusicVolume(0.3f);
  // The layer's 0.3 multiplies the level: 0.4 * 0.3 = 0.12. Dividing by 0.4 leaves the ratio 0.3,
  // and 20 * log10(0.3) is about -10.46 dB.
  EXPECT_NEAR(20 * std::log10(menu->Volume() / 0.4f), -10.46, 0.01);
  layer->MusicVolume(sounds->offgameMusicBaseVolume);
  EXPECT_FLOAT_EQ(menu->Volume(), 0.4f);

  sounds->PlayInGameMusic();
  layer->UpdateDeviceMusicPlaying();  // as after the application comes back
  // The expected value is 1 although musicLevel is 0.5, so MusicVolumeNow is measured before the
  // mix level is applied.
  EXPECT_FLOAT_EQ(sounds->MusicVolumeNow(), 1) << "the run's music stays at its own level";
}

TEST_F(Players, ALineIsNeverCutExceptByTheHelicopterAndEachKindPlaysAllItsClipsBeforeRepeating) {
  std::vector<const engine::AudioClip*> heard;
  for (int i = 0; i < 6; ++i) {
    sounds->PlaySpeech(Speech::Checkpoint);
    heard.push_back(sounds->SpeechSource()->Clip().get());
    sounds->PlaySpeech(Speech::Checkpoint);  // ignored: a line plays
    EXPECT_EQ(sounds->SpeechSource()->Clip().get(), heard.back());
    w.Run(0.8);
  }
  // The six lines are checked as two rounds of three. Within a round no clip may repeat, but the
  // last of one round and the first of the next may be the same clip, so the border is not
  // checked.
  EXPECT_EQ(std::set(heard.begin(), heard.begin() + 3).size(), 3u);
  EXPECT_EQ(std::set(heard.begin() + 3, heard.end()).size(), 3u);

  sounds->PlaySpeech(Speech::Checkpoint);
  sounds->PlaySpeech(Speech::HelicopterEnter);
  EXPECT_EQ(sounds->SpeechSource()->Clip(), sounds->speechHelicopterEnter[0]) << "the helicopter cuts in";
  // The wind is silent 2.9 s after the request and plays by 4.1 s. The two checks bracket the
  // moment at 4 s, which is the 1 s line plus a 3 s wait, without depending on the exact step.
  w.Run(2.9);
  EXPECT_FALSE(sounds->WindSource()->IsPlaying());
  w.Run(1.2);  // its line (1 s) ends 3 s after it was asked for: the reporter starts over the wind
  EXPECT_TRUE(sounds->WindSource()->IsPlaying());
  EXPECT_TRUE(sounds->SpeechSource()->IsPlaying());
}

// The helicopter driven off fades the reporter out; a line that starts meanwhile does not bring the volume back up.
TEST_F(Players, ALineDuringTheReportersFadeOutPlaysOnInTheFade) {
  // The fade is started while no line plays, so it runs on the speech source's volume by itself
  // and the later line has to join it.
  sounds->GetNode()->Send(engine::Name("FadeOutReporterSpeech"));
  w.Run(0.5);
  const float faded = sounds->SpeechSource()->Volume();
  EXPECT_LT(faded, 0.7f);
  sounds->PlaySpeech(Speech::Checkpoint);
  ASSERT_TRUE(sounds->SpeechSource()->IsPlaying());
  EXPECT_FLOAT_EQ(sounds->SpeechSource()->Volume(), faded);
  w.Run(0.2);
  EXPECT_LT(sounds->SpeechSource()->Volume(), faded) << "the fade goes on";
  w.Run(3);
  EXPECT_FALSE(sounds->SpeechSource()->IsPlaying()) << "and ends the speech";
  // The level is put back once the fade has stopped the source; otherwise the next line would
  // start at the faded volume.
  EXPECT_FLOAT_EQ(sounds->SpeechSource()->Volume(), sounds->speechLevel);
}

TEST_F(Players, StoppingTheReporterOrRemovingTheHelicopterStopsTheWind) {
  for (const bool remove : {false, true}) {
    sounds->PlaySpeech(Speech::HelicopterEnter);
    // At 4.5 s the 4 s lead-in is over and the first reporter part, 1.5 or 1.6 s long, is still
    // running, so the stop comes in the middle of it.
    w.Run(4.5);
    ASSERT_TRUE(sounds->WindSource()->IsPlaying());
    if (remove) {
      w.level->Broadcast("RemoveHelicopter");
    } else {
      sounds->StopSpeech();
    }
    EXPECT_FALSE(sounds->WindSource()->IsPlaying());
    // Six seconds outlast what was left of the first part and would reach the 2 s second part, so
    // a follow-up that was still scheduled would bring the wind back here.
    w.Run(6);
    EXPECT_FALSE(sounds->WindSource()->IsPlaying()) << "no second part comes later";
  }
}

TEST_F(Players, TheMusicFadesDownInOneAndAHalfSecondsAndOneShotsFollowItUntilTheRunIsReset) {
  sounds->PlayInGameMusic();
  sounds->StartReduceMusicVolume();
  w.Run(1.0);
  sounds->StopReduceMusicVolume();  // ignored: a fade runs
  // This makes 1.6 s in total, just past the 1.5 s fade. Had the stop request at 1.0 s taken
  // effect, the music would not have arrived at 0.1.
  w.Run(0.6);
  EXPECT_FALSE(sounds->IsMusicFading());
  EXPECT_FLOAT_EQ(sounds->MusicVolumeNow(), 0.1f);
  sounds->PlayGeneralGameSound(TorvaneSounds::GeneralGameSounds::Ramp);
  EXPECT_FLOAT_EQ(sounds->GameSources()[0]->Volume(), 0.5f * sounds->effectsLevel);

  sounds->ResetIngameMusic();  // the run ended under the helicopter
  EXPECT_FALSE(sounds->IsMusicDownActive());
  EXPECT_FLOAT_EQ(sounds->MusicVolumeNow(), 1);
  sounds->PlayGeneralGameSound(TorvaneSounds::GeneralGameSounds::Ramp);
  // The first ramp lasts 5 s and still holds source 0, so the second one lands on source 1. It
  // plays at the full effects level, where the first was halved while the music was down.
  EXPECT_FLOAT_EQ(sounds->GameSources()[1]->Volume(), sounds->effectsLevel);
}

TEST_F(Players, FullPoolsDropSoundsAndOutOfRangeRequestsPlayNothing) {
  // No step runs between the requests, so no 5 s ramp can end and free its source: the eleventh
  // request finds the ten sources taken.
  for (int i = 0; i < 11; ++i) sounds->PlayGeneralGameSound(TorvaneSounds::GeneralGameSounds::Ramp);
  int playing = 0;
  for (const auto& source : sounds->GameSources()) playing += source->IsPlaying();
  EXPECT_EQ(playing, 10);
  for (int count : {0, 4, -1}) sounds->PlayTurboBonusCollected(count);
  EXPECT_FALSE(sounds->BonusSource()->IsPlaying());
  sounds->PlaySpeech(Speech::Tank);  // no clips
  sounds->PlayGeneralGameSound(TorvaneSounds::GeneralGameSounds::WoodHit);
  EXPECT_FALSE(sounds->SpeechSource()->IsPlaying());

  for (int i = 0; i < 9; ++i) effects->PlayFxSoundInPosition({0, 0, 0}, torvane::ObjectType::Explosion);
  int explosions = 0;
  for (const auto& fx : effects->FxSources()) explosions += fx.s->IsPlaying();
  EXPECT_EQ(explosions, 8);

  for (int i = 0; i < 20; ++i) interface->Popup();
  interface->WheelExtraSpin();  // no free source: the spin is forgotten
  // Source 0 is given a popup by hand after the spin was dropped. Stopping the spin must not touch
  // it, which would happen if the dropped request had left a source remembered as the spin's.
  interface->InterfaceSources()[0]->Stop();
  interface->InterfaceSources()[0]->SetClip(interface->popup);
  interface->InterfaceSources()[0]->Play();
  interface->StopWheelExtraSpinSound();
  EXPECT_TRUE(interface->InterfaceSources()[0]->IsPlaying());
}

TEST_F(Players, OnlyTheClickSoundsInThePause) {
  w.Pause();
  // The count covers the whole audio system and not just the interface's sources, because a sound
  // allowed in the pause may be played on a source outside that pool.
  const int before = w.PlayingCount();
  interface->PlayGeneralInterfaceSound(TorvaneInterfaceSounds::InterfaceSoundsType::Go);
  EXPECT_EQ(w.PlayingCount(), before);
  w.world->Find("Sounds")->Send("PlayGeneralInterfaceSound", TorvaneInterfaceSounds::InterfaceSoundsType::Click);
  EXPECT_EQ(w.PlayingCount(), before + 1);
}

TEST_F(Players, WheelTicksCloserThanTheIntervalMakeOneSound) {
  auto ticking = [&] {
    int n = 0;
    // A tick's clip lasts 0.5 s, far longer than the 0.04 s this test covers, so the number of
    // playing sources equals the number of ticks that sounded.
    for (const auto& source : interface->InterfaceSources()) n += source->IsPlaying();
    return n;
  };
  interface->WheelTick();  // the first tick always sounds
  w.Step(1, 0.02);
  interface->WheelTick();
  EXPECT_EQ(ticking(), 1);
  w.Step(1, 0.02);
  // This tick is only 0.02 s after the second one, yet it sounds: the interval counts from the
  // last tick that was heard, and a dropped tick does not restart it.
  interface->WheelTick();
  EXPECT_EQ(ticking(), 2) << "0.04 s after the first";
}

TEST_F(Players, ThePausedWarningGoesOnFromWhereItStoppedOnce) {
  interface->PlayEndingTimeSound();
  w.Run(1.2);
  interface->PauseEndingTimeSound(true);
  EXPECT_FALSE(interface->EndingTimeSource()->IsPlaying());
  // The clock runs on for a second while the warning is held. The position must still be about 1.2
  // s afterwards and not 2.2 s.
  w.Run(1);
  interface->PauseEndingTimeSound(false);
  EXPECT_TRUE(interface->EndingTimeSource()->IsPlaying());
  EXPECT_NEAR(interface->EndingTimeSource()->Time(), 1.2, 0.03);
  interface->StopEndingTimeSound();
  interface->PauseEndingTimeSound(false);
  EXPECT_FALSE(interface->EndingTimeSource()->IsPlaying()) << "nothing kept: nothing resumes";
}

TEST_F(Players, WithoutASoundLayerThePlayersStillPlay) {
  // The fixture's layer pointer dangles from here on, so the rest of the test goes through the
  // players only.
  w.world->DestroyNow(layer->GetNode());
  ASSERT_EQ(TorvaneSoundsManager::Instance(), nullptr);
  sounds->PlayInGameMusic();
  sounds->PlaySpeech(Speech::Checkpoint);
  effects->PlayFxSoundInPosition({0, 0, 0}, torvane::ObjectType::TankExplosion);
  EXPECT_TRUE(sounds->IsInGameMusicPlaying());
  EXPECT_TRUE(sounds->SpeechSource()->IsPlaying());
  EXPECT_TRUE(effects->FxSources()[0].s->IsPlaying());
}

// ---- fireworks ----

class Fireworks : public Players {
 protected:
  void SetUp() override {
    Players::SetUp();
    auto* node = w.world->CreateNode("Fireworks");
    // The node stays inactive until the prefab is set, so the component does not come up without
    // it.
    node->SetActive(false);
    fireworks = node->Add<TorvaneFireworks>();
    // The particle system does not start by itself and lasts 10 s without looping, so a firework
    // plays only once a burst has fired it and then keeps playing until the test ends or the
    // effect is stopped. That lets Playing() count the fired ones.
    fireworks->fireworksPrefab = std::make_shared<engine::Prefab>(
        engine::XmlDocument::Parse(R"(<prefab><node name="Firework"><ParticleSystem playOnAwake="false"
            looping="false" duration="10" burstCount="10"/></node></prefab>)",
                                   "firework.xml")
            .Value());
    node->SetActive(true);
    popup = w.world->CreateNode("fireworks");
    for (int i = 0; i < 12; ++i) w.world->CreateNode("spot", popup)->SetLocalPosition({float(i), 0, 0});
    w.Step();
  }
  int Playing() const {
    int n = 0;
    // An entry can be empty, so the pointer is tested before it is asked whether it plays.
    for (const auto& firework : fireworks->Fireworks()) n += firework && firework->IsPlaying();
    return n;
  }

  TorvaneFireworks* fireworks = nullptr;
  engine::Node* popup = nullptr;
};

TEST_F(Fireworks, FiveOfTwelveFireInTwoBurstsAfterHalfASecondWithTheSoundAtOnce) {
  fireworks->ClearFireworks();  // before any start: nothing to clear
  fireworks->StartFireworksEffect(5, popup);
  bool sound = false;
  for (const auto& source : interface->InterfaceSources()) sound |= source->IsPlaying();
  EXPECT_TRUE(sound);
  w.Run(0.45);
  EXPECT_EQ(Playing(), 0);
  // The bursts are bracketed: none at 0.45 s, three at 0.55 s, and the remaining two by 0.8 s,
  // when the queue is empty and no burst time is left.
  w.Run(0.1);
  EXPECT_EQ(Playing(), 3);
  w.Run(0.25);
  EXPECT_EQ(Playing(), 5);
  EXPECT_EQ(fireworks->QueuedCount(), 0);
  EXPECT_LE(fireworks->NextBurstTime(), 0);
  for (const auto& firework : fireworks->Fireworks()) {
    if (firework->IsPlaying()) {
      // A burst gives each firework a spark size of its own, not the prefab's.
      EXPECT_GE(firework->startSize.x, 0.12f);
      EXPECT_LE(firework->startSize.x, 0.24f);
    }
  }
}

TEST_F(Fireworks, ARestartReusesTheObjectsAndAskingForMoreThanThereArePlacesFiresEachOnce) {
  fireworks->StartFireworksEffect(25, popup);
  // The request for 25 is cut to the 12 places, one firework each.
  EXPECT_EQ(fireworks->QueuedCount(), 12);
  w.Run(0.6);
  fireworks->StartFireworksEffect(25, popup);
  EXPECT_EQ(Playing(), 0) << "the running effect is stopped";
  w.Run(2);
  EXPECT_EQ(Playing(), 12);
  // Two starts have used these places, so a second child under a spot would mean that the restart
  // created a new object instead of reusing the old one.
  for (engine::Node* spot : popup->Children()) EXPECT_EQ(spot->ChildCount(), 1);
}

}  // namespace
}  // namespace audio_test
