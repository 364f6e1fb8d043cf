#include "game/config/profile/profile_game.h"
#include "game/services/ad_services.h"
#include "game/services/admob_control.h"
#include "platform/local_ads.h"

#include <gtest/gtest.h>

#include <deque>

namespace torvane {
namespace {

/// An ads service whose every answer the test gives by hand.
class ScriptedAds final : public platform::Ads {
 public:
  // Keeps the wrapper's callbacks so that a test can fire them itself, in whatever order and
  // number it needs.
  void SetRewardedVideoEvents(platform::RewardedVideoEvents e) override { events = std::move(e); }
  void LoadRewardedVideo(const platform::AdRequest&, const std::string&) override { ++loads; }
  bool IsRewardedVideoLoaded() const override { return loaded; }
  void ShowRewardedVideo() override { ++shows; }
  // Banners and interstitials draw on one counter, so `made` and `destroyed` count both kinds
  // together.
  Handle CreateBanner(const std::string&) override { return ++made; }
  void LoadBanner(Handle, const platform::AdRequest&) override {}
  void HideBanner(Handle) override {}
  void DestroyBanner(Handle) override { ++destroyed; }
  Handle CreateInterstitial(const std::string&) override { return ++made; }
  void LoadInterstitial(Handle, const platform::AdRequest&) override {}
  bool IsInterstitialLoaded(Handle) const override { return true; }
  void ShowInterstitial(Handle) override { ++interstitialsShown; }
  void DestroyInterstitial(Handle) override { ++destroyed; }
  void SetBackInFront(std::function<void()> f) override { backInFront = std::move(f); }
  void Poll() override {}

  platform::RewardedVideoEvents events;
  std::function<void()> backInFront;
  bool loaded = false;
  int loads = 0, shows = 0, made = 0, destroyed = 0, interstitialsShown = 0;
};

/// Moves the service's answers on once a frame, as the app does.
class AdsPolling final : public engine::WorldSystem {
 public:
  explicit AdsPolling(platform::Ads& ads) : ads_(ads) {}
  void Input() override { ads_.Poll(); }

 private:
  platform::Ads& ads_;
};

/// The profile's start-up managers, the ads service and the wrapper, with the play counter at `plays`.
class AdsGame : public testing::ProfileGame {
 public:
  explicit AdsGame(platform::Ads& ads, int plays = 2) {
    Start();
    // The play counter and the services are in place before the wrapper is added and gets its
    // first frame, in which it already asks for a video.
    services.preferences->SetInt("COUNT_PLAYGAME", plays);
    SetAdServices({.ads = &ads, .preferences = &*services.preferences});
    world->AddSystem(std::make_unique<AdsPolling>(ads));
    control = world->CreateNode("Ads", root)->Add<AdmobControl>();
    Step(1);
  }
  ~AdsGame() {
    // The wrapper's node goes while the services are still set. The instance and the handles are
    // static and would otherwise carry over into the next test's game.
    if (root) world->DestroyNow(root);
    root = nullptr;
    SetAdServices({});
    AdmobControl::ResetInstance();
    AdmobControl::ResetHandles();
  }
  float Coins() { return Profile().Coins(); }
  /// Game time, in frames short enough to be counted whole.
  void Seconds(double seconds) { Step(static_cast<int>(seconds * 20), 0.05); }

