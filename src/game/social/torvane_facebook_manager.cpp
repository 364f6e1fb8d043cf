/*
 * Puts one adapter, added to the manager's own node, behind checks that answer at once when the
 * client is not ready or nobody is logged in. Start-up and log-in each race the adapter's answer
 * against a routine that polls once a frame, and start-up has a fixed timer as well. Several of
 * these can report on the same attempt, so ending start-up has to be repeatable and log-in callers
 * must expect more than one answer. The settings are shared by the whole process and have to be in
 * place before OnCreate passes the network to the adapter.
 */
#include "game/social/torvane_facebook_manager.h"

#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/core/asserts.h"
#include "game/core/time_manager.h"
#include "game/core/time_source.h"
#include "game/pages/start/ui_start_page.h"
#include "game/social/sdk_facebook_implementation.h"
#include "game/social/social_popup_steps.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/shell/page_names.h"
#include "platform/social_network.h"

namespace {

// A function-local static is built on first use, so the settings can be set or read before any
// manager exists.
FacebookSettings& CurrentSettings() {
  static FacebookSettings settings;
  return settings;
}

/// The clock of the watchdogs: the master time source, which stands still while the game is paused.
float MasterTime(const engine::Component& owner) {
  if (const TimeManager* time = TimeManager::Instance(); time && time->MasterSource()) {
    return time->MasterSource()->TotalTime();
  }
  return static_cast<float>(owner.GetWorld().Time().Time());
}

// Null unless the title page is the active one, so a start-up that ends while another page is
// shown changes nothing on screen.
UIStartPage* ActiveStartPage() {
  UIManager* ui = UIManager::Instance();
  if (!ui || ui->ActivePageName() != kStartPage || !ui->ActivePage()) return nullptr;
  return ui->ActivePage()->GetNode()->Get<UIStartPage>();
}

}  // namespace

// Replaces the whole record. The app id, links and picture address are read afresh at each use,
// but the adapter is given its network once, in OnCreate, and a later call here does not hand it a
// new one.
void TorvaneFacebookManager::UseSettings(FacebookSettings settings) { CurrentSettings() = std::move(settings); }
const FacebookSettings& TorvaneFacebookManager::Settings() { return CurrentSettings(); }

void TorvaneFacebookManager::Describe(engine::TypeInfo<TorvaneFacebookManager>& type) {
  // InitFacebook schedules this method by the same string, so the two names must change together.
  type.Handler("InitializationFail", &TorvaneFacebookManager::InitializationFail);
}

void TorvaneFacebookManager::OnCreate() {
  KVX::Core::Asserts::Assert(!instance, "a second social-network manager");
  instance = this;
  GetNode()->SetPersistent(true);
  auto* adapter = GetNode()->Add<SdkFacebookImplementation>();
  adapter->UseNetwork(Settings().network);
  // The other methods use this pointer without a null check, so OnCreate has to run before any of
  // them.
  implementation = adapter;
  isInitInProgress = false;
}

void TorvaneFacebookManager::OnDestroy() {
  KVX::Core::Asserts::Assert(static_cast<bool>(instance), "no social-network manager registered");
  // Clears the registration only when it is this object's, so destroying a second manager leaves
  // the registered one in place.
  if (instance.Get() == this) instance = nullptr;
}

// ---- state ----

