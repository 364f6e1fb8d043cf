/*
 * Drives banners, interstitials and rewarded videos through the ads service and pays out video
 * rewards. ShowRewardVideo notes the purpose, the rewarded event turns it into a flag, and
 * GrantPendingRewards pays the flags when the game returns to the front, then schedules the next
 * video request. The ad handles and the mark that video events are attached are static, shared by
 * successive components, so OnDestroy has to release them. Without an ads service the requests and
 * shows do nothing.
 */
#include "game/services/admob_control.h"

#include "engine/base/log.h"
#include "engine/io/preferences.h"
#include "engine/scene/world.h"
#include "game/config/fuel/torvane_fuel_manager.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/hud/save_me/ui_save_me_item.h"
#include "game/pages/shop/ui_in_app_page.h"
#include "game/services/ad_services.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/shell/ui_root.h"

namespace {

// Asked for anew on each use, so a service set later is picked up without recreating the
// component.
platform::Ads* Service() { return GetAdServices().ads; }

void RefreshCurrencyBar() {
  if (UIRoot* root = UIRoot::Instance()) root->UpdateCurrenciesItem();
}

}  // namespace

// The delayed calls below name RequestRewardBasedVideo by string, so the handler's name here has
// to stay the same as theirs.
void AdmobControl::Describe(engine::TypeInfo<AdmobControl>& type) {
  type.Field("androidBanerID", &AdmobControl::androidBanerID)
      .Field("androidInterstitialID", &AdmobControl::androidInterstitialID)
      .Field("androidVideoRewardID", &AdmobControl::androidVideoRewardID)
      .Handler("RequestRewardBasedVideo", &AdmobControl::RequestRewardBasedVideo);
}

void AdmobControl::OnCreate() {
  ClaimInstance();
  const AdServiceSettings& settings = GetAdServiceSettings();
  // An empty setting keeps the id the component already carries.
  if (!settings.bannerUnitId.empty()) androidBanerID = settings.bannerUnitId;
  if (!settings.interstitialUnitId.empty()) androidInterstitialID = settings.interstitialUnitId;
  if (!settings.rewardedVideoUnitId.empty()) androidVideoRewardID = settings.rewardedVideoUnitId;
  // The callback captures no component and looks up the instance when it runs, so it does not
  // dangle if the component has gone by then.
  if (platform::Ads* ads = Service())
    ads->SetBackInFront([] {
      if (AdmobControl* control = s_Instance()) control->GrantPendingRewards();
    });
}

// Loads a video ahead of time, so that one can be ready when the player first asks.
void AdmobControl::OnBegin() { RequestRewardBasedVideo(); }

void AdmobControl::OnDestroy() {
  // A duplicate that is not the instance must not tear down the handles and callbacks the real one
  // is using.
  if (s_Instance() != this) return;
  platform::Ads* ads = Service();
  if (!ads) return;
  ads->SetBackInFront({});
  ads->SetRewardedVideoEvents({});
  // Reset along with the events, so that the next component's request attaches them again.
  rewardBasedVideo = false;
  // The handle is zeroed as it is handed over, so a later component does not destroy the same
  // banner twice.
  if (bannerView) ads->DestroyBanner(std::exchange(bannerView, 0));
  if (interstitial) ads->DestroyInterstitial(std::exchange(interstitial, 0));
}

// Only forgets the handles; unlike OnDestroy, it destroys nothing at the service.
void AdmobControl::ResetHandles() {
  bannerView = 0;
  interstitial = 0;
  rewardBasedVideo = false;
}

int AdmobControl::PlayCounter() {
  const engine::Preferences* preferences = GetAdServices().preferences;
  // Without preferences the count reads as 0, which holds back both the banner and the
  // interstitial.
  return preferences ? preferences->GetInt("COUNT_PLAYGAME", 0) : 0;
}

void AdmobControl::OnAppFocus(bool focused) {
  if (focused) GrantPendingRewards();
}

