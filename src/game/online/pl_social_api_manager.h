#pragma once

#include "game/core/manager.h"
#include "game/online/types/pl_social_api_types.h"

#include <optional>
#include <string>
#include <vector>

/// The single front of the publisher's social and leaderboard API: the session record that the pages compare rows
/// with, and the in-run opponents' request. The rows the in-run chase reads are the cloud backend's current
/// leaderboard rows.
class PlSocialApiManager : public Manager<PlSocialApiManager> {
  TORVANE_COMPONENT(PlSocialApiManager, Manager<PlSocialApiManager>)

 public:
  using ScoreList = std::vector<PlSocialApiUtils::ScoreDataPtr>;

  static void Describe(engine::TypeInfo<PlSocialApiManager>& type);
  static PlSocialApiManager* Instance() { return Get(); }

  void OnCreate();

  bool IsLoggedIn() const { return isLoggedIn; }
  const PlSocialApiUtils::LoginData& UserLoginData() const { return loginData; }
  /// Changes the session record only: neither the log-in flag nor the token renewal.
  void SetUserLoginData(PlSocialApiUtils::LoginData data) { loginData = std::move(data); }
  /// The cloud backend's current leaderboard rows; empty without a backend client.
  const ScoreList& LastRequestedScores() const;
  bool ScoresForIngameAreReady() const { return scoresForIngameAreReady; }

  /// The opponents of the next run on that leaderboard. The cloud backend's rows of the leaderboard's location are
  /// read again too, so that a run never races another location's scores.
  void GetScoresForIngame(const std::string& leaderboard);

 private:
  std::string apiKey;
  std::string hmacKey;
  PlSocialApiUtils::LoginData loginData{"", "", "", 0, PlSocialApiUtils::LoginType::Facebook};
  bool isLoggedIn = false;
  bool scoresForIngameAreReady = false;
  bool friendsRequestForRankBarStarted = false;
  std::optional<ScoreList> lastRequestedScores;
};
