#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"

#include <string>

namespace engine {
class Node;
}

class UIButton;

/// The reward page's bottom bar, on the UI root's child "RewarBottomBar": Play (on to the next page through the UI
/// root's page advance), the garage, the leaderboards and the prize wheel. The reward page's second step shows it.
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
};