  AdmobControl* control = nullptr;
};

TEST(AdWrapper, AWatchedVideoPaysOnceWhenTheGameIsBackAndAClosedOneNothing) {
  bool watchToTheEnd = true;
  // The video finishes inside the call that shows it, and the flag is captured by reference, so
  // changing it later decides how the next video ends.
  platform::LocalAds ads({.presentVideo = [&](std::function<void(bool)> done) { done(watchToTheEnd); }});
  AdsGame game(ads);
  game.Step(2);
  ASSERT_TRUE(game.control->IsReward()) << "the first frame asks for a video and the stand-in has it at once";

  const float coins = game.Coins();
  game.control->ShowRewardVideo(TypeRewardVideo::PlusCoin);
  EXPECT_EQ(game.Coins(), coins) << "nothing is paid inside the service's events";
  game.Step(3);
  EXPECT_EQ(game.Coins(), coins + AdmobControl::kCoinsPerVideo);
  game.world->SendAppFocus(true);
  game.Step(3);
  EXPECT_EQ(game.Coins(), coins + AdmobControl::kCoinsPerVideo) << "a later focus gain pays nothing more";

  game.Step(120);  // the request 1.5 s after the grant loads the next video
  ASSERT_TRUE(game.control->IsReward());
  watchToTheEnd = false;
  game.control->ShowRewardVideo(TypeRewardVideo::PlusCoin);
  game.Step(3);
  EXPECT_EQ(game.Coins(), coins + AdmobControl::kCoinsPerVideo) << "closing the video early pays nothing";
}

// The second call replaces the save-me purpose before any reward arrives, so the first reward is
// fuel and the second coins. Both wait until the focus returns, and that one event pays them
// together, without a frame in between.
TEST(AdWrapper, TheLastPurposeIsPaidAndEveryWaitingRewardInOrder) {
  ScriptedAds ads;
  AdsGame game(ads);
  ads.loaded = true;
  const int fuel = game.fuel->Fuel();
  const float coins = game.Coins();
  game.control->ShowRewardVideo(TypeRewardVideo::SaveMe);
  game.control->ShowRewardVideo(TypeRewardVideo::PlusFuel);
  ads.events.rewarded("coins", 1);
  game.control->ShowRewardVideo(TypeRewardVideo::PlusCoin);
  ads.events.rewarded("coins", 1);
  EXPECT_EQ(game.fuel->Fuel(), fuel);
  game.world->SendAppFocus(false);
  game.world->SendAppFocus(true);
  EXPECT_EQ(game.fuel->Fuel(), fuel + 1) << "the save-me's video was paid as fuel";
  EXPECT_EQ(game.Coins(), coins + AdmobControl::kCoinsPerVideo);
  EXPECT_FALSE(game.control->saveme || game.control->fuel || game.control->coin);
}

TEST(AdWrapper, ALoadFailureIsRetriedAfterFiveAndTenSecondsOnly) {
  ScriptedAds ads;
  AdsGame game(ads);
  ASSERT_EQ(ads.loads, 1);
  std::vector<int> loadsAfter;
  // Each round looks 4 s and 11 s after a failure. The first failure is retried at 5 s, so the
  // counts are 1 and 2; the second at 10 s, giving 2 and 3; the third not at all, so it stays at
  // 3.
  for (int failure = 0; failure < 3; ++failure) {
    ads.events.failedToLoad("no fill");
    game.Seconds(4);
    loadsAfter.push_back(ads.loads);
    game.Seconds(7);
    loadsAfter.push_back(ads.loads);
  }
  EXPECT_EQ(loadsAfter, (std::vector<int>{1, 2, 2, 3, 3, 3}));
  ads.events.loaded();
  // A successful load sets the failure count back to zero.
  EXPECT_EQ(game.control->loadFailRw, 0);
}

TEST(AdWrapper, BannersAndInterstitialsWaitForTheSecondStartAndReplaceTheirOldHandle) {
  struct Case {
    int plays;
    int bannersMade;
    int interstitialsShown;
  };
  for (const Case& c : {Case{1, 0, 0}, Case{2, 2, 1}}) {
    ScriptedAds ads;
    AdsGame game(ads, c.plays);
    for (int visit = 0; visit < 2; ++visit) {
      game.control->RequestInterstitial();
      game.control->ShowBanner();
    }
    game.control->ShowInterstitial();
    // Two interstitials are made whatever the play count, since only showing them waits, and
    // taking them off leaves the banners. With 2 plays, 4 handles are made and 2 remain after the
    // subtraction; with 1 play, 2 are made and none remain.
    EXPECT_EQ(ads.made - 2, c.bannersMade) << c.plays << " plays";
    // The second interstitial request lets go of the first handle, and the second banner does the
    // same where banners are made: 1 handle destroyed after one play, 2 after two.
    EXPECT_EQ(ads.destroyed, 1 + (c.bannersMade > 0 ? 1 : 0)) << "a replaced handle is let go first";
    EXPECT_EQ(ads.interstitialsShown, c.interstitialsShown);
  }
}

}  // namespace
}  // namespace torvane
