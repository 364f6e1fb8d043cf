#pragma once

#include "engine/scene/component.h"

#include <string>

class UIButton;

/// The rating prompt: asks the player to rate the game in the store. It is shown and hidden by activating its
/// object, not through the popup stack. Once the player agrees, the plain preference "RateGame" is 1 and the play
/// counter that shows the prompt never shows it again.
class UIRatePopup : public engine::Component {
  TORVANE_COMPONENT(UIRatePopup, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UIRatePopup>& type);

  static constexpr std::string_view kRatedKey = "RateGame";

  void OnCreate();
  void Signal_OnOkRelease(UIButton* button);
  void Signal_OnCancelRelease(UIButton* button);
  void OnBackButtonAction();

  /// The store page that is opened: the game's own application identifier.
  std::string applicationId = "net.torvane.game";
};
