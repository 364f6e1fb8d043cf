/*
 * Runs the Google+ log-in as a chain of requests, keeps the user, token and pictures it yields,
 * and caches pictures of other users. Requests go to an adapter; its answers return through the
 * callbacks set by `RegisterCallbacks`, where each handler acts on the result and a waiting
 * callback from `managerCallbacks` carries the flow on. Pictures are downloaded in routines. There
 * is one slot for each kind of request, so a second request of a kind replaces the callback still
 * waiting from the first.
 */
#include "game/social/google_plus/google_plus_manager.h"

#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "game/core/asserts.h"
#include "game/core/collaborators.h"
#include "game/online/pl_social_api_manager.h"
#include "game/online/torvane_pl_social_api_data.h"
#include "game/social/google_plus/google_plus_adapters.h"

#include <algorithm>
#include <memory>

TORVANE_REGISTER(GooglePlusManager);

namespace {

/// The outcomes of one log-in chain, collected step by step; every step runs whatever the one before gave.
struct LoginChain {
  bool login = false;
  bool userData = false;
  bool token = false;
};

/// Waits for one picture fetch inside a routine.
struct PendingFetch {
  bool done = false;
  social::FetchedPicture result;
};

/// Starts fetching the picture at `address`; the routine waits for `done`.
std::shared_ptr<PendingFetch> StartFetch(const std::string& address) {
  // Shared between the routine and the fetch callback, so a late answer still has a record to
  // write to if the routine has ended.
  auto fetch = std::make_shared<PendingFetch>();
  social::FetchPicture(address, [fetch](const social::FetchedPicture& result) {
    fetch->result = result;
    // Set last, since the routine reads `result` as soon as this is true.
    fetch->done = true;
  });
  return fetch;
}

}  // namespace

void GooglePlusManager::Describe(engine::TypeInfo<GooglePlusManager>& /*type*/) {}

void GooglePlusManager::OnCreate() {
  KVX::Core::Asserts::Assert(!instance, "a second Google+ manager");
  instance = this;
  GetNode()->SetPersistent(true);
  KVX::Core::Requirements required(*this);
  PlSocialApiManager* api =
      required(PlSocialApiManager::Instance(), "PlSocialApiManager on the object \"SocialApi\" of the start-up scene");
  TorvanePlSocialApiData* data = required(TorvanePlSocialApiData::Instance(),
                                          "TorvanePlSocialApiData on the object \"SocialApi\" of the start-up scene");
  // Both are set or neither is, which is why later checks of `socialApi` alone also cover
  // `socialApiData`.
  if (required.Complete()) {
    socialApi = api;
    socialApiData = data;
  }
  SetImplementation();
  RegisterCallbacks();
}

void GooglePlusManager::OnDestroy() {
  KVX::Core::Asserts::Assert(static_cast<bool>(instance), "no Google+ manager registered");
  if (instance.Get() == this) instance = nullptr;
}

// The adapter sits on this manager's own node, so that node receives the Java side's messages.
void GooglePlusManager::SetImplementation() { implementation = GetNode()->Add<JavaNativeGooglePlusImplementation>(); }

// A new adapter knows no callbacks yet, so they are registered again.
void GooglePlusManager::UseImplementation(GooglePlusImplementation* adapter) {
  implementation = adapter;
  RegisterCallbacks();
}

void GooglePlusManager::RegisterCallbacks() {
  if (!implementation) return;
  // The callbacks can be kept by an adapter for longer than this manager lives, so they hold a
  // `Ref` and check it at each answer.
  engine::Ref<GooglePlusManager> self(this);
  GooglePlusImplementationCallbacksContainer callbacks;
  callbacks.onLoginCompleted = [self](bool success) {
    if (GooglePlusManager* manager = self.Get()) manager->OnLoginCompleted(success);
  };
  callbacks.onUserDataRequestCompleted = [self](const GooglePlusUser& gplusUser) {
    if (GooglePlusManager* manager = self.Get()) manager->OnUserDataRequestCompleted(gplusUser);
  };
  callbacks.onAccessTokenRequestCompleted = [self](const std::string& token, bool valid) {
    if (GooglePlusManager* manager = self.Get()) manager->OnAccessTokenRequestCompleted(token, valid);
  };
  callbacks.onOtherUsersPicureUrlRequestCompleted = [self](const GooglePlusPictureUrls& urls) {
    if (GooglePlusManager* manager = self.Get()) manager->OnOtherUsersPicureUrlRequestCompleted(urls);
  };
  implementation->SetCallbacksContainer(std::move(callbacks));
}

void GooglePlusManager::TriggerCallback(const std::function<void(bool)>& callback, bool outcome) {
  if (callback) callback(outcome);
}

// ---- the log-in chain ----

void GooglePlusManager::Login(std::function<void(bool)> callback) {
  // Without the online collaborators the log-in could not be finished, so it fails at once and no
  // request goes out.
  if (!socialApi) {
    TriggerCallback(callback, false);
    return;
  }
  managerCallbacks.loginCallback = std::move(callback);
  if (implementation) implementation->Login();
}

// Nests the steps because each needs the one before: the token request uses the user's e-mail, and
// the picture its address. The chain record is shared, as the steps may end long after this call.
void GooglePlusManager::OnLoginCompleted(bool success) {
  if (!socialApi) return;
  auto chain = std::make_shared<LoginChain>();
  chain->login = success;
  RequestUserData([this, chain](bool userData) {
    chain->userData = userData;
    RequestAccessToken([this, chain](bool token) {
      chain->token = token;
      RequestUserPicture([this, chain](bool picture) {
        // The picture does not count towards the outcome. With log-in, user data and token true
        // but the picture false, the log-in succeeds without the picture notice; with the token
        // false it fails whatever the rest gave.
        const bool result = chain->login && chain->userData && chain->token;
        // Both live beside this manager, in the start-up scene, and go with it.
        if (result) {
          if (picture) socialApiData->OnGooglePlusPictureAvailable();
          socialApi->LoginWithGoogle(accessToken);
        }
        engine::Log::Info("Google+ log-in {}", result ? "succeeded" : "failed");
        FinalizeLogin(result);
      });
    });
  });
}

