#pragma once

#include "game/config/data/currency_type.h"
#include "game/run/game_enums.h"

#include <functional>
#include <string>
#include <string_view>

/// How the save game reaches the subsystems above it that it tells of a purchase, a level-up or a new location: the
/// missions, the level-up bonuses, the achievements, the rank manager, the menus and the social API. Each is wired by
/// the subsystem that owns it once that subsystem exists; an empty one is skipped.
struct ProgressLinks {
  /// The missions favour the location just unlocked (`TorvaneSingleRunMissions::AddMissionTierConstrain`).
  std::function<void(torvane::Environments)> addMissionTierConstrain;
  /// The missions favour the special vehicle just bought (`AddMissionSpecialVehicleConstrain`).
  std::function<void(torvane::CarId)> addMissionSpecialVehicleConstrain;
  /// "OnSpecialVehicleBought" with the level that the purchase anticipates, to the consumable-bonus manager.
  std::function<void(int level)> onSpecialVehicleBought;
  /// An achievement by its name ("LEVEL_VETERAN", "NEW_SCENARIO_UNLOCKED") with its value.
  std::function<void(std::string_view achievement, int value)> reportAchievement;
  /// The rank manager keeps keys of its own, loaded and saved with the profile.
  std::function<void()> loadRank;
  std::function<void()> saveRank;
  /// The location of the run, which selects the best values; Europe when empty.
  std::function<torvane::Environments()> currentEnvironment;
  /// `TorvaneGameplay::ExperienceMultiplier`; 1 when empty.
  std::function<float()> experienceMultiplier;
  /// The buy sound of the menus.
  std::function<void()> playBuySound;
  /// The buy-feedback popup with its texts, and what was bought (`UIBuyFeedbackPopup::ItemBought`).
  std::function<void(const std::string& title, const std::string& description, int itemBought,
                     const std::string& itemName)>
      openBuyPopup;
  /// The rank-up popup for a level just reached, with its fireworks and the level's diamonds.
  std::function<void(int newLevel)> openRankUpPopup;
  /// The level and experience, for the social API to store where they exceed what it stored last.
  std::function<void(int level, int experience)> storeProgress;
  /// The currency bar shows the fuel item (`show`) or refreshes what it shows.
  std::function<void(bool show)> showCurrenciesItem;
  std::function<void()> updateCurrenciesItem;
};

ProgressLinks& GetProgressLinks();
void SetProgressLinks(ProgressLinks links);
