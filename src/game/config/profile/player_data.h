#pragma once

#include "game/config/data/currency_type.h"
#include "game/run/game_enums.h"

/// One garage car as the player has it (`PlayerPersistentData::PlayerData`): upgrade levels, ownership and buy
/// state, with the prices and unlock level copied from the configuration. The profile owns the records; the garage
/// and the economy read them.
struct PlayerData {
  torvane::CarId carId = torvane::CarId::None;
  int acceleration = 0;
  int maxSpeed = 0;
  int resistance = 0;
  int turboSpeed = 0;
  /// The player's level is below `unlockAtLevel` (and, after UpdateStatus, the car is not owned).
  bool locked = false;
  /// The car can only be won (daily bonus, prize wheel) until it is made buyable.
  bool lockedByDaily = false;
  /// Made buyable by a level-up reward, the daily bonus or the prize wheel.
  bool canBeBought = false;
  bool owned = false;
  int cost = 0;
  /// -1 when there is none.
  int alternativeCost = -1;
  /// -1 when the car does not unlock by level.
  int unlockAtLevel = -1;
  torvane::CurrencyType currency = torvane::CurrencyType::FirstCurrency;
  torvane::CurrencyType alternativeCurrency = torvane::CurrencyType::FirstCurrency;

  /// Makes a car won by a reward buyable, and saves.
  void UnlockCar();
  /// Makes the car the player's, and saves it with the coins that paid for it.
  void BuyCar();
  void UpdateStatus();
  /// Stat 0 acceleration, 1 top speed, 2 resistance, 3 turbo speed; acceleration for any other index.
  int GetStatAmountByIndex(int index) const;
};
