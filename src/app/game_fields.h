#pragma once

#include <cstdint>
#include <string_view>

namespace app {

/// Adds the game's own fields to the driver's: the profile's `coins`, `diamonds`, `xp` and `level`, and the
/// persistent services' `fuel`, `fuelRefillSeconds`, `fuelFreeze`, `sessions`, `sessionOpen`, `configVersion` and
/// `configDownloading`.
/// A service that does not exist yet reads as -1 (or false); the profile reads as -1 until it is loaded.
void AddGameFields();

/// The driver's one write: adds coins, diamonds or spins to the loaded profile, saves it and refreshes the currency
/// bar, so that scripts can reach prices that would otherwise take hours of play. False while no profile is loaded
/// or for another currency. The shell's UI root may be missing (a driver scene without the interface): then no bar
/// is refreshed.
bool GiveToProfile(std::string_view currency, int64_t amount);

}  // namespace app
