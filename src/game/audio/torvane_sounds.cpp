/*
 * Turns game events into clips on a set of audio sources that OnCreate adds to the node, so the
 * playing methods depend on it having run. The announcer and the reporter share one speech source,
 * which is why a new line is dropped or cuts the one playing. The helicopter's line starts a chain
 * of routines: a delay, two reporter parts, then the end of the wind and the music's return.
 * Methods that ask for a music or bad-guys fade just record it; OnFrame moves the volumes, while
 * isMusicDownActive carries the lowered state to the one-shots. Apart from the bad-guys layer,
 * source volumes hold the logical volume times a mix level.
 */
#include "game/audio/torvane_sounds.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/audio_game_state.h"
#include "game/audio/sound_sources.h"
#include "game/audio/torvane_sounds_manager.h"
#include "game/core/asserts.h"
#include "game/core/core_utils.h"
#include "game/run/player/player_sounds.h"

#include <algorithm>

namespace {
const engine::Name kPlayerTag("Player");
}  // namespace

using engine::AudioSource;
using engine::Routine;

namespace {
// Music volume units per second of game time: a fade from 1 to 0.1 takes 1.5 s.
constexpr float kFadeRate = 0.6f;
// A logical volume: with a musicLevel of 0.5 the source itself goes down to 0.05.
constexpr float kMusicDownVolume = 0.1f;
// The helicopter's jingle plays first; the announcer's line follows after this many seconds.
constexpr float kHelicopterSpeechDelay = 3;
// The reporter's fade-out ends once the line is this quiet.
constexpr float kReporterSilentVolume = 0.1f;
constexpr float kOneShotDownVolume = 0.5f;
// The routine is started and stopped by this name, so every StartRoutine and StopRoutine for the
// reporter has to use the same constant.
constexpr const char* kReporterRoutine = "PlayReporterSpeech";
}  // namespace

void TorvaneSounds::LocalListWrapper::Describe(engine::TypeInfo<LocalListWrapper>& type) {
  type.Field("speechList", &LocalListWrapper::speechList);
}

void TorvaneSounds::Describe(engine::TypeInfo<TorvaneSounds>& type) {
  // The strings are the registered names of the fields and handlers. They don't follow a renamed
  // member, so code or data that uses a name must change together with it.
  type.Field("ingameMusic", &TorvaneSounds::ingameMusic)
      .Field("ingameMusicBadGuys", &TorvaneSounds::ingameMusicBadGuys)
      .Field("metersOk", &TorvaneSounds::metersOk)
      .Field("bonusTurbo", &TorvaneSounds::bonusTurbo)
      .Field("bonusMoney", &TorvaneSounds::bonusMoney)
      .Field("bonusBigMoney", &TorvaneSounds::bonusBigMoney)
      .Field("bonusMagnet", &TorvaneSounds::bonusMagnet)
      .Field("bonusShield", &TorvaneSounds::bonusShield)
      .Field("ramp", &TorvaneSounds::ramp)
      .Field("startBigfoot", &TorvaneSounds::startBigfoot)
      .Field("startTank", &TorvaneSounds::startTank)
      .Field("tankCannon", &TorvaneSounds::tankCannon)
      .Field("landing", &TorvaneSounds::landing)
      .Field("landingTank", &TorvaneSounds::landingTank)
      .Field("backToCar", &TorvaneSounds::backToCar)
      .Field("jingleTv", &TorvaneSounds::jingleTv)
      .Field("moneyOnAir", &TorvaneSounds::moneyOnAir)
      .Field("ufoTractorBeam", &TorvaneSounds::ufoTractorBeam)
      .Field("planeGun", &TorvaneSounds::planeGun)
      .Field("woodHit", &TorvaneSounds::woodHit)
      .Field("missionCompleted", &TorvaneSounds::missionCompleted)
      .Field("firetruckSiren", &TorvaneSounds::firetruckSiren)
      .Field("wind", &TorvaneSounds::wind)
      .Field("speechInitial", &TorvaneSounds::speechInitial)
      .Field("speechTank", &TorvaneSounds::speechTank)
      .Field("speechBigfoot", &TorvaneSounds::speechBigfoot)
      .Field("speechBolt", &TorvaneSounds::speechBolt)
      .Field("speechCheckpoint", &TorvaneSounds::speechCheckpoint)
      .Field("speechTruckTurbo", &TorvaneSounds::speechTruckTurbo)
      .Field("speechCollision", &TorvaneSounds::speechCollision)
      .Field("speechTimeEnded", &TorvaneSounds::speechTimeEnded)
      .Field("speechBadGuy", &TorvaneSounds::speechBadGuy)
      .Field("speechHurry", &TorvaneSounds::speechHurry)
      .Field("speechBoom", &TorvaneSounds::speechBoom)
      .Field("speechPoliceEnter", &TorvaneSounds::speechPoliceEnter)
      .Field("speechHelicopterEnter", &TorvaneSounds::speechHelicopterEnter)
      .Field("speechPlaneEnter", &TorvaneSounds::speechPlaneEnter)
      .Field("speechUFOEnter", &TorvaneSounds::speechUFOEnter)
      .Field("speechFiretruckEnter", &TorvaneSounds::speechFiretruckEnter)
      .Field("speechReporterFirstPart", &TorvaneSounds::speechReporterFirstPart)
      .Field("speechReporterSecondPart", &TorvaneSounds::speechReporterSecondPart)
      .Field("offgameMusicBaseVolume", &TorvaneSounds::offgameMusicBaseVolume)
      .Field("gameSourcesNumber", &TorvaneSounds::gameSourcesNumber)
      .Field("musicLevel", &TorvaneSounds::musicLevel)
      .Field("speechLevel", &TorvaneSounds::speechLevel)
      .Field("effectsLevel", &TorvaneSounds::effectsLevel)
      .Handler("FadeOutReporterSpeech", &TorvaneSounds::FadeOutReporterSpeech)
      .Handler("RemoveHelicopter", &TorvaneSounds::RemoveHelicopter);
}
TORVANE_REGISTER(TorvaneSounds);

