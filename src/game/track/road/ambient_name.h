#pragma once

#include "engine/base/enum_names.h"

#include <array>

/// The scenery sets of the road, four per location. `NeverendingTrackModified::AmbientName` aliases this, so that
/// the run's ambient controller can name them without the streamer.
namespace torvane {

enum class AmbientName : int {
  BEACH = 0,
  EU_CITY = 1,
  EU_TUNNEL = 2,
  EU_UPTOWN = 3,
  AS_OLDCITY = 4,
  AS_DOWNTOWN = 5,
  AS_TUNNEL = 6,
  AS_BRIDGE = 7,
  US_CANYON = 8,
  US_DESERT = 9,
  US_SMALLTOWN = 10,
  US_TUNNEL = 11,
  NY_BRIDGE = 12,
  NY_TUNNEL = 13,
  NY_CITY = 14,
  NY_HARBOUR = 15,
};

inline constexpr std::array<engine::EnumEntry<AmbientName>, 16> kAmbientNames{{
    {AmbientName::BEACH, "BEACH"},
    {AmbientName::EU_CITY, "EU_CITY"},
    {AmbientName::EU_TUNNEL, "EU_TUNNEL"},
    {AmbientName::EU_UPTOWN, "EU_UPTOWN"},
    {AmbientName::AS_OLDCITY, "AS_OLDCITY"},
    {AmbientName::AS_DOWNTOWN, "AS_DOWNTOWN"},
    {AmbientName::AS_TUNNEL, "AS_TUNNEL"},
    {AmbientName::AS_BRIDGE, "AS_BRIDGE"},
    {AmbientName::US_CANYON, "US_CANYON"},
    {AmbientName::US_DESERT, "US_DESERT"},
    {AmbientName::US_SMALLTOWN, "US_SMALLTOWN"},
    {AmbientName::US_TUNNEL, "US_TUNNEL"},
    {AmbientName::NY_BRIDGE, "NY_BRIDGE"},
    {AmbientName::NY_TUNNEL, "NY_TUNNEL"},
    {AmbientName::NY_CITY, "NY_CITY"},
    {AmbientName::NY_HARBOUR, "NY_HARBOUR"},
}};
constexpr std::span<const engine::EnumEntry<AmbientName>> EnumNamesOf(AmbientName) { return kAmbientNames; }

/// The ambient's position in its location's list of four.
constexpr int AmbientListIndex(AmbientName ambient) {
  int value = static_cast<int>(ambient);
  if (value > 11) value -= 12;
  if (value >= 8) return value - 8;
  return value >= 4 ? value - 4 : value;
}

}  // namespace torvane
