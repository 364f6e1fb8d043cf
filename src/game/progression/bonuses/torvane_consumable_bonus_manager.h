#pragma once

#include "engine/scene/ref.h"
#include "game/core/manager.h"
#include "game/progression/types/consumable_bonus.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

class TorvaneRankManager;

/// The bonus that each level-up grants (coins, diamonds, fuel, spins, a fuel freeze, or diamonds in place of an
/// item the player already owns), from the configuration's level bonuses.
///
/// Collaborators (docs/architecture.md, "Collaborators"). Required, from its creation: the `TorvaneRankManager` made
/// before it on the object "Progression"; without it no bonus is paid. May be missing: the start-up scene's
/// configuration and fuel manager (the main scene loaded without the start-up scene: there are then no bonuses, and
/// a fuel pack or freeze pays nothing) and the shell's `UIRoot` (then the currency bar is not refreshed).
class TorvaneConsumableBonusManager : public Manager<TorvaneConsumableBonusManager> {
  TORVANE_COMPONENT(TorvaneConsumableBonusManager, Manager<TorvaneConsumableBonusManager>)

 public:
  using ConsumableType = torvane::ConsumableType;
  using ConsumableBonus = torvane::ConsumableBonus;

  static void Describe(engine::TypeInfo<TorvaneConsumableBonusManager>& type);
  static TorvaneConsumableBonusManager* Instance() { return Get(); }

  void OnCreate();
  /// Reads the configuration's level bonuses and level-up diamonds.
  void Initialize();

  const std::vector<ConsumableBonus>* GetConsumableBonusList() const;
  std::optional<ConsumableBonus> GetCurrentConsumableBonus(int playerLevel) const;
  /// The bonus of the player's current level, or none.
  std::optional<ConsumableBonus> IsConsumableBounsAvailable() const;
  /// Credits the bonus of the player's level by its type.
  void TakeConsumableBonusReward();
  /// Pays the bonus pack of a given level (the player's, or one a run has just passed).
  void TakeConsumableBonusReward(int level);
  /// first + increase x (level / every), integer division.
  int GetDiamondsForLevelUp(int currLevel) const;
  /// The sprite name of a bonus type's picture in the progression atlas ("sprites/progression.json"); for `Other`
  /// the picture of what the level unlocks, which may be a full sprite path.
  static std::string GetConsumableSprite(ConsumableType type);
  /// An item of that unlock level was bought early: its bonus becomes the alternative.
  void OnSpecialVehicleBought(int unlockLevel);
  std::optional<ConsumableBonus> GetNextConsumableBonusQuantityAndLevel(int index) const;
  std::array<int, 2> GetNextConsumableBonusQuantityAndLevel(const ConsumableBonus& bonus) const;
  void SaveConsumables() const;
  void LoadConsumables(int count);

 private:
  engine::Ref<TorvaneRankManager> rank;
  bool initialized = false;
  std::vector<ConsumableBonus> bonusList;
  int diamondsForLevelUpStart = 1;
  int diamondsForLevelUpIncrease = 1;
  int diamondsForLevelUpThreshold = 10;
  int globalCounter = 0;
  int levelInit = 0;
  int levelInterval = 7;
};