// ---- life ----

AudioSource* TorvaneSounds::AddSource(float volume, bool loop) {
  auto* source = GetNode()->Add<AudioSource>();
  source->SetVolume(volume);
  source->SetLoop(loop);
  return source;
}

void TorvaneSounds::OnCreate() {
  // Instance() can point to one object, so a second one alive at the same time breaks the rule
  // that callers rely on.
  KVX::Core::Asserts::Assert(!instance, "a second TorvaneSounds");
  instance = this;
  // Mix levels, gameSourcesNumber and the siren clip are read here, once. A level changed later
  // reaches a source when some method next sets its volume.
  bgSource = AddSource(musicLevel, false);
  bonusSource = AddSource(effectsLevel, false);
  metersSource = AddSource(effectsLevel, false);
  // Starts silent and looping; badguysVolumeControl fades it between 0 and 1 with no mix level on
  // top.
  badguysSource = AddSource(0, true);
  speechSource = AddSource(speechLevel, false);
  windSource = AddSource(effectsLevel, true);
  gameSoundsSources.clear();
  for (int i = 0; i < gameSourcesNumber; ++i) gameSoundsSources.emplace_back(AddSource(effectsLevel, false));
  firetruckSirenSource = AddSource(effectsLevel, true);
  if (firetruckSiren) firetruckSirenSource->SetClip(firetruckSiren);
  // -1 means "not shuffled yet". The array's own initial zeros would count as a valid position,
  // and the first pass would then run in the order the clips were listed.
  speechIndexes.fill(-1);
  RebuildReporterPart(nextSpeechFirstPart, speechReporterFirstPart);
  RebuildReporterPart(nextSpeechSecondPart, speechReporterSecondPart);
}

void TorvaneSounds::OnDestroy() {
  KVX::Core::Asserts::Assert(instance.Get() == this, "a TorvaneSounds that is not the instance");
  // Tested again after the assertion, so that an object which isn't the registered one can't clear
  // the pointer to the one that is.
  if (instance.Get() == this) instance = nullptr;
}

// ---- announcer ----

std::vector<TorvaneSounds::Clip>* TorvaneSounds::SpeechClips(Speech kind) {
  // Indexed by the value of Speech, so the order must match the enum. A new announcer kind needs
  // its entry here, a higher kAnnouncerKinds and a place before the two reporter values, which lie
  // past the end of the table.
  static constexpr std::array<std::vector<Clip> TorvaneSounds::*, kAnnouncerKinds> kClips{
      &TorvaneSounds::speechInitial,
      &TorvaneSounds::speechTank,
      &TorvaneSounds::speechBigfoot,
      &TorvaneSounds::speechBolt,
      &TorvaneSounds::speechCheckpoint,
      &TorvaneSounds::speechTruckTurbo,
      &TorvaneSounds::speechCollision,
      &TorvaneSounds::speechTimeEnded,
      &TorvaneSounds::speechBadGuy,
      &TorvaneSounds::speechHurry,
      &TorvaneSounds::speechBoom,
      &TorvaneSounds::speechPoliceEnter,
      &TorvaneSounds::speechHelicopterEnter,
      &TorvaneSounds::speechPlaneEnter,
      &TorvaneSounds::speechUFOEnter,
      &TorvaneSounds::speechFiretruckEnter,
  };
  const auto index = static_cast<size_t>(kind);
  // The reporter values 16 and 17 give null. A negative value would turn into a huge size_t and
  // fail the same test.
  return index < kClips.size() ? &(this->*kClips[index]) : nullptr;
}

