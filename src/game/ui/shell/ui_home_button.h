#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

class TorvaneInterfaceSounds;
class UIButton;

/// The home button of the top-left objects: leaves the current page, or closes the current menu popup, and goes back
/// to the page the UI root remembers, with the full exit and enter choreography.
class UIHomeButton : public engine::Component {
  TORVANE_COMPONENT(UIHomeButton, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UIHomeButton>& type);

  void OnCreate();
  void Signal_OnHomeRelease(UIButton* button);
  /// The back key: acts exactly as a release of the button.
  void OnBackButtonAction();
  engine::Routine GoToNextPage();

  engine::Ref<TorvaneInterfaceSounds> interfaceSounds;
};
