#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {
class Node;
}

namespace torvane {
class DriverMission;
}

class TorvaneInterfaceSounds;
class TorvaneSingleRunMissions;
class TorvaneUITransitionManager;
class UIButton;
class UIRoot;
class UITextField;

/// The popup "SkipMissionPopup" after runs that did not finish the mission: step 1 says the car can be improved;
/// step 2 offers to complete the current mission at once for diamonds. Its `UIPopup` must not pause the game.
///
/// Collaborators (docs/architecture.md, "Collaborators"), required from its creation: the shell's `UIRoot` and its
/// `TorvaneUITransitionManager` on the object "UI", and the single-run missions on the run's managers; a popup
/// without them stands down. May be missing: the interface sounds (then silent).
class UISkipMissionPopup : public engine::Component {
  TORVANE_COMPONENT(UISkipMissionPopup, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UISkipMissionPopup>& type);

  void OnCreate();

  void SetupPopup(int step, int buy_cost);
  void Signal_OnOkRelease(UIButton* button);
  void Signal_OnSkipButtonRelease(UIButton* button);
  void Signal_OnCancelRelease(UIButton* button);
  void OnBackButtonAction();
  void Advance();

  int Cost() const { return cost; }

  // ---- scene settings ----
  engine::Ref<UITextField> title_step1;
  engine::Ref<UITextField> title_step2;
  engine::Ref<UITextField> description_step1;
  engine::Ref<UITextField> description_step2;
  engine::Ref<UITextField> buttonText;
  engine::Ref<engine::Node> Step1Item;
  engine::Ref<engine::Node> Step2Item;

 private:
  void Click();

  engine::Ref<UIRoot> uiRoot;
  engine::Ref<TorvaneUITransitionManager> transitions;
  engine::Ref<TorvaneSingleRunMissions> missions;
  engine::Ref<TorvaneInterfaceSounds> interfaceSounds;
  int cost = 0;
  torvane::DriverMission* tierMission = nullptr;
};
