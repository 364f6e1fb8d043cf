#pragma once

#include <memory>
#include <string_view>

namespace engine {
class Prefab;
}
class TorvaneGameplay;

/// The steps that put the player on the road once a location is loaded, shared by the title page, the garage and
/// the restart of a run.
///
/// As the pages' other shared steps (`page_services.h`), they work without the shell; the UI manager may be missing
/// too, in a run made without the interface (then no page changes), as may the run's sounds, the chase of better
/// scores and the achievements (then silent and untold).
namespace pages {

using CarTemplate = std::shared_ptr<engine::Prefab>;

/// Makes the chosen car the player's and leaves the run ready to race: the in-run page, Racing then Start, the car,
/// ReadyToRace.
void PreparePlayerCar(TorvaneGameplay& gameplay, const CarTemplate& car, const CarTemplate& baseCar);
/// Straight into the run, without the booster page: closes what is open, saves the boosters, switches to Racing,
/// reports the page change, starts the music, the score chase and the ready-go sequence.
void EnterRunDirectly(TorvaneGameplay& gameplay);
/// The booster page before the run, with the currency bar.
void OpenBoosterShop(std::string_view pastPage);

}  // namespace pages
