#pragma once

#include "engine/scene/routine.h"
#include "game/core/singleton_parent.h"
#include "game/online/types/pl_social_api_types.h"
#include "game/social/types/social_types.h"
#include "platform/cloud_backend.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

/// The game's client of the cloud backend: logs the player in with the device's id (or the social account), keeps the
/// backend profile's name and avatar, posts each run's distance as its location's statistic with the player's level,
/// and holds the four locations' leaderboards, from which the pages and the in-run chase take their rows. One for the
/// whole process; the backend it speaks to is chosen by the app.
///
/// Collaborators, optional: the social network's front and the social API of the start-up scene, whose managers
/// each stand alone. Without the first no social-network account is bound; without the second the login record is
/// not handed on.
class PlayFabManager : public SingletonParent<PlayFabManager> {
  TORVANE_COMPONENT(PlayFabManager, SingletonParent<PlayFabManager>)

 public:
  using ScoreList = std::vector<PlSocialApiUtils::ScoreDataPtr>;
  using Entries = std::vector<platform::CloudLeaderboardEntry>;

  static constexpr int kTopRows = 10;
  static constexpr int kAroundRows = 5;
  static constexpr float kLeaderboardWaitSeconds = 7.5f;
  /// The side of a downloaded social-network picture, in pixels.
  static constexpr int kFbIconPixels = 58;

  /// The backend every instance speaks to; null leaves the player logged out (no rows, nothing posted).
  static void UseBackend(platform::CloudBackend* backend);
  static platform::CloudBackend* Backend();
  /// The device's id; the app hands it over with the backend.
  static void UseDeviceId(std::string id);

  static void Describe(engine::TypeInfo<PlayFabManager>& type);
  static PlayFabManager* Instance() { return s_Instance(); }

  void OnBegin();
  void OnFrame();

  // ---- session ----
  bool IsLogin() const { return m_IsLogin; }
  bool IsAdminInit() const { return m_IsAdminInit; }
  bool IsUpdating() const { return m_isUpdating; }
  const std::string& PlayFabID() const { return m_PlayFabId; }
  const std::string& Avatar() const { return m_Avatar; }
  const std::string& PlayFabName() const { return m_PlayFabName; }
  bool NeedToUpdateStageLeaderBoard() const { return m_needToUpdateStageLeaderBoard; }
  void SetNeedToUpdateStageLeaderBoard(bool value) { m_needToUpdateStageLeaderBoard = value; }
  int32_t MissionNeedUpdate() const { return m_missionNeedUpdate; }
  void SetMissionNeedUpdate(int32_t value) { m_missionNeedUpdate = value; }
  /// The log-in record of the last profile read: what the pages compare rows' ids with.
  const PlSocialApiUtils::LoginData& LoginRecord() const { return loginRecord; }

  engine::Routine CheckAndLogin();
  void OnLoginSuccess(const platform::CloudLoginResult& result);
  void OnLoginFailure(const std::string& error);
  void GetPlayerProfile();
  void TryBindWithFacebook(std::string token, std::string displayName, std::string avatar,
                           std::function<void(bool)> callback);
  void BindWithFacebook(std::string token, std::string displayName, std::string avatar,
                        std::function<void(bool)> callback);
  void OnUserChanged();
  void UpdateProfiletToPlayfab();
  void UpdateFacebookProfiletToPlayfab();
  void UpdateProfiletToPlayfab(std::string displayName, std::string avatarUrl, std::function<void(bool)> callback);
  /// "Guest " and the sum of the id's UTF-16 code units.
  static std::string GetNameByID(const std::string& id);
  void LogEvent(const std::string& eventName, const std::map<std::string, std::string>& data);
  /// Starts the administrative routine, as the first logged-in frame does.
  void InitAdminFunctions();

  // ---- statistics and leaderboards ----
  void PostScore(int32_t map, int32_t score, int32_t level);
  void ClearLeaderBoard() { m_LB_Statistics.clear(); }
  void AddLeaderBoard(std::string name, int32_t value) { m_LB_Statistics.push_back({std::move(name), value}); }
  void AddBestStageScore(int32_t map, int32_t value);
  void SendLeaderBoardUpdate(std::function<void(bool)> callback);
  engine::Routine IEGetLeaderBoard();
  engine::Routine UpdateLeaderCoroutine();
  void UpdateLeaderBoard();
  /// Rebuilds `scores` from the location's two cached lists, then calls back; waits while a refresh runs.
  void GetLeaderBoard(int32_t map, std::function<void()> callBack);
  engine::Routine TimeOutGetLeaderBoard(int32_t map, std::function<void()> callBack);
  const Entries* GetLB(const std::string& name, bool total) const;
  const Entries* GetStageLB(const std::string& format, int32_t map, bool total) const;
  const Entries* GetScoreLBStage(int32_t map, bool total) const;
  std::string StageStatisticName(int32_t map) const;
  /// The rows of the last GetLeaderBoard: one list for the whole process, refilled in place.
  ScoreList& Scores() { return scores; }
  void TestUad() { PostScore(mapTest, scoreTest, levelTest); }
  void TestGetScore() {
    GetLeaderBoard(mapTest, [] {});
  }

  // ---- pictures ----
  /// Hands the social-network user's 58-pixel picture to `callBack`: at once when it is cached, else once it has
  /// been downloaded. Logged out, or a download that fails: `callBack` never runs.
  void GetFbIcon(const std::string& idFB, std::function<void(const social::Picture&)> callBack);
  engine::Routine GetFBAVT(std::string idFB, std::function<void(const social::Picture&)> callBack);
  /// The cached picture of a social-network user; null when none is cached.
  social::Picture CachedFbIcon(const std::string& idFB) const;

  /// The row that a backend entry becomes.
  static PlSocialApiUtils::ScoreDataPtr MakeRow(const platform::CloudLeaderboardEntry& entry);

 private:
  engine::Routine CreateStatistic();
  engine::Routine SendUpdateProfiletToPlayfab(std::function<void(bool)> callback);
  /// Reads one of a statistic's two lists into its cache; `answered` is set on either outcome.
  void ReadBoard(const std::string& name, bool total, std::shared_ptr<bool> answered);
  void SetDisplayName(const std::string& name);
  void SetAvatarUrl(const std::string& url);
  void LogCaches() const;
  bool FacebookInitialized() const;
  bool FacebookLoggedIn() const;

  std::string m_PlayFabId;
  std::string m_PlayFabName;
  std::string m_FacebookName;
  std::string m_FacebookAvatar;
  std::string m_SessionTicket;
  std::string m_Avatar;
  bool m_IsLogin = false;
  bool m_IsAdminInit = false;
  bool m_isUpdating = false;
  bool m_needToUpdateStageLeaderBoard = false;
  int32_t m_missionNeedUpdate = 0;
  std::string m_stageScoreName = "MAP_{0}";
  std::vector<platform::CloudStatistic> m_LB_Statistics;
  std::map<std::string, Entries> m_LB_Around_Cached;
  std::map<std::string, Entries> m_LB_Cached;
  bool m_isFacebookLogin = false;
  ScoreList scores;
  /// Social-network user id to picture; entries are never removed.
  std::map<std::string, social::Picture> pictureByID;
  int32_t mapTest = 1;
  int32_t scoreTest = 1;
  int32_t levelTest = 1;
  PlSocialApiUtils::LoginData loginRecord = PlSocialApiUtils::LoginData::InvalidLogin();
  int pendingProfileUpdates = 0;
};
