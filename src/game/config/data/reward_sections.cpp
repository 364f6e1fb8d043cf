/*
 * Fills RewardSettings from the configuration's XML sections on special cars, the wheel, bonuses,
 * social limits and adverts. Each reader walks its section's children or attributes and takes
 * every value through the SectionReader it is handed, which holds the first fault for the caller
 * to find. A reader that meets a fault may stop halfway, so the settings mean something only while
 * the reader has not failed. Some containers are emptied before reading and others are added to,
 * so reading twice into the same settings does not give the same result everywhere.
 */
#include "game/config/data/section_reader.h"

namespace torvane::config_detail {
namespace {

// An empty result means a fault is already recorded, so callers just return. A malformed quantity
// is different: the entry still comes back, with quantity 0, and only reader.Failed() shows the
// fault. The nested reward list starts unset; ReadDailyBonus fills it for Mistery bonuses.
std::optional<DailyBonusData> ReadDailyBonusEntry(const XMLNode& element, SectionReader& reader) {
  if (!element.HasAttribute("type")) {
    reader.Fail("a <{}> lacks \"type\"", element.tagName);
    return std::nullopt;
  }
  std::optional<DailyBonus> type = reader.Enum<DailyBonus>(reader.Text(element, "type"), "daily bonus");
  if (!type) return std::nullopt;
  return DailyBonusData{*type, reader.Int(element, "quantity"), std::nullopt};
}

// Shared by the plain and the alternative level bonuses. A missing level or quantity reads as 0
// and is no fault, while a missing or unknown type is.
std::optional<ConsumableBonus> ReadLevelBonus(const XMLNode& element, SectionReader& reader) {
  if (!element.HasAttribute("type")) {
    reader.Fail("a <{}> lacks \"type\"", element.tagName);
    return std::nullopt;
  }
  std::optional<ConsumableType> type = reader.Enum<ConsumableType>(reader.Text(element, "type"), "bonus type");
  if (!type) return std::nullopt;
  return ConsumableBonus{*type, reader.Int(element, "quantity"), reader.Int(element, "level"), -1};
}

}  // namespace

// Each car adds one entry to each of five parallel vectors, so an index means the same car in all
// of them. The order of the elements in the section is therefore part of the data. The vectors are
// not cleared here.
void ReadSpecialCars(const XMLNode& section, RewardSettings& data, SectionReader& reader) {
  for (const auto& child : section.children) {
    if (child->tagName == "General") {
      data.specialCarsData = reader.Named<float>(*child, {"duration", "delta_time", "boost_duration"});
      // Read apart from the other names because it falls back to 3, where those read as
      // not-a-number when absent. It has to follow the assignment above, which replaces the whole
      // map.
      data.specialCarsData.emplace("force_spawn_counter", reader.Float(*child, "force_spawn_counter", 3));
      continue;
    }
    const int level = reader.RequiredInt(*child, "unlock_xp_level");
    data.specialCarsXPLevels.push_back(level);
    // A car counts as locked only with a level above 0: level 5 stores 1, level 0 stores 0.
    data.specialCarsLocks.push_back(level > 0 ? 1 : 0);
    data.specialCarsPrices.push_back(reader.RequiredInt(*child, "price"));
    // -1 stands for a car with no alternative cost, which keeps it apart from a cost of 0.
    data.alternativeSpecialCarsPrices.push_back(reader.Int(*child, "alternativeCost", -1));
    data.specialCarsUpgrades.push_back(reader.Float(*child, "multiplier"));
    if (reader.Failed()) return;
  }
}

void ReadWheel(const XMLNode& section, RewardSettings& data, SectionReader& reader) {
  for (const auto& [level, name] : kWheelLevelNames) data.wheelData[level].clear();
  // A level the section leaves out keeps -1 in both arrays. One that is present but lacks the
  // attributes gets not-a-number for its percentage and 0 for its quantity.
  data.wheelDataPercentages = {-1, -1, -1};
  data.wheelDataQuantities = {-1, -1, -1};
  for (const auto& child : section.children) {
    if (child->tagName == "extra_spin") {
      data.extraSpinQuantity = reader.Int(*child, "quantity");
      data.extraSpinCost = reader.Int(*child, "cost");
    } else if (child->tagName == "near_win") {
      data.nearMissPercentage = reader.Float(*child, "perc");
    } else {
      // Any tag other than the two above must be a wheel level name; an unknown tag is a fault
      // here, not something to skip.
      std::optional<WheelItem::Level> level = reader.Enum<WheelItem::Level>(child->tagName, "wheel level");
      if (!level) return;
      // The enum's value is the slot in the three-element arrays, so renumbering the levels moves
      // their data.
      const auto index = static_cast<size_t>(*level);
      data.wheelDataPercentages[index] = reader.Float(*child, "perc");
      data.wheelDataQuantities[index] = reader.Int(*child, "quantity");
      // Prizes are appended, so a level given twice keeps the prizes of both elements but the
      // percentage and quantity of the later one.
      for (const auto& prize : child->children) {
        if (!prize->HasAttribute("type")) return reader.Fail("a wheel prize lacks \"type\"");
        std::optional<WheelItemType> item = reader.Enum<WheelItemType>(reader.Text(*prize, "type"), "wheel prize");
        if (!item) return;
        data.wheelData[*level].emplace_back(*item, reader.RequiredInt(*prize, "quantity"), *level);
      }
    }
    if (reader.Failed()) return;
  }
}

// Apart from "rewards" and "recover_streak", every child is taken as a bonus whatever its tag, and
// is keyed by its bonusId. The general mystery rewards are appended to the list already in the
// settings.
void ReadDailyBonus(const XMLNode& section, RewardSettings& data, SectionReader& reader) {
  for (const auto& child : section.children) {
    if (child->tagName == "rewards") {
      for (const auto& reward : child->children) {
        std::optional<DailyBonusData> entry = ReadDailyBonusEntry(*reward, reader);
        if (!entry) return;
        data.dailyBonusMisteryRewards.push_back(std::move(*entry));
      }
    } else if (child->tagName == "recover_streak") {
      data.recoverStreakCost = reader.Int(*child, "cost");
    } else {
      std::optional<DailyBonusData> bonus = ReadDailyBonusEntry(*child, reader);
      if (!bonus) return;
      if (bonus->bonusType == DailyBonus::Mistery) {
        // The list is created even if no rewards follow, so a Mistery bonus has a list, perhaps
        // empty, and other types have none. Children of other types are not read.
        bonus->misteryRewards.emplace();
        for (const auto& reward : child->children) {
          std::optional<DailyBonusData> entry = ReadDailyBonusEntry(*reward, reader);
          if (!entry) return;
          bonus->misteryRewards->push_back(std::move(*entry));
        }
      }
      // A missing bonusId reads as 0, so two bonuses without one collide and the second is
      // reported as a duplicate.
      const int id = reader.Int(*child, "bonusId");
      if (!data.dailyBonusDatas.emplace(id, std::move(*bonus)).second) {
        return reader.Fail("daily bonus {} is given twice", id);
      }
    }
    if (reader.Failed()) return;
  }
}

// Each known tag replaces its whole map, so the last of repeated tags wins. Missing whole numbers
// read as 0 and missing floats as not-a-number.
void ReadRankBar(const XMLNode& section, RewardSettings& data, SectionReader& reader) {
  for (const auto& child : section.children) {
    if (child->tagName == "level_up_reward") {
      data.levelUpReward = reader.Named<int>(*child, {"first_time", "increase", "increase_every_levels"});
    } else if (child->tagName == "consumable_bonuses") {
      data.consumableBonuses =
          reader.Named<float>(*child, {"level_interval", "gems_quantitiy_init", "gems_quantitiy_mult",
                                       "coins_quantitiy_init", "coins_quantitiy_mult", "fuel_quantitiy_init",
                                       "fuel_quantitiy_mult", "spins_quantitiy_init", "spins_quantitiy_mult"});
    }
  }
}

// Keeps the bonuses in file order and accepts several for one level, unlike the alternative table,
// which is keyed by level.
void ReadLevelBonuses(const XMLNode& section, RewardSettings& data, SectionReader& reader) {
  data.levelBonuses.clear();
  for (const auto& child : section.children) {
    std::optional<ConsumableBonus> bonus = ReadLevelBonus(*child, reader);
    if (!bonus) return;
    data.levelBonuses.push_back(*bonus);
  }
}

void ReadLevelBonusesAlternative(const XMLNode& section, RewardSettings& data, SectionReader& reader) {
  data.levelBonusesAlternative.clear();
  for (const auto& child : section.children) {
    std::optional<ConsumableBonus> bonus = ReadLevelBonus(*child, reader);
    if (!bonus) return;
    // emplace leaves an existing entry alone, so a repeated level is caught instead of silently
    // replacing the first. Entries without a level all count as level 0.
    if (!data.levelBonusesAlternative.emplace(bonus->level, *bonus).second) {
      return reader.Fail("the alternative bonus of level {} is given twice", bonus->level);
    }
  }
}

// A missing element leaves its fields as they were, but an element that lacks an attribute
// overwrites the field with 0, or with not-a-number for the advice duration.
void ReadSocial(const XMLNode& section, RewardSettings& data, SectionReader& reader) {
  for (const auto& child : section.children) {
    if (child->tagName == "gifts") {
      data.resetGiftAfterDays = reader.Int(*child, "reset_after_days");
      data.maxGifts = reader.Int(*child, "max_gifts");
    } else if (child->tagName == "invites") {
      data.resetInvitesAfterDays = reader.Int(*child, "reset_after_days");
      data.maxInvites = reader.Int(*child, "max_invites");
      data.diamondsReward = reader.Int(*child, "reward_diamonds");
    } else if (child->tagName == "fbadvise") {
      data.fbAdviseDurationIngame = reader.Float(*child, "ingame_advise_duration");
    }
  }
}

void ReadAdvertising(const XMLNode& section, RewardSettings& data, SectionReader& reader) {
  for (const auto& child : section.children) {
    // Only the exact text "true" turns this on; "True" or "1" turns it off, though the Bool reads
    // in the interstitial and video sections accept both.
    if (child->tagName == "chartboost_is_enabled") data.enableChartboost = reader.ExactlyTrue(*child, "value");
    if (child->tagName == "chartboost_limit_per_day") data.chartboostLimitPerDay = reader.Int(*child, "value");
  }
}

void ReadInterstitials(const XMLNode& section, RewardSettings& data, SectionReader& reader) {
  // Built aside and moved in at the end, so the trigger points of an earlier read are replaced,
  // not extended.
  InterstitialSettings settings;
  settings.enabled = reader.Bool(section, "interstitials_are_enabled");
  settings.numSessionsToSkip = reader.Int(section, "num_sessions_to_skip", 2);
  settings.maxPerSession = reader.Int(section, "max_per_session", 5);
  settings.maxPerDay = reader.Int(section, "max_per_day", 5);
  // Every child is a trigger point whatever its tag, and one that lacks "enabled" is off.
  for (const auto& child : section.children) {
    settings.triggerPoints.push_back({reader.Text(*child, "id"), reader.Bool(*child, "enabled")});
  }
  data.interstitials = std::move(settings);
}

// The settings sit in the section's own attributes, and children are ignored. Without its
// attribute the feature is off, while the reward and the limits fall back to the numbers given
// here.
void ReadVideoAds(const XMLNode& section, RewardSettings& data, SectionReader& reader) {
  VideoAdSettings settings;
  settings.enabled = reader.Bool(section, "video_ads_are_enabled");
  settings.coinsRewardForVideo = reader.Int(section, "coins_reward_for_video", 100);
  settings.maxVideosPerDay = reader.Int(section, "max_videos_per_day", 5);
  settings.maxBoosterVideosPerDay = reader.Int(section, "max_booster_videos_per_day", 3);
  settings.maxFreeFuelVideosPerDay = reader.Int(section, "max_freefuel_videos_per_day", 3);
  settings.maxFreeSaveMeVideosPerDay = reader.Int(section, "max_freesaveme_videos_per_day", 3);
  data.videoAds = settings;
}

// The fallbacks 2 and 1 apply to an element without a value; if the element itself is missing, the
// stored priority stays.
void ReadAndroidVideoAds(const XMLNode& section, RewardSettings& data, SectionReader& reader) {
  for (const auto& child : section.children) {
    if (child->tagName == "flurry_ads_priority") data.androidFlurryAdsPriority = reader.Int(*child, "value", 2);
    if (child->tagName == "adcolony_priority") data.androidAdcolonyPriority = reader.Int(*child, "value", 1);
  }
}

}  // namespace torvane::config_detail
