#include "engine/base/log.h"
#include "engine/scene/frame_time.h"
#include "engine/scene/ref.h"
#include "game/core/time/date_time_manager.h"
#include "game/online/pl_social_api_implementation.h"
#include "game/online/pl_social_api_manager.h"
#include "game/online/play_fab_manager.h"
#include "game/online/torvane_notification_manager.h"
#include "game/online/torvane_pl_social_api_data.h"
#include "game/social/torvane_facebook_manager.h"

using PlSocialApiUtils::LoginData;
using PlSocialApiUtils::LoginType;

namespace {

/// A list handed out through a property is the manager's own: empty it before dropping it, so that holders see it go.
template <class List>
void EmptyAndDrop(std::optional<List>& list) {
  if (list) list->clear();
  list.reset();
}

}  // namespace

void PlSocialApiManager::Logout() {
  isLoggedIn = false;
  lastStoredLevel = 0;
  lastStoredExperience = 0;
  loginData = LoginData::InvalidLogin();
  EmptyAndDrop(friends);
  EmptyAndDrop(lastRequestedScores);
  EmptyAndDrop(lastReceivedNotifications);
  EmptyAndDrop(lastRetrievedDataList);
  lastRetrievedData.reset();
  lastDeletedNotification.reset();
  requestsWereAborted = false;
  shouldRefreshToken = false;
  tokenExpirationDate = {};
  tokenRefreshRetiresCounter = 0;
  ResetLoginCallbacks();
}

void PlSocialApiManager::LoginAsGuest() {
  requestsWereAborted = false;
  Logout();
  if (LoginData::GuestLoginDataIsSaved()) {
    LoginWithSavedGuest();
  } else if (implementation) {
    implementation->Login(apiKey, LoginType::Guest, "");
  }
}

void PlSocialApiManager::LoginWithSavedGuest() {
  if (!LoginData::GuestLoginDataIsSaved()) return;
  requestsWereAborted = false;
  OnLoginSuccess(LoginData::LoadPlayerPrefsGuest());
}

void PlSocialApiManager::LoginWithGoogle(const std::string& googleToken) {
  requestsWereAborted = false;
  Logout();
  if (implementation) implementation->Login(apiKey, LoginType::Google, googleToken);
}

void PlSocialApiManager::LoginWithFacebook(const std::string& facebookToken,
                                           std::function<void(bool)> additionalCallback) {
  PlayFabManager* cloud = PlayFabManager::Instance();
  // The caller is told how the cloud bind ends, once; with the backend logged out there is nothing to bind to.
  if (!cloud || !cloud->IsLogin()) {
    if (additionalCallback) additionalCallback(false);
    return;
  }
  std::string userName;
  std::string pictureAddress;
  if (const TorvaneFacebookManager* network = TorvaneFacebookManager::Instance()) {
    userName = network->UserName();
    pictureAddress = network->PictureAddress(network->UserId());
  }
  // Kept until something answers it; a later hand-over replaces it. A social-network log-in sends nothing to the
  // social API, so no social API log-in may ever come to answer it: the bind's own outcome does, and a bind that
  // never ends counts as failed after the time-out, so that the caller's loading popup comes down. Outcomes and
  // time-outs of an earlier hand-over leave a later caller alone. The delayed call outlives StopAnyRequest, which
  // stops only the routines.
  additionalFacebookLoginCallback = std::move(additionalCallback);
  const uint64_t handOver = ++facebookHandOvers;
  engine::Ref<PlSocialApiManager> self(this);
  auto answer = [self, handOver](bool success) {
    PlSocialApiManager* manager = self.Get();
    if (manager && manager->facebookHandOvers == handOver) manager->AnswerFacebookLogin(success);
  };
  After(kFacebookBindTimeoutSeconds, [answer] { answer(false); });
  cloud->TryBindWithFacebook(facebookToken, std::move(userName), std::move(pictureAddress), answer);
}

const LoginData& PlSocialApiManager::Session() const {
  return loginData.Token().empty() && backendRecord ? *backendRecord : loginData;
}

void PlSocialApiManager::OnLoginSuccess(const LoginData& data) {
  loginData = data;
  if (data.Type() == LoginType::Guest) {
    shouldRefreshToken = false;
    tokenExpirationDate = {};
    tokenRefreshRetiresCounter = 0;
    if (!LoginData::GuestLoginDataIsSaved() && implementation) {
      // A new account starts at level 1, so that friends see one at once.
      implementation->StoreData(loginData.Token(),
                                {PlSocialApiUtils::DataToStore(LevelPropertyName(), int64_t{1}, true)});
    }
    loginData.SaveGuestToPlayerPrefs();
  } else {
    SetTokenExpirationData(data.Expires());
    if (TorvaneNotificationManager* gifts = TorvaneNotificationManager::Instance()) gifts->OnLoginSuccessuful();
  }
  FetchPlayerDataAtLogin();
}

void PlSocialApiManager::FetchPlayerDataAtLogin() {
  callbacksHandler->getDataSuccessCallback.Set(
      [this](const RetrievedList& data) { OnFetchPlayerDataAtLoginSuccess(data); });
  callbacksHandler->getDataFailCallback.Set([this] { OnFetchPlayerDataAtLoginFail(); });
  if (implementation) implementation->GetData(loginData.Token(), {LevelPropertyName()}, std::vector{loginData.Id()});
}

