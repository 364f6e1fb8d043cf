#pragma once

#include "engine/scene/ref.h"
#include "game/core/singleton_parent.h"

#include <string_view>

namespace engine {
class Node;
}

/// Counts application starts in the plain preference "COUNT_PLAYGAME" (the banner and the interstitial wait for the
/// second) and paces the rating prompt of the reward page: every third reward page of a process, from the second
/// start on, until the player has accepted it ("RateGame").
class GamePlayManager : public SingletonParent<GamePlayManager> {
  TORVANE_COMPONENT(GamePlayManager, SingletonParent<GamePlayManager>)

 public:
  static constexpr std::string_view kPlayCountKey = "COUNT_PLAYGAME";
  static constexpr std::string_view kRateGameKey = "RateGame";
  /// Where the rating popup is when `popupRate` is not set up.
  static constexpr std::string_view kRatePopupPath = "UIManager/UI/RatePopup";

  static void Describe(engine::TypeInfo<GamePlayManager>& type);

  void OnBegin();
  void ShowRate();
  /// The rating popup's answer: opens the game's store page and never asks again.
  void AcceptRate(std::string_view applicationId);

  engine::Ref<engine::Node> popupRate;
  int count = 0;
};
