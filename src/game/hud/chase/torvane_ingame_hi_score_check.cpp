/*
 * Runs the chase as a small state machine fed by the distance driven. OnGameplayStarted clears the
 * state and starts WaitForScores, which orders the rows worst first, shows the first and sets
 * isInGameplay; from then on OnFrame compares the distance with currentScoreToBeat. A passed row
 * goes through TriggerSwap into swapDataQueue, and StartSwapAnimation plays one pair at a time on
 * the widget, which reports back through OnSwapAnimationFinished. The score to beat moves on at
 * once while the widget follows through the queue, so the two may differ during a swap.
 * OnGameplayFinished stops the routines and empties the queues.
 */
#include "game/hud/chase/torvane_ingame_hi_score_check.h"

#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/hud/chase/torvane_fb_friends_spawner.h"
#include "game/hud/ingame/ui_ingame_page.h"
#include "game/online/pl_social_api_manager.h"
#include "game/online/play_fab_manager.h"
#include "game/online/torvane_pl_social_api_data.h"
#include "game/run/scoring/ui_shared_data.h"
#include "game/run/tutorial/torvane_tutorial_manager.h"
#include "game/social/torvane_facebook_manager.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/shell/page_names.h"

#include <algorithm>

TORVANE_REGISTER(TorvaneIngameHiScoreCheck);

namespace {
using engine::Name;

TorvaneIngameHiScoreCheck::ScoreRow RowOf(const PlSocialApiUtils::ScoreData& data) {
  TorvaneIngameHiScoreCheck::ScoreRow row;
  row.id = data.Id();
  row.name = data.Name();
  row.score = data.Score();
  row.rank = data.Rank();
  // The number is carried over unchanged, so both enums must give the same number to the same
  // log-in type.
  row.loginType = static_cast<TorvaneIngameHiScoreCheck::ScoreRow::LoginType>(data.GetLoginType());
  row.loginTypeId = data.LoginTypeId();
  return row;
}

}  // namespace

void TorvaneIngameHiScoreCheck::Describe(engine::TypeInfo<TorvaneIngameHiScoreCheck>& type) {
  type.Handler("OnGameplayStarted", &TorvaneIngameHiScoreCheck::OnGameplayStarted)
      .Handler("OnGameplayFinished", &TorvaneIngameHiScoreCheck::OnGameplayFinished)
      .Handler("OnGameplayRestart", &TorvaneIngameHiScoreCheck::OnGameplayRestart)
      .Handler("HideRanksTemporarily", &TorvaneIngameHiScoreCheck::HideRanksTemporarily)
      .Handler("ShowRanksBackAgain", &TorvaneIngameHiScoreCheck::ShowRanksBackAgain);
}

void TorvaneIngameHiScoreCheck::OnCreate() {
  if (instance && instance.Get() != this) engine::Log::Error("TorvaneIngameHiScoreCheck: a second instance");
  instance = this;
  GetNode()->SetPersistent(true);
}

void TorvaneIngameHiScoreCheck::OnDestroy() {
  // When a later instance has taken over, the end of the earlier one must not clear the reference
  // to it.
  if (instance.Get() == this) instance = nullptr;
}

void TorvaneIngameHiScoreCheck::SetUIReferences(UIIngamePage* page, UIIngameRanks* uiIngameRanks) {
  ingamePage = page;
  if (engine::Node* root = GetWorld().Find("UI")) uiSharedData = root->Get<UISharedData>();
  if (!uiSharedData) uiSharedData = GetWorld().FindFirst<UISharedData>();
  if (!ingameRanks) ingameRanks = uiIngameRanks;
}

void TorvaneIngameHiScoreCheck::SetScores(std::vector<ScoreRow> rows) {
  scores = std::move(rows);
  // From here on WaitForScores no longer waits for the leaderboard or reads its rows.
  scoresReady = true;
}

void TorvaneIngameHiScoreCheck::ShowSlot(Position position, bool show) {
  // The wanted state is remembered even without a widget or while the ranks are hidden;
  // ShowRanksBackAgain restores from it.
  ranksVisibilityByPosition[position] = show;
  if (UIIngameRanks* ranks = ingameRanks.Get()) ranks->ShowRank(position, show);
}

