#pragma once

#include "game/core/manager.h"
#include "game/services/torvane_coins_service.h"

#include <string_view>

/// The interstitials and rewarded videos shown per day, kept in the encrypted preferences. A day is a whole 24 hours
/// counted from the begin of the first session after install, on trusted time; the first session-begin step of a
/// new day zeroes the counts.
///
/// Collaborators: the sessions manager of the start-up scene, optional (the managers there each stand alone):
/// without it every session begin counts as day 0.
class TorvaneDaysCounterForAdvertising : public Manager<TorvaneDaysCounterForAdvertising> {
  TORVANE_COMPONENT(TorvaneDaysCounterForAdvertising, Manager<TorvaneDaysCounterForAdvertising>)

 public:
  static constexpr std::string_view kElapsedDaysKey = "elapsed_days_at_today";
  static constexpr std::string_view kInterstitialsKey = "interstitials_shown_today";
  static constexpr std::string_view kChartboostKey = "chartboost_interstitials_shown_today";
  static constexpr std::string_view kVideosKey = "videos_shown_stoday";
  static constexpr std::string_view kSaveMeKey = "freesaveme_videos_shown_today";
  static constexpr std::string_view kFreeFuelKey = "freefuel_videos_shown_today";
  static constexpr std::string_view kBoosterKey = "booster_videos_shown_today";

  static void Describe(engine::TypeInfo<TorvaneDaysCounterForAdvertising>& type);
  static TorvaneDaysCounterForAdvertising* Instance() { return Get(); }

  void OnCreate();

  int InterstitialsShownToday() const { return interstitialsShownToday; }
  int ChartboostInterstitialsShownToday() const { return chartboostInterstitialsShownToday; }
  int VideosShownToday() const { return videosShownToday; }
  int FreeSaveMeVideosShownToday() const { return saveMeVideosShownToday; }
  int FreeFuelVideosShownToday() const { return freeFuelVideosShownToday; }
  int BoosterVideosShownToday() const { return boosterVideosShownToday; }

  void OnVideoAdShown(TorvaneCoinsService::VideoType type);
  void OnInterstitialShown();
  void OnChartboostInterstitialShown();
  void AdvertisingDaysCounterSessionBegin();
  void ResetDaysCounters();
  void LoadCounters();
  void SaveCounters();
  int LoadLastElapsedDaysAtToday() const;
  bool IsNewDay(int daysPassed) const;
  void UpdateAndSaveLastElapsedDaysAtToday(int daysPassed);

 private:
  int lastElapsedDaysAtToday = -1;
  int interstitialsShownToday = 0;
  int chartboostInterstitialsShownToday = 0;
  int videosShownToday = 0;
  int saveMeVideosShownToday = 0;
  int freeFuelVideosShownToday = 0;
  int boosterVideosShownToday = 0;
};
