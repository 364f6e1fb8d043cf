#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/track/racing/checkline.h"

class VehicleTrackData;

/// One competitor's race: laps and their times from the master time source, its net finish-line crossings and
/// its rank among the `RacingManager`'s vehicles (1 leads).
///
/// The time manager is optional: without the start-up scene it reads the frame's clock.
class VehicleRaceData : public engine::Component {
  TORVANE_COMPONENT(VehicleRaceData, engine::Component)

 public:
  static void Describe(engine::TypeInfo<VehicleRaceData>& type);

  int Position() const { return position; }
  void Position(int value) { position = value; }
  int Lap() const { return lap; }
  int BoxLap() const { return boxLap; }
  void BoxLap(int value) { boxLap = value; }
  float LastLapTime() const { return lastLapTime; }
  float CurrentLapTime() const { return currLapTime; }
  float RaceTime() const { return totalTime + currLapTime; }
  bool RaceStarted() const { return raceStarted; }
  void RaceStarted(bool value) { raceStarted = value; }
  bool RaceEnded() const { return raceEnded; }
  void RaceEnded(bool value) { raceEnded = value; }
  int FinishLineCounter() const { return flCounter; }
  /// Distance raced from the first crossing of the start line: one track length below the track position before.
  float RaceTrackPosition() const;

  void ResetRace();
  /// Ends the race with the reference's time stretched by the share of the distance still to go.
  void ForceRaceEnd(const VehicleRaceData& reference);

  void OnBegin() { ResetRace(); }
  void OnFrame();
  void OnLateFrame() { UpdatePosition(); }
  void OnCheckline(ChecklinesManager::Message message);
  void OnNextLap(int numLaps);

 private:
  void UpdatePosition();
  float TimeDelta() const;

  engine::Ref<VehicleTrackData> trackData;
  int position = 1;
  int lap = 0;
  int boxLap = 0;
  float beforeRaceStartTime = 0;
  float lastLapTime = 0;
  float currLapTime = 0;
  float totalTime = 0;
  bool raceStarted = false;
  bool raceEnded = false;
  int flCounter = 0;
};
