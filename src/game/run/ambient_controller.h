#pragma once

#include "engine/scene/component.h"
#include "game/track/road/ambient_name.h"

#include <vector>

/// Decides along the run which ambient the road streamer builds next, by distance driven, and tells the streamer
/// with "ChangeAmbient". It sits on the object "Track", before the streamer.
///
/// TODO: the description for scenes, the stage and single-ambient lengths drawn by distance, "OnStartGame",
/// "OnChangePlayerCar", the run music; only what the streamer reads is here.
class AmbientController : public engine::Component {
  TORVANE_COMPONENT(AmbientController, engine::Component)

 public:
  using AmbientName = torvane::AmbientName;

  struct StageConfiguration {
    std::vector<AmbientName> ambientIdList;
    float minDurationInMeters = 0;
    float maxDurationInMeters = 0;
    float minSingleAmbientDurationInMeters = -1;
    float maxSingleAmbientDurationInMeters = -1;
  };

  /// The ambient the current stage is in; the streamer reads it at the start of a run.
  AmbientName CurrentAmbient() const {
    if (currentConfiguration < 0 || currentConfiguration >= static_cast<int>(ambientConfigurationList.size())) {
      return AmbientName::BEACH;
    }
    const auto& ids = ambientConfigurationList[currentConfiguration].ambientIdList;
    if (currentAmbientIndex < 0 || currentAmbientIndex >= static_cast<int>(ids.size())) return AmbientName::BEACH;
    return ids[currentAmbientIndex];
  }

  std::vector<StageConfiguration> ambientConfigurationList;

 protected:
  int currentConfiguration = 0;
  int currentAmbientIndex = 0;
};
