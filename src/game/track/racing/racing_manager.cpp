/*
 * Gives the race a single access point, passes messages on to its vehicles and turns crossings of
 * the finish line into new laps. The crossing count belongs to the caller and is changed in place,
 * while the lap itself is only read here and advanced by message.
 */
#include "game/track/racing/racing_manager.h"

#include "engine/scene/node.h"
#include "game/core/asserts.h"
#include "game/track/racing/checkline.h"
#include "game/track/racing/track.h"
#include "game/track/racing/vehicle_race_data.h"

#include <algorithm>

TORVANE_REGISTER(RacingManager);

void RacingManager::Describe(engine::TypeInfo<RacingManager>& type) {
  type.Field("laps", &RacingManager::laps)
      .Field("finishChecklines", &RacingManager::finishChecklines)
      .Field("vehicles", &RacingManager::vehicles)
      .Field("track", &RacingManager::track);
}

void RacingManager::OnCreate() {
  KVX::Core::Asserts::Assert(!instance, "a second racing manager");
  instance = this;
}

void RacingManager::OnDestroy() {
  KVX::Core::Asserts::Assert(instance == this, "a racing manager that is not the registered one");
  // Only the registered manager clears the reference, so the end of another one leaves it in
  // place.
  if (instance == this) instance = nullptr;
}

void RacingManager::SendMessageToVehicles(engine::Name message) const { SendMessageToVehicles(message, {}, true); }

void RacingManager::SendMessageToVehicles(engine::Name message, const engine::Arg& value) const {
  SendMessageToVehicles(message, value, true);
}

void RacingManager::SendMessageToVehicles(engine::Name message, const engine::Arg& value, bool requireReceiver) const {
  // Walks a copy, so a receiver may reorder or change the list while the message is going round.
  // Vehicles that no longer exist are skipped.
  for (const auto& vehicle : std::vector<engine::Ref<VehicleRaceData>>(vehicles)) {
    if (vehicle) vehicle->GetNode()->Send(message, value, requireReceiver);
  }
}

void RacingManager::CheckFinishLine(VehicleRaceData& vehicle, const Checkline& line, bool front,
                                    int& finishLineCounter) const {
  const bool isFinish = std::any_of(finishChecklines.begin(), finishChecklines.end(),
                                    [&line](const engine::Ref<Checkline>& finish) { return finish == &line; });
  if (!isFinish) return;
  if (front) {
    finishLineCounter = std::max(0, finishLineCounter + 1);
    // Reversing over the line and returning earns nothing: on lap 1 with a count of 1, going back
    // gives 0 and forward gives 1 again, which is not above 1. The next forward crossing gives 2
    // and sends the message, with the total number of laps as its argument.
    if (finishLineCounter > vehicle.Lap()) vehicle.GetNode()->Send("OnNextLap", engine::Arg(laps), true);
  } else {
    finishLineCounter = std::max(0, finishLineCounter - 1);
  }
}
