/*
 * Numbers the achievements and pairs each number with its name as text. The enum, the name table
 * and the lookup function must change together, since the table is written by hand and nothing
 * here checks it against the enum.
 */
#pragma once

#include "engine/base/enum_names.h"

#include <cstdint>

namespace torvane {

/// The long-term achievements (`TorvaneAchievements::AchievementType`). The member names are part of the saved keys.
enum class AchievementType : int32_t {
  BUY_SPECIAL_VEHICLE = 0,
  MAX_OUT_SPECIAL_VEHICLE = 1,
  BUY_CAR = 2,
  MAX_OUT_CAR = 3,
  ALL_SCENARIO_CARS = 4,
  NEW_SCENARIO_UNLOCKED = 5,
  SPIN_DIAMOND = 6,
  MISSION_MEDIUM = 7,
  MISSION_HARD = 8,
  LEVEL_VETERAN = 9,
  FB_LOGIN = 10,
  COME_BACK_MEDIUM = 11,
  COME_BACK_HARD = 12,
  CHECKPOINT_EASY = 13,
  CHECKPOINT_HARD = 14,
  DESTROY_VEHICLE_EASY = 15,
  DESTROY_VEHICLE_MEDIUM = 16,
  USE_BOOST_EASY = 17,
  USE_BOOST_HARD = 18,
  METERS_MEDIUM = 19,
  METERS_HARD = 20,
  COINS_MEDIUM = 21,
  COINS_HARD = 22,
  // Equals the number of achievements because the values above run from 0 to 22 without a gap. A
  // new achievement takes 23 and moves this to 24; a gap would make the count too high.
  COUNT = 23,
};
// Holds COUNT as well, so it has 24 entries for 23 achievements: its size is not the number of
// achievements.
inline constexpr engine::EnumEntry<AchievementType> kAchievementTypeNames[] = {
    {AchievementType::BUY_SPECIAL_VEHICLE, "BUY_SPECIAL_VEHICLE"},
    {AchievementType::MAX_OUT_SPECIAL_VEHICLE, "MAX_OUT_SPECIAL_VEHICLE"},
    {AchievementType::BUY_CAR, "BUY_CAR"},
    {AchievementType::MAX_OUT_CAR, "MAX_OUT_CAR"},
    {AchievementType::ALL_SCENARIO_CARS, "ALL_SCENARIO_CARS"},
    {AchievementType::NEW_SCENARIO_UNLOCKED, "NEW_SCENARIO_UNLOCKED"},
    {AchievementType::SPIN_DIAMOND, "SPIN_DIAMOND"},
    {AchievementType::MISSION_MEDIUM, "MISSION_MEDIUM"},
    {AchievementType::MISSION_HARD, "MISSION_HARD"},
    {AchievementType::LEVEL_VETERAN, "LEVEL_VETERAN"},
    {AchievementType::FB_LOGIN, "FB_LOGIN"},
    {AchievementType::COME_BACK_MEDIUM, "COME_BACK_MEDIUM"},
    {AchievementType::COME_BACK_HARD, "COME_BACK_HARD"},
    {AchievementType::CHECKPOINT_EASY, "CHECKPOINT_EASY"},
    {AchievementType::CHECKPOINT_HARD, "CHECKPOINT_HARD"},
    {AchievementType::DESTROY_VEHICLE_EASY, "DESTROY_VEHICLE_EASY"},
    {AchievementType::DESTROY_VEHICLE_MEDIUM, "DESTROY_VEHICLE_MEDIUM"},
    {AchievementType::USE_BOOST_EASY, "USE_BOOST_EASY"},
    {AchievementType::USE_BOOST_HARD, "USE_BOOST_HARD"},
    {AchievementType::METERS_MEDIUM, "METERS_MEDIUM"},
    {AchievementType::METERS_HARD, "METERS_HARD"},
    {AchievementType::COINS_MEDIUM, "COINS_MEDIUM"},
    {AchievementType::COINS_HARD, "COINS_HARD"},
    {AchievementType::COUNT, "COUNT"},
};
// The argument's value is ignored; its type alone selects this overload. Sitting in the enum's own
// namespace lets an unqualified call find it through argument-dependent lookup.
constexpr std::span<const engine::EnumEntry<AchievementType>> EnumNamesOf(AchievementType) {
  return kAchievementTypeNames;
}

}  // namespace torvane
