#pragma once

#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/scene/type_info.h"
#include "game/social/facebook_implementation.h"

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class SocialNetwork;
struct SocialGraphAnswer;
}  // namespace platform

/// The adapter over the social network's client library: initialisation, log-in with the profile, own picture and
/// friends, the invitable friends and their pictures, a bounded cache of other users' pictures, feed stories,
/// invites, app events and log-out. The facade adds it to its own object.
class SdkFacebookImplementation : public engine::Component, public FacebookImplementation {
  TORVANE_COMPONENT(SdkFacebookImplementation, engine::Component)

 public:
  /// Width and height in pixels of every picture asked for.
  static constexpr int kPictureResolution = 58;
  /// The most pictures of other users that the cache keeps.
  static constexpr size_t kFBPicturesCap = 100;

  static void Describe(engine::TypeInfo<SdkFacebookImplementation>& type);

  /// The client it speaks to; null leaves it never initialised.
  void UseNetwork(platform::SocialNetwork* client) { network = client; }

  bool IsInitialized() const override { return isInitialized; }
  bool IsLoggedIn() const override;
  std::string UserId() const override;
  std::string AccessToken() const override;
  std::string Country() const override { return country; }
  std::string Gender() const override { return gender; }
  std::string Birthday() const override { return birthday; }
  std::string Name() const override { return name; }
  std::string MeAndFriendsIdsCommaSeparated() const override;
  social::Picture UserPicture() const override { return userPicture; }
  const social::FriendsMap& FriendsDictionary() const override { return friendsById; }
  bool AreInvitablePicturesReady() const override { return areInvitablePicturesReady; }

  void InitFb(const std::string& fbAppId, social::Callback initWithSuccessfulLoginCallback,
              social::Callback initWithoutLoginCallback) override;
  void Login(const std::string& permissions, social::Callback successCallback, social::Callback failCallback,
             social::Callback errorCallback) override;
  void GetFriends() override;
  void Feed(const std::string& toId, const std::string& link, const std::string& linkName,
            const std::string& linkCaption, const std::string& linkDescription, const std::string& picture,
            const std::string& mediaSource, const std::string& actionName, const std::string& actionLink,
            const std::string& reference, const social::FeedProperties& properties,
            social::BoolCallback callback) override;
  void Logout() override;
  void DownloadPictures(const std::vector<std::string>& userIds, social::Callback picturesReadyCallback) override;
  social::Picture GetUsersPicture(const std::string& facebookId) const override;
  void ClearPictures() override;
  void Test_PrintNumPictures() override {}
  bool UserIsFriend(const std::string& userId) const override;
  void RequestInvitableFriends(social::InvitableFriendsCallback invitableFriendsReadyCallback) override;
  void InviteFriend(const social::InvitableFriendPtr& invitedFriend, social::InviteCallback callback) override;
  void LogEvent(const std::string& eventName, const engine::Json& parameters) override;

  /// The cache's ids from the oldest filed to the newest, for tests.
  const std::deque<std::string>& PictureEvictionOrder() const { return lruPictureIds; }

 private:
  /// One DownloadPictures call: its own ids and its own ready callback, served in turn.
  struct PictureDownload {
    std::vector<std::string> ids;
    social::Callback ready;
  };

  void OnInitComplete();
  void OnHideGame(bool /*gameShown*/) {}
  void LoginCallback(const std::string& error);
  void LoginSuccess();
  void LoginFail();
  void LoginError();
  void ClearPendingCallbacks();
  engine::Routine CompletionRoutine();
  void ApiMeCallback(const platform::SocialGraphAnswer& answer);
  void ApiMyPictureCallback(const platform::SocialGraphAnswer& answer);
  void GetFriendsCallback(const platform::SocialGraphAnswer& answer);
  void GetInvitableFriends();
  void GetInvitableFriendsCallback(const platform::SocialGraphAnswer& answer);
  void ProcessInvitableFriends(const engine::Json& result);
  engine::Routine DownloadInvitableFriendsPictures(social::InvitableFriendList friends);
  /// Reads an invitable-friends answer given as text and downloads each friend's picture in turn, keeping none;
  /// then the invitable friends count as answered. Nothing starts it: the log-in reads the list through its own
  /// request.
  engine::Routine ProcessInvitableFriends_WithPictureDownload(std::string invitableFriendsJson);
  engine::Routine DownloadQueuedPictures();
  void FilePicture(const std::string& id, social::Picture picture);
  engine::Routine FetchOne(const std::string& address, social::Picture* out);

  platform::SocialNetwork* network = nullptr;
  bool isInitialized = false;
  bool loginHasBeenCalled = false;
  bool meApiCallIsCompleted = false;
  bool myPictureApiCallIsCompleted = false;
  bool getFriendsCallCompleted = false;
  bool getInvitableFriendsCallCompleted = false;
  bool areInvitablePicturesReady = true;
  std::string country;
  std::string gender;
  std::string birthday;
  std::string name;
  social::Callback facebookLoginSuccessCallback;
  social::Callback facebookLoginFailCallback;
  social::Callback loginErrorCallback;
  social::FriendsMap friendsById;
  social::Picture userPicture;
  std::map<std::string, social::Picture> picturesById;
  std::deque<std::string> lruPictureIds;
  std::deque<PictureDownload> pictureDownloads;
  bool pictureDownloadRunning = false;
  social::InvitableFriendList invitableFriends;
  /// Grows with every log-in and log-out, so that answers of an older one are dropped.
  int loginGeneration = 0;
};
