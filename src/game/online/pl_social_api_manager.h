#pragma once

#include "engine/scene/routine.h"
#include "game/core/manager.h"
#include "game/core/time/utc_date.h"
#include "game/online/pl_social_api_callbacks_handler.h"
#include "game/online/types/pl_social_api_types.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PlSocialApiImplementation;

namespace engine {
class SpriteRenderer;
}

/// The single front of the publisher's social and leaderboard API: the session, the log-in paths (guest, Google+,
/// the hand-over of a social-network log-in to the cloud backend), token renewal, and the score, friend,
/// stored-data and mailbox requests, whose last results it keeps for the pages. Every outcome arrives through the
/// transport's result slots. The rows the in-run chase reads are the cloud backend's current leaderboard rows.
///
/// Collaborators, all optional, asked for where they are used: it lives in the start-up scene, whose managers each
/// stand alone (a test or a tool builds it by itself). Without its data on the same object a gift's sender has no
/// default picture and no board is matched to a location; without the social network's front every user counts as
/// logged out of it; without the gifts manager a log-in fetches no gifts; without trusted time the token's age is
/// read on the device's clock; without the cloud backend the chase's board is not refreshed; without the main
/// scene's UI manager no loading popup is taken down.
class PlSocialApiManager : public Manager<PlSocialApiManager> {
  TORVANE_COMPONENT(PlSocialApiManager, Manager<PlSocialApiManager>)

 public:
  using ScoreList = std::vector<PlSocialApiUtils::ScoreDataPtr>;
  using FriendList = std::vector<PlSocialApiUtils::FriendData>;
  using RetrievedList = std::vector<PlSocialApiUtils::RetrievedDataPtr>;
  using NotificationList = std::vector<PlSocialApiUtils::ReceivedNotificationPtr>;
  using PublicFieldCheckDelegate = std::function<bool(const std::string& field)>;

  static constexpr int kRefreshPeriodInSeconds = 300;
  static constexpr int kNumTokenRefreshRetriesOnFail = 5;
  static constexpr float kScoresTimeoutSeconds = 20;
  /// How long a social-network log-in may wait for the cloud backend's bind before it counts as failed, in seconds.
  static constexpr float kFacebookBindTimeoutSeconds = 20;
  static constexpr int kMaxLevelLookups = 50;
  static constexpr const char* FAKE_ID_00 = "fake_id_00";
  static constexpr const char* FAKE_ID_01 = "fake_id_01";
  static constexpr const char* FAKE_ID_02 = "fake_id_02";

  static void Describe(engine::TypeInfo<PlSocialApiManager>& type);
  static PlSocialApiManager* Instance() { return Get(); }
  /// The keys from the settings, taken by a manager whose object leaves them empty.
  static void UseKeys(std::string apiKey, std::string hmacKey);

  void OnCreate();
  void OnDestroy();
  void OnFrame();
  void OnAppPause(bool paused);

  // ---- session ----
  bool IsLoggedIn() const { return isLoggedIn; }
  /// The player's record as the pages know it: the cloud backend's, once it has handed one over (its id is what the
  /// leaderboards' rows carry), else the social API's own session.
  const PlSocialApiUtils::LoginData& UserLoginData() const { return backendRecord ? *backendRecord : loginData; }
  /// The cloud backend's record of the player. It is kept beside the social API's own session, never over it: the
  /// social API's requests go with its own token and user id, and its log-in answers never change the record.
  /// Changes neither the log-in flag nor the token renewal.
  void SetUserLoginData(PlSocialApiUtils::LoginData data) { backendRecord = std::move(data); }
  int32_t LastStoredLevel() const { return lastStoredLevel; }
  void SetLastStoredLevel(int32_t level) { lastStoredLevel = level; }
  int32_t LastStoredExperience() const { return lastStoredExperience; }
  void SetLastStoredExperience(int32_t experience) { lastStoredExperience = experience; }
  bool ShouldRefreshToken() const { return shouldRefreshToken; }
  KVX::Core::UtcDate TokenExpirationDate() const { return tokenExpirationDate; }

