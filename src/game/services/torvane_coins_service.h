#pragma once

#include "game/core/manager.h"

#include <functional>
#include <string>
#include <string_view>

/// The free-coins offers: the video settings of the configuration, which offers are available, and the one-slot
/// callback of a native video service that answers by message. The video that pays the free coins is the ad
/// wrapper's coins video, whose grant is its own fixed amount.
///
/// Collaborators, all optional: it lives in the start-up scene, whose managers each stand alone. Without the
/// configuration it keeps its own settings; without the advertising day counter no video counts as shown today;
/// without the ad wrapper no video starts; without the main scene's UI root the currency bar is not refreshed.
class TorvaneCoinsService : public Manager<TorvaneCoinsService> {
  TORVANE_COMPONENT(TorvaneCoinsService, Manager<TorvaneCoinsService>)

 public:
  /// The kinds of watched videos counted per day.
  enum class VideoType : int32_t { FreeCoins = 0, SaveMe = 1, Booster = 2, FreeFuel = 3 };

  static void Describe(engine::TypeInfo<TorvaneCoinsService>& type);
  static TorvaneCoinsService* Instance() { return Get(); }

  void OnCreate();

  void SetConfigParameters(bool videoAdsAreEnabled, int coinsRewardPerVideo, int maxVideosPerDay,
                           int maxBoosterVideosPerDay, int maxFreeFuelVideosPerDay, int maxFreeSaveMeVideosPerDay);
  int FreeCoinsReward() const { return coinsRewardPerVideo; }
  bool Videos_ReachedMaxPerDay() const;
  bool BoosterVideos_ReachedMaxPerDay() const;
  bool FreeFuelVideos_ReachedMaxPerDay() const;
  bool FreeSaveMeVideos_ReachedMaxPerDay() const;
  int TodaysRemainingVideos() const;
  std::string ReplaceCoinsSymbolWithValue(std::string_view text) const;

  void OnFreeCoinsSelected();
  void WatchVideoForCallback(std::function<void(bool)> callback) { coinsRewardCallback = std::move(callback); }
  void onCoinsServiceReward(const std::string& param);
  void onCoinsServiceCloseWithoutReward(const std::string& param);
  void FreeCoinsRewardCallback(bool success);

  // No native video service answers in this game, so every offer that depends on one stays off.
  static bool AreServiceVideoAdsAvailable() { return false; }
  static bool IsVideoAdAvailable() { return false; }
  static bool IsBoosterVideoAvailable() { return false; }
  static bool IsFreeFuelVideoAvailable() { return false; }
  static bool IsFreeSaveMeVideoAvailable() { return false; }

 private:
  std::function<void(bool)> coinsRewardCallback;
  bool videoAdsAreEnabled = false;
  int coinsRewardPerVideo = 0;
  int maxVideosPerDay = 0;
  int maxBoosterVideosPerDay = 0;
  int maxFreeFuelVideosPerDay = 0;
  int maxFreeSaveMeVideosPerDay = 0;
};
