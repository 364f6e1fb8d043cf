/*
 * Fetches score rows for the rankings page and for a run, then completes them in steps before they
 * are shown. A rankings request goes from the network answer to a second lookup when the user's
 * own row is missing, then to profile pictures, then to player levels, and ends in
 * OnReadyForRankings. An in-run request mixes in three made-up friends, loads pictures and raises
 * scoresForIngameAreReady. Both paths share callbacksHandler, lastRequestedScores and
 * requestsWereAborted, so a new request takes over the state of the one before. StopAnyRequest
 * cuts either path short and drops its data.
 */
#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/core/time_manager.h"
#include "game/core/time_source.h"
#include "game/online/pl_social_api_implementation.h"
#include "game/online/pl_social_api_manager.h"
#include "game/online/play_fab_manager.h"
#include "game/online/torvane_pl_social_api_data.h"
#include "game/pages/rankings/ui_rankings_page.h"
#include "game/social/google_plus/google_plus_manager.h"
#include "game/social/torvane_facebook_manager.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/manager/ui_page.h"
#include "game/ui/manager/ui_popup.h"
#include "game/ui/shell/page_names.h"

#include <algorithm>

using PlSocialApiUtils::LoginType;
using PlSocialApiUtils::ScoreData;
using PlSocialApiUtils::ScoreType;

namespace {

// Returns 0 when the time manager or its master source is missing. The elapsed time in
// GetScoresTimeoutCoroutine then stays at 0, so the timeout does not run down without a clock.
float MasterTotalTime() {
  const TimeManager* time = TimeManager::Instance();
  return time && time->MasterSource() ? time->MasterSource()->TotalTime() : 0.f;
}

/// The network ids of the rows, split into the social network's and Google+'s.
void SplitIds(const PlSocialApiManager::ScoreList& scores, std::vector<std::string>& facebook,
              std::vector<std::string>& google) {
  // Rows of other login types, such as guests, go into neither list and so get no picture
  // download. Ids are appended, so the caller passes in empty vectors.
  for (const PlSocialApiUtils::ScoreDataPtr& row : scores) {
    if (row->GetLoginType() == LoginType::Facebook) facebook.push_back(row->LoginTypeId());
    if (row->GetLoginType() == LoginType::Google) google.push_back(row->LoginTypeId());
  }
}

}  // namespace

// These rows are the ones PlayFabManager holds, not the member lastRequestedScores, which the
// network answers fill. The two lists are filled separately and can differ.
const PlSocialApiManager::ScoreList& PlSocialApiManager::LastRequestedScores() const {
  static const ScoreList none;
  PlayFabManager* cloud = PlayFabManager::Instance();
  return cloud ? cloud->Scores() : none;
}

// The reference leads straight into the cloud manager's own list, so a change made through it
// reaches the other readers of that list.
PlSocialApiManager::ScoreList& PlSocialApiManager::LastRequestedScores() {
  // Without a backend client there are no rows; the empty list handed out is a fresh one each time.
  static ScoreList none;
  none.clear();
  PlayFabManager* cloud = PlayFabManager::Instance();
  return cloud ? cloud->Scores() : none;
}

// ---- rankings page ----

void PlSocialApiManager::GetScoresForRankingPage(bool showTopScores, bool showFriends, ScoreType scoresType,
                                                 int64_t spread, const std::string& leaderboard,
                                                 const std::string& country) {
  // A logged-out user still gets an answer: the fail path hands the page an empty level map
  // instead of leaving it waiting.
  if (!isLoggedIn) {
    lastRequestedScores.reset();
    OnGetScoresForRankingPageFail();
    return;
  }
  // An earlier StopAnyRequest leaves this set, and DownloadPicturesCoroutine would then quit
  // without calling back.
  requestsWereAborted = false;
  // Kept because the first answer may lack the user's own row. The second request takes the
  // friends flag, score type, board and country from here.
  lastRankingPageRequest =
      PlSocialApiUtils::ScoreRequest{showTopScores, showFriends, scoresType, spread, leaderboard, country};
  ResetScoreCallbacks();
  callbacksHandler->getScoresSuccessCallback.Add(
      [this](const ScoreList& scores) { OnGetScoresForRankingPageSuccess(scores); });
  callbacksHandler->getScoresFailCallback.Add([this] { OnGetScoresForRankingPageFail(); });
  StartRoutine(GetScoresTimeoutCoroutine(), engine::Name("GetScoresTimeoutCoroutine"));
  if (implementation) {
    implementation->GetScores(Session().Token(), showTopScores, showFriends, scoresType, spread, leaderboard, country);
  }
}