  /// Logs out, then takes the saved guest at once, or asks for a new guest account.
  void LoginAsGuest();
  void LoginWithSavedGuest();
  void LoginWithGoogle(const std::string& googleToken);
  /// Hands the social-network log-in to the cloud backend, which links and binds the account. `additionalCallback`
  /// is kept, replacing any kept before, and answered once: by the bind's outcome, by the end of the next social API
  /// log-in's fetch, false at once when the backend is logged out, or false when nothing has answered it after
  /// kFacebookBindTimeoutSeconds.
  void LoginWithFacebook(const std::string& facebookToken, std::function<void(bool)> additionalCallback = {});
  void Logout();
  void SetTokenExpirationData(int64_t tokenExpirationUnixTimestamp);
  void ResetTokenExpirationToNone();
  bool TVN_CheckPublicFields(const std::string& field) const;
  const PublicFieldCheckDelegate& PublicFieldCheck() const { return publicFieldCheck; }

  // ---- scores and rankings ----
  /// The cloud backend's current leaderboard rows; empty without a backend client.
  const ScoreList& LastRequestedScores() const;
  ScoreList& LastRequestedScores();
  /// The manager's own list of the last rankings or in-run request; null when none.
  const std::optional<ScoreList>& OwnRequestedScores() const { return lastRequestedScores; }
  bool ScoresForIngameAreReady() const { return scoresForIngameAreReady; }
  bool RequestsWereAborted() const { return requestsWereAborted; }

  /// Rows for the rankings page; ends in UIRankingsPage::OnRankingsAvailable with the rows' levels, or the time-out.
  void GetScoresForRankingPage(bool showTopScores, bool showFriends, PlSocialApiUtils::ScoreType scoresType,
                               int64_t spread, const std::string& leaderboard, const std::string& country);
  /// The opponents of the next run on that leaderboard. The cloud backend's rows of the leaderboard's location are
  /// read again too, so that a run never races another location's scores.
  void GetScoresForIngame(const std::string& leaderboard);
  void GetScoresForIngame(bool showTopScores, bool showFriends, PlSocialApiUtils::ScoreType scoresType, int64_t spread,
                          const std::string& leaderboard, std::function<void(const ScoreList&)> additionalCallback);
  /// The list with the three built-in opponents, ranked by score; the same list object when one is given.
  ScoreList MergeScoresWithFakeFriends(std::optional<ScoreList> scoresToBeMerged);
  void PostScore(const std::string& leaderboard, int64_t score, const std::string& country);
  void GetScores(bool showTopScores, bool showFriends, PlSocialApiUtils::ScoreType scoresType, int64_t spread,
                 const std::string& leaderboard, const std::string& country);
  /// Aborts every request and routine of the manager and forgets their results.
  void StopAnyRequest();
  /// Downloads the players' pictures through the social network's and Google+ facades, then calls back once.
  void RequestPictures(std::vector<std::string> facebookIds, std::vector<std::string> googlePlusIds,
                       std::function<void()> downloadCompletedCallback);
  /// Each entry's level under that field, by user id; an entry without a whole-number level gets -1.
  static void ReadLevels(const RetrievedList& entries, const std::string& levelProperty,
                         std::map<std::string, int32_t>& levels, const std::string* onlyUserId = nullptr);
  static ScoreList GetFakeTestScores();
  static void LogScores(const ScoreList& scores);

