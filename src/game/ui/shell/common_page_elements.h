#pragma once

/// Which of the pieces the menu pages share are shown: the currency bar, the home button, the level bar, the buttons
/// bar and the garage's arrow buttons. A piece left out is hidden, so `{}` hides them all.
struct CommonPageElements {
  bool currencies = false;
  bool home = false;
  bool levelBar = false;
  bool buttonsBar = false;
  bool arrows = false;
};