// Limits the whole rankings chain, not just the first network answer: the flag that ends the wait
// is raised in OnReadyForRankings, after pictures and levels have been dealt with.
engine::Routine PlSocialApiManager::GetScoresTimeoutCoroutine() {
  const float start = MasterTotalTime();
  getsScoresResultBeforeTimeout = false;
  while (MasterTotalTime() - start < kScoresTimeoutSeconds) {
    if (getsScoresResultBeforeTimeout) co_return;
    co_await engine::EndOfFrame();
  }
  // StopAnyRequest stops this routine too: finish the work first, from a copy of what it needs.
  PlSocialApiCallbacksHandlerPtr slots = callbacksHandler;
  StopAnyRequest();
  slots->getScoresFailCallback();
  // The loading popup is popped only when it is in front. PopPopup takes no name, so with another
  // popup on top the call could close the wrong one.
  if (UIManager* ui = UIManager::Instance(); ui && ui->IsPopupInStack(kLoadingPopup)) {
    const UIPopup* front = ui->FrontPopup();
    if (front && front->GetNode()->GetName() == kLoadingPopup) ui->PopPopup();
  }
}

void PlSocialApiManager::OnGetScoresSuccess(const ScoreList& scores) { lastRequestedScores = scores; }

// An empty optional means that no answer is held, which is different from an answer without rows.
void PlSocialApiManager::OnGetScoresFail() { lastRequestedScores.reset(); }

// Looks for the user's own row by session id. If it is there, or no request is remembered to
// repeat, the rows go straight to the picture step; otherwise a second request fetches the missing
// row.
void PlSocialApiManager::OnGetScoresForRankingPageSuccess(const ScoreList& scores) {
  const bool found = std::any_of(scores.begin(), scores.end(), [this](const PlSocialApiUtils::ScoreDataPtr& row) {
    return row->Id() == Session().Id();
  });
  if (found || !lastRankingPageRequest) {
    RequestPicturesForRankingPage(scores);
    return;
  }
  // The second request gets its own handlers. If it fails, the page goes on with the rows of the
  // first answer, which the fail handler holds as a copy.
  callbacksHandler->getScoresSuccessCallback.Set(
      [this](const ScoreList& own) { OnGetMissingUserScoreForRankingPageSuccess(own); });
  callbacksHandler->getScoresFailCallback.Set([this, scores] { RequestPicturesForRankingPage(scores); });
  const PlSocialApiUtils::ScoreRequest& request = *lastRankingPageRequest;
  // With top scores off and a spread of 0, this request aims at the user's own place instead of
  // the head of the board.
  if (implementation) {
    implementation->GetScores(Session().Token(), false, request.showFriends, request.scoresType, 0, request.leaderboard,
                              request.country);
  }
}

// Adds the user's row at the end of the rows already held, whatever its rank. The walk from the
// back takes the last match and stops, so at most one row is added; with no match the list goes on
// unchanged.
void PlSocialApiManager::OnGetMissingUserScoreForRankingPageSuccess(const ScoreList& scores) {
  if (!lastRequestedScores) lastRequestedScores.emplace();
  for (auto row = scores.rbegin(); row != scores.rend(); ++row) {
    if ((*row)->Id() != Session().Id()) continue;
    lastRequestedScores->push_back(*row);
    break;
  }
  RequestPicturesForRankingPage(*lastRequestedScores);
}

void PlSocialApiManager::RequestPicturesForRankingPage(const ScoreList& scores) {
  std::vector<std::string> facebook;
  std::vector<std::string> google;
  SplitIds(scores, facebook, google);
  RequestPictures(std::move(facebook), std::move(google), [this] { OnPicturesForRankingsDownloaded(); });
}

void PlSocialApiManager::OnPicturesForRankingsDownloaded() {
  if (!requestsWereAborted) {
    StartRoutine(GetLevelsForRankingsUserListCoroutine(), engine::Name("GetLevelsForRankingsUserListCoroutine"));
  }
}

