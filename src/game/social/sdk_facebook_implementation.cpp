/*
 * Connects the game to the social network's client library through one pointer, `network`, and
 * keeps what comes back: profile, friends, invitable friends and pictures. A log-in goes from the
 * library's dialog to `CompletionRoutine`, which sends the profile, picture and friends requests
 * and waits on flags that their answers set. Success, failure and error share three callback
 * slots, so a new log-in takes over from the one before it. Other users' pictures pass through a
 * queue served by one routine into a bounded cache. Log-out resets the flags and empties the lists
 * and the cache.
 */
#include "game/social/sdk_facebook_implementation.h"

#include "engine/base/log.h"
#include "engine/render/sprite.h"
#include "game/config/loader/torvane_data_loader.h"
#include "platform/social_network.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

/// Guards an answer of the client library that comes back after the adapter went.
template <class F>
auto Guarded(SdkFacebookImplementation* self, F&& body) {
  // The wrapped body gets the live adapter as its first argument, so bodies need no captured
  // `this`. Once the reference yields null the answer is dropped without a trace, and any callback
  // that depended on it stays unrun.
  return [ref = engine::Ref<SdkFacebookImplementation>(self), body = std::forward<F>(body)](auto&&... args) {
    if (SdkFacebookImplementation* alive = ref.Get()) body(alive, std::forward<decltype(args)>(args)...);
  };
}

// A missing key and a value that is not a string both give an empty string, so callers need no
// check of their own.
std::string Text(const engine::Json& object, std::string_view key) {
  const engine::Json* value = object.Find(key);
  return value && value->IsString() ? std::string(value->AsString()) : std::string();
}

// Gives one part more than there are separators and keeps empty parts: "a//b" yields "a", "" and
// "b", and an empty text yields one empty part.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  // The rest after the last separator, or the whole text when there was none.
  parts.push_back(text.substr(start));
  return parts;
}

}  // namespace

void SdkFacebookImplementation::Describe(engine::TypeInfo<SdkFacebookImplementation>&) {}

// Without a network these three answer false or an empty string. They ask the client library on
// each call and keep no copy of the session here.
bool SdkFacebookImplementation::IsLoggedIn() const { return network && network->IsLoggedIn(); }
std::string SdkFacebookImplementation::UserId() const { return network ? network->TokenUserId() : std::string(); }
std::string SdkFacebookImplementation::AccessToken() const { return network ? network->TokenText() : std::string(); }

// With user "10" and friends "20" and "30" the result holds "10" first, then ",20" and ",30".
std::string SdkFacebookImplementation::MeAndFriendsIdsCommaSeparated() const {
  std::string ids = UserId();
  for (const auto& [id, friendName] : friendsById) ids += "," + id;
  return ids;
}

// ---- initialisation and log-in ----

void SdkFacebookImplementation::InitFb(const std::string& /*fbAppId*/, social::Callback initWithSuccessfulLoginCallback,
                                       social::Callback initWithoutLoginCallback) {
  // A repeated call after initialisation, or a call without a network, returns without running
  // either callback.
  if (isInitialized || !network) return;
  facebookLoginSuccessCallback = std::move(initWithSuccessfulLoginCallback);
  // Copied here and moved on the next line: the same callback serves both failure and error, and
  // moving it first would leave this slot empty.
  facebookLoginFailCallback = initWithoutLoginCallback;
  loginErrorCallback = std::move(initWithoutLoginCallback);
  network->Initialize(Guarded(this, [](SdkFacebookImplementation* self) { self->OnInitComplete(); }),
                      Guarded(this, [](SdkFacebookImplementation* self, bool shown) { self->OnHideGame(shown); }));
}

void SdkFacebookImplementation::OnInitComplete() {
  // Set before the early return, because `Logout` does nothing until it is true, whichever way the
  // log-in came about.
  isInitialized = true;
  // A log-in asked for meanwhile answers through its own dialog.
  if (loginHasBeenCalled) return;
  if (IsLoggedIn()) {
    // A session that the library already holds goes through the same requests as a fresh log-in,
    // so profile and friends are filled in before success is reported.
    StartRoutine(CompletionRoutine());
  } else {
    LoginFail();
  }
}

