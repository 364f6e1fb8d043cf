#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"
#include "game/run/game_enums.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class AudioSource;
}

class PlayerSounds;

/// Everything a run sounds like: the in-game music and its fades, the announcer, the news reporter's two-part
/// commentary over a wind loop, pooled one-shots, pick-ups, the distance ding and the fire truck's siren. Every
/// source plays and stops through TorvaneSoundsManager.
///
/// Volumes below are the logical ones (1 full, 0.5 music turned down); each group of sources is heard at its
/// mix level on top (`musicLevel`, `speechLevel`, `effectsLevel`), so the whole mix stays below full scale.
///
/// The sound layer `TorvaneSoundsManager` is optional, asked for where used: the main scene makes it after these
/// sounds, and a scene of its own (a test's, a tool's) may have none; then the sources play and stop directly, with
/// no switch.
class TorvaneSounds : public engine::Component {
  TORVANE_COMPONENT(TorvaneSounds, engine::Component)

 public:
  using Clip = std::shared_ptr<engine::AudioClip>;
  using ObjectType = torvane::ObjectType;

  /// Announcer lines, by what happened.
  enum class Speech : int32_t {
    Initial = 0,
    Tank,
    Bigfoot,
    Bolt,
    Checkpoint,
    TruckTurbo,
    Collision,
    TimeEnd,
    BadGuy,
    Hurry,
    Boom,
    PoliceEnter,
    HelicopterEnter,
    PlaneEnter,
    UFOEnter,
    FiretruckEnter,
    ReporterFirtstPart,
    ReporterSecondPart,
  };
  static constexpr int kAnnouncerKinds = 16;

  /// The pooled one-shots.
  enum class GeneralGameSounds : int32_t {
    Ramp = 0,
    StartBigfoot,
    StartTank,
    TankCannon,
    Landing,
    LandingTank,
    BackToCar,
    JingleTv,
    MoneyOnAir,
    UfoTractorBeam,
    PlaneGun,
    WoodHit,
    MissionCompleted,
  };
  static constexpr int kGeneralGameSoundCount = 13;

  /// One group of the reporter's lines.
  struct LocalListWrapper {
    TORVANE_RECORD(LocalListWrapper)
    static void Describe(engine::TypeInfo<LocalListWrapper>& type);
    std::vector<Clip> speechList;
  };

  static void Describe(engine::TypeInfo<TorvaneSounds>& type);
  static TorvaneSounds* Instance() { return instance.Get(); }

  /// Plays the next line of a kind unless a line is playing; the helicopter's arrival cuts in, plays after 3 s
  /// and hands over to the reporter when it ends.
  void PlaySpeech(Speech kind);
  /// Silences the announcer, the reporter and the wind under it.
  void StopSpeech();

  /// Replaces whatever music plays with the location's in-game loop.
  void PlayInGameMusic();
  bool IsInGameMusicPlaying() const;
  void StopIngameMusic();
  /// Back to the off-game state: no fade, music at full volume and not turned down, the bad-guys layer silent.
  void ResetIngameMusic();

  /// Fades the music down to 0.1 (the helicopter comes) or back up to 1; ignored while a fade runs.
  void StartReduceMusicVolume();
  void StopReduceMusicVolume();
  /// Sets a one-shot's volume: half while the music is turned down, times `level`.
  void CheckForMusicDownVolume(engine::AudioSource* source, float level) const;
  void CheckForMusicDownVolume(engine::AudioSource* source) const { CheckForMusicDownVolume(source, effectsLevel); }
  bool IsMusicDownActive() const { return isMusicDownActive; }
  bool IsMusicFading() const { return musicFade.active; }

  void PlayGeneralGameSound(GeneralGameSounds kind);
  /// The coin, magnet, shield or big-coin sound; nothing for other types.
  void PlayBonusCollected(ObjectType type);
  /// The sound of the `count`-th bolt towards a turbo (1 to 3).
  void PlayTurboBonusCollected(int count);
  void PlayMetersOk();

  void StartWind();
  void StopWind();
  void StartFiretruckSounds();
  void StopFiretruckSounds();
  /// Fades the bad-guys layer out (stopping it) or in.
  void badguysVolumeControl(bool down);