  // ---- friends, stored data and mailbox ----
  /// Calls back with whether the friend list came.
  void GetFriends(std::function<void(bool)> callback);
  void GetFriendsLevelsForRankBar();
  void GetLevelsForRankBar(std::function<void(const RetrievedList&)> additionalCallback);
  void StoreData(const std::vector<PlSocialApiUtils::DataToStore>& data);
  /// Ignored while another stored-data request is outstanding.
  void GetData(const std::vector<std::string>& fieldsName, const std::string& userId);
  void GetData(const std::vector<std::string>& fieldsName, const std::vector<std::string>& userIds);
  void SendNotification(const std::string& recepientId, const std::string& contentType,
                        const std::string& notificationPayload);
  void ReceiveAllNotifications(std::function<void(const NotificationList&)> additionalSuccessCallback,
                               std::function<void()> additionalFailedCallback);
  /// The message, with its sender's name and picture from the social network when the sender is a friend there;
  /// an empty answer (no such message) reaches the success callback as null.
  void ReceiveSingleNotification(
      const std::string& messageId,
      std::function<void(const PlSocialApiUtils::ReceivedNotificationPtr&)> additionalSuccessCallback,
      std::function<void()> additionalFailedCallback);
  void DeleteNotification(const std::string& messageId);
  std::string GetLastReceivedNotifications() const;
  void GetUtcTime();
  /// Shows any avatar picture 58 design pixels square (`social::FitAvatar`).
  static void ScaleAvatarSpriteRenderer(engine::SpriteRenderer* rend);

  const std::optional<FriendList>& Friends() const { return friends; }
  const std::optional<std::map<std::string, float>>& LastFriendsExperienceData() const {
    return lastFriendsExperienceData;
  }
  const PlSocialApiUtils::RetrievedDataPtr& LastRetrievedData() const { return lastRetrievedData; }
  const std::optional<RetrievedList>& LastRetrievedDataList() const { return lastRetrievedDataList; }
  const std::optional<NotificationList>& LastReceivedNotifications() const { return lastReceivedNotifications; }
  const PlSocialApiUtils::ReceivedNotificationPtr& LastDeletedNotification() const { return lastDeletedNotification; }
  bool IsWaitingForData() const { return isWaitingForData; }
  bool FriendsRequestForRankBarReady() const { return friendsRequestForRankBarReady; }
  bool FriendsPicturesForRankBarReady() const { return friendsPicturesForRankBarReady; }
  /// Called after every successful friend list.
  std::function<void()> OnFriendsAvailable;

  /// The transport and its result slots; tests script replies through them.
  PlSocialApiImplementation* Implementation() const { return implementation; }
  const PlSocialApiCallbacksHandlerPtr& CallbacksHandler() const { return callbacksHandler; }
  /// Replaces the transport, which keeps the same result slots.
  void SetImplementation(PlSocialApiImplementation* transport);

 private:
  void RegisterCallbacks();
  void ResetDefaultCallbacks();
  void ResetLoginCallbacks();
  void ResetScoreCallbacks();
  void ResetDataCallbacks();

  // log-in
  void OnLoginSuccess(const PlSocialApiUtils::LoginData& data);
  void OnLoginFail();
  void FetchPlayerDataAtLogin();
  void OnFetchPlayerDataAtLoginSuccess(const RetrievedList& retrievedData);
  void OnFetchPlayerDataAtLoginFail();
  void AnswerFacebookLogin(bool success);
  /// The session the social API's requests carry: its own, or the backend's record while it has none.
  const PlSocialApiUtils::LoginData& Session() const;
  void DoTokenExpirationCheck();
  void RequestTokenRefresh();
  void OnTokenRefreshSuccess(const PlSocialApiUtils::LoginData& data);
  void OnTokenRefreshFail();
  engine::Routine RetryTokenRefresh();
  float RealTimeSinceStartup() const;

  // scores
  void OnGetScoresSuccess(const ScoreList& scores);
  void OnGetScoresFail();
  void OnGetScoresForRankingPageSuccess(const ScoreList& scores);
  void OnGetMissingUserScoreForRankingPageSuccess(const ScoreList& scores);
  void OnGetScoresForRankingPageFail();
  void RequestPicturesForRankingPage(const ScoreList& scores);
  void OnPicturesForRankingsDownloaded();
  void OnReadyForRankings(const std::map<std::string, int32_t>& levels);
  void OnGetScoresForIngameSuccess(const ScoreList& scores);
  void OnGetScoresForIngameFail();
  engine::Routine GetScoresTimeoutCoroutine();
  engine::Routine GetLevelsForRankingsUserListCoroutine();
  /// The older level routine, one stored-data request per row; nothing starts it.
  engine::Routine GetLevelsForRankingsCoroutine();
  engine::Routine DownloadPicturesCoroutine(std::vector<std::string> facebookIds,
                                            std::vector<std::string> googlePlusIds,
                                            std::function<void()> downloadCompletedCallback);

