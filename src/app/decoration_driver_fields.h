#pragma once

namespace app {

/// The driver's fields over the menus' decorations, each read off the page's own objects (-1 or "" while the page
/// is not there): `startWebItems` (the portal's items shown on the title page), `optionsLabelColor` (the title's
/// options label), `upgradePriceColor` (the garage's first upgrade price), `freeBoosterScale` (the booster shop's
/// free booster button), `unlockShown` (an unlock animation of a card, car or special vehicle is up) and
/// `rankLevelStroke` (the shadow copy of the first leaderboard row's level).
void AddDecorationDriverFields();

}  // namespace app
