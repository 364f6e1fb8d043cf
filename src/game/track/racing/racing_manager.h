#pragma once

#include "engine/scene/arg.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <vector>

class Checkline;
class Track;
class VehicleRaceData;

/// The race: its laps, the lines that count as start and finish, its competitors in ranking order and its circuit.
class RacingManager : public engine::Component {
  TORVANE_COMPONENT(RacingManager, engine::Component)

 public:
  static void Describe(engine::TypeInfo<RacingManager>& type);
  static RacingManager* Instance() { return instance.Get(); }

  void OnCreate();
  void OnDestroy();

  /// To every competitor's object, in list order.
  void SendMessageToVehicles(engine::Name message) const;
  void SendMessageToVehicles(engine::Name message, const engine::Arg& value) const;
  void SendMessageToVehicles(engine::Name message, const engine::Arg& value, bool requireReceiver) const;
  /// Counts a crossing of a finish line: forward adds one, back takes one away (never below 0); a count above the
  /// vehicle's lap starts its next lap.
  void CheckFinishLine(VehicleRaceData& vehicle, const Checkline& line, bool front, int& finishLineCounter) const;

  int laps = 3;
  std::vector<engine::Ref<Checkline>> finishChecklines;
  std::vector<engine::Ref<VehicleRaceData>> vehicles;
  engine::Ref<Track> track;

 private:
  inline static engine::Ref<RacingManager> instance;
};