// Writes one level per user into the map, with -1 when the property is missing or is not readable
// as a number. Two entries for the same user leave the later one. When onlyUserId is given,
// entries of other users are skipped.
void PlSocialApiManager::ReadLevels(const RetrievedList& entries, const std::string& property,
                                    std::map<std::string, int32_t>& levels, const std::string* onlyUserId) {
  for (const PlSocialApiUtils::RetrievedDataPtr& entry : entries) {
    if (!entry || (onlyUserId && entry->UserId() != *onlyUserId)) continue;
    // A user without a level is shown without one, never with the previous user's.
    int32_t level = -1;
    if (const PlSocialApiUtils::StoredValue* value = entry->FirstValue(property)) {
      level = PlSocialApiUtils::StoredValueAsInt(*value).value_or(-1);
    }
    levels[entry->UserId()] = level;
  }
}

// Looks up levels with one request for up to kMaxLevelLookups rows, then hands the map to the
// page. Rows past that limit get no entry in the map.
engine::Routine PlSocialApiManager::GetLevelsForRankingsUserListCoroutine() {
  std::map<std::string, int32_t> levelsById;
  std::vector<std::string> ids;
  if (lastRequestedScores) {
    for (const PlSocialApiUtils::ScoreDataPtr& row : *lastRequestedScores) {
      if (ids.size() >= static_cast<size_t>(kMaxLevelLookups)) break;
      ids.push_back(row->Id());
    }
  }
  const std::string property = LevelPropertyName();
  GetData({property}, ids);
  while (isWaitingForData) co_await engine::NextFrame();
  if (lastRetrievedDataList) {
    ReadLevels(*lastRetrievedDataList, property, levelsById);
    // Dropped once read, so the check after the second lookup cannot take this old list for its
    // answer.
    lastRetrievedDataList.reset();
  }
  const std::string ownId = Session().Id();
  // The user's row may lie past the limit, above all when it was appended at the end, so the own
  // level is fetched separately if the first lookup did not cover it.
  if (std::find(ids.begin(), ids.end(), ownId) == ids.end() && !levelsById.contains(ownId)) {
    GetData({property}, ownId);
    while (isWaitingForData) co_await engine::NextFrame();
    if (lastRetrievedDataList) {
      ReadLevels(*lastRetrievedDataList, property, levelsById, &ownId);
      lastRetrievedDataList.reset();
    }
  }
  OnReadyForRankings(levelsById);
}

// Asks for one user at a time and waits for each answer, so the total time grows with the number
// of rows.
engine::Routine PlSocialApiManager::GetLevelsForRankingsCoroutine() {
  std::map<std::string, int32_t> levelsById;
  const std::string property = LevelPropertyName();
  // A copy, because lastRequestedScores can be replaced or reset while the routine is suspended,
  // which would break the loop over it.
  const ScoreList rows = lastRequestedScores ? *lastRequestedScores : ScoreList{};
  for (const PlSocialApiUtils::ScoreDataPtr& row : rows) {
    GetData({property}, row->Id());
    while (isWaitingForData) co_await engine::NextFrame();
    // A user without an answer is left out of the map, while a user whose answer holds no readable
    // level is entered with -1.
    if (!lastRetrievedData) continue;
    int32_t level = -1;
    if (const PlSocialApiUtils::StoredValue* value = lastRetrievedData->FirstValue(property)) {
      level = PlSocialApiUtils::StoredValueAsInt(*value).value_or(-1);
    }
    levelsById[row->Id()] = level;
    lastRetrievedData.reset();
  }
  OnReadyForRankings(levelsById);
}

// The last step of both success and failure. The timeout flag is raised before the page is looked
// up, so the timeout ends even if the player has left the rankings; the levels are then dropped.
void PlSocialApiManager::OnReadyForRankings(const std::map<std::string, int32_t>& levels) {
  getsScoresResultBeforeTimeout = true;
  const UIManager* ui = UIManager::Instance();
  const UIPage* page = ui ? ui->ActivePage() : nullptr;
  if (!page) return;
  UIRankingsPage* rankings = page->GetNode()->Get<UIRankingsPage>();
  if (!rankings || !rankings->GetNode()->ActiveInHierarchy()) return;
  rankings->OnRankingsAvailable(levels);
}

void PlSocialApiManager::OnGetScoresForRankingPageFail() {
  OnReadyForRankings({});
  // With the request forgotten, a success that still arrives goes directly to the pictures and
  // does not start a second request.
  lastRankingPageRequest.reset();
}

// ---- in-run opponents ----

