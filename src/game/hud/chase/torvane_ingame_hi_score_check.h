#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"
#include "game/hud/chase/ui_ingame_ranks.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}

class TorvaneGameplay;
class UIIngamePage;
class UISharedData;

/// The chase of better scores during a run: the HUD's rank widget shows the next leaderboard score of the location
/// still ahead of the distance driven, and swaps to the next one, animated, as each is passed; past the best it
/// shows the player's own row at rank 1. One instance, kept across scene loads.
///
/// Offline there are no rows: the widget stays hidden and nothing runs.
///
/// Collaborators (docs/architecture.md, "Collaborators"): the in-run page and its widget are handed over by the page
/// at its creation. May be missing: the social services, the social network and their data (offline or logged out:
/// then no rows, the player's row as "you" and no pictures), the UI manager (then no advice on the page), the
/// tutorial manager (then no run counts as a tutorial) and the road markers.
class TorvaneIngameHiScoreCheck : public engine::Component {
  TORVANE_COMPONENT(TorvaneIngameHiScoreCheck, engine::Component)

 public:
  /// A leaderboard row as the chase reads it. Scores are shown metres; rank 1 is the best.
  struct ScoreRow {
    enum class LoginType { Facebook = 0, Google = 1, Guest = 2 };
    std::string id;
    std::string name;
    int64_t score = 0;
    int64_t rank = 0;
    LoginType loginType = LoginType::Guest;
    std::string loginTypeId;
  };
  struct SwapData {
    ScoreRow old_better;
    ScoreRow new_better;
  };

  static void Describe(engine::TypeInfo<TorvaneIngameHiScoreCheck>& type);
  static TorvaneIngameHiScoreCheck* Instance() { return instance.Get(); }

  void OnCreate();
  void OnDestroy();
  void OnFrame();

  /// From the HUD at its creation: the page, and the widget when none is held yet.
  void SetUIReferences(UIIngamePage* page, UIIngameRanks* uiIngameRanks);
  /// A page's Play starts a run: resets the queues and slots and starts waiting for the scores.
  void OnGameplayStarted();
  /// The run is quit, or ends after a declined save-me offer.
  void OnGameplayFinished();
  void OnGameplayRestart() { OnGameplayFinished(); }

  bool IsInGameplay() const { return isInGameplay; }
  bool HasReachedTopOfTheLeaderboard() const { return hasReachedTopOfTheLeaderboard; }
  std::string NextOpponentsName() const;
  int64_t NextOpponentsScore() const;
  int64_t MetersToBeatNextOpponent() const;
  /// The current row's picture (never null while the social data exists): see `GetOpponentsPicture`.
  std::shared_ptr<engine::Sprite> NextOpponentsPicture() const;
  bool IsNextOpponentFacebookFriend() const;
  bool IsNextOpponentMe() const;
  void HideRanksTemporarily();
  void ShowRanksBackAgain();
  void OnSwapAnimationFinished();

  /// The rows of this run's chase, best last, as handed by the leaderboard services.
  void SetScores(std::vector<ScoreRow> rows);

 private:
  using Position = UIIngameRanks::Position;
  engine::Routine WaitForScores();
  /// A row's picture: a social-network friend's as far as the cloud backend has it cached (its download is asked
  /// for), the built-in opponents' own, the player's own for the player's row, else the default picture.
  std::shared_ptr<engine::Sprite> GetOpponentsPicture(const ScoreRow& row) const;
  engine::Routine StartSwapAnimation();
  void TriggerSwap();
  void OnReachedLeaderboardTop(const ScoreRow& lastPassed);
  void SetRank(Position position, const ScoreRow& row, bool shouldHideMeters);
  void SetOpponentToBeatRank(Position position, int64_t rank);
  void ShowSlot(Position position, bool show);
  /// The player's own row at the top: rank 1 under the log-in's name (the social network's for its log-in).
  static ScoreRow PlayerRow();

  inline static engine::Ref<TorvaneIngameHiScoreCheck> instance;

  bool isInGameplay = false;
  bool hasReachedTopOfTheLeaderboard = false;
  bool bothRanksAreVisible = false;
  bool isPlayingSwapAnimation = false;
  bool scoresReady = false;
  std::map<Position, bool> ranksVisibilityByPosition{{Position::Focus, false}, {Position::Enter, false}};
  engine::Ref<UIIngamePage> ingamePage;
  engine::Ref<UISharedData> uiSharedData;
  std::vector<ScoreRow> scores;
  std::deque<ScoreRow> better_hiScoresQueue;
  std::optional<ScoreRow> currentScoreToBeat;
  std::optional<ScoreRow> lastPassed;
  std::deque<SwapData> swapDataQueue;
  engine::Ref<UIIngameRanks> ingameRanks;
};
