#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/progression/types/wheel_item.h"
#include "game/run/game_enums.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

class UIButton;
class UIPopup;

/// The prize wheel's draw: eight prizes from the configured pools (cheap, medium, rich), kept until a spin, the
/// target slice of a spin with its near miss, and paying a prize out.
class UIWheelPopup : public engine::Component {
  TORVANE_COMPONENT(UIWheelPopup, engine::Component)

 public:
  using WheelItem = torvane::WheelItem;

  static constexpr int kSliceCount = 8;
  static constexpr float kSliceDegrees = 45;

  /// A car's picture on a car slice and in the daily popups.
  struct CarSprite {
    torvane::CarId carId = torvane::CarId::None;
    std::string sprite;
  };

  static void Describe(engine::TypeInfo<UIWheelPopup>& type);

  void OnCreate();

  void InitializeWheel();
  void SetupAvailableWheelCars();
  void SaveWheelConfiguration() const;
  void RefreshWheelGraphic();
  /// The target slice of the next spin.
  int ComputeReward();
  void GetYourReward(const WheelItem& prize);
  void CheckForAvailableCars();

  bool IsSpinning() const { return spinning; }
  void SetBackCurrencyPopupFlag(bool value) { backFromCurrencyPopup = value; }
  void ShowNoMoreSpinPopup(bool forceShow);
  void OnExitWheelPopup();

  const std::array<WheelItem, kSliceCount>& Slices() const { return slices; }
  int GoalSlice() const { return goalSlice; }
  torvane::CarId NextCarToWin() const { return nextCarToWin; }
  const std::vector<torvane::CarId>& CarAvailableForReward() const { return carAvailableForReward; }

 private:
  bool LoadWheelConfiguration();
  void DrawNewLayout();
  std::optional<WheelItem> DrawFromPool(WheelItem::Level level, std::vector<WheelItem>& pool) const;
  bool Acceptable(const WheelItem& item) const;

  std::array<WheelItem, kSliceCount> slices{};
  int goalSlice = 0;
  bool spinning = false;
  bool backFromCurrencyPopup = false;
  std::vector<torvane::CarId> carAvailableForReward;
  torvane::CarId nextCarToWin = torvane::CarId::None;
};