TorvaneSounds::Clip TorvaneSounds::NextSpeechClip(Speech kind) {
  std::vector<Clip>* clips = SpeechClips(kind);
  // Has to come before speechIndexes is indexed: that array has 16 entries too, and a null list is
  // what marks a kind outside it.
  if (!clips || clips->empty() || !speechSource) return nullptr;
  int& index = speechIndexes[static_cast<size_t>(kind)];
  // True on the first use, and also if the list has become shorter than the stored position since
  // the last call.
  if (index < 0 || index >= static_cast<int>(clips->size())) {
    TorvaneUtils::Shuffle(*clips);
    index = 0;
  }
  Clip clip = (*clips)[static_cast<size_t>(index)];
  speechSource->SetClip(clip);
  // Reshuffles as soon as the last clip is taken. With 3 clips the index goes 0, 1, 2, and the
  // third call leaves a new order with index 0. A new order may begin with the clip just played.
  // The shuffle works on the public list itself, not on a copy.
  if (++index >= static_cast<int>(clips->size())) {
    TorvaneUtils::Shuffle(*clips);
    index = 0;
  }
  return clip;
}

void TorvaneSounds::PlaySpeechSource() {
  // At the volume the source has: a reporter's fade that runs goes on over the next line.
  if (speechSource) PlayThroughLayer(speechSource.Get());
}

void TorvaneSounds::PlaySpeech(Speech kind) {
  if (!speechSource) return;
  // A line asked for while another plays is dropped, not queued.
  if (speechSource->IsPlaying() && kind != Speech::HelicopterEnter) return;
  switch (kind) {
    case Speech::HelicopterEnter: {
      // Cut before NextSpeechClip puts a new clip on the same source.
      StopThroughLayer(speechSource.Get());
      const Clip clip = NextSpeechClip(kind);
      if (!clip) return;
      // A second arrival replaces the pending commentary, so two reporter routines don't compete
      // for the speech source. The wait covers the delay and the line: a line of 4 s starts at 3 s
      // and ends at 7 s, which is when the reporter begins.
      StopRoutine(kReporterRoutine);
      StartRoutine(PlayReporterSpeech(static_cast<float>(clip->Length()) + kHelicopterSpeechDelay), kReporterRoutine);
      // The engine's own delayed play, past the sound layer: the switch still decides whether it is heard.
      if (const TorvaneSoundsManager* layer = TorvaneSoundsManager::Instance()) speechSource->SetMute(!layer->soundsOn);
      speechSource->PlayDelayed(kHelicopterSpeechDelay);
      return;
    }
    // These kinds have no list of their own; they play the clip that is already on the speech
    // source.
    case Speech::ReporterFirtstPart:
    case Speech::ReporterSecondPart: PlaySpeechSource(); return;
    default:
      if (NextSpeechClip(kind)) PlaySpeechSource();
      return;
  }
}

void TorvaneSounds::StopSpeech() {
  // Stopped first, since a routine still waiting would otherwise start its next part after the
  // silence.
  StopRoutine(kReporterRoutine);
  StopThroughLayer(speechSource.Get());
  StopWind();
}

void TorvaneSounds::RemoveHelicopter() {
  StopRoutine(kReporterRoutine);
  StopWind();
}

// ---- reporter ----

void TorvaneSounds::RebuildReporterPart(ReporterPart& part, const std::vector<LocalListWrapper>& groups) {
  part.groups.clear();
  for (const LocalListWrapper& group : groups) {
    // A copy, because TakeReporterClip erases clips as it uses them and the configured lists must
    // stay whole for the next rebuild. A group left empty once its nulls are gone still keeps its
    // turn in the rotation.
    std::vector<Clip> clips = group.speechList;
    std::erase(clips, nullptr);
    TorvaneUtils::Shuffle(clips);
    part.groups.push_back(std::move(clips));
  }
  part.cursor = 0;
}

