/*
 * Keeps the payout and daily limits of rewarded videos and checks them against the counts held by
 * TorvaneDaysCounterForAdvertising. A successful free-coins video comes back through
 * FreeCoinsRewardCallback, which pays the coins and reports the video to that counter, so
 * TodaysRemainingVideos drops by one. Messages from a native video service take a separate path
 * and only reach the callback stored by WatchVideoForCallback.
 */
#include "game/services/torvane_coins_service.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/services/ad_configuration.h"

#include "engine/scene/node.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/services/admob_control.h"
#include "game/services/torvane_days_counter_for_advertising.h"
#include "game/ui/shell/ui_root.h"

#include <fmt/format.h>

void TorvaneCoinsService::Describe(engine::TypeInfo<TorvaneCoinsService>& type) {
  type.Handler("onCoinsServiceReward", &TorvaneCoinsService::onCoinsServiceReward)
      .Handler("onCoinsServiceCloseWithoutReward", &TorvaneCoinsService::onCoinsServiceCloseWithoutReward)
      .Handler("OnFreeCoinsSelected", &TorvaneCoinsService::OnFreeCoinsSelected);
}

// The configuration is applied here only if the loader has already finished. Until settings
// arrive, the limits keep their initial zeros.
void TorvaneCoinsService::OnCreate() {
  RegisterInstance();
  GetNode()->SetPersistent(true);
  if (const TorvaneDataLoader* loader = TorvaneDataLoader::Instance(); loader && loader->DataIsLoaded()) {
    ApplyAdvertisingConfiguration(*loader);
  }
}

void TorvaneCoinsService::SetConfigParameters(bool enabled, int coinsPerVideo, int videosPerDay,
                                              int boosterVideosPerDay, int freeFuelVideosPerDay,
                                              int freeSaveMeVideosPerDay) {
  videoAdsAreEnabled = enabled;
  coinsRewardPerVideo = coinsPerVideo;
  maxVideosPerDay = videosPerDay;
  maxBoosterVideosPerDay = boosterVideosPerDay;
  maxFreeFuelVideosPerDay = freeFuelVideosPerDay;
  maxFreeSaveMeVideosPerDay = freeSaveMeVideosPerDay;
}

namespace {

// Null when no counter exists; the callers below then take the count as 0.
const TorvaneDaysCounterForAdvertising* Days() { return TorvaneDaysCounterForAdvertising::Instance(); }

}  // namespace

// The limit itself counts as reached: with a maximum of 5, the fifth video makes this true. A
// maximum of 0 is reached from the start, since 0 >= 0.
bool TorvaneCoinsService::Videos_ReachedMaxPerDay() const {
  return (Days() ? Days()->VideosShownToday() : 0) >= maxVideosPerDay;
}
bool TorvaneCoinsService::BoosterVideos_ReachedMaxPerDay() const {
  return (Days() ? Days()->BoosterVideosShownToday() : 0) >= maxBoosterVideosPerDay;
}
bool TorvaneCoinsService::FreeFuelVideos_ReachedMaxPerDay() const {
  return (Days() ? Days()->FreeFuelVideosShownToday() : 0) >= maxFreeFuelVideosPerDay;
}
bool TorvaneCoinsService::FreeSaveMeVideos_ReachedMaxPerDay() const {
  return (Days() ? Days()->FreeSaveMeVideosShownToday() : 0) >= maxFreeSaveMeVideosPerDay;
}
// Not held at zero: a maximum of 5 with 7 videos shown gives -2.
int TorvaneCoinsService::TodaysRemainingVideos() const {
  return maxVideosPerDay - (Days() ? Days()->VideosShownToday() : 0);
}

// Copies the text piece by piece. With a reward of 50, "Win $coins$ now" is matched at 4, "Win "
// and "50" are appended, the search resumes at 11, and " now" follows, giving "Win 50 now". Text
// without the symbol comes back unchanged.
std::string TorvaneCoinsService::ReplaceCoinsSymbolWithValue(std::string_view text) const {
  static constexpr std::string_view kSymbol = "$coins$";
  const std::string value = fmt::format("{}", coinsRewardPerVideo);
  std::string out;
  size_t from = 0;
  for (size_t at = text.find(kSymbol); at != std::string_view::npos; at = text.find(kSymbol, from)) {
    out.append(text.substr(from, at - from)).append(value);
    from = at + kSymbol.size();
  }
  out.append(text.substr(from));
  return out;
}

void TorvaneCoinsService::OnFreeCoinsSelected() {
  if (AdmobControl* ads = AdmobControl::s_Instance()) ads->ShowRewardVideo(TypeRewardVideo::PlusCoin);
}

// The callback stays stored after it is called, so a further message calls it again until another
// one is set.
void TorvaneCoinsService::onCoinsServiceReward(const std::string& /*param*/) {
  if (coinsRewardCallback) coinsRewardCallback(true);
}

void TorvaneCoinsService::onCoinsServiceCloseWithoutReward(const std::string& /*param*/) {
  if (coinsRewardCallback) coinsRewardCallback(false);
}

// An unsuccessful video pays nothing and is not counted. The currency is raised before the bar is
// refreshed, so the bar can pick up the new amount.
void TorvaneCoinsService::FreeCoinsRewardCallback(bool success) {
  if (!success) return;
  PlayerPersistentData::Instance()->IncrementCurrency(PlayerPersistentData::CurrencyType::FirstCurrency,
                                                      static_cast<float>(coinsRewardPerVideo));
  if (UIRoot* root = UIRoot::Instance()) root->UpdateCurrenciesItem();
  if (TorvaneDaysCounterForAdvertising* days = TorvaneDaysCounterForAdvertising::Instance()) {
    days->OnVideoAdShown(VideoType::FreeCoins);
  }
}

TORVANE_REGISTER(TorvaneCoinsService);