void SdkFacebookImplementation::Login(const std::string& permissions, social::Callback successCallback,
                                      social::Callback failCallback, social::Callback errorCallback) {
  facebookLoginSuccessCallback = std::move(successCallback);
  facebookLoginFailCallback = std::move(failCallback);
  loginErrorCallback = std::move(errorCallback);
  // Cleared before the dialog opens: flags left true by an earlier log-in would let
  // `CompletionRoutine` finish before the new answers are in.
  getInvitableFriendsCallCompleted = meApiCallIsCompleted = myPictureApiCallIsCompleted = false;
  getFriendsCallCompleted = false;
  // Tells `OnInitComplete` to keep out: the slots now hold this log-in's callbacks, and an
  // initialisation that ends later would otherwise answer them too early.
  loginHasBeenCalled = true;
  if (!network) {
    LoginError();
    return;
  }
  network->LogInWithReadPermissions(
      {permissions}, Guarded(this, [](SdkFacebookImplementation* self, const platform::SocialLoginAnswer& answer) {
        self->LoginCallback(answer.error);
      }));
}

// Three outcomes: an error text goes to the error callback, a session starts the profile requests,
// and neither of the two counts as a plain failure.
void SdkFacebookImplementation::LoginCallback(const std::string& error) {
  if (!error.empty()) {
    engine::Log::Warning("Social network log-in failed: {}", error);
    LoginError();
  } else if (IsLoggedIn()) {
    StartRoutine(CompletionRoutine());
  } else {
    LoginFail();
  }
}

// Each end runs its own callback and clears the other two, so a log-in answers exactly once.
void SdkFacebookImplementation::LoginSuccess() {
  // The callback is taken out and all slots are emptied before it runs, so it may itself call
  // `Login`; clearing afterwards would wipe the callbacks of that new log-in. `LoginFail` and
  // `LoginError` keep the same order.
  social::Callback success = std::exchange(facebookLoginSuccessCallback, nullptr);
  ClearPendingCallbacks();
  if (success) success();
}

void SdkFacebookImplementation::LoginFail() {
  social::Callback fail = std::exchange(facebookLoginFailCallback, nullptr);
  ClearPendingCallbacks();
  if (fail) fail();
}

void SdkFacebookImplementation::LoginError() {
  social::Callback error = std::exchange(loginErrorCallback, nullptr);
  ClearPendingCallbacks();
  if (error) error();
}

void SdkFacebookImplementation::ClearPendingCallbacks() {
  facebookLoginSuccessCallback = nullptr;
  facebookLoginFailCallback = nullptr;
  loginErrorCallback = nullptr;
}

// Started only once `IsLoggedIn` holds, which implies a network, so the pointer is used here
// without a check. The requests are sent together and may be answered in any order.
engine::Routine SdkFacebookImplementation::CompletionRoutine() {
  network->GraphGet("/me", Guarded(this, [](SdkFacebookImplementation* self, const platform::SocialGraphAnswer& a) {
                      self->ApiMeCallback(a);
                    }));
  // With a resolution of 58 the path becomes "/me/picture?g&width=58&height=58".
  network->GraphGet(fmt::format("/{}/picture?g&width={}&height={}", "me", kPictureResolution, kPictureResolution),
                    Guarded(this, [](SdkFacebookImplementation* self, const platform::SocialGraphAnswer& a) {
                      self->ApiMyPictureCallback(a);
                    }));
  GetFriends();
  GetInvitableFriends();
  // The invitable friends are not waited for: the friends popup waits for them itself.
  co_await engine::Until(
      [this] { return meApiCallIsCompleted && myPictureApiCallIsCompleted && getFriendsCallCompleted; });
  // Reached even when some of the requests failed, since each answer sets its flag on error too.
  // Success therefore means logged in, not that the profile, picture or friends are filled.
  LoginSuccess();
}

// ---- answers of the log-in's requests ----

void SdkFacebookImplementation::ApiMeCallback(const platform::SocialGraphAnswer& answer) {
  // Emptied first, so a failed request leaves blanks instead of the values of the previous answer.
  country = gender = birthday = name = "";
  if (answer.error.empty()) {
    country = Text(answer.result, "locale");
    gender = Text(answer.result, "gender");
    birthday = Text(answer.result, "birthday");
    // month/day/year becomes year-day-month.
    if (std::vector<std::string> parts = Split(birthday, '/'); parts.size() >= 3) {
      // "03/25/1990" becomes "1990-25-03". A birthday with fewer than three parts, such as
      // "03/25", stays as it came.
      birthday = parts[2] + "-" + parts[1] + "-" + parts[0];
    }
    name = Text(answer.result, "name");
  }
  // Outside the error check on purpose: the log-in waits for this flag and would hang on a failed
  // request.
  meApiCallIsCompleted = true;
}