bool TorvaneFacebookManager::IsInitialized() const { return implementation->IsInitialized(); }
bool TorvaneFacebookManager::IsLoggedIn() const { return implementation->IsLoggedIn(); }
std::string TorvaneFacebookManager::UserId() const { return implementation->UserId(); }
std::string TorvaneFacebookManager::Token() const { return implementation->AccessToken(); }
std::string TorvaneFacebookManager::Country() const { return implementation->Country(); }
std::string TorvaneFacebookManager::Gender() const { return implementation->Gender(); }
std::string TorvaneFacebookManager::Birthday() const { return implementation->Birthday(); }
std::string TorvaneFacebookManager::UserName() const { return implementation->Name(); }
std::string TorvaneFacebookManager::MeAndFriendsIdxsCommaSeparated() const {
  return implementation->MeAndFriendsIdsCommaSeparated();
}
social::Picture TorvaneFacebookManager::UserPicture() const { return implementation->UserPicture(); }
const social::FriendsMap& TorvaneFacebookManager::FriendsDictionary() const {
  return implementation->FriendsDictionary();
}
bool TorvaneFacebookManager::AreInvitablePicturesReady() const { return implementation->AreInvitablePicturesReady(); }
std::string TorvaneFacebookManager::AppId() const { return Settings().appId; }
std::string TorvaneFacebookManager::StoreName() const { return LocaleText("google_store_name"); }
std::string TorvaneFacebookManager::PictureAddress(const std::string& userId) const {
  const platform::SocialNetwork* network = Settings().network;
  // The id follows the base directly, so the base has to bring its own separator: "base/" and "42"
  // give "base/42/picture?width=58&height=58".
  return network ? fmt::format("{}{}/picture?width=58&height=58", network->PictureBaseAddress(), userId)
                 : std::string();
}

std::string TorvaneFacebookManager::BitLyLink() const { return Settings().bitLyLink; }

// ---- start-up ----

void TorvaneFacebookManager::InitFacebook() {
  // Set before InitFb, so that an answer arriving within that call is not overwritten afterwards.
  isInitInProgress = true;
  // Never cancelled: start-up is declared over at this time whatever happened before.
  Invoke(engine::Name("InitializationFail"), kInitializationFailSeconds);
  // If the client never becomes ready, this routine ends start-up after 4 seconds of master time,
  // and the 5.5-second timer later clears the same state again.
  StartRoutine(InitializationWatchdog());
  // The callbacks hold a reference they can test, not `this`, so an answer that arrives after the
  // manager is destroyed does nothing.
  engine::Ref<TorvaneFacebookManager> self(this);
  implementation->InitFb(
      AppId(),
      [self] {
        if (TorvaneFacebookManager* alive = self.Get()) alive->InitializedWithLoggedInUser();
      },
      [self] {
        if (TorvaneFacebookManager* alive = self.Get()) alive->InitializationFinished();
      });
}

void TorvaneFacebookManager::InitializedWithLoggedInUser() {
  // Both come before the title page is refreshed.
  social::HandOffToSocialApi();
  // The hand-off was given no callback, so the title page is refreshed without waiting for the
  // bind's outcome.
  InitializationFinished();
}

// Can run twice in one start-up, from the watchdog at the time limit and from a late answer of the
// client, so each step here must bear repeating.
void TorvaneFacebookManager::InitializationFinished() {
  isInitInProgress = false;
  if (UIStartPage* start = ActiveStartPage()) {
    start->UpdateFacebookButtonText(false);
    start->HideLoadingPopup();
  }
}

// The timer calls this after a successful start-up too, so it must stay harmless when everything
// is already finished. Unlike InitializationFinished, it leaves the button text alone.
void TorvaneFacebookManager::InitializationFail() {
  isInitInProgress = false;
  if (UIStartPage* start = ActiveStartPage()) start->HideLoadingPopup();
}

// Started at clock 10.0, it gives up on the first frame that reads 14.0 or more. If the client is
// ready sooner, the loop ends without a call and the page refresh is left to InitFb's callbacks.
engine::Routine TorvaneFacebookManager::InitializationWatchdog() {
  const float start = MasterTime(*this);
  while (!implementation->IsInitialized()) {
    if (MasterTime(*this) - start >= kWatchdogSeconds) {
      InitializationFinished();
      co_return;
    }
    co_await engine::EndOfFrame();
  }
}

// ---- log-in ----

void TorvaneFacebookManager::Login(social::Callback success, social::Callback fail, social::Callback error) {
  if (!IsInitialized()) {
    if (error) error();
    return;
  }
  // The watchdog must get its copy of `error` first, because the next statement moves the callback
  // away.
  StartRoutine(LoginWatchdog(error));
  implementation->Login("user_friends", std::move(success), std::move(fail), std::move(error));
}

