#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"
#include "engine/scene/type_info.h"
#include "game/social/google_plus/google_plus_implementation.h"
#include "game/social/types/social_types.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class PlSocialApiManager;
class TorvanePlSocialApiData;

/// The callbacks of the requests in progress, one of each kind; a second request of a kind replaces the first's.
struct GooglePlusManagerCallbacksContainer {
  std::function<void(bool)> loginCallback;
  std::function<void(bool)> userDataRequestCallback;
  std::function<void(bool)> userPictureRequestCallback;
  std::function<void(bool)> accessTokenRequestCallback;
  std::function<void(bool)> otherUsersPicureUrlRequestCallback;
};

/// The front of the Google+ sign-in: a log-in runs the whole chain (log-in, user, token, own picture) and hands the
/// token to the publisher's social API; other users' pictures are fetched on request into a bounded cache. Persistent;
/// one for the process. Its adapter sits on its own object, where the Android side's answers arrive as messages.
///
/// Collaborators: required, from its creation, the social API's manager and data on "SocialApi", which the start-up
/// scene makes before it; without them it stands down (a log-in answers false).
class GooglePlusManager : public engine::Component {
  TORVANE_COMPONENT(GooglePlusManager, engine::Component)

 public:
  static constexpr size_t kFBPicturesCap = 100;

  static void Describe(engine::TypeInfo<GooglePlusManager>& type);
  /// Null while no manager exists.
  static GooglePlusManager* Instance() { return instance.Get(); }

  void OnCreate();
  void OnDestroy();

  bool IsLoggedIn() const { return isLoggedIn; }
  const GooglePlusUser& User() const { return user; }
  const social::Picture& UserPicture() const { return userPicture; }
  const std::map<std::string, social::Picture>& OtherUsersPicturesByUserId() const {
    return otherUsersPicturesByUserId;
  }
  const std::string& AccessToken() const { return accessToken; }

  /// Runs the log-in chain; `callback` hears whether log-in, user data and token all succeeded.
  void Login(std::function<void(bool)> callback);
  /// Not logged in: `callback`(false) at once. Otherwise the pictures of the ids are fetched one by one into the
  /// cache, and `callback` hears whether there was any.
  void RequestOtherUsersPicure(const std::vector<std::string>& userIds, std::function<void(bool)> callback);

  // ---- the steps of the chain ----
  void RequestUserData(std::function<void(bool)> callback);
  void RequestAccessToken(std::function<void(bool)> callback);
  /// A user without a photo address ("n/a") fails at once; a failed download keeps the previous picture.
  void RequestUserPicture(std::function<void(bool)> callback);

  // ---- the adapter's answers ----
  void OnLoginCompleted(bool success);
  void OnUserDataRequestCompleted(const GooglePlusUser& gplusUser);
  void OnAccessTokenRequestCompleted(const std::string& token, bool valid);
  void OnOtherUsersPicureUrlRequestCompleted(const GooglePlusPictureUrls& pictureUrlsById);

  void FinalizeLogin(bool success);
  static void TriggerCallback(const std::function<void(bool)>& callback, bool outcome);

  /// Replaces the adapter: tests hand over a scripted one. The manager does not own it.
  void UseImplementation(GooglePlusImplementation* adapter);
  /// The ids in the cache, least recently filed first.
  const std::deque<std::string>& CachedIds() const { return lruPictureIds; }

 private:
  void SetImplementation();
  void RegisterCallbacks();
  engine::Routine DownloadUserPicture(std::string address);
  engine::Routine DownloadOtherUsersPictures(GooglePlusPictureUrls pictureUrlsById);
  void FilePicture(const std::string& userId, social::Picture picture);

  inline static engine::Ref<GooglePlusManager> instance;
  engine::Ref<PlSocialApiManager> socialApi;
  engine::Ref<TorvanePlSocialApiData> socialApiData;
  GooglePlusImplementation* implementation = nullptr;
  GooglePlusManagerCallbacksContainer managerCallbacks;
  bool isLoggedIn = false;
  GooglePlusUser user;
  social::Picture userPicture;
  std::string accessToken = "n/a";
  std::map<std::string, social::Picture> otherUsersPicturesByUserId;
  std::deque<std::string> lruPictureIds;
};
