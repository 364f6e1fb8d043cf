#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

/// What an ad request tells the ads service about the audience. The rewarded video is asked for with an empty one.
struct AdRequest {
  std::vector<std::string> testDevices;
  std::vector<std::string> keywords;
  std::string gender;
  /// "yyyy-mm-dd", or empty.
  std::string birthday;
  bool childDirected = false;
  std::vector<std::pair<std::string, std::string>> extras;
};

/// The answers of the rewarded video. Each may come in any later frame than the call, always on the main thread.
struct RewardedVideoEvents {
  std::function<void()> loaded;
  std::function<void(const std::string& message)> failedToLoad;
  std::function<void()> opening;
  std::function<void()> started;
  std::function<void(const std::string& type, double amount)> rewarded;
  std::function<void()> closed;
  std::function<void()> leftApplication;
};

/// The ads service: one rewarded video, a bottom banner and interstitials. Banners and interstitials are handles
/// made by the service; 0 is none. Nothing here grants anything: the game pays a reward itself once it is back in
/// front after the video (`SetBackInFront`).
class Ads {
 public:
  using Handle = int;

  virtual ~Ads() = default;

  /// Replaces the rewarded video's listeners.
  virtual void SetRewardedVideoEvents(RewardedVideoEvents events) = 0;
  virtual void LoadRewardedVideo(const AdRequest& request, const std::string& unitId) = 0;
  virtual bool IsRewardedVideoLoaded() const = 0;
  /// Plays the loaded video full screen; nothing when none is loaded.
  virtual void ShowRewardedVideo() = 0;

  /// A banner of the screen's width at its bottom, shown once loaded.
  virtual Handle CreateBanner(const std::string& unitId) = 0;
  virtual void LoadBanner(Handle banner, const AdRequest& request) = 0;
  virtual void HideBanner(Handle banner) = 0;
  virtual void DestroyBanner(Handle banner) = 0;

  virtual Handle CreateInterstitial(const std::string& unitId) = 0;
  virtual void LoadInterstitial(Handle interstitial, const AdRequest& request) = 0;
  virtual bool IsInterstitialLoaded(Handle interstitial) const = 0;
  virtual void ShowInterstitial(Handle interstitial) = 0;
  virtual void DestroyInterstitial(Handle interstitial) = 0;

  /// Called when the game is back in front after a full-screen ad that did not take the window's focus (a device's
  /// own ads take it, and the game then hears of it as a focus gain instead).
  virtual void SetBackInFront(std::function<void()> backInFront) = 0;

  /// Moves pending answers on; the app calls it once a frame.
  virtual void Poll() = 0;
};

}  // namespace platform
