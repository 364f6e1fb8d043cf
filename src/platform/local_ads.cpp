#include "platform/local_ads.h"

#include "engine/base/log.h"

#include <algorithm>

namespace platform {
namespace {

template <class... Args>
void Call(const std::function<void(Args...)>& f, Args... args) {
  if (f) f(args...);
}

}  // namespace

void LocalAds::LoadRewardedVideo(const AdRequest& /*request*/, const std::string& /*unitId*/) {
  if (videoLoaded_ || videoLoading_ || showing_) return;
  videoLoading_ = true;
  Later([this] {
    videoLoading_ = false;
    videoLoaded_ = true;
    Call(events_.loaded);
  });
}

void LocalAds::ShowRewardedVideo() {
  if (!videoLoaded_ || showing_) return;
  videoLoaded_ = false;
  showing_ = true;
  Call(events_.opening);
  Call(events_.started);
  if (settings_.presentVideo) {
    settings_.presentVideo([this](bool watched) { Later([this, watched] { Finish(watched); }); });
  } else {
    Later([this] { Finish(true); });
  }
}

void LocalAds::Finish(bool watched) {
  if (watched) Call<const std::string&, double>(events_.rewarded, "coins", 1.0);
  Call(events_.closed);
  // The stand-in keeps the window's focus; the game hears that it is back in front one frame after the close.
  Later([this] {
    showing_ = false;
    Call(backInFront_);
  });
}

Ads::Handle LocalAds::CreateBanner(const std::string& /*unitId*/) {
  live_.push_back(nextHandle_);
  return nextHandle_++;
}

void LocalAds::LoadBanner(Handle banner, const AdRequest& /*request*/) {
  if (std::ranges::find(live_, banner) == live_.end()) engine::Log::Warning("Local ads: no banner {}", banner);
}

void LocalAds::HideBanner(Handle /*banner*/) {}

void LocalAds::DestroyBanner(Handle banner) { std::erase(live_, banner); }

Ads::Handle LocalAds::CreateInterstitial(const std::string& unitId) { return CreateBanner(unitId); }

void LocalAds::LoadInterstitial(Handle interstitial, const AdRequest& /*request*/) {
  if (std::ranges::find(live_, interstitial) == live_.end()) return;
  Later([this, interstitial] {
    if (std::ranges::find(live_, interstitial) != live_.end()) loadedInterstitials_.push_back(interstitial);
  });
}

bool LocalAds::IsInterstitialLoaded(Handle interstitial) const {
  return std::ranges::find(loadedInterstitials_, interstitial) != loadedInterstitials_.end();
}

void LocalAds::ShowInterstitial(Handle interstitial) {
  // Draws nothing: an interstitial of the stand-in is used up without being seen.
  std::erase(loadedInterstitials_, interstitial);
}

void LocalAds::DestroyInterstitial(Handle interstitial) {
  std::erase(loadedInterstitials_, interstitial);
  std::erase(live_, interstitial);
}

void LocalAds::Poll() {
  // Only the steps due at the start of this frame; those they add wait for the next one.
  size_t due = pending_.size();
  while (due-- > 0 && !pending_.empty()) {
    std::function<void()> step = std::move(pending_.front());
    pending_.pop_front();
    step();
  }
}

}  // namespace platform