void SdkFacebookImplementation::ApiMyPictureCallback(const platform::SocialGraphAnswer& answer) {
  if (!answer.error.empty()) {
    engine::Log::Error("The social network's own picture failed: {}", answer.error);
    userPicture = nullptr;
  } else {
    // An answer without an error may still lack an image; the picture is then null, as after a
    // failure.
    userPicture = answer.image ? social::MakePicture(*answer.image) : nullptr;
  }
  myPictureApiCallIsCompleted = true;
}

void SdkFacebookImplementation::GetFriends() {
  // Also callable from outside the log-in, hence the check that `GetInvitableFriends` does
  // without.
  if (!network) return;
  network->GraphGet("/me/friends",
                    Guarded(this, [](SdkFacebookImplementation* self, const platform::SocialGraphAnswer& a) {
                      self->GetFriendsCallback(a);
                    }));
}

// Merges the answer into the known friends: a known id gets the new name, a new id is added, and
// friends that the answer leaves out stay until log-out. An entry whose id or name is missing or
// not a string is skipped.
void SdkFacebookImplementation::GetFriendsCallback(const platform::SocialGraphAnswer& answer) {
  if (answer.error.empty()) {
    engine::Log::Info("Social network friends: {}", answer.result.Dump());
    if (const engine::Json* data = answer.result.Find("data"); data && data->IsArray()) {
      for (const engine::Json& entry : data->GetItems()) {
        const engine::Json* id = entry.Find("id");
        const engine::Json* friendName = entry.Find("name");
        if (!id || !friendName || !id->IsString() || !friendName->IsString()) continue;
        const std::string key(id->AsString());
        auto known =
            std::find_if(friendsById.begin(), friendsById.end(), [&](const auto& e) { return e.first == key; });
        if (known != friendsById.end()) {
          known->second = std::string(friendName->AsString());
        } else {
          friendsById.emplace_back(key, std::string(friendName->AsString()));
        }
      }
    }
  }
  getFriendsCallCompleted = true;
}

void SdkFacebookImplementation::GetInvitableFriends() {
  network->GraphGet("/me/invitable_friends",
                    Guarded(this, [](SdkFacebookImplementation* self, const platform::SocialGraphAnswer& a) {
                      self->GetInvitableFriendsCallback(a);
                    }));
}

void SdkFacebookImplementation::GetInvitableFriendsCallback(const platform::SocialGraphAnswer& answer) {
  // Emptied before the error check, so a failed request counts as answered with an empty list, and
  // those waiting in `RequestInvitableFriends` are released.
  invitableFriends = {};
  if (answer.error.empty()) ProcessInvitableFriends(answer.result);
  getInvitableFriendsCallCompleted = true;
}

void SdkFacebookImplementation::ProcessInvitableFriends(const engine::Json& result) {
  if (const engine::Json* data = result.Find("data"); data && data->IsArray()) {
    for (const engine::Json& entry : data->GetItems()) {
      const engine::Json* id = entry.Find("id");
      const engine::Json* friendName = entry.Find("name");
      // An entry without an id or a name cannot be invited; one without a picture keeps the default avatar.
      if (!id || !friendName || !id->IsString() || !friendName->IsString()) continue;
      const engine::Json& url = entry["picture"]["data"]["url"];
      invitableFriends.push_back(std::make_shared<social::InvitableFriend>(
          std::string(id->AsString()), std::string(friendName->AsString()), std::string(url.AsString())));
    }
  }
  // The routine takes the list by value, so it walks its own copy even if a later answer or a
  // log-out replaces `invitableFriends` meanwhile. With no friends nothing starts and the ready
  // flag keeps its value.
  if (!invitableFriends.empty()) StartRoutine(DownloadInvitableFriendsPictures(invitableFriends));
}

// ---- pictures ----

engine::Routine SdkFacebookImplementation::FetchOne(const std::string& address, social::Picture* out) {
  struct Answer {
    bool done = false;
    social::Picture picture;
  };
  // Shared with the callback, which may come after this routine has gone; it then writes to memory
  // it still co-owns. It touches nothing of the adapter, so it needs no `Guarded`.
  auto answer = std::make_shared<Answer>();
  network->FetchPicture(address, [answer](const std::string& error, std::optional<engine::Image> image) {
    if (!error.empty()) {
      engine::Log::Info("A social network picture failed: {}", error);
    } else if (image) {
      answer->picture = social::MakePicture(std::move(*image));
    }
    answer->done = true;
  });
  // A plain pointer is enough for the wait, since `answer` stays in the routine until it ends.
  Answer* waiting = answer.get();
  co_await engine::Until([waiting] { return waiting->done; });
  *out = std::move(answer->picture);
}

