#pragma once

namespace app {

/// Shows the driver the traffic around the car, as a player sees it on the road:
/// - `carAheadLane`: the lane of the nearest traffic car ahead (within 120), `carBesideLane`: the lane of a traffic
///   car alongside in a neighbouring lane; -1 when there is none;
/// - `hit` (the car is slowed by a hit), `frontSparks`, `sideSparks` (hit effects showing), `wrecks` (exploded
///   opponents on the road), `oncoming` (traffic cars driving toward the car), `oncomingAhead` (units to the nearest,
///   -1), `slipstream` (drafting behind a car), `combo`;
/// - `truckLane` and `truckType` of the nearest truck ahead (-1, "none"), the lane of the nearest of each kind
///   at least 40 ahead, with time to steer onto it (`normalTruckLane`, `turboTruckLane`, `transformTruckLane`),
///   `jumping` (lifted or in the air) and `rampTruck` (the kind of truck whose ramp lifted it, "none");
/// - `police`, `policeAhead`, `policeBehind` (cars of the current appearance; on the road ahead, behind), `policeGap`
/// (units to the
///   nearest ahead within 120, -1), `policeFiring` (a police car's gun shows the flash of a shot);
/// - `helicopter` (its state, or "none"), `spotLane` (the lane under its lit spot, -1 while dark), `onAir`,
///   `airCoins` (paid by its spot since the helicopter was made);
/// - `roadWorksLane` (the lane closed by road works or the guard rail, -1), `barriers`, `rails` (pieces placed),
///   `barrierAhead` (units to the nearest barrier ahead within 120, -1);
/// - `poolsInUse` (pooled objects handed out and not given back), `poolsGrown` (objects the pools made beyond their
///   filled size);
/// - `watchedRunState`: the run's state, and each read also looks for traffic passing through the player's car;
///   `passThroughs` counts what it found (a car deep inside the car, or in its lane ahead one frame, behind the next).
void AddTrafficDriverFields();

}  // namespace app
