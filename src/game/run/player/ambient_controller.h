#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/track/road/ambient_name.h"

#include <memory>
#include <vector>

class PlayerKinematics;
class TorvaneGameplay;

/// Decides along the run which ambient the road streamer builds next, by distance driven, and tells the streamer
/// with "ChangeAmbient". Stages follow each other in a cycle, each lasting a drawn length; within a stage with
/// single-ambient bounds the ambient is redrawn by distance. It sits on the object "Track", before the streamer.
///
/// Collaborators (docs/architecture.md, "Collaborators"): may be missing the player's car (it changes during a run
/// and is found by its tag), the run's managers (a road shown on its own, in the scenery's tours) and the sounds
/// (then the ambient's music is not handed over).
class AmbientController : public engine::Component {
  TORVANE_COMPONENT(AmbientController, engine::Component)

 public:
  using AmbientName = torvane::AmbientName;

  struct StageConfiguration {
    TORVANE_RECORD(StageConfiguration)
    static void Describe(engine::TypeInfo<StageConfiguration>& type);
    std::vector<AmbientName> ambientIdList;
    float minDurationInMeters = 0;
    float maxDurationInMeters = 0;
    float minSingleAmbientDurationInMeters = -1;
    float maxSingleAmbientDurationInMeters = -1;
  };

  static void Describe(engine::TypeInfo<AmbientController>& type);

  void OnCreate();
  void OnFrame();
  void OnStartGame();
  void OnChangePlayerCar();
  void OnReset() {}
  void OnGameover() {}

  /// The ambient the current stage is in; the streamer reads it at the start of a run.
  AmbientName CurrentAmbient() const;
  int CurrentConfigurationIndex() const { return currentConfigurationIndex; }
  float CurrentAmbientLength() const { return currentAmbientLength; }
  float NextSingleAmbientLength() const { return nextSingleAmbientLength; }
  /// Runs one frame's decision at distance `d`, whatever page is shown; the frame step calls it in the run.
  void Advance(float d);

  std::shared_ptr<engine::AudioClip> ingameMusic;
  std::vector<StageConfiguration> ambientConfigurationList;

 private:
  void NextStage();
  void NextAmbientInStage();
  float DrawStageLength(const StageConfiguration& stage);
  bool HasSingleBounds(const StageConfiguration& stage) const;
  float DrawSingleLength(const StageConfiguration& stage);
  const StageConfiguration* Stage() const;
  void SendChangeAmbient();

  engine::Ref<TorvaneGameplay> gameplayManager;
  engine::Ref<PlayerKinematics> playerKinematics;
  engine::Ref<engine::Node> trackGO;
  int currentConfigurationIndex = 0;
  int currentAmbientIndex = 0;
  float currentAmbientLength = -1;
  float nextSingleAmbientLength = -1;
};