TorvaneSounds::Clip TorvaneSounds::TakeReporterClip(ReporterPart& part, const std::vector<LocalListWrapper>& groups) {
  // The groups take turns, one clip each. With groups of 2 and 1 clips the order is group 0, 1, 0;
  // the fourth call finds group 1 used up, refills every group and starts again at group 0. Clips
  // left in the other groups at that moment go back into the shuffle.
  if (part.cursor < 0 || part.cursor >= static_cast<int>(part.groups.size()) ||
      part.groups[static_cast<size_t>(part.cursor)].empty()) {
    RebuildReporterPart(part, groups);
  }
  if (part.groups.empty()) return nullptr;
  std::vector<Clip>& group = part.groups[static_cast<size_t>(part.cursor)];
  // Moves on before the empty test, so a group without clips costs one call that returns null and
  // the next call tries the following group.
  part.cursor = (part.cursor + 1) % static_cast<int>(part.groups.size());
  if (group.empty()) return nullptr;
  Clip clip = group.front();
  group.erase(group.begin());
  return clip;
}

Routine TorvaneSounds::PlayReporterSpeech(float delay) {
  co_await engine::Seconds(delay);
  // The wait was worked out from the helicopter's line; whatever the shared source still plays by
  // now is cut.
  StopThroughLayer(speechSource.Get());
  StartWind();
  const Clip first = TakeReporterClip(nextSpeechFirstPart, speechReporterFirstPart);
  if (!first || !speechSource) {
    StopWind();
    co_return;
  }
  speechSource->SetClip(first);
  PlaySpeechSource();
  // The second part is timed by the first clip's length, not by asking the source whether it has
  // finished.
  co_await engine::Seconds(static_cast<float>(first->Length()));

  StopThroughLayer(speechSource.Get());
  const Clip second = TakeReporterClip(nextSpeechSecondPart, speechReporterSecondPart);
  float windLeft = 0;
  if (second && speechSource) {
    speechSource->SetClip(second);
    PlaySpeechSource();
    windLeft = static_cast<float>(second->Length());
  }
  // This routine ends while the second part is still playing. The rest of the wait runs under a
  // name of its own, so stopping the reporter routine doesn't cancel it. Without a second clip the
  // delay is 0.
  StartRoutine(StopWindAfter(windLeft), "StopWindAfter");
}

Routine TorvaneSounds::StopWindAfter(float delay) {
  co_await engine::Seconds(delay);
  // Brings the music back up unless a fade is already running, which is then left to finish.
  if (!musicFade.active) StartMusicFade(false);
  StopWind();
}

Routine TorvaneSounds::FadeOutReporterSpeech() {
  // Each frame takes off a share equal to its length in seconds: a frame of 0.02 s leaves 98 % of
  // the volume. Falling from full to a tenth therefore takes about 2.3 s, whatever the frame rate.
  // The clamp keeps a frame longer than 1 s from making the volume negative. The limit is scaled
  // by speechLevel because the source's volume is.
  while (speechSource && speechSource->Volume() > kReporterSilentVolume * speechLevel) {
    const float frame = Time().Delta();
    speechSource->SetVolume(speechSource->Volume() * (1 - std::clamp(frame, 0.0f, 1.0f)));
    co_await engine::NextFrame();
  }
  // The reporter routine lives on during the fade and may start its second part at the lowered
  // volume; from here on it can't start another.
  StopRoutine(kReporterRoutine);
  if (!musicFade.active) StartMusicFade(false);
  StopWind();
  if (speechSource) {
    // Stopped before the volume is restored, so the tail of the line doesn't jump back to full.
    // The reset is needed because PlaySpeechSource plays at whatever volume the source has.
    speechSource->Stop();
    speechSource->SetVolume(speechLevel);
  }
}

// ---- music ----

float TorvaneSounds::MusicVolumeNow() const {
  // Guards the division: at a mix level of 0 the logical volume can't be recovered from the
  // source.
  if (!bgSource || musicLevel <= 0) return 0;
  return bgSource->Volume() / musicLevel;
}

void TorvaneSounds::SetMusicVolume(float volume) {
  if (bgSource) bgSource->SetVolume(volume * musicLevel);
}

