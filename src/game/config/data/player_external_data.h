#pragma once

#include "game/config/data/currency_type.h"

#include <string>

namespace torvane {

/// The configuration's record of one garage car: upgrade bounds, prices and how it unlocks.
struct PlayerExternalData {
  std::string carName;  // not set by the configuration
  int minAcceleration = 0;
  int maxAcceleration = 0;
  int minMaxSpeed = 0;
  int maxMaxSpeed = 0;
  int minResistance = 0;
  int maxResistance = 0;
  int minTurboSpeed = 0;
  int maxTurboSpeed = 0;
  int buyCost = 0;
  CurrencyType upgradeCurrency = CurrencyType::FirstCurrency;
  CurrencyType buyCurrency = CurrencyType::SecondCurrency;
  /// Set when `buyCost` is above 0.
  bool locked = false;
  int lockedByDaily = 0;
  int alternativeCost = -1;
  int unlockAtLevel = -1;
  CurrencyType alternativeBuyCurrency = CurrencyType::FirstCurrency;
};

/// The upgrade-price multipliers of one garage car (`TorvaneDataLoader::CarsUpgradesMultipliers`).
struct CarsUpgradesMultipliers {
  float acceleration_mult = 0;
  float maxSpeed_mult = 0;
  float resistance_mult = 0;
  float turbo_speed_mult = 0;
};

}  // namespace torvane