void TorvaneIngameHiScoreCheck::OnGameplayStarted() {
  // Stays false until WaitForScores has rows, so OnFrame does nothing in between.
  isInGameplay = false;
  hasReachedTopOfTheLeaderboard = false;
  better_hiScoresQueue.clear();
  swapDataQueue.clear();
  currentScoreToBeat.reset();
  lastPassed.reset();
  isPlayingSwapAnimation = false;
  // A swap cut short in the last run may have left the slots partway along their move.
  if (UIIngameRanks* ranks = ingameRanks.Get()) ranks->ResetPositions();
  ShowSlot(Position::Enter, false);
  ShowSlot(Position::Focus, false);
  // If a run starts while an earlier wait is still pending, that wait is dropped, so a single
  // routine fills the queue.
  StopRoutine(Name("WaitForScores"));
  StartRoutine(WaitForScores(), Name("WaitForScores"));
}

engine::Routine TorvaneIngameHiScoreCheck::WaitForScores() {
  co_await engine::Until([this] {
    const TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance();
    const PlSocialApiManager* social = PlSocialApiManager::Instance();
    const bool ready = scoresReady || (social && social->ScoresForIngameAreReady());
    // Scores alone are not enough: a running tutorial holds the chase back until it ends.
    return ready && !(tutorial && tutorial->TutorialActive());
  });
  // Rows handed over directly win; otherwise the leaderboard's current rows.
  if (const PlSocialApiManager* social = PlSocialApiManager::Instance(); social && !scoresReady) {
    scores.clear();
    for (const PlSocialApiUtils::ScoreDataPtr& row : social->LastRequestedScores()) scores.push_back(RowOf(*row));
  }
  if (scores.empty()) {
    isInGameplay = false;
    bothRanksAreVisible = false;
    co_return;
  }
  // Sorting a copy leaves scores in the order it came in. Ranks 1, 2, 3 become 3, 2, 1, so the
  // front is the weakest row and the first the player can pass; equal ranks keep their order.
  std::vector<ScoreRow> reverseOrdered = scores;
  std::stable_sort(reverseOrdered.begin(), reverseOrdered.end(),
                   [](const ScoreRow& a, const ScoreRow& b) { return a.rank > b.rank; });
  better_hiScoresQueue.assign(reverseOrdered.begin(), reverseOrdered.end());
  currentScoreToBeat = better_hiScoresQueue.front();
  better_hiScoresQueue.pop_front();
  ShowSlot(Position::Focus, true);
  if (UIIngameRanks* ranks = ingameRanks.Get()) ranks->ShowMeters(Position::Focus, true);
  SetOpponentToBeatRank(Position::Focus, currentScoreToBeat->rank);
  // Despite its name the flag says that the ranks are not temporarily hidden: the Enter slot is
  // still off here. StartSwapAnimation waits for it.
  bothRanksAreVisible = true;
  isInGameplay = true;
  const UIManager* ui = UIManager::Instance();
  if (ui && ui->ActivePageName() == kIngamePage && ingamePage) {
    const TorvaneFacebookManager* social = TorvaneFacebookManager::Instance();
    ingamePage->ShowFBAdvise(social && social->IsLoggedIn());
  }
  // Called only now so that the markers share the wait for the scores and for the tutorial's end.
  // They read the social services' rows, not the ones in scores.
  if (TorvaneFBFriendsSpawner* markers = TorvaneFBFriendsSpawner::Find()) markers->Initialize();
}

