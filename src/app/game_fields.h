#pragma once

namespace app {

/// Adds the game's own fields to the driver's: the profile's `coins`, `diamonds`, `xp` and `level`, and the
/// persistent services' `fuel`, `fuelRefillSeconds`, `fuelFreeze`, `sessions`, `sessionOpen`, `configVersion` and
/// `configDownloading`.
/// A service that does not exist yet reads as -1 (or false); the profile reads as -1 until it is loaded.
void AddGameFields();

}  // namespace app
