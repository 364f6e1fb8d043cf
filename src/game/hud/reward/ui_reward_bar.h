#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"

#include <string>

namespace engine {
class Node;
}

class TorvaneUITransitionManager;
class UIButton;
class UIExpAnimation;
class UIManager;
class UIRoot;

/// The reward page's bottom bar, on the UI root's child "RewarBottomBar": Play (on to the next page through the UI
/// root's page advance), the garage, the leaderboards and the prize wheel. The reward page's second step shows it.
///
/// Collaborators (docs/architecture.md, "Collaborators"), required from its creation: the `UIManager`, and on the
/// object "UI" the shell's `UIRoot`, its `TorvaneUITransitionManager` and the reward fly-ins (`UIExpAnimation`); a bar
/// without them stands down. May be missing: the interface sounds (then silent).
class UIRewardBar : public engine::Component {
  TORVANE_COMPONENT(UIRewardBar, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UIRewardBar>& type);
  /// The bar under the UI root, or null.
  static UIRewardBar* Find();

  void OnCreate();

  /// Play shows when false, Continue when true.
  void ActivateContinueButton(bool activate);
  void RefreshSpinWheelButton();
  void UpdateSpinWheelButton();
  engine::Routine GoToNextPage(std::string nextPage, bool fadeOutBg);
  engine::Routine GoToGaragePage();
  engine::Routine GoToRankingPage();

  void Signal_OnPlayRelease(UIButton* button);
  void Signal_OnContinueRelease(UIButton* button);
  void Signal_OnHallRelease(UIButton* button);
  void Signal_OnRankingsRelease(UIButton* button);
  void Singal_SpinButton(UIButton* button);
  void OnSpacePressed();

  // ---- scene settings ----
  engine::Ref<engine::Node> playButton;
  engine::Ref<engine::Node> continueButton;
  engine::Ref<engine::Node> RewardRankingItem;
  engine::Ref<engine::Node> RewardWheelItem;

 private:
  engine::Routine ChangePage(std::string nextPage);
  void Click();
  void StopFlyIns();
  /// The bar's buttons lead away from the reward page, and only from it, while no transition holds them.
  bool LeavesFromRewardPage() const;

  engine::Ref<UIManager> uiManager;
  engine::Ref<UIRoot> uiRoot;
  engine::Ref<TorvaneUITransitionManager> transitions;
  engine::Ref<UIExpAnimation> flyIns;
};