// Fetches the pictures one after another and raises the ready flag only after the last. A failed
// download still counts, so one bad address does not hold up the rest.
engine::Routine SdkFacebookImplementation::DownloadInvitableFriendsPictures(social::InvitableFriendList friends) {
  areInvitablePicturesReady = false;
  for (const social::InvitableFriendPtr& person : friends) {
    social::Picture picture;
    co_await FetchOne(person->PictureUrl(), &picture);
    person->SetPicture(std::move(picture));
  }
  areInvitablePicturesReady = true;
}

engine::Routine SdkFacebookImplementation::ProcessInvitableFriends_WithPictureDownload(
    std::string invitableFriendsJson) {
  areInvitablePicturesReady = false;
  std::vector<std::string> addresses;
  if (engine::Result<engine::Json> parsed = engine::Json::Parse(invitableFriendsJson); parsed) {
    for (const engine::Json& entry : parsed.Value()["data"].GetItems()) {
      const engine::Json& url = entry["picture"]["data"]["url"];
      if (url.IsString()) addresses.emplace_back(url.AsString());
    }
  } else {
    engine::Log::Info("Invitable friends answer not read: {}", parsed.Error());
  }
  for (const std::string& address : addresses) {
    if (!network) break;
    social::Picture ignored;
    co_await FetchOne(address, &ignored);
  }
  getInvitableFriendsCallCompleted = true;
  areInvitablePicturesReady = true;
}

void SdkFacebookImplementation::DownloadPictures(const std::vector<std::string>& userIds,
                                                 social::Callback picturesReadyCallback) {
  PictureDownload download;
  for (const std::string& id : userIds) {
    // Ids already in the cache are not fetched again: with "a" cached, a request for "a" and "b"
    // queues only "b".
    if (!picturesById.contains(id)) download.ids.push_back(id);
  }
  if (download.ids.empty() || !network) {
    // With nothing to fetch the callback runs before this call returns, so callers must be ready
    // for an answer inside their own call.
    if (picturesReadyCallback) picturesReadyCallback();
    return;
  }
  download.ready = std::move(picturesReadyCallback);
  pictureDownloads.push_back(std::move(download));
  // A routine already at work finds the new entry when it next looks at the queue, so a second one
  // is not needed.
  if (!pictureDownloadRunning) StartRoutine(DownloadQueuedPictures());
}

// Downloads are served one after the other, each with its own list, so a picture is always filed under the id it was
// asked for and every ready callback runs once.
engine::Routine SdkFacebookImplementation::DownloadQueuedPictures() {
  pictureDownloadRunning = true;
  while (!pictureDownloads.empty()) {
    // Stays valid across the waits: appending to a deque does not move its elements, and only this
    // routine removes the front one.
    PictureDownload& download = pictureDownloads.front();
    // The size is read again on each pass because `Logout` may empty the list during a wait, which
    // ends the loop after the current picture.
    for (size_t i = 0; i < download.ids.size(); ++i) {
      // A copy, because the list it comes from may be cleared while the download is awaited, and
      // the id is needed afterwards for filing.
      const std::string id = download.ids[i];
      social::Picture picture;
      co_await FetchOne(fmt::format("{}{}/picture?width={}&height={}", network->PictureBaseAddress(), id,
                                    kPictureResolution, kPictureResolution),
                        &picture);
      FilePicture(id, std::move(picture));
    }
    // Taken out before `pop_front` destroys the entry, and run last. The callback may thus call
    // `DownloadPictures` itself; its request joins the queue and the loop goes on to serve it.
    social::Callback ready = std::move(download.ready);
    pictureDownloads.pop_front();
    if (ready) ready();
  }
  pictureDownloadRunning = false;
}

// Keeps the map and the order list holding the same ids, each once. Filing a known id again
// replaces its picture and moves it to the newest end; looking a picture up does not change the
// order.
void SdkFacebookImplementation::FilePicture(const std::string& id, social::Picture picture) {
  if (auto cached = picturesById.find(id); cached != picturesById.end()) {
    cached->second = std::move(picture);
    lruPictureIds.erase(std::find(lruPictureIds.begin(), lruPictureIds.end(), id));
  } else {
    if (picturesById.size() >= kFBPicturesCap) {
      // Reads the oldest id from the order list, so it must come before `pop_front`. With a cap of
      // 100, filing a 101st id drops the one filed longest ago.
      picturesById.erase(lruPictureIds.front());
      lruPictureIds.pop_front();
    }
    picturesById.emplace(id, std::move(picture));
  }
  lruPictureIds.push_back(id);
}

