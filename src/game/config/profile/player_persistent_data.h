#pragma once

#include "engine/scene/ref.h"
#include "game/config/data/currency_type.h"
#include "game/config/profile/player_data.h"
#include "game/core/time/utc_date.h"
#include "game/run/game_enums.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Node;
}
struct AppLinks;

class TorvaneEnvironment;

/// The player's save game: rank level and experience, coins and diamonds, extra prize-wheel spins, best distances
/// and scores per location, one record per garage car, the lock of each location tier ("parking lot"), the garage
/// and special-vehicle selections, two first-time flags and the last trusted date. Created on first use; the only
/// writer of its keys, all through the enciphered store.
///
/// Loading also loads the special vehicles, the rank manager and the components on the object tagged
/// "GameplayManagers" (they hear "Load" and "Save"). Saving writes everything of the profile, the cars and lots too,
/// and, once the session has begun, the fuel and the session timers, then flushes: whatever was paid for is stored
/// with what it bought. A save before the first load does nothing, so the defaults never overwrite a save.
///
/// Currency operations check no balance: callers ask CanAfford, then buy, then save. Single-key setters do not flush.
///
/// Belonging to no scene, it asks for the managers it works with at each use, and each may be missing: without
/// trusted time the last valid date stays as it was, and without the sessions (or before the session has begun) a
/// save stores neither the fuel nor the timers.
class PlayerPersistentData {
 public:
  using PlayerData = ::PlayerData;
  using CarId = torvane::CarId;
  using CurrencyType = torvane::CurrencyType;
  using Environments = torvane::Environments;

  /// What the buy-feedback popup says was bought (`UIBuyFeedbackPopup::ItemBought`).
  enum class ItemBought : int32_t { Car = 0, ParkingLot = 1, SpecialUnlock = 2, Other = 3 };

  static constexpr int kLots = torvane::kLocationCount;
  static constexpr int kGarageCategories = 5;

  /// Created on first use.
  static PlayerPersistentData* Instance();
  /// The profile if something has made it, else null; makes nothing.
  static const PlayerPersistentData* Existing();
  /// For tests: the next Instance starts over.
  static void ResetForTests();
  /// The start-up component's calls: load, and save with the cars. The app adds the configuration's own link.
  static AppLinks CoreLinks();

  void Load();
  void Save(bool saveLastValidDate);
  /// Writes every car record and every lot's lock, without flushing.
  void SaveCars() const;
  bool IsLoaded() const { return loaded; }

  // ---- currencies ----
  bool CanAfford(CurrencyType currency, float cost) const;
  /// Adds, then saves. Diamonds take whole units, cut toward zero.
  void IncrementCurrency(CurrencyType currency, float value);
  /// The buy feedback `BuyItem` shows when asked: the popup's title and description, and what was bought with its
  /// name, for the popup to pass on.
  struct BuyFeedback {
    bool showPopup = false;
    std::string titleText;
    std::string descriptionText;
    ItemBought itemBougth = ItemBought::Other;
    std::string itemName;
  };
  /// Takes the price with the buy sound, and shows the buy feedback when asked (`{}`: none). Checks nothing, saves
  /// nothing.
  void BuyItem(CurrencyType currency, float cost, const BuyFeedback& feedback);
  float Coins() const { return coins; }
  void SetCoins(float value) { coins = value; }
  int Diamonds() const { return diamonds; }
  void SetDiamonds(int value) { diamonds = value; }
  int ExtraSpin() const { return extraSpin; }
  void SetExtraSpin(int value) { extraSpin = value; }

  // ---- experience and level ----
  int Level() const { return playerLevel; }
  /// The level with its threshold.
  void SetLevel(int level) {
    playerLevel = level;
    nextLevelExperienceThreshold = GetExperienceThresholdByLevel(level);
  }
  int Experience() const { return playerExperiencePoints; }
  void SetExperience(int points) { playerExperiencePoints = points; }
  int NextExperienceLevelThreshold() const { return nextLevelExperienceThreshold; }
  float CurrentExperiencePerc() const;
  int GetExperienceThresholdByLevel(int level) const;
  bool WillRankUpAfterUpdate(int points) const;
  /// Adds experience and gains at most one level; with `canCheckForLevelPassedPopup` a level-up shows its popup.
  /// Saves nothing.
  void UpdateExperiencePoints(int pointToAdd, bool canCheckForLevelPassedPopup);
  /// Adds experience level after level, as many levels as it fills, with no popup: what a run earned is in the
  /// profile before the level bar shows it. Stops at `maximumLevel` when that is above 0, dropping the rest. Returns
  /// the points added. Saves nothing.
  int CreditExperience(int points, int maximumLevel);

