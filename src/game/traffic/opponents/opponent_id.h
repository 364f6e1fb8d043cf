/*
 * Gives each traffic car model a fixed number and pairs that number with a text name. The engine's
 * enum support gets the pairs through EnumNamesOf, so the enum and the table have to be extended
 * together.
 */
#pragma once

#include "engine/base/enum_names.h"

#include <cstdint>
#include <span>

namespace torvane {

/// The identity of a traffic car model, reported to the missions when the car is destroyed
/// (`OpponentKinematics::OpponentId`). The numbers are stored in saves and scenes: never renumber.
enum class OpponentId : int32_t {
  // The one negative value; code that uses an id as an index has to deal with it first.
  TrafficGeneric = -1,
  TrafficAsia1 = 0,
  TrafficAsia2 = 1,
  TrafficAsia3 = 2,
  TrafficAsia4 = 3,
  TrafficAsia5 = 4,
  TrafficAsia6 = 5,
  TrafficEu1 = 6,
  TrafficEu2 = 7,
  TrafficEu3 = 8,
  TrafficEu4 = 9,
  TrafficEu5 = 10,
  TrafficEu6 = 11,
  // OnTruckLateralcollision compares against this id to give police their own reaction to a truck.
  TrafficPolice = 12,
  TrafficNy1 = 13,
  TrafficNy2 = 14,
  TrafficNy3 = 15,
  TrafficNy4 = 16,
  TrafficNy5 = 17,
  TrafficNy6 = 18,
  TrafficUs1 = 19,
  TrafficUs2 = 20,
  TrafficUs3 = 21,
  TrafficUs4 = 22,
  TrafficUs5 = 23,
  TrafficUs6 = 24,
  // The regions continue here in a second block, so one region is not one range: the Asia models
  // are 0 to 5, 25 to 28 and 41. Test single values, not a span from first to last.
  TrafficAsia7 = 25,
  TrafficAsia8 = 26,
  TrafficAsia9 = 27,
  TrafficAsia10 = 28,
  TrafficEu7 = 29,
  TrafficEu8 = 30,
  TrafficEu9 = 31,
  TrafficEu10 = 32,
  TrafficNy7 = 33,
  TrafficNy8 = 34,
  TrafficNy9 = 35,
  TrafficNy10 = 36,
  TrafficUs7 = 37,
  TrafficUs8 = 38,
  TrafficUs9 = 39,
  TrafficUs10 = 40,
  TrafficAsia11 = 41,
  TrafficEu11 = 42,
  TrafficNy11 = 43,
  // The highest number in use; a new model takes 45 and goes at the end, whatever its region.
  TrafficUs11 = 44,
};

// Holds one entry per enum value, 46 in all, in the order of the enum. The table begins with -1,
// so a position is the number plus one: TrafficAsia1 (0) is at index 1 and TrafficUs11 (44) at
// index 45. The compiler does not report an enum value left out here.
inline constexpr engine::EnumEntry<OpponentId> kOpponentIdNames[] = {
    {OpponentId::TrafficGeneric, "TrafficGeneric"}, {OpponentId::TrafficAsia1, "TrafficAsia1"},
    {OpponentId::TrafficAsia2, "TrafficAsia2"},     {OpponentId::TrafficAsia3, "TrafficAsia3"},
    {OpponentId::TrafficAsia4, "TrafficAsia4"},     {OpponentId::TrafficAsia5, "TrafficAsia5"},
    {OpponentId::TrafficAsia6, "TrafficAsia6"},     {OpponentId::TrafficEu1, "TrafficEu1"},
    {OpponentId::TrafficEu2, "TrafficEu2"},         {OpponentId::TrafficEu3, "TrafficEu3"},
    {OpponentId::TrafficEu4, "TrafficEu4"},         {OpponentId::TrafficEu5, "TrafficEu5"},
    {OpponentId::TrafficEu6, "TrafficEu6"},         {OpponentId::TrafficPolice, "TrafficPolice"},
    {OpponentId::TrafficNy1, "TrafficNy1"},         {OpponentId::TrafficNy2, "TrafficNy2"},
    {OpponentId::TrafficNy3, "TrafficNy3"},         {OpponentId::TrafficNy4, "TrafficNy4"},
    {OpponentId::TrafficNy5, "TrafficNy5"},         {OpponentId::TrafficNy6, "TrafficNy6"},
    {OpponentId::TrafficUs1, "TrafficUs1"},         {OpponentId::TrafficUs2, "TrafficUs2"},
    {OpponentId::TrafficUs3, "TrafficUs3"},         {OpponentId::TrafficUs4, "TrafficUs4"},
    {OpponentId::TrafficUs5, "TrafficUs5"},         {OpponentId::TrafficUs6, "TrafficUs6"},
    {OpponentId::TrafficAsia7, "TrafficAsia7"},     {OpponentId::TrafficAsia8, "TrafficAsia8"},
    {OpponentId::TrafficAsia9, "TrafficAsia9"},     {OpponentId::TrafficAsia10, "TrafficAsia10"},
    {OpponentId::TrafficEu7, "TrafficEu7"},         {OpponentId::TrafficEu8, "TrafficEu8"},
    {OpponentId::TrafficEu9, "TrafficEu9"},         {OpponentId::TrafficEu10, "TrafficEu10"},
    {OpponentId::TrafficNy7, "TrafficNy7"},         {OpponentId::TrafficNy8, "TrafficNy8"},
    {OpponentId::TrafficNy9, "TrafficNy9"},         {OpponentId::TrafficNy10, "TrafficNy10"},
    {OpponentId::TrafficUs7, "TrafficUs7"},         {OpponentId::TrafficUs8, "TrafficUs8"},
    {OpponentId::TrafficUs9, "TrafficUs9"},         {OpponentId::TrafficUs10, "TrafficUs10"},
    {OpponentId::TrafficAsia11, "TrafficAsia11"},   {OpponentId::TrafficEu11, "TrafficEu11"},
    {OpponentId::TrafficNy11, "TrafficNy11"},       {OpponentId::TrafficUs11, "TrafficUs11"},
};
// The argument only selects this overload by its type and its value is ignored. The span stays
// valid for the whole run, as the table is static.
constexpr std::span<const engine::EnumEntry<OpponentId>> EnumNamesOf(OpponentId) { return kOpponentIdNames; }

}  // namespace torvane
