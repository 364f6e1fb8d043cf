/*
 * Compares the car's distance with two marks on the run, the end of the current stage and the next
 * redraw inside it, and picks a new ambient when one is passed. Both marks are total distances
 * from the start, not remaining lengths, and a negative mark is switched off. The frame step feeds
 * the distance in only on the in-game page, and each pick ends in a "ChangeAmbient" message to the
 * track object. Whoever receives it can also read the pick back through `CurrentAmbient`, which
 * works from the same two indices.
 */
#include "game/run/player/ambient_controller.h"

#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_sounds.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/player/player_kinematics.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/shell/page_names.h"

TORVANE_REGISTER(AmbientController);

using engine::Name;

void AmbientController::StageConfiguration::Describe(engine::TypeInfo<StageConfiguration>& type) {
  type.Field("ambientIdList", &StageConfiguration::ambientIdList)
      .Field("minDurationInMeters", &StageConfiguration::minDurationInMeters)
      .Field("maxDurationInMeters", &StageConfiguration::maxDurationInMeters)
      .Field("minSingleAmbientDurationInMeters", &StageConfiguration::minSingleAmbientDurationInMeters)
      .Field("maxSingleAmbientDurationInMeters", &StageConfiguration::maxSingleAmbientDurationInMeters);
}

void AmbientController::Describe(engine::TypeInfo<AmbientController>& type) {
  type.Field("ingameMusic", &AmbientController::ingameMusic)
      .Field("ambientConfigurationList", &AmbientController::ambientConfigurationList)
      .Handler("OnStartGame", &AmbientController::OnStartGame)
      .Handler("OnChangePlayerCar", &AmbientController::OnChangePlayerCar)
      .Handler("OnReset", &AmbientController::OnReset)
      .Handler("OnGameover", &AmbientController::OnGameover);
}

// Null when the index is outside the list, which also covers an empty list, so callers test the
// pointer and not the list.
const AmbientController::StageConfiguration* AmbientController::Stage() const {
  if (currentConfigurationIndex < 0 || currentConfigurationIndex >= static_cast<int>(ambientConfigurationList.size())) {
    return nullptr;
  }
  return &ambientConfigurationList[static_cast<size_t>(currentConfigurationIndex)];
}

// Falls back to BEACH when there is no stage or the stage lists no ambients, so there is a value
// to send in either case.
AmbientController::AmbientName AmbientController::CurrentAmbient() const {
  const StageConfiguration* stage = Stage();
  if (!stage || currentAmbientIndex < 0 || currentAmbientIndex >= static_cast<int>(stage->ambientIdList.size())) {
    return AmbientName::BEACH;
  }
  return stage->ambientIdList[static_cast<size_t>(currentAmbientIndex)];
}

// A -1 in either bound turns off redraws within the stage; both have to be set to turn them on.
bool AmbientController::HasSingleBounds(const StageConfiguration& stage) const {
  return stage.minSingleAmbientDurationInMeters != -1 && stage.maxSingleAmbientDurationInMeters != -1;
}

float AmbientController::DrawStageLength(const StageConfiguration& stage) {
  return GetWorld().GetRandom().Range(stage.minDurationInMeters, stage.maxDurationInMeters);
}

float AmbientController::DrawSingleLength(const StageConfiguration& stage) {
  return GetWorld().GetRandom().Range(stage.minSingleAmbientDurationInMeters, stage.maxSingleAmbientDurationInMeters);
}

