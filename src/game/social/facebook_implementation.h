#pragma once

#include "game/social/types/social_types.h"

#include <string>
#include <vector>

/// How the social-network facade reaches the social network: an adapter over the network's client library. Only the
/// facade calls it, and it adds the guards and time-outs; answers that need the network come later, through the
/// callbacks, on the main thread.
class FacebookImplementation {
 public:
  virtual ~FacebookImplementation() = default;

  virtual bool IsInitialized() const = 0;
  virtual bool IsLoggedIn() const = 0;
  virtual std::string UserId() const = 0;
  virtual std::string AccessToken() const = 0;
  virtual std::string Country() const = 0;
  virtual std::string Gender() const = 0;
  virtual std::string Birthday() const = 0;
  virtual std::string Name() const = 0;
  /// The user's id, then every friend's, joined by ",".
  virtual std::string MeAndFriendsIdsCommaSeparated() const = 0;
  virtual social::Picture UserPicture() const = 0;
  virtual const social::FriendsMap& FriendsDictionary() const = 0;
  virtual bool AreInvitablePicturesReady() const = 0;

  /// Initialises the client library once; then exactly one of the callbacks runs, by whether a user is logged in.
  virtual void InitFb(const std::string& fbAppId, social::Callback initWithSuccessfulLoginCallback,
                      social::Callback initWithoutLoginCallback) = 0;
  /// Logs in asking for `permissions`; exactly one of the callbacks runs: success once the profile, own picture and
  /// friends have answered, fail when the user declined, error when the library failed.
  virtual void Login(const std::string& permissions, social::Callback successCallback, social::Callback failCallback,
                     social::Callback errorCallback) = 0;
  virtual void GetFriends() = 0;
  virtual void Feed(const std::string& toId, const std::string& link, const std::string& linkName,
                    const std::string& linkCaption, const std::string& linkDescription, const std::string& picture,
                    const std::string& mediaSource, const std::string& actionName, const std::string& actionLink,
                    const std::string& reference, const social::FeedProperties& properties,
                    social::BoolCallback callback) = 0;
  virtual void Logout() = 0;
  /// Fetches the pictures of other users that are not cached yet; the ready callback runs once, when all are filed.
  virtual void DownloadPictures(const std::vector<std::string>& userIds, social::Callback picturesReadyCallback) = 0;
  /// The cached picture of that user; null when it is not cached or its download failed.
  virtual social::Picture GetUsersPicture(const std::string& facebookId) const = 0;
  virtual void ClearPictures() = 0;
  virtual void Test_PrintNumPictures() = 0;
  virtual bool UserIsFriend(const std::string& userId) const = 0;
  virtual void RequestInvitableFriends(social::InvitableFriendsCallback invitableFriendsReadyCallback) = 0;
  virtual void InviteFriend(const social::InvitableFriendPtr& invitedFriend, social::InviteCallback callback) = 0;
  virtual void LogEvent(const std::string& eventName, const engine::Json& parameters) = 0;
};
