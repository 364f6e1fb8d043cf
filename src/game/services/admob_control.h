#pragma once

#include "game/core/singleton_parent.h"
#include "platform/ads.h"

#include <string>
#include <vector>

/// The purpose of the rewarded video about to be shown.
enum class TypeRewardVideo : int32_t { PlusCoin = 0, PlusLife = 1, SaveMe = 2, PlusFuel = 3 };

/// The game's single front to the ads service: the bottom banner from the garage's Play to the start of the run,
/// the interstitial after a run, and the rewarded videos. A reward is never paid inside an event of the service:
/// the event raises a flag and the reward is paid when the game is back in front (a focus gain, or the service's
/// own report for ads that do not take the focus).
///
/// Collaborators, all optional, asked for when a reward is paid: it lives in the start-up scene, whose managers each
/// stand alone, and reaches the main scene's interface, which a scene of its own may lack. Without the fuel manager
/// no fuel is paid; without the UI root the currency bar is not refreshed; without the transition manager the fuel
/// offer stays open; without the booster shop or the save-me offer their videos pay nothing.
class AdmobControl : public SingletonParent<AdmobControl> {
  TORVANE_COMPONENT(AdmobControl, SingletonParent<AdmobControl>)

 public:
  static constexpr int kCoinsPerVideo = 100;
  static constexpr float kRequestAfterGrantSeconds = 1.5f;

  static void Describe(engine::TypeInfo<AdmobControl>& type);

  void OnCreate();
  void OnBegin();
  void OnDestroy();
  void OnAppFocus(bool focused);

  void RequestRewardBasedVideo();
  /// Remembers the purpose; shows a loaded video, else asks for one and shows nothing.
  void ShowRewardVideo(TypeRewardVideo type);
  bool IsReward() const;

  void ShowBanner();
  void RequestBanner();
  void HideBanner();
  platform::AdRequest createAdRequest() const;
  void RequestInterstitial();
  void ShowInterstitial();

  // The rewarded video's events.
  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoFailedToLoad(const std::string& message);
  void HandleRewardBasedVideoOpened();
  void HandleRewardBasedVideoStarted();
  void HandleRewardBasedVideoRewarded(const std::string& type, double amount);
  void HandleRewardBasedVideoClosed();
  void HandleRewardBasedVideoLeftApplication();
  // The banner's and the interstitial's events only log; no request attaches them.
  void HandleAdLoaded();
  void HandleAdFailedToLoad(const std::string& message);
  void HandleAdOpened();
  void HandleAdClosing();
  void HandleAdClosed();
  void HandleAdLeftApplication();
  void HandleInterstitialLoaded();
  void HandleInterstitialFailedToLoad(const std::string& message);
  void HandleInterstitialOpened();
  void HandleInterstitialClosing();
  void HandleInterstitialClosed();
  void HandleInterstitialLeftApplication();

  /// Pays every reward waiting, in the order booster, save-me, coins, fuel.
  void GrantPendingRewards();

  std::string androidBanerID;
  std::string androidInterstitialID;
  std::string androidVideoRewardID;
  /// Devices that receive test ads only.
  std::vector<std::string> testDevices;

  TypeRewardVideo typeRewardVideo = TypeRewardVideo::PlusCoin;
  int loadFailRw = 0;
  bool booster = false;
  bool saveme = false;
  bool coin = false;
  bool fuel = false;

  /// For tests: forget the handles, which outlive a replaced component.
  static void ResetHandles();

 private:
  static int PlayCounter();

  inline static platform::Ads::Handle bannerView = 0;
  inline static platform::Ads::Handle interstitial = 0;
  inline static bool rewardBasedVideo = false;
};
