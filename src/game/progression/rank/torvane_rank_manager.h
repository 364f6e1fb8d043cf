#pragma once

#include "game/core/manager.h"
#include "game/progression/types/unlockable.h"

#include <string>
#include <string_view>
#include <vector>

/// The player's rank (level and the part of the level reached) and the locations, cars and special vehicles that
/// later levels unlock.
class TorvaneRankManager : public Manager<TorvaneRankManager> {
  TORVANE_COMPONENT(TorvaneRankManager, Manager<TorvaneRankManager>)

 public:
  using Unlockable = torvane::Unlockable;

  static void Describe(engine::TypeInfo<TorvaneRankManager>& type);
  static TorvaneRankManager* Instance() { return Get(); }
  /// The manager does not register itself: every request finds it by search.
  void OnCreate() {}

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

  /// Pictures by location index, of each location's rank-locked car, and by special vehicle: sprite names of the
  /// progression atlas, or full sprite paths. Empty entries take the atlas's "unlock_tier", "unlock_car" and
  /// "unlock_special".
  std::vector<std::string> tierSprites;
  std::vector<std::string> carSprites;
  std::vector<std::string> specialVehiclesSprites;

 private:
  std::string SpriteAt(const std::vector<std::string>& sprites, int index, std::string_view fallback) const;

  std::vector<Unlockable> unlockablesList;
  std::vector<int> lockedTiers;
  std::vector<float> lockedTiersLevel;
  std::vector<torvane::CarId> lockedCars;
  std::vector<int> lockedCarsLevel;
  std::vector<int> lockedCarsTier;
  std::vector<torvane::CarId> lockedSpecialVehicles;
};