void TorvaneIngameHiScoreCheck::OnFrame() {
  if (!isInGameplay) return;
  const int distance = uiSharedData ? uiSharedData->InterfaceDistance() : 0;
  if (currentScoreToBeat && !hasReachedTopOfTheLeaderboard) {
    // Drawing level does not count: a score of 900 is passed at 901. One row is passed per frame,
    // so a jump past two scores takes two frames.
    if (distance > currentScoreToBeat->score) {
      TriggerSwap();
    } else if (!isPlayingSwapAnimation) {
      // During a swap the countdown is held back, because currentScoreToBeat is already the next
      // row while Focus may still show the old one.
      if (UIIngameRanks* ranks = ingameRanks.Get()) {
        ranks->UpdateMeters(Position::Focus, static_cast<int>(MetersToBeatNextOpponent()));
      }
    }
  }
  // Repeated every frame because ShowSlot and SetOpponentToBeatRank can turn a slot on while the
  // ranks should be hidden.
  if (!bothRanksAreVisible) HideRanksTemporarily();
}

void TorvaneIngameHiScoreCheck::TriggerSwap() {
  // With rows 500 and 900, at 501 the pair (500, 900) is queued and 900 becomes the score to beat;
  // at 901 no better row is left and the top is reached.
  lastPassed = currentScoreToBeat;
  if (better_hiScoresQueue.empty()) {
    OnReachedLeaderboardTop(*lastPassed);
    return;
  }
  currentScoreToBeat = better_hiScoresQueue.front();
  better_hiScoresQueue.pop_front();
  swapDataQueue.push_back(SwapData{*lastPassed, *currentScoreToBeat});
  // While a swap plays, the pair just waits in the queue and OnSwapAnimationFinished starts it.
  if (!isPlayingSwapAnimation) StartRoutine(StartSwapAnimation(), Name("StartSwapAnimation"));
}

// The row comes in from lastPassed, a separate copy, so clearing currentScoreToBeat leaves it
// intact. With no current row OnFrame stops comparing, and the last pair brings in the player's
// own row.
void TorvaneIngameHiScoreCheck::OnReachedLeaderboardTop(const ScoreRow& passed) {
  currentScoreToBeat.reset();
  hasReachedTopOfTheLeaderboard = true;
  swapDataQueue.push_back(SwapData{passed, PlayerRow()});
  if (!isPlayingSwapAnimation) StartRoutine(StartSwapAnimation(), Name("StartSwapAnimation"));
}

engine::Routine TorvaneIngameHiScoreCheck::StartSwapAnimation() {
  // Raised before the wait, so rows passed while the ranks are hidden queue up instead of starting
  // a second routine.
  isPlayingSwapAnimation = true;
  co_await engine::Until([this] { return bothRanksAreVisible; });
  if (swapDataQueue.empty()) {
    isPlayingSwapAnimation = false;
    co_return;
  }
  // Copied, since pop_front destroys the element.
  const SwapData swap = swapDataQueue.front();
  swapDataQueue.pop_front();
  SetRank(Position::Focus, swap.old_better, true);
  SetRank(Position::Enter, swap.new_better, true);
  ShowSlot(Position::Focus, true);
  ShowSlot(Position::Enter, true);
  if (UIIngameRanks* ranks = ingameRanks.Get()) {
    ranks->PlayTransitionAnimation();
  } else {
    // With no widget no animation would report its end, so the end is reported here and the queue
    // still drains.
    OnSwapAnimationFinished();
  }
}

void TorvaneIngameHiScoreCheck::OnSwapAnimationFinished() {
  isPlayingSwapAnimation = false;
  // A swap that ends after the chase was dropped (the run quit or restarted) shows nothing more.
  if (!isInGameplay) return;
  UIIngameRanks* ranks = ingameRanks.Get();
  // Queued pairs come before the top: if 900 is passed while the swap from 500 to 900 still plays,
  // the top flag is already set, yet the pair from 900 to the player's row has to play first.
  if (!swapDataQueue.empty()) {
    StartRoutine(StartSwapAnimation(), Name("StartSwapAnimation"));
  } else if (hasReachedTopOfTheLeaderboard) {
    ShowSlot(Position::Enter, false);
    const ScoreRow me = PlayerRow();
    if (ranks) {
      const TorvanePlSocialApiData* data = TorvanePlSocialApiData::Instance();
      ranks->SetRank(Position::Focus, me.rank, me.name, 0, data ? data->GetPicture() : nullptr);
      ranks->ShowMeters(Position::Focus, false);
    }
  } else if (currentScoreToBeat) {
    // The widget has put its slots back by now, so the row that came in as Enter is written into
    // Focus and Enter is hidden.
    ShowSlot(Position::Focus, true);
    ShowSlot(Position::Enter, false);
    if (ranks) {
      ranks->ShowMeters(Position::Focus, true);
      ranks->ShowMeters(Position::Enter, true);
    }
    SetOpponentToBeatRank(Position::Focus, currentScoreToBeat->rank);
  }
}