// Takes the callback by value because the routine outlives the call that started it. Only a
// logged-in user ends the wait early: after a refusal at 1 second `fail` runs, and `error` still
// follows at 4 seconds. Callers that need a single answer filter it, as social::LogInAndHandOff
// does.
engine::Routine TorvaneFacebookManager::LoginWatchdog(social::Callback error) {
  const float start = MasterTime(*this);
  while (!implementation->IsLoggedIn()) {
    if (MasterTime(*this) - start >= kWatchdogSeconds) {
      if (error) error();
      co_return;
    }
    co_await engine::EndOfFrame();
  }
}

void TorvaneFacebookManager::Logout() {
  if (IsInitialized()) implementation->Logout();
}

void TorvaneFacebookManager::GetFacebookFriends() {
  if (IsLoggedIn()) implementation->GetFriends();
}

// ---- pictures ----

void TorvaneFacebookManager::DownloadPictures(const std::vector<std::string>& userIds, social::Callback ready) {
  if (!IsInitialized()) {
    if (ready) ready();
    return;
  }
  implementation->DownloadPictures(userIds, std::move(ready));
}

social::Picture TorvaneFacebookManager::GetUsersPicture(const std::string& userId) const {
  // Null also stands for a client that is not ready, so callers have to handle a missing picture.
  return IsInitialized() ? implementation->GetUsersPicture(userId) : nullptr;
}

void TorvaneFacebookManager::ClearPictures() { implementation->ClearPictures(); }
void TorvaneFacebookManager::Test_PrintNumPictures() { implementation->Test_PrintNumPictures(); }

// ---- stories, friends and invites ----

void TorvaneFacebookManager::Feed(const std::string& message, social::BoolCallback callback) {
  // An empty recipient id means the player's own feed; FeedToUserId takes the same path with a
  // real id.
  PostFeed("", message, std::move(callback));
}

void TorvaneFacebookManager::FeedToUserId(const std::string& userId, const std::string& message,
                                          social::BoolCallback callback) {
  PostFeed(userId, message, std::move(callback));
}

void TorvaneFacebookManager::PostFeed(const std::string& toId, const std::string& message,
                                      social::BoolCallback callback) {
  if (!IsInitialized()) {
    if (callback) callback(false);
    return;
  }
  const TorvaneDataLoader* loader = TorvaneDataLoader::Instance();
  const std::string link = loader ? loader->GetFacebookPageLink() : std::string();
  const std::string linkName = LocaleText("tor_vane");
  // Nearly all the arguments are strings told apart by position alone, so two swapped ones would
  // still compile. The link and its name are each passed twice on purpose of the signature, and
  // the message is the fifth argument.
  implementation->Feed(toId, link, linkName, LocaleText("facebook_feed_caption"), message,
                       Settings().feedPictureAddress, "", linkName, link, "", {}, std::move(callback));
}

bool TorvaneFacebookManager::UserIsFriend(const std::string& userId) const {
  return IsInitialized() && IsLoggedIn() && implementation->UserIsFriend(userId);
}

void TorvaneFacebookManager::RequestInvitableFriends(social::InvitableFriendsCallback callback) {
  if (!IsInitialized() || !IsLoggedIn()) {
    // Null, not an empty list, tells the caller that no request was made.
    if (callback) callback(nullptr);
    return;
  }
  implementation->RequestInvitableFriends(std::move(callback));
}

void TorvaneFacebookManager::InviteFriend(const social::InvitableFriendPtr& invitedFriend,
                                          social::InviteCallback callback) {
  if (!IsInitialized() || !IsLoggedIn()) {
    if (callback) callback(false, "", "");
    return;
  }
  implementation->InviteFriend(invitedFriend, std::move(callback));
}

TORVANE_REGISTER(TorvaneFacebookManager);
