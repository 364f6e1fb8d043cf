/*
 * Implements the social-network adapter as a scene component with constant answers. The state
 * queries are inline and do not depend on earlier calls: initialising, logging in or logging out
 * changes none of them. Being a component gives it `StartRoutine`, which the delayed invite answer
 * needs.
 */
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/scene/type_info.h"
#include "game/social/facebook_implementation.h"

/// A drop-in adapter that needs no social network: always ready and logged in with an empty profile, no friends
/// and no pictures, three fixed people to invite, and every invite accepted half a second later. Nothing selects it.
class FakeFacebookImplementation : public engine::Component, public FacebookImplementation {
  TORVANE_COMPONENT(FakeFacebookImplementation, engine::Component)

 public:
  // While this is true, `Login` runs the success callback before it returns.
  static constexpr bool TEST_LOGIN_SUCCESS = true;
  /// Scaled seconds before an invite answers.
  static constexpr float kInviteSeconds = 0.5f;

  static void Describe(engine::TypeInfo<FakeFacebookImplementation>& type);

  // True from the start, even before `InitFb` has been called.
  bool IsInitialized() const override { return true; }
  bool IsLoggedIn() const override { return true; }
  std::string UserId() const override { return ""; }
  std::string AccessToken() const override { return ""; }
  std::string Country() const override { return ""; }
  std::string Gender() const override { return ""; }
  std::string Birthday() const override { return ""; }
  std::string Name() const override { return ""; }
  // No id of its own and no friends to join, so the list is empty text.
  std::string MeAndFriendsIdsCommaSeparated() const override { return ""; }
  social::Picture UserPicture() const override { return nullptr; }
  /// A new, empty map on every read.
  const social::FriendsMap& FriendsDictionary() const override;
  // Agrees with `RequestInvitableFriends`, which has no pictures to wait for.
  bool AreInvitablePicturesReady() const override { return true; }

  void InitFb(const std::string& fbAppId, social::Callback initWithSuccessfulLoginCallback,
              social::Callback initWithoutLoginCallback) override;
  void Login(const std::string& permissions, social::Callback successCallback, social::Callback failCallback,
             social::Callback errorCallback) override;
  // Nothing to fetch, as `FriendsDictionary` is always empty.
  void GetFriends() override {}
  void Feed(const std::string& toId, const std::string& link, const std::string& linkName,
            const std::string& linkCaption, const std::string& linkDescription, const std::string& picture,
            const std::string& mediaSource, const std::string& actionName, const std::string& actionLink,
            const std::string& reference, const social::FeedProperties& properties,
            social::BoolCallback callback) override;
  // `IsLoggedIn` still gives true after this.
  void Logout() override {}
  void DownloadPictures(const std::vector<std::string>& userIds, social::Callback picturesReadyCallback) override;
  // Null for each id, also after `DownloadPictures` has reported ready, so callers must cope with
  // a missing picture.
  social::Picture GetUsersPicture(const std::string&) const override { return nullptr; }
  void ClearPictures() override {}
  void Test_PrintNumPictures() override {}
  bool UserIsFriend(const std::string&) const override { return false; }
  void RequestInvitableFriends(social::InvitableFriendsCallback invitableFriendsReadyCallback) override;
  // Returns at once; the callback runs `kInviteSeconds` later.
  void InviteFriend(const social::InvitableFriendPtr& invitedFriend, social::InviteCallback callback) override;
  void LogEvent(const std::string&, const engine::Json&) override {}

 private:
  engine::Routine AnswerInvite(social::InvitableFriendPtr invitedFriend, social::InviteCallback callback);

  // Mutable because `FriendsDictionary` is const yet resets it; a member because that method
  // returns a reference, which a local map could not back.
  mutable social::FriendsMap emptyFriends;
};