// Null stands both for an id not in the cache and for one whose download failed.
social::Picture SdkFacebookImplementation::GetUsersPicture(const std::string& facebookId) const {
  auto cached = picturesById.find(facebookId);
  return cached == picturesById.end() ? nullptr : cached->second;
}

// Both containers are emptied together; `FilePicture` relies on finding each cached id in the
// order list.
void SdkFacebookImplementation::ClearPictures() {
  picturesById.clear();
  lruPictureIds.clear();
}

bool SdkFacebookImplementation::UserIsFriend(const std::string& userId) const {
  return social::FindFriend(friendsById, userId) != nullptr;
}

// ---- invitable friends, invites and stories ----

void SdkFacebookImplementation::RequestInvitableFriends(
    social::InvitableFriendsCallback invitableFriendsReadyCallback) {
  struct Wait {
    // A static function, so that the adapter and the callback are parameters, which a coroutine
    // keeps in its own frame while it waits.
    static engine::Routine Run(SdkFacebookImplementation* self, social::InvitableFriendsCallback callback) {
      // An answer already in ends the wait; otherwise it lasts until a log-in's request is
      // answered. The friends' pictures may still be loading then, which
      // `AreInvitablePicturesReady` tells.
      co_await engine::Until([self] { return self->getInvitableFriendsCallCompleted; });
      // Points at the adapter's own list, not a copy: its content changes with the next answer or
      // log-out.
      if (callback) callback(&self->invitableFriends);
    }
  };
  StartRoutine(Wait::Run(this, std::move(invitableFriendsReadyCallback)));
}

void SdkFacebookImplementation::InviteFriend(const social::InvitableFriendPtr& invitedFriend,
                                             social::InviteCallback callback) {
  // Read up front, since every answer carries the name, refusals included; without a friend it is
  // empty.
  const std::string friendName = invitedFriend ? invitedFriend->Name() : std::string();
  if (!network || !invitedFriend) {
    if (callback) callback(false, "", friendName);
    return;
  }
  platform::SocialAppRequest request;
  request.message = LocaleText("invite_friend_text");
  request.title = LocaleText("invite_friend_title");
  request.to = {invitedFriend->Id()};
  network->SendAppRequest(request,
                          [callback = std::move(callback), friendName](const std::optional<engine::Json>& result) {
                            bool success = false;
                            std::string recipient;
                            // Only a result with both keys counts as sent. A missing result or one
                            // lacking either key reports false and an empty recipient.
                            if (result && result->Contains("request") && result->Contains("to")) {
                              success = true;
                              const engine::Json& to = (*result)["to"];
                              // The recipient may come as a list or as plain text: ["5"] and "5"
                              // both give "5".
                              recipient = std::string(to.IsArray() ? to[0].AsString() : to.AsString());
                            }
                            if (callback) callback(success, recipient, friendName);
                          });
}

void SdkFacebookImplementation::Feed(const std::string& toId, const std::string& link, const std::string& linkName,
                                     const std::string& linkCaption, const std::string& linkDescription,
                                     const std::string& picture, const std::string& mediaSource,
                                     const std::string& /*actionName*/, const std::string& /*actionLink*/,
                                     const std::string& /*reference*/, const social::FeedProperties& /*properties*/,
                                     social::BoolCallback callback) {
  if (!network) {
    if (callback) callback(false);
    return;
  }
  network->ShareFeed({toId, link, linkName, linkCaption, linkDescription, picture, mediaSource},
                     [callback = std::move(callback)](const std::string& error) {
                       // The story counts as shared when the library returns no error text.
                       if (callback) callback(error.empty());
                     });
}

void SdkFacebookImplementation::LogEvent(const std::string& eventName, const engine::Json& parameters) {
  if (network) network->LogAppEvent(eventName, parameters);
}

void SdkFacebookImplementation::Logout() {
  if (!isInitialized) return;
  network->LogOut();
  getInvitableFriendsCallCompleted = meApiCallIsCompleted = myPictureApiCallIsCompleted = false;
  loginHasBeenCalled = getFriendsCallCompleted = false;
  // True means that nothing is loading, as before the first log-in, so whoever checks it is not
  // held up by a list that is about to be emptied.
  areInvitablePicturesReady = true;
  country = gender = "";
  friendsById = {};
  // Only the ids go, not the queue entries: the routine may hold a reference to the front entry,
  // and each entry still owes its ready callback.
  ClearPictures();
  // Downloads under way end after their current picture and still answer their callers.
  for (PictureDownload& download : pictureDownloads) download.ids.clear();
  invitableFriends = {};
}

TORVANE_REGISTER(SdkFacebookImplementation);