void PlSocialApiManager::GetScoresForIngame(const std::string& leaderboard) {
  // The chase reads the cloud backend's last board: read the one of the location about to be driven.
  const TorvanePlSocialApiData* data = TorvanePlSocialApiData::Instance();
  const int location = data ? data->LocationOfLeaderboard(leaderboard) : -1;
  // Locations count from 0 and cloud boards from 1, so location 0 reads board 1. A negative
  // location means no board is known and nothing is read.
  if (PlayFabManager* cloud = PlayFabManager::Instance(); cloud && location >= 0) {
    cloud->GetLeaderBoard(location + 1, [] {});
  }
  if (!isLoggedIn) {
    lastRequestedScores.reset();
    friendsRequestForRankBarStarted = false;
    scoresForIngameAreReady = true;
    return;
  }
  // Guests need no network scores: merging an empty list yields just the three made-up friends,
  // which are ready at once.
  if (Session().Type() == LoginType::Guest) {
    lastRequestedScores = MergeScoresWithFakeFriends(ScoreList{});
    scoresForIngameAreReady = true;
    return;
  }
  const TorvaneDataLoader* loader = TorvaneDataLoader::Instance();
  const int rows = loader ? loader->GetNumScoresIngameRanks() : 100;
  // The spread is one less than the configured row count, so 100 rows give 99. The merged list is
  // stored before the pictures are requested, and readiness is signalled only after that step.
  GetScoresForIngame(true, true, ScoreType::Latest, rows - 1, leaderboard, [this](const ScoreList& scores) {
    lastRequestedScores = MergeScoresWithFakeFriends(scores);
    OnGetScoresForIngameSuccess(*lastRequestedScores);
  });
}

void PlSocialApiManager::GetScoresForIngame(bool showTopScores, bool showFriends, ScoreType scoresType, int64_t spread,
                                            const std::string& leaderboard,
                                            std::function<void(const ScoreList&)> additionalCallback) {
  if (!isLoggedIn) {
    lastRequestedScores.reset();
    friendsRequestForRankBarStarted = false;
    scoresForIngameAreReady = true;
    return;
  }
  requestsWereAborted = false;
  ResetScoreCallbacks();
  callbacksHandler->getScoresSuccessCallback.Add(std::move(additionalCallback));
  callbacksHandler->getScoresFailCallback.Add([this] { OnGetScoresForIngameFail(); });
  // Lowered before the request goes out, so an answer that arrives during the call is not
  // overwritten.
  scoresForIngameAreReady = false;
  if (implementation) {
    implementation->GetScores(Session().Token(), showTopScores, showFriends, scoresType, spread, leaderboard, "");
  }
}

void PlSocialApiManager::OnGetScoresForIngameSuccess(const ScoreList& scores) {
  std::vector<std::string> facebook;
  std::vector<std::string> google;
  SplitIds(scores, facebook, google);
  RequestPictures(std::move(facebook), std::move(google), [this] { scoresForIngameAreReady = true; });
}

// A failed request counts as ready too, so a run that waits for opponents can start without them.
void PlSocialApiManager::OnGetScoresForIngameFail() {
  friendsRequestForRankBarStarted = false;
  scoresForIngameAreReady = true;
}

// Returns the rows and the made-up friends in one list, best score first, ranked anew from 1. Real
// scores of 12000 and 5000 give 15000, 12000, 10000, 5000 and 5000, with the real 5000 fourth and
// the made-up one fifth.
PlSocialApiManager::ScoreList PlSocialApiManager::MergeScoresWithFakeFriends(
    std::optional<ScoreList> scoresToBeMerged) {
  // Built anew on each call, because the ranks are rewritten below and shared rows would carry the
  // ranks of an earlier merge.
  const ScoreList bots{std::make_shared<ScoreData>(FAKE_ID_02, LocaleText("fake_username_3"), "unknown_country", 15000,
                                                   1, LoginType::Guest, "", 1),
                       std::make_shared<ScoreData>(FAKE_ID_01, LocaleText("fake_username_2"), "unknown_country", 10000,
                                                   2, LoginType::Guest, "", 1),
                       std::make_shared<ScoreData>(FAKE_ID_00, LocaleText("fake_username_1"), "unknown_country", 5000,
                                                   3, LoginType::Guest, "", 1)};
  if (!scoresToBeMerged || scoresToBeMerged->empty()) return bots;
  ScoreList& list = *scoresToBeMerged;
  // Sorting by rank first settles ties: the later stable sort by score keeps this order among
  // equal scores, and the made-up rows, appended last, fall behind real ones.
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->Rank() < b->Rank(); });
  list.insert(list.end(), bots.begin(), bots.end());
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->Score() > b->Score(); });
  // The list was copied but its rows are shared, so the new ranks also show in the list the caller
  // passed in.
  for (size_t i = 0; i < list.size(); ++i) list[i]->SetRank(static_cast<int32_t>(i + 1));
  return list;
}