void PlSocialApiManager::OnFetchPlayerDataAtLoginSuccess(const RetrievedList& retrievedData) {
  const std::string level = LevelPropertyName();
  const std::string experience = ExperiencePropertyName();
  for (const PlSocialApiUtils::RetrievedDataPtr& entry : retrievedData) {
    if (!entry || entry->UserId() != loginData.Id()) continue;
    for (const PlSocialApiUtils::DataToStore& field : entry->Data()) {
      if (!field.HasValue()) continue;
      // A stored value that is not a whole number counts as 0, so the profile stores its own again.
      const int32_t value = PlSocialApiUtils::StoredValueAsInt(field.Value()).value_or(0);
      if (field.Name() == level) lastStoredLevel = value;
      if (field.Name() == experience) lastStoredExperience = value;
    }
  }
  isLoggedIn = true;
  if (loginData.Type() == LoginType::Facebook) {
    AnswerFacebookLogin(true);
    GetFriendsLevelsForRankBar();
  }
}

void PlSocialApiManager::OnFetchPlayerDataAtLoginFail() {
  lastStoredLevel = 0;
  lastStoredExperience = 0;
  isLoggedIn = true;
  AnswerFacebookLogin(false);
}

void PlSocialApiManager::OnLoginFail() {
  loginData = LoginData::InvalidLogin();
  isLoggedIn = false;
  AnswerFacebookLogin(false);
}

void PlSocialApiManager::AnswerFacebookLogin(bool success) {
  std::function<void(bool)> callback = std::move(additionalFacebookLoginCallback);
  additionalFacebookLoginCallback = nullptr;
  if (callback) callback(success);
}

// ---- token renewal ----

void PlSocialApiManager::SetTokenExpirationData(int64_t tokenExpirationUnixTimestamp) {
  shouldRefreshToken = true;
  // Kept in UTC, as the trusted time it is compared with.
  tokenExpirationDate = KVX::Core::UtcDate::FromUnixSeconds(tokenExpirationUnixTimestamp);
  tokenRefreshRetiresCounter = 0;
}

void PlSocialApiManager::ResetTokenExpirationToNone() {
  shouldRefreshToken = false;
  tokenExpirationDate = {};
  tokenRefreshRetiresCounter = 0;
}

float PlSocialApiManager::RealTimeSinceStartup() const { return static_cast<float>(Time().RealTime()); }

void PlSocialApiManager::OnFrame() {
  if (shouldRefreshToken && RealTimeSinceStartup() - lastTokenCheckRealtimeSinceStartup >= kRefreshPeriodInSeconds) {
    DoTokenExpirationCheck();
  }
}

void PlSocialApiManager::OnAppPause(bool paused) {
  if (!paused && shouldRefreshToken) DoTokenExpirationCheck();
}

void PlSocialApiManager::DoTokenExpirationCheck() {
  KVX::Core::UtcDate now = KVX::Core::UtcDate::FromUnixSeconds(
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
  bool valid = false;
  if (const DateTimeManager* trusted = DateTimeManager::Instance()) trusted->GetDate(now, valid);
  if (now + KVX::Core::Seconds(kRefreshPeriodInSeconds) >= tokenExpirationDate) RequestTokenRefresh();
  lastTokenCheckRealtimeSinceStartup = RealTimeSinceStartup();
}

void PlSocialApiManager::RequestTokenRefresh() {
  const TorvaneFacebookManager* network = TorvaneFacebookManager::Instance();
  const bool socialNetworkLoggedIn = network && network->IsLoggedIn();
  const std::string socialNetworkToken = socialNetworkLoggedIn ? network->Token() : std::string();
  if (loginData.Type() != LoginType::Facebook || !socialNetworkLoggedIn || !implementation) return;
  callbacksHandler->loginSuccessCallback.Set([this](const LoginData& data) { OnTokenRefreshSuccess(data); });
  callbacksHandler->loginFailCallback.Set([this] { OnTokenRefreshFail(); });
  implementation->Login(apiKey, LoginType::Facebook, socialNetworkToken);
}

void PlSocialApiManager::OnTokenRefreshSuccess(const LoginData& data) {
  loginData.RefreshToken(data.Token());
  SetTokenExpirationData(data.Expires());
  lastTokenCheckRealtimeSinceStartup = RealTimeSinceStartup();
}

void PlSocialApiManager::OnTokenRefreshFail() {
  ++tokenRefreshRetiresCounter;
  if (tokenRefreshRetiresCounter <= kNumTokenRefreshRetriesOnFail) {
    StartRoutine(RetryTokenRefresh(), engine::Name("RetryTokenRefresh"));
  }
}

engine::Routine PlSocialApiManager::RetryTokenRefresh() {
  co_await engine::Seconds(tokenRefreshRetriesDelaySeconds);
  RequestTokenRefresh();
  lastTokenCheckRealtimeSinceStartup = RealTimeSinceStartup();
}