TorvaneIngameHiScoreCheck::ScoreRow TorvaneIngameHiScoreCheck::PlayerRow() {
  ScoreRow me;
  me.rank = 1;
  me.loginType = ScoreRow::LoginType::Guest;
  // With no log-in data at all the row still needs a name.
  me.name = "you";
  const PlSocialApiManager* api = PlSocialApiManager::Instance();
  // The row keeps its empty id, which GetOpponentsPicture does not take for the player's, so
  // during the swap it is treated as an ordinary guest.
  if (!api || api->UserLoginData().Id().empty()) return me;
  const PlSocialApiUtils::LoginData& login = api->UserLoginData();
  me.id = login.Id();
  me.loginType = static_cast<ScoreRow::LoginType>(login.Type());
  me.name = login.Name();
  if (login.Type() == PlSocialApiUtils::LoginType::Facebook) {
    if (const TorvaneFacebookManager* social = TorvaneFacebookManager::Instance()) {
      me.name = social->UserName();
      me.loginTypeId = social->UserId();
    }
  }
  // A log-in may come without a name. The widget passes names through LocaleText, and the fallback
  // goes the same way.
  if (me.name.empty()) me.name = "you";
  return me;
}

void TorvaneIngameHiScoreCheck::SetRank(Position position, const ScoreRow& row, bool shouldHideMeters) {
  UIIngameRanks* ranks = ingameRanks.Get();
  if (!ranks) return;
  ranks->SetRank(position, row.rank, row.name, 0, GetOpponentsPicture(row));
  ranks->ShowMeters(position, !shouldHideMeters);
}

void TorvaneIngameHiScoreCheck::SetOpponentToBeatRank(Position position, int64_t rank) {
  UIIngameRanks* ranks = ingameRanks.Get();
  // Only the rank comes from the caller; name, metres and picture are the current row's, so the
  // rank passed in has to be that row's too.
  if (!ranks || !currentScoreToBeat) return;
  ranks->ShowRank(position, true);
  ranks->SetRank(position, rank, currentScoreToBeat->name, static_cast<int>(MetersToBeatNextOpponent()),
                 NextOpponentsPicture());
}

void TorvaneIngameHiScoreCheck::HideRanksTemporarily() {
  if (!isInGameplay) return;
  bothRanksAreVisible = false;
  if (UIIngameRanks* ranks = ingameRanks.Get()) {
    // Goes to the widget directly: ShowSlot would overwrite the remembered state that
    // ShowRanksBackAgain needs.
    ranks->ShowRank(Position::Focus, false);
    ranks->ShowRank(Position::Enter, false);
  }
}

void TorvaneIngameHiScoreCheck::ShowRanksBackAgain() {
  if (!isInGameplay) return;
  // Also releases a swap that StartSwapAnimation is holding back.
  bothRanksAreVisible = true;
  if (UIIngameRanks* ranks = ingameRanks.Get()) {
    for (const auto& [position, shown] : ranksVisibilityByPosition) {
      if (shown) ranks->ShowRank(position, true);
    }
  }
}

void TorvaneIngameHiScoreCheck::OnGameplayFinished() {
  // A wait left running could start the chase after the run has ended.
  StopRoutine(Name("WaitForScores"));
  StopRoutine(Name("StartSwapAnimation"));
  isPlayingSwapAnimation = false;
  hasReachedTopOfTheLeaderboard = false;
  better_hiScoresQueue.clear();
  swapDataQueue.clear();
  ShowSlot(Position::Focus, false);
  ShowSlot(Position::Enter, false);
  isInGameplay = false;
}