void GooglePlusManager::RequestUserData(std::function<void(bool)> callback) {
  managerCallbacks.userDataRequestCallback = std::move(callback);
  if (implementation) implementation->RequestUserData();
}

void GooglePlusManager::OnUserDataRequestCompleted(const GooglePlusUser& gplusUser) {
  // Stored before the callback runs, because the next step reads the e-mail from it.
  user = gplusUser;
  // Reports true for each answer, even one with empty fields. The slot is emptied before the call,
  // so the callback can start a new request without being overwritten while it runs.
  TriggerCallback(std::exchange(managerCallbacks.userDataRequestCallback, {}), true);
}

void GooglePlusManager::RequestAccessToken(std::function<void(bool)> callback) {
  managerCallbacks.accessTokenRequestCallback = std::move(callback);
  if (implementation) implementation->RequestAccessToken(user.Email());
}

void GooglePlusManager::OnAccessTokenRequestCompleted(const std::string& token, bool valid) {
  // Kept even when `valid` is false; the chain then ends without sending it on.
  accessToken = token;
  TriggerCallback(std::exchange(managerCallbacks.accessTokenRequestCallback, {}), valid);
}

void GooglePlusManager::RequestUserPicture(std::function<void(bool)> callback) {
  // The text a default user carries, so no address has arrived.
  if (user.PhotoUrl() == "n/a") {
    TriggerCallback(callback, false);
    return;
  }
  managerCallbacks.userPictureRequestCallback = std::move(callback);
  StartRoutine(DownloadUserPicture(user.PhotoUrl()), engine::Name("DownloadUserPicture"));
}

engine::Routine GooglePlusManager::DownloadUserPicture(std::string address) {
  const std::shared_ptr<PendingFetch> fetch = StartFetch(address);
  // The raw pointer is enough for the wait, as `fetch` in this routine keeps the record alive.
  PendingFetch* waiting = fetch.get();
  co_await engine::Until([waiting] { return waiting->done; });
  const bool success = !fetch->result.Failed() && fetch->result.picture;
  // A failed download leaves the earlier picture in place.
  if (success) userPicture = fetch->result.picture;
  TriggerCallback(std::exchange(managerCallbacks.userPictureRequestCallback, {}), success);
}

void GooglePlusManager::FinalizeLogin(bool success) {
  // Set before the callback, so that it can already call `RequestOtherUsersPicure`, which refuses
  // while this is false.
  isLoggedIn = success;
  TriggerCallback(managerCallbacks.loginCallback, success);
}

// ---- other users' pictures ----

void GooglePlusManager::RequestOtherUsersPicure(const std::vector<std::string>& userIds,
                                                std::function<void(bool)> callback) {
  if (!isLoggedIn) {
    TriggerCallback(callback, false);
    return;
  }
  managerCallbacks.otherUsersPicureUrlRequestCallback = std::move(callback);
  if (implementation) implementation->RequestOtherUsersPicureUrl(userIds);
}

void GooglePlusManager::OnOtherUsersPicureUrlRequestCompleted(const GooglePlusPictureUrls& urls) {
  StartRoutine(DownloadOtherUsersPictures(urls));
}

// Fetches one picture after another and owns its copy of the list, since the caller's is a
// reference that may be gone after the first wait.
engine::Routine GooglePlusManager::DownloadOtherUsersPictures(GooglePlusPictureUrls pictureUrlsById) {
  bool outcome = false;
  for (const auto& [userId, address] : pictureUrlsById) {
    engine::Log::Info("Google+ picture of {}: {}", userId, address);
    const std::shared_ptr<PendingFetch> fetch = StartFetch(address);
    PendingFetch* waiting = fetch.get();
    co_await engine::Until([waiting] { return waiting->done; });
    if (fetch->result.Failed()) engine::Log::Info("Google+ picture failed: {}", fetch->result.error);
    FilePicture(userId, fetch->result.Failed() ? nullptr : fetch->result.picture);
    // Tells that the answer held an address, not that a download worked: three failed fetches give
    // true, an empty list false.
    outcome = true;
  }
  TriggerCallback(managerCallbacks.otherUsersPicureUrlRequestCallback, outcome);
}

// The map and `lruPictureIds` hold the same ids, each once, with the longest unfiled at the front.
// Filing a again turns a, b, c into b, c, a, so b is dropped next when a new id meets a full
// cache. A null picture is filed too and takes a place.
void GooglePlusManager::FilePicture(const std::string& userId, social::Picture picture) {
  if (auto cached = otherUsersPicturesByUserId.find(userId); cached != otherUsersPicturesByUserId.end()) {
    cached->second = std::move(picture);
    // The old place must go before the id is appended below, or it would stand in the list twice.
    lruPictureIds.erase(std::find(lruPictureIds.begin(), lruPictureIds.end(), userId));
  } else {
    if (otherUsersPicturesByUserId.size() >= kFBPicturesCap) {
      otherUsersPicturesByUserId.erase(lruPictureIds.front());
      lruPictureIds.pop_front();
    }
    otherUsersPicturesByUserId.emplace(userId, std::move(picture));
  }
  lruPictureIds.push_back(userId);
}