void AmbientController::OnCreate() {
  engine::World& world = GetWorld();
  if (engine::Node* player = world.FindWithTag(Name("Player"))) playerKinematics = player->Get<PlayerKinematics>();
  if (engine::Node* managers = world.FindWithTag(Name("GameplayManagers"))) {
    gameplayManager = managers->Get<TorvaneGameplay>();
  }
  trackGO = world.Find("Track");
  // Without an object named "Track" the messages go to this component's own node.
  if (!trackGO) trackGO = GetNode();
  currentConfigurationIndex = currentAmbientIndex = 0;
  nextSingleAmbientLength = -1;
  if (const StageConfiguration* stage = Stage()) {
    // At the start of the road the drawn length is itself the mark, since distance counts from
    // zero.
    currentAmbientLength = DrawStageLength(*stage);
    if (HasSingleBounds(*stage)) nextSingleAmbientLength = DrawSingleLength(*stage);
  } else {
    engine::Log::Warning("AmbientController: no stages on {}", GetNode()->Path());
  }
  // The clip is handed over only when one is set, so an empty field leaves the sounds' present
  // music in place.
  if (TorvaneSounds* sounds = TorvaneSounds::Instance(); sounds && ingameMusic) sounds->ingameMusic = ingameMusic;
}

void AmbientController::OnStartGame() {
  // A run opens on the first ambient of the first stage; random picks begin with the first change.
  currentConfigurationIndex = currentAmbientIndex = 0;
  const StageConfiguration* stage = Stage();
  // With no stages the mark is -1, which `Advance` never treats as reached.
  currentAmbientLength = stage ? DrawStageLength(*stage) : -1;
  nextSingleAmbientLength = -1;
}

// The reference becomes null when no player is tagged; `OnFrame` then repeats the lookup until a
// car is found.
void AmbientController::OnChangePlayerCar() {
  engine::Node* player = GetWorld().FindWithTag(Name("Player"));
  playerKinematics = player ? player->Get<PlayerKinematics>() : nullptr;
}

void AmbientController::OnFrame() {
  const UIManager* ui = UIManager::Get();
  if (!ui || ui->ActivePageName() != kIngamePage) return;
  if (!playerKinematics) OnChangePlayerCar();
  if (const PlayerKinematics* car = playerKinematics.Get()) Advance(car->Distance());
}

// Makes at most one change a call. The stage's end is tested first, so when both marks are passed
// together the stage changes and the redraw is not run on the old stage.
void AmbientController::Advance(float d) {
  if (currentAmbientLength > 0 && d > currentAmbientLength) {
    NextStage();
  } else if (nextSingleAmbientLength > 0 && d > nextSingleAmbientLength) {
    NextAmbientInStage();
  }
}

void AmbientController::NextStage() {
  if (ambientConfigurationList.empty()) return;
  // Wraps to the first stage after the last: with three stages, index 2 goes to 0.
  currentConfigurationIndex = (currentConfigurationIndex + 1) % static_cast<int>(ambientConfigurationList.size());
  const StageConfiguration& stage = *Stage();
  const int count = static_cast<int>(stage.ambientIdList.size());
  // The draw does not exclude the ambient in use, so the same one may come up again and is still
  // sent.
  currentAmbientIndex = count > 0 ? GetWorld().GetRandom().Range(0, count) : 0;
  if (HasSingleBounds(stage)) {
    nextSingleAmbientLength += DrawSingleLength(stage);
  } else {
    nextSingleAmbientLength = -1;
  }
  const float length = DrawStageLength(stage);
  if (length > 0) {
    // The length is added to the old mark, not to the distance driven, so a late frame does not
    // shift later stages: a mark of 1000 passed at 1004 with a drawn 500 gives 1500.
    currentAmbientLength += length;
  } else {
    currentAmbientLength = -1;  // the stage lasts for the rest of the run
  }
  SendChangeAmbient();
}

void AmbientController::NextAmbientInStage() {
  // The redraw stays inside the current stage and leaves the stage's own end mark alone.
  const StageConfiguration* stage = Stage();
  if (!stage) return;
  const int count = static_cast<int>(stage->ambientIdList.size());
  currentAmbientIndex = count > 0 ? GetWorld().GetRandom().Range(0, count) : 0;
  nextSingleAmbientLength += DrawSingleLength(*stage);
  SendChangeAmbient();
}

void AmbientController::SendChangeAmbient() {
  if (engine::Node* track = trackGO.Get()) track->Send(Name("ChangeAmbient"), CurrentAmbient(), true);
}
