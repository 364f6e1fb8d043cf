#pragma once

#include "game/config/data/currency_type.h"
#include "game/run/game_enums.h"
#include "game/traffic/types/transform_type.h"

#include <array>
#include <memory>
#include <string_view>
#include <vector>

/// The five special vehicles that the player's car can turn into: which are still locked, which were offered when
/// the player's rank reached them, their prices and duration upgrade levels; and, after a purchase, how many of the
/// next transform trucks carry the vehicle just bought. Saved with the profile, which loads and saves it.
///
/// A vehicle the configuration leaves out stays locked and is never offered. Without the start-up scene's configuration
/// loader (it belongs to no scene and asks for it when it starts) the built-in special vehicles serve.
class UnlockingManager {
 public:
  using CarId = torvane::CarId;
  using TrasformType = torvane::TrasformType;
  using CurrencyType = torvane::CurrencyType;

  static constexpr int specialCarsNumber = torvane::kSpecialVehicleCount;
  static constexpr std::string_view forceSpecialVehicleCounterId = "fsv_c";

  struct SpecialCarData {
    CarId type = CarId::None;
    int startLocked = 1;
    bool locked = true;
    /// The player's rank reached the vehicle and it was offered; cleared by the purchase.
    bool canBeBought = false;
    int cost = -1;
    int alternativeCost = -1;
    CurrencyType currency = CurrencyType::SecondCurrency;
    CurrencyType alternativeCurrency = CurrencyType::FirstCurrency;
    /// Duration upgrade level.
    int level = 0;
    int unlockAtLevel = -1;

    /// The next level's price, in coins.
    int upgradeCost() const;
  };

  /// Created, and its configuration read, on first use.
  static UnlockingManager* Instance();
  /// For tests: the next Instance starts over.
  static void ResetForTests();

  void Init();
  /// Reads the saved state into the records. The records stay where they are, so that a page holding one sees the
  /// state of the save it just read.
  void Load();
  /// Writes every record's keys; the profile flushes.
  void Save() const;

  static constexpr int SpecialCarsNumber() { return specialCarsNumber; }
  const std::vector<SpecialCarData>& SpecialCarsDataList() const { return specialCarsDataList; }

  /// Null for a car that is no special vehicle.
  SpecialCarData* GetSpecialCarData(CarId carId);
  SpecialCarData* GetSpecialCarData(TrasformType trasformType);
  /// Locked, or no special vehicle.
  bool IsCarLocked(CarId carId) const;
  bool IsCarLocked(TrasformType trasformType) const;
  /// The first vehicle that unlocks at exactly `level`: 1 locked, 0 not; -1 when none does.
  int IsCarLocked(int level) const;
  /// The first locked vehicle that the player's rank has reached; None when there is none.
  TrasformType GetUnlockedVehicleByXP() const;

  /// Offers the vehicle for sale.
  void UnlockSpecialCar(CarId carId);
  /// Makes the vehicle the player's, whatever its rank, and has the next transform trucks carry it. The caller has
  /// taken the price.
  void BuySpecialCar(CarId carId);
  void UpgradeSpecialCarLevel(CarId carId);
  /// Asked by each transform truck as it is set up: whether it carries the vehicle bought last.
  bool ForceSpawnSpecialVehicleCounter();

  CarId LastSpecialVehicleUnlocked() const { return lastSpecialVechileUnlocked; }
  void SetLastSpecialVehicleUnlocked(CarId carId) { lastSpecialVechileUnlocked = carId; }
  int ForceSpecialVehicleCounter() const { return forceSpecialVehicleCounter; }

  static TrasformType FromCarIdToTrasformType(CarId carId);
  static CarId FromTrasformTypeToCarId(TrasformType trasformType);

 private:
  const SpecialCarData* Find(CarId carId) const;

  std::array<int, specialCarsNumber> startLocked{0, 0, 0, 1, 1};
  std::array<int, specialCarsNumber> specialCarsCost{0, 50, 100, 150, 200};
  std::array<int, specialCarsNumber> alternativeCosts{-1, -1, -1, -1, -1};
  std::array<int, specialCarsNumber> specialCarsXPLevels{-1, -1, -1, -1, -1};
  std::vector<SpecialCarData> specialCarsDataList;
  CarId lastSpecialVechileUnlocked = CarId::None;
  int forceSpawnMaxTimes = 0;
  int forceSpecialVehicleCounter = -1;

  inline static std::unique_ptr<UnlockingManager> instance;
};