  /// The helicopter is driven off early: the reporter fades out over a few frames and the music comes back.
  engine::Routine FadeOutReporterSpeech();
  /// The helicopter has gone: no new commentary, and the wind stops; a line already playing finishes.
  void RemoveHelicopter();

  void OnCreate();
  void OnFrame();
  void OnDestroy();

  // Sources, for the players that share this object and for tests.
  engine::AudioSource* SpeechSource() const { return speechSource.Get(); }
  engine::AudioSource* WindSource() const { return windSource.Get(); }
  engine::AudioSource* BonusSource() const { return bonusSource.Get(); }
  const std::vector<engine::Ref<engine::AudioSource>>& GameSources() const { return gameSoundsSources; }
  /// The in-game music's logical volume (its source's volume over `musicLevel`).
  float MusicVolumeNow() const;

  Clip ingameMusic;
  Clip ingameMusicBadGuys;
  Clip metersOk;
  std::vector<Clip> bonusTurbo;
  Clip bonusMoney, bonusBigMoney, bonusMagnet, bonusShield;
  Clip ramp, startBigfoot, startTank, tankCannon, landing, landingTank, backToCar, jingleTv, moneyOnAir, ufoTractorBeam,
      planeGun, woodHit, missionCompleted;
  Clip firetruckSiren;
  Clip wind;
  std::vector<Clip> speechInitial, speechTank, speechBigfoot, speechBolt, speechCheckpoint, speechTruckTurbo,
      speechCollision, speechTimeEnded, speechBadGuy, speechHurry, speechBoom, speechPoliceEnter, speechHelicopterEnter,
      speechPlaneEnter, speechUFOEnter, speechFiretruckEnter;
  std::vector<LocalListWrapper> speechReporterFirstPart;
  std::vector<LocalListWrapper> speechReporterSecondPart;

  /// The off-game music's volume (TorvaneInterfaceSounds sets the music volume to it).
  float offgameMusicBaseVolume = 1;
  int gameSourcesNumber = 10;
  /// Mix levels: the heard volume of each group at logical volume 1.
  float musicLevel = 1;
  float speechLevel = 1;
  float effectsLevel = 1;

 private:
  /// The reporter's working copy of one part: shuffled groups that are used up clip by clip.
  struct ReporterPart {
    std::vector<std::vector<Clip>> groups;
    int cursor = -1;
  };
  struct Fade {
    bool active = false;
    double startTime = -1;
    float startVolume = 0;
    float finalVolume = 0;
  };

  std::vector<Clip>* SpeechClips(Speech kind);
  /// Puts the kind's next clip on the speech source: every clip once in a shuffled order, then a new order.
  Clip NextSpeechClip(Speech kind);
  void RebuildReporterPart(ReporterPart& part, const std::vector<LocalListWrapper>& groups);
  /// Takes the next clip of the part's due group, rebuilding the part when that group is used up.
  Clip TakeReporterClip(ReporterPart& part, const std::vector<LocalListWrapper>& groups);
  engine::Routine PlayReporterSpeech(float delay);
  engine::Routine StopWindAfter(float delay);
  void StartMusicFade(bool down);
  /// One frame of a fade; true when it reached its target.
  bool StepFade(Fade& fade, engine::AudioSource& source, float level);
  void SetMusicVolume(float volume);
  void SetPlayerEngineVolume(float volume);
  void PlayPooled(const Clip& clip);
  void PlaySpeechSource();
  engine::AudioSource* AddSource(float volume, bool loop);

  inline static engine::Ref<TorvaneSounds> instance;
  engine::Ref<engine::AudioSource> bgSource, bonusSource, metersSource, badguysSource, speechSource, windSource,
      firetruckSirenSource;
  std::vector<engine::Ref<engine::AudioSource>> gameSoundsSources;
  std::array<int, kAnnouncerKinds> speechIndexes{};
  ReporterPart nextSpeechFirstPart;
  ReporterPart nextSpeechSecondPart;
  Fade musicFade;
  Fade badGuysFade;
  bool isMusicDownActive = false;
  engine::Ref<PlayerSounds> playerEngineSound;  // the player car's engine, found again after a car exchange
};
