#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/hud/types/save_me_button_type.h"
#include "game/run/game_enums.h"
#include "game/run/types/booster_type.h"

#include <string_view>

class TorvaneDataLoader;

struct PlayerData;

/// Turns the configuration's average coins and experience of one run into every price of the game: garage upgrades,
/// special-vehicle upgrades, boosters, save-me offers and missions. Retuning those two averages rescales the whole
/// economy. Prices are worked out in single-precision floats and rounded up to whole hundreds or fifties as each
/// rule says; the averages are read once, when the economy is created.
///
/// Collaborators: required, from its creation, the start-up scene's configuration loader, made before it; without
/// it every price is 0.
class TorvaneEconomy : public engine::Component {
  TORVANE_COMPONENT(TorvaneEconomy, engine::Component)

 public:
  struct MissionEconomyData {
    int cost = 0;
    int rewardXP = 0;
  };

  static void Describe(engine::TypeInfo<TorvaneEconomy>&) {}
  /// Null before the economy's creation step.
  static TorvaneEconomy* Instance() { return instance.Get(); }

  void OnCreate();
  void OnDestroy();

  /// The next level of one stat of a garage car: "acceleration", "maxSpeed", "resistance" or "turboSpeed".
  int GetCarUpgradeCost(const PlayerData& carData, std::string_view type) const;
  /// A special vehicle's duration upgrade to `level`.
  int GetSpecialVehicleUpgradePrice(torvane::CarId carId, int level) const;
  float GetBoostPrice(torvane::BoosterType type) const;
  /// The coin price of a save-me offer.
  int GetSaveMeCost(torvane::SaveMeButtonType type) const;
  /// The price and experience of the mission after `index` passed ones.
  MissionEconomyData GetMissionData(int index) const;

  int AvgCoinsForRun() const { return avgCoinsForRun; }
  int AvgXPForRun() const { return avgXPForRun; }

  /// For tests, which start each case with no economy.
  static void ResetForTests() { instance = nullptr; }

 private:
  engine::Ref<TorvaneDataLoader> config;
  int avgCoinsForRun = 0;
  int avgXPForRun = 0;

  inline static engine::Ref<TorvaneEconomy> instance;
};
