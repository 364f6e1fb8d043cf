#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"
#include "engine/scene/type_info.h"
#include "game/social/types/social_types.h"

#include <string>
#include <vector>

class FacebookImplementation;

namespace platform {
class SocialNetwork;
}

/// The app's choices for the social network: which client it speaks to, and the fixed parts of its stories.
struct FacebookSettings {
  platform::SocialNetwork* network = nullptr;
  std::string appId;
  /// A short link to the game's store page.
  std::string bitLyLink;
  /// The address of the game's icon, shown with every feed story.
  std::string feedPictureAddress;
};

/// The game's single entry to the social network: whether its client is ready and a user is logged in, log-ins
/// with a time-out, the user, friends and other users' pictures, feed stories and invites. Operations that need the
/// network answer at once, without reaching it, while it is not initialised. Persistent; one for the process.
///
/// Collaborators, all optional: it lives in the start-up scene, before and between the main scene's. The time
/// manager (then the watchdogs run on the frame's clock), the UI manager (asked at each log-in for the title page,
/// which it tells of the outcome when it is shown) and the configuration (then the stories carry no link).
class TorvaneFacebookManager : public engine::Component {
  TORVANE_COMPONENT(TorvaneFacebookManager, engine::Component)

 public:
  using InvitableFriend = social::InvitableFriend;

  /// How long a start-up or a log-in may take, in master-clock seconds, before it is reported as ended or failed.
  static constexpr float kWatchdogSeconds = 4.0f;
  /// When start-up is declared over whatever happened, in scaled seconds.
  static constexpr float kInitializationFailSeconds = 5.5f;

  /// Set by the app before the first scene loads; a manager created without a network is never initialised.
  static void UseSettings(FacebookSettings settings);
  static const FacebookSettings& Settings();

  static void Describe(engine::TypeInfo<TorvaneFacebookManager>& type);
  static TorvaneFacebookManager* Instance() { return instance.Get(); }

  void OnCreate();
  void OnDestroy();

  // ---- state, read from the adapter ----
  bool IsInitialized() const;
  bool IsLoggedIn() const;
  std::string UserId() const;
  std::string Token() const;
  std::string Country() const;
  std::string Gender() const;
  std::string Birthday() const;
  std::string UserName() const;
  std::string MeAndFriendsIdxsCommaSeparated() const;
  social::Picture UserPicture() const;
  /// The live map of the user's friends; empty while nobody is logged in.
  const social::FriendsMap& FriendsDictionary() const;
  bool AreInvitablePicturesReady() const;
  bool IsInitInProgress() const { return isInitInProgress; }
  std::string AppId() const;
  std::string StoreName() const;
  std::string BitLyLink() const;
  /// The address of a user's 58-pixel picture on the social network; empty without a network.
  std::string PictureAddress(const std::string& userId) const;

  // ---- operations ----
  /// Starts the client library, once, at start-up. A user who is already logged in is handed on to the social API.
  void InitFacebook();
  /// Not initialised: only `error`, at once. Otherwise `error` also runs when no user is logged in after
  /// `kWatchdogSeconds`, and the log-in's own answer may still follow.
  void Login(social::Callback success, social::Callback fail, social::Callback error);
  void Logout();
  void GetFacebookFriends();
  /// `ready` runs once, at once when not initialised.
  void DownloadPictures(const std::vector<std::string>& userIds, social::Callback ready);
  social::Picture GetUsersPicture(const std::string& userId) const;
  void ClearPictures();
  void Test_PrintNumPictures();
  /// Posts a story with `message` to the player's feed; `callback` tells whether it was posted.
  void Feed(const std::string& message, social::BoolCallback callback);
  void FeedToUserId(const std::string& userId, const std::string& message, social::BoolCallback callback);
  bool UserIsFriend(const std::string& userId) const;
  /// Not ready or nobody logged in: `callback` with null, at once.
  void RequestInvitableFriends(social::InvitableFriendsCallback callback);
  /// Not ready or nobody logged in: `callback`(false, "", ""), at once.
  void InviteFriend(const social::InvitableFriendPtr& invitedFriend, social::InviteCallback callback);
  void InitializationFinished();
  void InitializationFail();

  /// The adapter, for tests.
  FacebookImplementation* Implementation() const { return implementation; }

 private:
  void InitializedWithLoggedInUser();
  engine::Routine InitializationWatchdog();
  engine::Routine LoginWatchdog(social::Callback error);
  void PostFeed(const std::string& toId, const std::string& message, social::BoolCallback callback);

  inline static engine::Ref<TorvaneFacebookManager> instance;
  bool isInitInProgress = false;
  /// The adapter on this manager's own object, owned by that object.
  FacebookImplementation* implementation = nullptr;
};
