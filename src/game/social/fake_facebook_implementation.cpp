/*
 * Answers social-network requests locally, from fixed values. Start-up, log-in, feed, picture and
 * friend-list requests run their callbacks inside the call itself, so a caller must have its own
 * state ready before it asks. An invite is the exception: it answers later, through a routine of
 * this component.
 */
#include "game/social/fake_facebook_implementation.h"

#include <memory>

void FakeFacebookImplementation::Describe(engine::TypeInfo<FakeFacebookImplementation>&) {}

// The reference points at the member, so it is good for as long as this component lives, and each
// read empties the map again.
const social::FriendsMap& FakeFacebookImplementation::FriendsDictionary() const {
  emptyFriends = {};
  return emptyFriends;
}

// The library counts as started without a user, although it reports one as logged in.
void FakeFacebookImplementation::InitFb(const std::string&, social::Callback,
                                        social::Callback initWithoutLoginCallback) {
  if (initWithoutLoginCallback) initWithoutLoginCallback();
}

void FakeFacebookImplementation::Login(const std::string&, social::Callback successCallback, social::Callback,
                                       social::Callback) {
  if (TEST_LOGIN_SUCCESS && successCallback) successCallback();
}

void FakeFacebookImplementation::Feed(const std::string&, const std::string&, const std::string&, const std::string&,
                                      const std::string&, const std::string&, const std::string&, const std::string&,
                                      const std::string&, const std::string&, const social::FeedProperties&,
                                      social::BoolCallback callback) {
  // The post is reported as not made, and its texts are not read.
  if (callback) callback(false);
}

void FakeFacebookImplementation::DownloadPictures(const std::vector<std::string>&,
                                                  social::Callback picturesReadyCallback) {
  // Reports the pictures as ready although none is filed; `GetUsersPicture` still gives null
  // afterwards.
  if (picturesReadyCallback) picturesReadyCallback();
}

void FakeFacebookImplementation::RequestInvitableFriends(
    social::InvitableFriendsCallback invitableFriendsReadyCallback) {
  const social::InvitableFriendList friends{
      std::make_shared<social::InvitableFriend>("fr_1_id", "fr_1", ""),
      std::make_shared<social::InvitableFriend>("fr_2_id", "fr_2", ""),
      std::make_shared<social::InvitableFriend>("fr_3_id", "fr_3", ""),
  };
  // The list is local and passed by address, so a receiver that needs it after the callback must
  // copy it.
  if (invitableFriendsReadyCallback) invitableFriendsReadyCallback(&friends);
}

void FakeFacebookImplementation::InviteFriend(const social::InvitableFriendPtr& invitedFriend,
                                              social::InviteCallback callback) {
  StartRoutine(AnswerInvite(invitedFriend, std::move(callback)));
}

// Takes both arguments by value, because the routine resumes after `InviteFriend` has returned and
// a reference could be gone by then.
engine::Routine FakeFacebookImplementation::AnswerInvite(social::InvitableFriendPtr invitedFriend,
                                                         social::InviteCallback callback) {
  co_await engine::Seconds(kInviteSeconds);
  if (callback && invitedFriend) callback(true, invitedFriend->Id(), invitedFriend->Name());
}

TORVANE_REGISTER(FakeFacebookImplementation);