void AdmobControl::RequestRewardBasedVideo() {
  platform::Ads* ads = Service();
  if (!ads) return;
  // A loaded video is kept until it is shown, so repeated calls do not replace it.
  if (rewardBasedVideo && ads->IsRewardedVideoLoaded()) return;
  // The events are attached once; later requests only load.
  if (!rewardBasedVideo) {
    rewardBasedVideo = true;
    // Each event reaches whichever wrapper is the instance when it comes.
    auto to = [](auto method) {
      // The generic argument list lets one adapter serve events with no arguments, with a message,
      // or with a type and an amount.
      return [method](auto&&... args) {
        if (AdmobControl* control = s_Instance()) (control->*method)(args...);
      };
    };
    platform::RewardedVideoEvents events;
    events.loaded = to(&AdmobControl::HandleRewardBasedVideoLoaded);
    events.failedToLoad = to(&AdmobControl::HandleRewardBasedVideoFailedToLoad);
    events.opening = to(&AdmobControl::HandleRewardBasedVideoOpened);
    events.started = to(&AdmobControl::HandleRewardBasedVideoStarted);
    events.rewarded = to(&AdmobControl::HandleRewardBasedVideoRewarded);
    events.closed = to(&AdmobControl::HandleRewardBasedVideoClosed);
    events.leftApplication = to(&AdmobControl::HandleRewardBasedVideoLeftApplication);
    ads->SetRewardedVideoEvents(std::move(events));
  }
  ads->LoadRewardedVideo({}, androidVideoRewardID);
}

void AdmobControl::ShowRewardVideo(TypeRewardVideo type) {
  // Stored before showing, because the rewarded event reads it to decide what to pay. It is stored
  // even when no video is ready.
  typeRewardVideo = type;
  platform::Ads* ads = Service();
  if (ads && rewardBasedVideo && ads->IsRewardedVideoLoaded()) {
    ads->ShowRewardedVideo();
  } else {
    RequestRewardBasedVideo();
  }
}

bool AdmobControl::IsReward() const {
  const platform::Ads* ads = Service();
  return ads && rewardBasedVideo && ads->IsRewardedVideoLoaded();
}

void AdmobControl::ShowBanner() {
  // The old banner is hidden even when the play count then stops a new one from being requested.
  if (bannerView) HideBanner();
  // A count of 2 is the first to show a banner, the same threshold ShowInterstitial uses.
  if (PlayCounter() > 1) RequestBanner();
}

void AdmobControl::RequestBanner() {
  platform::Ads* ads = Service();
  if (!ads) return;
  // The banner of the previous visit is let go before its place is taken.
  if (bannerView) ads->DestroyBanner(bannerView);
  bannerView = ads->CreateBanner(androidBanerID);
  ads->LoadBanner(bannerView, createAdRequest());
}

void AdmobControl::HideBanner() {
  // The handle is kept, so RequestBanner or OnDestroy can still destroy the hidden banner.
  if (platform::Ads* ads = Service(); ads && bannerView) ads->HideBanner(bannerView);
}

// Shared by the banner and the interstitial; rewarded videos are loaded with an empty request
// instead.
platform::AdRequest AdmobControl::createAdRequest() const {
  platform::AdRequest request;
  request.testDevices = testDevices;
  request.keywords = {"game"};
  request.gender = "male";
  request.birthday = "1985-01-01";
  request.childDirected = false;
  request.extras = {{"color_bg", "9B30FF"}};
  return request;
}

void AdmobControl::RequestInterstitial() {
  platform::Ads* ads = Service();
  if (!ads) return;
  // The static handle holds one interstitial, so the previous one is released before it is
  // overwritten.
  if (interstitial) ads->DestroyInterstitial(interstitial);
  interstitial = ads->CreateInterstitial(androidInterstitialID);
  ads->LoadInterstitial(interstitial, createAdRequest());
}

void AdmobControl::ShowInterstitial() {
  platform::Ads* ads = Service();
  // Shows only what RequestInterstitial has already loaded. If it is not ready the call is
  // dropped, and no new request is made.
  if (ads && PlayCounter() >= 2 && interstitial && ads->IsInterstitialLoaded(interstitial)) {
    ads->ShowInterstitial(interstitial);
  }
}

void AdmobControl::HandleRewardBasedVideoLoaded() {
  engine::Log::Info("HandleRewardBasedVideoLoaded event received");
  // A successful load ends the run of failures, so later failures get their retries again.
  loadFailRw = 0;
}

void AdmobControl::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
  engine::Log::Info("HandleRewardBasedVideoFailedToLoad event received with message: {}", message);
  loadFailRw += 1;
  // The wait grows with the run of failures: 5 seconds after the first, 10 after the second, and
  // no automatic retry from the third on.
  if (loadFailRw <= 2) Invoke("RequestRewardBasedVideo", static_cast<float>(loadFailRw) * 5.0f);
}