void PlSocialApiManager::PostScore(const std::string& leaderboard, int64_t score, const std::string& country) {
  if (!isLoggedIn || !implementation) return;
  requestsWereAborted = false;
  implementation->PostScore(Session().Token(), hmacKey, Session().Id(), score, leaderboard, country);
}

// Adds no handlers of its own, so the answer goes to those already registered in callbacksHandler.
void PlSocialApiManager::GetScores(bool showTopScores, bool showFriends, ScoreType scoresType, int64_t spread,
                                   const std::string& leaderboard, const std::string& country) {
  if (!isLoggedIn || !implementation) return;
  requestsWereAborted = false;
  implementation->GetScores(Session().Token(), showTopScores, showFriends, scoresType, spread, leaderboard, country);
}

// Stops the routines as well as the network requests and forgets the results. The abort flag stays
// set until the next request clears it, so a late picture callback does not start the level
// lookup.
void PlSocialApiManager::StopAnyRequest() {
  requestsWereAborted = true;
  friendsCallers.clear();
  ResetScoreCallbacks();
  StopAllRoutines();
  if (implementation) implementation->StopAnyWWWRequest();
  lastRequestedScores.reset();
  lastRetrievedData.reset();
  if (lastRetrievedDataList) lastRetrievedDataList->clear();
  lastRetrievedDataList.reset();
  // The cancelled lookup will bring no answer, and the level routines wait for as long as this is
  // set.
  isWaitingForData = false;
  scoresForIngameAreReady = false;
}

// ---- pictures ----

void PlSocialApiManager::RequestPictures(std::vector<std::string> facebookIds, std::vector<std::string> googlePlusIds,
                                         std::function<void()> downloadCompletedCallback) {
  StartRoutine(
      DownloadPicturesCoroutine(std::move(facebookIds), std::move(googlePlusIds), std::move(downloadCompletedCallback)),
      engine::Name("DownloadPicturesCoroutine"));
}

// Takes its arguments by value because the routine outlives the call that started it. Both
// downloads run side by side, and the callback runs once when both have ended.
engine::Routine PlSocialApiManager::DownloadPicturesCoroutine(std::vector<std::string> facebookIds,
                                                              std::vector<std::string> googlePlusIds,
                                                              std::function<void()> downloadCompletedCallback) {
  // Shared with the answer, which may arrive after the routine was stopped and its own variables
  // are gone.
  auto facebookDone = std::make_shared<bool>(false);
  if (TorvaneFacebookManager* network = TorvaneFacebookManager::Instance()) {
    network->DownloadPictures(facebookIds, [facebookDone] { *facebookDone = true; });
  } else {
    *facebookDone = true;
  }
  auto googleDone = std::make_shared<bool>(false);
  GooglePlusManager* google = GooglePlusManager::Instance();
  // Google+ is skipped when there are no ids, while the Facebook side is asked even for an empty
  // list and must call back for the wait to end.
  if (googlePlusIds.empty() || !google) {
    *googleDone = true;
  } else {
    google->RequestOtherUsersPicure(googlePlusIds, [googleDone](bool) { *googleDone = true; });
  }
  while (true) {
    // Checked before completion, so an aborted download does not run the callback even if both
    // sides have finished.
    if (requestsWereAborted) co_return;
    if (*facebookDone && *googleDone) {
      if (downloadCompletedCallback) downloadCompletedCallback();
      co_return;
    }
    co_await engine::EndOfFrame();
  }
}

// ---- test and diagnostics ----

PlSocialApiManager::ScoreList PlSocialApiManager::GetFakeTestScores() {
  ScoreList list;
  // Goes from worst to best: the first row is USER_10 with 200 points at rank 10, the last USER_1
  // with 1100 points at rank 1.
  for (int i = 0; i < 10; ++i) {
    list.push_back(std::make_shared<ScoreData>("", "USER_" + std::to_string(10 - i), "IT", 200 + 100 * i, 10 - i,
                                               LoginType::Guest, "", 1));
  }
  return list;
}

void PlSocialApiManager::LogScores(const ScoreList& scores) {
  // Gathered into one log message, so other output cannot fall between the rows.
  std::string line = "################################################ SCORES";
  for (const PlSocialApiUtils::ScoreDataPtr& row : scores) {
    line += fmt::format("\n{} - {} - {}", row->Rank(), row->Score(), row->Name());
  }
  engine::Log::Info("{}", line);
}
