/*
 * Copies parsed ad limits from the loader into the interstitial manager and the coins service. The
 * two halves are independent, so a missing receiver or settings element skips its own half and
 * leaves the other to run.
 */
#include "game/services/ad_configuration.h"

#include "game/config/loader/torvane_data_loader.h"
#include "game/services/torvane_coins_service.h"
#include "game/services/torvane_interstitials_manager.h"

void ApplyAdvertisingConfiguration(const TorvaneDataLoader& loader) {
  if (TorvaneInterstitialsManager* gate = TorvaneInterstitialsManager::Instance()) {
    if (const auto& settings = loader.GetInterstitialSettings()) {
      gate->SetConfigParameters(settings->enabled, settings->numSessionsToSkip, settings->maxPerSession,
                                settings->maxPerDay);
      for (const auto& point : settings->triggerPoints) gate->SetTriggerPointEnabled(point.id, point.enabled);
      // Comes last, so that the manager is told parsing is done when its limits and the listed
      // trigger points are already in place.
      gate->OnConfigParametersParsed();
    }
  }
  if (TorvaneCoinsService* coins = TorvaneCoinsService::Instance()) {
    if (const auto& video = loader.GetVideoAdSettings()) {
      coins->SetConfigParameters(video->enabled, video->coinsRewardForVideo, video->maxVideosPerDay,
                                 video->maxBoosterVideosPerDay, video->maxFreeFuelVideosPerDay,
                                 video->maxFreeSaveMeVideosPerDay);
    }
  }
}
