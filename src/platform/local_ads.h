#pragma once

#include "platform/ads.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace platform {

struct LocalAdsSettings {
  /// Shows the stand-in for a rewarded video and reports whether it was watched to the end (closing it early is
  /// not watching). Without one, every video counts as watched at once.
  std::function<void(std::function<void(bool watched)> done)> presentVideo;
};

/// The ads service with no network: the rewarded video is a local placeholder that is ready at once; banners and
/// interstitials load, draw nothing and block nothing. Every answer comes in a later frame (`Poll`).
class LocalAds final : public Ads {
 public:
  explicit LocalAds(LocalAdsSettings settings = {}) : settings_(std::move(settings)) {}

  void SetRewardedVideoEvents(RewardedVideoEvents events) override { events_ = std::move(events); }
  void LoadRewardedVideo(const AdRequest& request, const std::string& unitId) override;
  bool IsRewardedVideoLoaded() const override { return videoLoaded_; }
  void ShowRewardedVideo() override;

  Handle CreateBanner(const std::string& unitId) override;
  void LoadBanner(Handle banner, const AdRequest& request) override;
  void HideBanner(Handle banner) override;
  void DestroyBanner(Handle banner) override;

  Handle CreateInterstitial(const std::string& unitId) override;
  void LoadInterstitial(Handle interstitial, const AdRequest& request) override;
  bool IsInterstitialLoaded(Handle interstitial) const override;
  void ShowInterstitial(Handle interstitial) override;
  void DestroyInterstitial(Handle interstitial) override;

  void SetBackInFront(std::function<void()> backInFront) override { backInFront_ = std::move(backInFront); }
  void Poll() override;

  /// Banners and interstitials not yet destroyed, for tests and the driver.
  int LiveHandles() const { return static_cast<int>(live_.size()); }
  bool Showing() const { return showing_; }

 private:
  void Later(std::function<void()> step) { pending_.push_back(std::move(step)); }
  void Finish(bool watched);

  LocalAdsSettings settings_;
  RewardedVideoEvents events_;
  std::function<void()> backInFront_;
  std::deque<std::function<void()>> pending_;
  std::vector<Handle> live_;
  std::vector<Handle> loadedInterstitials_;
  Handle nextHandle_ = 1;
  bool videoLoading_ = false;
  bool videoLoaded_ = false;
  bool showing_ = false;
};

}  // namespace platform