void TorvaneSounds::PlayInGameMusic() {
  TorvaneSoundsManager* layer = TorvaneSoundsManager::Instance();
  if (layer) {
    // The old music is stopped and forgotten before the clip test below, so without an in-game
    // clip the call ends in silence.
    layer->StopMusicSource();
    layer->musicClip = nullptr;
  }
  Send("StopAllSources", {}, true);
  if (!bgSource || !ingameMusic) return;
  HoldClip(*bgSource, ingameMusic);
  bgSource->SetLoop(true);
  bgSource->SetMute(false);
  // With no layer the source plays at the volume it already has; with one, the level is passed
  // along.
  if (!layer) {
    bgSource->Play();
    return;
  }
  layer->musicClip = ingameMusic;
  layer->PlayMusicSource(bgSource.Get(), musicLevel);
}

bool TorvaneSounds::IsInGameMusicPlaying() const { return bgSource && bgSource->IsPlaying(); }

void TorvaneSounds::StopIngameMusic() {
  if (TorvaneSoundsManager* layer = TorvaneSoundsManager::Instance()) {
    layer->StopMusicSource();
  } else if (bgSource) {
    bgSource->Stop();
  }
}

void TorvaneSounds::ResetIngameMusic() {
  // Both fades end before the volumes are set, or the next OnFrame would write a fade's value over
  // them.
  musicFade.active = false;
  badGuysFade.active = false;
  // A run that ended under the helicopter would otherwise leave the next run's one-shots at half volume.
  isMusicDownActive = false;
  SetMusicVolume(1);
  if (badguysSource) badguysSource->SetVolume(0);
  StopThroughLayer(badguysSource.Get());
  StopIngameMusic();
}

void TorvaneSounds::StartMusicFade(bool down) {
  // Changes when the fade starts, not when it ends, so one-shots started during the fade already
  // use the new volume.
  isMusicDownActive = down;
  // Starts from the present volume to avoid a jump. The rate is fixed, so the time depends on the
  // distance: from 0.4 down to 0.1 takes 0.5 s.
  musicFade = {true, GetWorld().Time().Time(), MusicVolumeNow(), down ? kMusicDownVolume : 1.0f};
}

void TorvaneSounds::StartReduceMusicVolume() {
  if (!musicFade.active) StartMusicFade(true);
}

void TorvaneSounds::StopReduceMusicVolume() {
  if (!musicFade.active) StartMusicFade(false);
}

void TorvaneSounds::badguysVolumeControl(bool down) {
  if (!badguysSource) return;
  // Unlike the music's fades, a new request replaces a running one and turns round from the volume
  // reached so far.
  badGuysFade = {true, GetWorld().Time().Time(), badguysSource->Volume(), down ? 0.0f : 1.0f};
}

bool TorvaneSounds::StepFade(Fade& fade, AudioSource& source, float level) {
  const float current = level > 0 ? source.Volume() / level : 0;
  const bool down = fade.startVolume > fade.finalVolume;
  // Tests the volume left by the previous frame, so a step may overshoot and be corrected one
  // frame later. Fading from 1 to 0.1, a frame at 1.6 s writes 0.04, and the next one finds it
  // below 0.1, sets exactly 0.1 and ends the fade. Equal start and final volumes count as upward
  // and end at the first step.
  if (down ? current <= fade.finalVolume : current >= fade.finalVolume) {
    source.SetVolume(fade.finalVolume * level);
    fade.active = false;
    return true;
  }
  const float elapsed = static_cast<float>(GetWorld().Time().Time() - fade.startTime);
  // Computed from the start time rather than added up per frame, so uneven frames don't build up
  // an error.
  const float volume = down ? fade.startVolume - kFadeRate * elapsed : fade.startVolume + kFadeRate * elapsed;
  source.SetVolume(volume * level);
  return false;
}

void TorvaneSounds::SetPlayerEngineVolume(float volume) {
  // A car exchange destroys the old car's sounds: look them up again on the car now tagged "Player".
  if (!playerEngineSound) {
    engine::Node* player = GetWorld().FindWithTag(kPlayerTag);
    if (!player) return;
    playerEngineSound = player->GetInChildren<PlayerSounds>();
  }
  // Can still be null when the tagged node has no PlayerSounds; the search is then repeated on the
  // next call.
  if (PlayerSounds* sounds = playerEngineSound.Get()) sounds->UpdatePlayerEngineVolume(volume);
}