  // friends, data, mailbox
  void OnGetFriendsSuccess(const FriendList& list);
  void OnGetFriendsFail();
  void AnswerFriendsCallers(bool success);
  void OnGetScoresForRankBarSuccess(const RetrievedList& data);
  void OnGetDataSuccess(const RetrievedList& data);
  void OnGetDataFail();
  void OnReceiveAllNotificationsSuccess(const NotificationList& list);
  void OnReceiveSingleNotificationSuccess(const PlSocialApiUtils::ReceivedNotificationPtr& message);
  void OnReceiveSingleNotificationSuccess_WithAdditionalData(
      const PlSocialApiUtils::ReceivedNotificationPtr& message,
      std::function<void(const PlSocialApiUtils::ReceivedNotificationPtr&)> callback);
  void GetSuccessfulNotification_AdditionalSenderData(
      const PlSocialApiUtils::ReceivedNotificationPtr& message,
      std::function<void(const PlSocialApiUtils::ReceivedNotificationPtr&)> callback);
  void FinalizeNotificationSuccess(
      const PlSocialApiUtils::ReceivedNotificationPtr& message,
      const std::function<void(const PlSocialApiUtils::ReceivedNotificationPtr&)>& callback);
  std::string LevelPropertyName() const;
  std::string ExperiencePropertyName() const;

  std::string apiKey;
  std::string hmacKey;
  PublicFieldCheckDelegate publicFieldCheck;
  PlSocialApiImplementation* implementation = nullptr;
  /// The social API's own session: from its log-in answers, a renewal or the saved guest.
  PlSocialApiUtils::LoginData loginData{"", "", "", 0, PlSocialApiUtils::LoginType::Facebook};
  std::optional<PlSocialApiUtils::LoginData> backendRecord;
  bool isLoggedIn = false;
  std::optional<FriendList> friends;
  /// The callers of friend requests not yet answered, in the order they asked.
  std::vector<std::function<void(bool)>> friendsCallers;
  std::optional<ScoreList> lastRequestedScores;
  PlSocialApiUtils::RetrievedDataPtr lastRetrievedData;
  std::optional<RetrievedList> lastRetrievedDataList;
  std::optional<NotificationList> lastReceivedNotifications;
  PlSocialApiUtils::ReceivedNotificationPtr lastDeletedNotification;
  std::optional<std::map<std::string, float>> lastFriendsExperienceData;
  bool isWaitingForData = false;
  PlSocialApiCallbacksHandlerPtr callbacksHandler;
  bool requestsWereAborted = false;
  std::optional<PlSocialApiUtils::ScoreRequest> lastRankingPageRequest;
  bool friendsRequestForRankBarReady = false;
  bool friendsPicturesForRankBarReady = false;
  bool friendsRequestForRankBarStarted = false;
  bool scoresForIngameAreReady = false;
  int32_t lastStoredLevel = 0;
  int32_t lastStoredExperience = 0;
  bool shouldRefreshToken = false;
  KVX::Core::UtcDate tokenExpirationDate{};
  float lastTokenCheckRealtimeSinceStartup = 0;
  int tokenRefreshRetiresCounter = 0;
  float tokenRefreshRetriesDelaySeconds = 2;
  bool getsScoresResultBeforeTimeout = false;
  /// The caller of the last social-network hand-over, until the bind or the next log-in's fetch answers it.
  std::function<void(bool)> additionalFacebookLoginCallback;
  /// Counts hand-overs, so that an earlier bind's outcome or time-out never answers a later caller.
  uint64_t facebookHandOvers = 0;
};
