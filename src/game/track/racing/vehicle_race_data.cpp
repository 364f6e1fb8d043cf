/*
 * Keeps one vehicle's lap clocks, finish-line count and rank. Each frame adds time to the pre-race
 * clock or to the open lap, checkline messages go to the racing manager together with the crossing
 * counter, and next-lap messages close a lap. Late in the frame the vehicle counts the rivals
 * ahead of it, and lap and rank changes are sent to its node.
 */
#include "game/track/racing/vehicle_race_data.h"

#include "engine/scene/frame_time.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/time_manager.h"
#include "game/core/time_source.h"
#include "game/track/racing/racing_manager.h"
#include "game/track/racing/track.h"
#include "game/track/racing/vehicle_track_data.h"

TORVANE_REGISTER(VehicleRaceData);

void VehicleRaceData::Describe(engine::TypeInfo<VehicleRaceData>& type) {
  type.Handler("OnCheckline", &VehicleRaceData::OnCheckline).Handler("OnNextLap", &VehicleRaceData::OnNextLap);
}

float VehicleRaceData::TimeDelta() const {
  if (const TimeManager* time = TimeManager::Instance()) {
    if (time->MasterSource()) return time->MasterSource()->DeltaTime();
  }
  return Time().Delta();
}

void VehicleRaceData::ResetRace() {
  trackData = GetNode()->Get<VehicleTrackData>();
  flCounter = 0;
  position = 1;
  lap = 0;
  beforeRaceStartTime = lastLapTime = currLapTime = totalTime = 0;
  raceStarted = raceEnded = false;
  const RacingManager* race = RacingManager::Instance();
  const int half = race ? race->laps / 2 : 0;
  // Integer halving applies: 5 laps give half 2 and the bounds 1 and 4. Without a race, half is 0.
  boxLap = GetWorld().GetRandom().Range(half - 1, half + 2);
}

float VehicleRaceData::RaceTrackPosition() const {
  const VehicleTrackData* data = trackData.Get();
  // Covers calls made before ResetRace has stored the component.
  if (!data) data = GetNode()->Get<VehicleTrackData>();
  const RacingManager* race = RacingManager::Instance();
  const float length = race && race->track ? race->track->Length() : 0;
  // Starting at minus one lap keeps the value continuous over the line: on a length of 1000,
  // position 950 with counter 0 is -50, and position 10 with counter 1 is 10.
  return static_cast<float>(flCounter - 1) * length + (data ? data->TrackPosition() : 0);
}

void VehicleRaceData::OnFrame() {
  if (raceEnded) return;
  (raceStarted ? currLapTime : beforeRaceStartTime) += TimeDelta();
}

void VehicleRaceData::OnCheckline(ChecklinesManager::Message message) {
  const RacingManager* race = RacingManager::Instance();
  if (!race || !message.checkline) return;
  race->CheckFinishLine(*this, *message.checkline, message.front, flCounter);
}

void VehicleRaceData::OnNextLap(int numLaps) {
  if (raceEnded) return;
  // The first call opens lap 1 rather than finishing one; earlier frames went to the pre-race
  // clock unless the race was already marked as started.
  if (lap == 0) raceStarted = true;
  lastLapTime = currLapTime;
  currLapTime = 0;
  totalTime += lastLapTime;
  ++lap;
  // `lap` counts laps begun, so a race of 3 laps ends on the fourth call, when lap becomes 4.
  raceEnded = numLaps < lap;
  GetNode()->Send("OnRaceLapChanged", this);
}

void VehicleRaceData::UpdatePosition() {
  const RacingManager* race = RacingManager::Instance();
  if (!race) return;
  const int old = position;
  const float mine = RaceTrackPosition();
  const float myTime = beforeRaceStartTime + totalTime + currLapTime;
  position = 1;
  for (const auto& entry : race->vehicles) {
    const VehicleRaceData* other = entry.Get();
    if (!other || other == this) continue;
    // A finished vehicle is outranked only by finished ones with a smaller total time, pre-race
    // time included. A running one is compared by distance with all others.
    const bool ahead =
        raceEnded ? other->raceEnded && other->beforeRaceStartTime + other->totalTime + other->currLapTime < myTime
                  : other->RaceTrackPosition() >= mine;
    if (ahead) ++position;
  }
  if (position != old) GetNode()->Send("OnRacePosChanged", this);
}

void VehicleRaceData::ForceRaceEnd(const VehicleRaceData& reference) {
  if (raceEnded) return;
  lastLapTime = 0;
  // RaceTime adds the open lap to totalTime, so it is cleared to keep it out of the estimate.
  currLapTime = 0;
  const RacingManager* race = RacingManager::Instance();
  const float t = reference.RaceTime();
  const float distance = race && race->track ? race->track->Length() * static_cast<float>(race->laps) : 0;
  // With t 100, a distance of 3000 and 2400 covered, the result is 100 + 100 * 600 / 3000 = 120.
  totalTime = distance > 0 ? t + t * (distance - RaceTrackPosition()) / distance : t;
  raceEnded = true;
}