  // ---- best values of the current location, or of a given one; none of them saves ----
  int GetBestMeters() const { return GetBestMeters(CurrentEnvironment()); }
  int GetPrevBestMeters() const;
  int GetBestScore() const { return GetBestScore(CurrentEnvironment()); }
  int GetBestMeters(Environments env) const;
  int GetBestScore(Environments env) const;
  void SetBestMeters(int newBestMeters);
  void SetBestScore(int newBestScore);

  // ---- location tiers, by lot index Europe, Asia, NY, USA ----
  bool IsParkingLotLocked(int index) const;
  std::vector<int> GetParkingLotLocked() const;
  int GetParkingLotCost(int index) const;
  /// The lock (1 or 0) of the first tier that opens at `level`; -1 when none does.
  int IsParkingLotLockedByLevel(int level) const;
  bool IsParkingLotLockedEnv(Environments env) const;
  /// Opens a tier; its lock is stored by the next save.
  void UnlockParkingLot(int index);

  // ---- garage cars ----
  std::map<CarId, PlayerData>& CarList() { return playerDataList; }
  /// The record of a garage car; null for any other id.
  PlayerData* GetPlayerData(CarId carId);
  /// The first garage car that unlocks at `level`: 1 while it cannot be bought yet, else 0; -1 when none does.
  int IsCarLocked(int level) const;
  CarId GetCarLockedId(int level) const;

  // ---- selections and first-time flags: single keys, not flushed ----
  int SelectedGarageCategory() const { return garageCategorySelection; }
  void SetSelectedGarageCategory(int category) { garageCategorySelection = category; }
  const std::array<int, kGarageCategories>& SelectedGarageCars() const { return garageCarSelection; }
  void SetSelectedGarageCars(const std::array<int, kGarageCategories>& cars) { garageCarSelection = cars; }
  int SelectedSpecialCar() const { return specialCarsSelection; }
  void SetSelectedSpecialCar(int index) { specialCarsSelection = index; }
  bool FirstTimePlaying() const { return firstTimePlaying; }
  void SetFirstTimePlaying(bool value) { firstTimePlaying = value; }
  bool FirstTimeFuelFinished() const { return firstTimeFuelFinished; }
  void LoadGarageSelection();
  void SaveGarageSelection(int category, const std::array<int, kGarageCategories>& cars);
  void LoadSpecialCarSelection();
  void SaveSpecialCarSelection(int index);
  void SaveFirstTimePlayed();
  void SaveFirstTimeFuelFinished();

  bool AlternativeSlipstreamModeActive() const { return alternativeSlipstreamModeActive; }
  KVX::Core::UtcDate LastValidDate() const { return lastValidDate; }

 private:
  struct Token {};

 public:
  explicit PlayerPersistentData(Token);

 private:
  void SetupManagers();
  void SendToGameplayManagers(std::string_view message);
  Environments CurrentEnvironment() const;
  void LoadCars();
  void LoadParkingLots();
  void LoadLastValidDate();
  void RefreshLastValidDate();
  void StoreSessionState() const;

  bool alternativeSlipstreamModeActive = true;
  KVX::Core::UtcDate lastValidDate;
  engine::Ref<engine::Node> gameplayManagers;
  engine::Ref<TorvaneEnvironment> environmentManager;  // on the "GameplayManagers" object
  std::map<CarId, PlayerData> playerDataList;
  bool firstTimePlaying = true;
  bool firstTimeFuelFinished = true;
  int startPlayerLevel = 1;
  int playerLevel = 1;
  int playerExperiencePoints = 0;
  int nextLevelExperienceThreshold = 0;
  std::array<int, kLots> prevBestMeters{};
  std::array<int, kLots> bestMeters{};
  std::array<int, kLots> bestScore{};
  float coins = 0;
  int diamonds = 0;
  int extraSpin = 0;
  std::array<int, kLots> parkingLotLocked{0, 1, 1, 1};
  std::array<int, kGarageCategories> garageCarSelection{};
  int garageCategorySelection = 0;
  int specialCarsSelection = 0;
  std::array<float, kLots> parkingLotCost{0, 0, 50, 150};
  int firstXPThreshold = 5000;
  int baseXPThreshold = 10000;
  int deltaXPThreshold = 2000;

  bool loaded = false;
  bool loading = false;
  bool saving = false;

  inline static std::unique_ptr<PlayerPersistentData> instance;
};
