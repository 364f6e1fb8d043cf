#pragma once

namespace app {

/// Shows the driver the user interface as a player sees it: the fields `page` and `popup`, and the buttons that a
/// touch would reach now, from the game's UI manager.
void AddUiDriverView();

}  // namespace app
