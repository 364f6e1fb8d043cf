#include "game/online/pl_social_api_manager.h"

#include "engine/scene/node.h"
#include "engine/scene/type_info.h"
#include "game/online/play_fab_manager.h"
#include "game/online/torvane_pl_social_api_data.h"

void PlSocialApiManager::Describe(engine::TypeInfo<PlSocialApiManager>& type) {
  type.Field("apiKey", &PlSocialApiManager::apiKey).Field("hmacKey", &PlSocialApiManager::hmacKey);
}

void PlSocialApiManager::OnCreate() {
  RegisterInstance();
  GetNode()->SetPersistent(true);
}

const PlSocialApiManager::ScoreList& PlSocialApiManager::LastRequestedScores() const {
  static const ScoreList none;
  PlayFabManager* cloud = PlayFabManager::Instance();
  return cloud ? cloud->Scores() : none;
}

void PlSocialApiManager::GetScoresForIngame(const std::string& leaderboard) {
  const TorvanePlSocialApiData* data = TorvanePlSocialApiData::Instance();
  const int location = data ? data->LocationOfLeaderboard(leaderboard) : -1;
  if (PlayFabManager* cloud = PlayFabManager::Instance(); cloud && location >= 0) {
    cloud->GetLeaderBoard(location + 1, [] {});
  }
  if (!isLoggedIn) {
    lastRequestedScores.reset();
    friendsRequestForRankBarStarted = false;
    scoresForIngameAreReady = true;
    return;
  }
  // TODO: the guest session's built-in opponents and the social API's request for the others, with the transport.
  scoresForIngameAreReady = true;
}

TORVANE_REGISTER(PlSocialApiManager);
