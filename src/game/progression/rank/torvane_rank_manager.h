#pragma once

#include "game/core/manager.h"
#include "game/progression/types/unlockable.h"

#include <vector>

/// The player's rank (level and the part of the level reached) and the locations, cars and special vehicles that
/// later levels unlock.
class TorvaneRankManager : public Manager<TorvaneRankManager> {
  TORVANE_COMPONENT(TorvaneRankManager, Manager<TorvaneRankManager>)

 public:
  using Unlockable = torvane::Unlockable;

  static void Describe(engine::TypeInfo<TorvaneRankManager>& type);
  static TorvaneRankManager* Instance() { return Get(); }

  /// Level + experience / threshold, rounded to two decimals.
  float CurrentRank() const;
  /// Rebuilds and returns the one shared list, sorted by rank level. The rank track empties it as it reads it:
  /// never keep it across calls.
  std::vector<Unlockable>& UnlockableItems();
  void UpdateUnlockableItems();
  void CheckForLockedTiers();
  void CheckForLockedCars();
  void CheckForLockedSpecialVehicles();
  /// The profile's load and save; the rank keeps nothing of its own.
  void Load() {}
  void Save() {}

  /// The sprite names of the pictures, by location index, by car id and by special vehicle.
  static std::string TierSprite(int tierIndex);
  static std::string CarSprite(torvane::CarId carId);

 private:
  std::vector<Unlockable> unlockablesList;
  std::vector<Unlockable> lockedTiers;
  std::vector<Unlockable> lockedCars;
  std::vector<Unlockable> lockedSpecialVehicles;
};
