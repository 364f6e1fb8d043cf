#pragma once

#include <string>
#include <vector>

namespace torvane {

/// The interstitial gate of the configuration, for `TorvaneInterstitialsManager::SetConfigParameters` and its
/// trigger points (ids matched without regard to case by the manager).
struct InterstitialSettings {
  bool enabled = false;
  int numSessionsToSkip = 2;
  int maxPerSession = 5;
  int maxPerDay = 5;
  struct TriggerPoint {
    std::string id;
    bool enabled = false;
  };
  std::vector<TriggerPoint> triggerPoints;
};

/// The rewarded-video limits of the configuration, for the free-coins service's `SetConfigParameters`.
struct VideoAdSettings {
  bool enabled = false;
  int coinsRewardForVideo = 100;
  int maxVideosPerDay = 5;
  int maxBoosterVideosPerDay = 3;
  int maxFreeFuelVideosPerDay = 3;
  int maxFreeSaveMeVideosPerDay = 3;
};

}  // namespace torvane
