#pragma once

#include "game/progression/types/wheel_item.h"
#include "game/run/game_enums.h"

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace torvane {

/// The prize wheel's eight prizes, drawn from the configured pools (cheap, medium, rich) and kept in the encrypted
/// store until a spin starts; the target slice of a spin with its near miss; and paying a prize out. A layout that
/// the configuration or the saved state cannot make is replaced by a plain one and logged, never looped on.
class WheelDraw {
 public:
  static constexpr int kSlices = 8;

  /// Reads the pools, the percentages and the near-win value from the configuration.
  void Configure();
  /// The saved layout when it is usable, else a new one (saved).
  void InitializeWheel();
  void SetupAvailableWheelCars();
  void SaveWheelConfiguration() const;
  /// The target slice of the next spin; `NearWinActive` and `NearWinDirection` tell whether it is a near miss.
  int ComputeReward();
  /// Pays a prize; false when nothing could be paid (a car with no car left).
  bool GetYourReward(const WheelItem& prize);
  /// After a car prize: the next car, or the car slice replaced by another rich prize when none is left.
  void CheckForAvailableCars();
  /// A spin starts: the saved layout is given up.
  static void ForgetLayout();

  const std::array<WheelItem, kSlices>& Items() const { return wheelItems; }
  const WheelItem& Item(int slice) const {
    return wheelItems[static_cast<size_t>((slice % kSlices + kSlices) % kSlices)];
  }
  CarId NextCarToWin() const { return nextCarToWin; }
  const std::vector<CarId>& CarAvailableForReward() const { return carAvailableForReward; }
  bool NearWinActive() const { return nearWinActive; }
  void NearWinActive(bool value) { nearWinActive = value; }
  int NearWinDirection() const { return nearWinDirection; }
  int RichSlice() const { return richSlice; }
  float Percentage(WheelItem::Level level) const { return percentages[static_cast<size_t>(level)]; }

 private:
  bool LoadLayout();
  void DrawLayout();
  bool Acceptable(const WheelItem& item) const;
  std::vector<int> SlicesOf(WheelItem::Level level) const;

  std::array<std::vector<WheelItem>, kWheelLevelCount> configuredPools;
  /// The configured lists less the prizes the last new layout put on the wheel (cheap, medium, rich).
  std::array<std::vector<WheelItem>, kWheelLevelCount> pools;
  std::array<int, kWheelLevelCount> quantities{4, 3, 1};
  std::array<float, kWheelLevelCount> percentages{60, 32, 8};
  float nearWinValue = 0;
  std::array<WheelItem, kSlices> wheelItems{};
  std::vector<CarId> carAvailableForReward;
  CarId nextCarToWin = CarId::None;
  int lastSliceIndex = -1;
  bool nearWinActive = false;
  int nearWinDirection = 1;
  int richSlice = -1;
};

}  // namespace torvane