std::string TorvaneIngameHiScoreCheck::NextOpponentsName() const {
  return currentScoreToBeat ? currentScoreToBeat->name : std::string();
}

int64_t TorvaneIngameHiScoreCheck::NextOpponentsScore() const {
  return currentScoreToBeat ? currentScoreToBeat->score : 0;
}

int64_t TorvaneIngameHiScoreCheck::MetersToBeatNextOpponent() const {
  if (!currentScoreToBeat) return 0;
  // A score of 900 at distance 650 gives 250. The result is not clamped and turns negative past
  // the score; OnFrame checks the distance before it asks.
  return currentScoreToBeat->score - (uiSharedData ? uiSharedData->InterfaceDistance() : 0);
}

std::shared_ptr<engine::Sprite> TorvaneIngameHiScoreCheck::NextOpponentsPicture() const {
  const TorvanePlSocialApiData* data = TorvanePlSocialApiData::Instance();
  if (!currentScoreToBeat) return data ? data->defaultUserPicture : nullptr;
  return GetOpponentsPicture(*currentScoreToBeat);
}

std::shared_ptr<engine::Sprite> TorvaneIngameHiScoreCheck::GetOpponentsPicture(const ScoreRow& row) const {
  const TorvanePlSocialApiData* data = TorvanePlSocialApiData::Instance();
  if (!data) return nullptr;
  const PlSocialApiManager* api = PlSocialApiManager::Instance();
  const TorvaneFacebookManager* social = TorvaneFacebookManager::Instance();
  const bool facebook = social && social->IsLoggedIn();
  // An empty row id is ruled out first, or it would match the empty id of a logged-out player. The
  // second test finds the player by the social network's id when the first does not match.
  const bool mine = (api && !row.id.empty() && row.id == api->UserLoginData().Id()) ||
                    (facebook && row.loginType == ScoreRow::LoginType::Facebook && row.loginTypeId == social->UserId());
  if (mine) return data->GetPicture();
  switch (row.loginType) {
    case ScoreRow::LoginType::Facebook: {
      // A picture that is not cached yet is asked for; this row shows the default until it is drawn again.
      std::shared_ptr<engine::Sprite> picture;
      if (PlayFabManager* cloud = PlayFabManager::Instance()) {
        cloud->GetFbIcon(row.loginTypeId, [&picture](const std::shared_ptr<engine::Sprite>& icon) { picture = icon; });
      }
      return picture ? picture : data->defaultUserPicture;
    }
    case ScoreRow::LoginType::Guest:
      // Built-in opponents are looked up among the guests, so the id alone picks their colour.
      if (row.id == PlSocialApiManager::FAKE_ID_00) return data->blueUserPicture;
      if (row.id == PlSocialApiManager::FAKE_ID_01) return data->pinkUserPicture;
      if (row.id == PlSocialApiManager::FAKE_ID_02) return data->greenUserPicture;
      return data->defaultUserPicture;
    case ScoreRow::LoginType::Google: return data->defaultUserPicture;
  }
  // Reached by a log-in type outside the three enumerators, which a cast from the services' types
  // can let through.
  return data->defaultUserPicture;
}

bool TorvaneIngameHiScoreCheck::IsNextOpponentFacebookFriend() const {
  const PlSocialApiManager* api = PlSocialApiManager::Instance();
  const TorvaneFacebookManager* social = TorvaneFacebookManager::Instance();
  if (!api || !api->IsLoggedIn() || !social || !social->IsLoggedIn()) return false;
  // loginTypeId is looked up as a social-network id, so rows of another log-in type stop here.
  if (!currentScoreToBeat || currentScoreToBeat->loginType != ScoreRow::LoginType::Facebook) return false;
  return social->UserIsFriend(currentScoreToBeat->loginTypeId);
}

bool TorvaneIngameHiScoreCheck::IsNextOpponentMe() const {
  const PlSocialApiManager* social = PlSocialApiManager::Instance();
  // Two empty ids would compare equal, so a player without an id is ruled out first.
  return social && currentScoreToBeat && !social->UserLoginData().Id().empty() &&
         currentScoreToBeat->id == social->UserLoginData().Id();
}
