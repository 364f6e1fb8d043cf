#pragma once

namespace app {

/// Shows the driver the run as a player sees it: `runState`, `location`, `car`, `distance` (world units driven),
/// `speed` (km/h), `lane` (0 leftmost to 4), `timeLeft` (seconds), `checkpoints` (passed in this run) and
/// `runCoins`. Without a run manager they read none, -1 or 0.
void AddRunDriverFields();

}  // namespace app