void AdmobControl::HandleRewardBasedVideoOpened() { engine::Log::Info("HandleRewardBasedVideoOpened event received"); }

void AdmobControl::HandleRewardBasedVideoStarted() {
  engine::Log::Info("HandleRewardBasedVideoStarted event received");
}

void AdmobControl::HandleRewardBasedVideoRewarded(const std::string& /*type*/, double /*amount*/) {
  // Only a flag is raised here, since paying waits until the game is in front. The service's own
  // type and amount are ignored; the game's purpose and constants decide the reward.
  switch (typeRewardVideo) {
    case TypeRewardVideo::PlusCoin: coin = true; break;
    case TypeRewardVideo::PlusLife: booster = true; break;
    case TypeRewardVideo::SaveMe: saveme = true; break;
    case TypeRewardVideo::PlusFuel: fuel = true; break;
  }
}

void AdmobControl::HandleRewardBasedVideoClosed() { engine::Log::Info("HandleRewardBasedVideoClosed event received"); }

void AdmobControl::HandleRewardBasedVideoLeftApplication() {
  engine::Log::Info("HandleRewardBasedVideoLeftApplication event received");
}

void AdmobControl::HandleAdLoaded() { engine::Log::Info("HandleAdLoaded event received."); }
void AdmobControl::HandleAdFailedToLoad(const std::string& message) {
  engine::Log::Info("HandleFailedToReceiveAd event received with message: {}", message);
}
void AdmobControl::HandleAdOpened() { engine::Log::Info("HandleAdOpened event received"); }
void AdmobControl::HandleAdClosing() { engine::Log::Info("HandleAdClosing event received"); }
void AdmobControl::HandleAdClosed() { engine::Log::Info("HandleAdClosed event received"); }
void AdmobControl::HandleAdLeftApplication() { engine::Log::Info("HandleAdLeftApplication event received"); }

void AdmobControl::HandleInterstitialLoaded() { engine::Log::Info("HandleInterstitialLoaded event received."); }
void AdmobControl::HandleInterstitialFailedToLoad(const std::string& message) {
  engine::Log::Info("HandleInterstitialFailedToLoad event received with message: {}", message);
}
void AdmobControl::HandleInterstitialOpened() { engine::Log::Info("HandleInterstitialOpened event received"); }
void AdmobControl::HandleInterstitialClosing() { engine::Log::Info("HandleInterstitialClosing event received"); }
void AdmobControl::HandleInterstitialClosed() { engine::Log::Info("HandleInterstitialClosed event received"); }
void AdmobControl::HandleInterstitialLeftApplication() {
  engine::Log::Info("HandleInterstitialLeftApplication event received");
}

// Can be reached twice for one video, by the focus gain and by the service's own report. Taking
// and clearing each flag in one step makes the second call find nothing to pay.
void AdmobControl::GrantPendingRewards() {
  engine::World& world = GetWorld();
  if (std::exchange(booster, false)) {
    if (UIInAppPage* page = world.FindFirst<UIInAppPage>()) page->Coin1();
    // The video just watched is used up, so another is requested after 1.5 seconds. The same
    // follows each kind of reward.
    Invoke("RequestRewardBasedVideo", kRequestAfterGrantSeconds);
  }
  if (std::exchange(saveme, false)) {
    if (UISaveMeItem* offer = world.FindFirst<UISaveMeItem>()) offer->SaveMe();
    Invoke("RequestRewardBasedVideo", kRequestAfterGrantSeconds);
  }
  if (std::exchange(coin, false)) {
    PlayerPersistentData* profile = PlayerPersistentData::Instance();
    profile->IncrementCurrency(PlayerPersistentData::CurrencyType::FirstCurrency, kCoinsPerVideo);
    // Saved right after the coins are added and before the interface is refreshed.
    profile->Save(true);
    RefreshCurrencyBar();
    Invoke("RequestRewardBasedVideo", kRequestAfterGrantSeconds);
  }
  if (std::exchange(fuel, false)) {
    // One video adds one unit to the current fuel.
    if (TorvaneFuelManager* fuelManager = TorvaneFuelManager::Instance()) fuelManager->SetFuel(fuelManager->Fuel() + 1);
    RefreshCurrencyBar();
    if (TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance()) transitions->ClosePopup({});
    Invoke("RequestRewardBasedVideo", kRequestAfterGrantSeconds);
  }
}

TORVANE_REGISTER(AdmobControl);