void TorvaneSounds::OnFrame() {
  if (audio_game_state::MasterPaused()) return;
  if (musicFade.active && bgSource) {
    StepFade(musicFade, *bgSource, musicLevel);
    // While a music fade runs, the car's engine follows the same logical volume, without
    // musicLevel.
    SetPlayerEngineVolume(MusicVolumeNow());
  }
  if (badGuysFade.active && badguysSource) {
    const bool down = badGuysFade.startVolume > badGuysFade.finalVolume;
    // The source is stopped just when a fade-out arrives; after a fade-in it has to go on playing.
    if (StepFade(badGuysFade, *badguysSource, 1) && down) StopThroughLayer(badguysSource.Get());
  }
}

void TorvaneSounds::CheckForMusicDownVolume(AudioSource* source, float level) const {
  // Applies to the source it is given, at the moment of the call: with a level of 0.8 that is 0.4
  // while the music is down. Sounds already playing keep their volume.
  if (source) source->SetVolume((isMusicDownActive ? kOneShotDownVolume : 1.0f) * level);
}

// ---- one-shots, pick-ups and loops ----

void TorvaneSounds::PlayPooled(const Clip& clip) {
  if (!clip) return;
  AudioSource* source = FirstFreeSource(gameSoundsSources);
  // With no free source the sound is dropped, so nothing that plays is cut short.
  if (!source) return;
  source->SetClip(clip);
  // Set on every play, because a pooled source keeps the volume of its last use.
  CheckForMusicDownVolume(source);
  PlayThroughLayer(source);
}

void TorvaneSounds::PlayGeneralGameSound(GeneralGameSounds kind) {
  // Indexed by the value of GeneralGameSounds, so the order must match the enum. If the count grew
  // without a new entry, the last slot would hold a null member pointer that passes the range
  // test.
  static constexpr std::array<Clip TorvaneSounds::*, kGeneralGameSoundCount> kClips{
      &TorvaneSounds::ramp,
      &TorvaneSounds::startBigfoot,
      &TorvaneSounds::startTank,
      &TorvaneSounds::tankCannon,
      &TorvaneSounds::landing,
      &TorvaneSounds::landingTank,
      &TorvaneSounds::backToCar,
      &TorvaneSounds::jingleTv,
      &TorvaneSounds::moneyOnAir,
      &TorvaneSounds::ufoTractorBeam,
      &TorvaneSounds::planeGun,
      &TorvaneSounds::woodHit,
      &TorvaneSounds::missionCompleted,
  };
  const auto index = static_cast<size_t>(kind);
  if (index < kClips.size()) PlayPooled(this->*kClips[index]);
}

void TorvaneSounds::PlayBonusCollected(ObjectType type) {
  switch (type) {
    case ObjectType::BonusMoney: return PlayPooled(bonusMoney);
    case ObjectType::BonusMagnet: return PlayPooled(bonusMagnet);
    case ObjectType::BonusShield: return PlayPooled(bonusShield);
    case ObjectType::BonusMoneyBig: return PlayPooled(bonusBigMoney);
    default: return;
  }
}

void TorvaneSounds::PlayTurboBonusCollected(int count) {
  // The count starts at 1: with three clips, 3 plays index 2, while 0 and 4 are ignored.
  if (count < 1 || count > static_cast<int>(bonusTurbo.size()) || !bonusSource) return;
  const Clip& clip = bonusTurbo[static_cast<size_t>(count - 1)];
  if (!clip) return;
  // Bolts share one source outside the pool, so a full pool doesn't silence them and a quick
  // second bolt takes over from the first.
  bonusSource->SetClip(clip);
  CheckForMusicDownVolume(bonusSource.Get());
  PlayThroughLayer(bonusSource.Get());
}

void TorvaneSounds::PlayMetersOk() {
  if (!metersSource || !metersOk) return;
  metersSource->SetClip(metersOk);
  // Plays at the volume given in OnCreate; it isn't halved while the music is down.
  PlayThroughLayer(metersSource.Get());
}

void TorvaneSounds::StartWind() {
  if (!windSource || !wind) return;
  // The source loops, so the wind blows until StopWind is called.
  HoldClip(*windSource, wind);
  PlayThroughLayer(windSource.Get());
}

void TorvaneSounds::StopWind() { StopThroughLayer(windSource.Get()); }

// The siren's clip was put on its source in OnCreate; a clip assigned to the field afterwards
// isn't picked up here.
void TorvaneSounds::StartFiretruckSounds() { PlayThroughLayer(firetruckSirenSource.Get()); }

void TorvaneSounds::StopFiretruckSounds() { StopThroughLayer(firetruckSirenSource.Get()); }
