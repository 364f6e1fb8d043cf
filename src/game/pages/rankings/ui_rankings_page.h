#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
struct Color;
class Node;
class Prefab;
class SpriteRenderer;
}  // namespace engine
class TorvaneInterfaceSounds;
class UIButton;
class UIGaragePage;
class UIManager;
class UIPage;
class UIScroller;
class UITextField;
class UIToggleButton;

/// One row of a leaderboard as the page shows it.
struct RankingRow {
  enum class Network { None, SocialNetwork, GooglePlus };
  std::string id;
  std::string name;
  int64_t score = 0;
  int rank = 0;
  int level = 0;
  /// Where the player's picture comes from, and the player's id there.
  Network network = Network::None;
  std::string networkId;
};

/// The leaderboards page "RankingsPage": the best distances of one location as a scrolling list (rank, name,
/// level, picture, metres), the player's own row marked. Four location icons switch the location; two tab groups
/// choose the area and the period of the request. A loading popup covers the page while it waits; an answer that
/// arrives after the page was left is ignored.
///
/// Collaborators (docs/architecture.md, "Collaborators"). Required, from its creation or its first entry, whichever
/// comes first: the `UIManager`; without it the page stands down. May be missing: the shell's `UIRoot` (a page
/// shown without the shell's interface: its shared pieces are then left as they are), the start-up scene's social
/// API, its data and the cloud backend (a scene without the start-up scene: the board is then the device's own best,
/// without pictures), the social networks (then default pictures) and the interface sounds (then silent).
class UIRankingsPage : public engine::Component {
  TORVANE_COMPONENT(UIRankingsPage, engine::Component)

 public:
  enum class ScoreType : int32_t { Latest = 0, Weekly = 1, Monthly = 2 };
  enum class ScoreFilter : int32_t { Friends = 0, Country = 1, Global = 2 };
  static constexpr int kLocationCount = 4;
  static constexpr float kRowSpacing = 0.822f;
  static constexpr float kRowClipMargin = 0.3f;
  static constexpr int kMaxNameChars = 25;

  /// The location index (0 Europe, 1 Asia, 2 NY, 3 USA) shown on the next entry.
  static inline int RankingsPageWorldId = 0;

  static void Describe(engine::TypeInfo<UIRankingsPage>& type);

  void OnCreate();
  void OnEnable();
  void OnFrame();

  void Signal_OnEnter(UIPage* page);
  void Signal_OnExit(UIPage* page);
  void Signal_OnFriendsRankRelease(UIButton* button);
  void Signal_OnCountryRankRelease(UIButton* button);
  void Signal_OnGlobalRankRelease(UIButton* button);
  void Signal_OnAllTimeRankRelease(UIButton* button);
  void Signal_OnMonthlyRankRelease(UIButton* button);
  void Signal_OnWeeklyRankRelease(UIButton* button);
  void Signal_OnChangeAreaButton(UIButton* button);
  void Signal_OnChangeDataButton(UIButton* button);
  /// From the location buttons, 1..4.
  void OnLocationReleased(int locationIndex);
  /// The log-in label changed size: both logos move over the left of the log-in button.
  void OnResizeDone(UITextField* field);
  void RequestScores();
  /// Rebuilds the rows from the leaderboard of the shown location. The levels the social API found, by user id, do
  /// not change the rows: the backend's rows carry each player's level already.
  void OnRankingsAvailable(const std::map<std::string, int32_t>& levels);
  /// The answer to request `serial`: dropped when a newer request was made or the page was left meanwhile.
  void OnRankingsAnswer(uint32_t serial, const std::vector<RankingRow>& rows);
  void ShowLoadingPopup();
  void HideLoadingPopup();
  void OnBackButtonAction();
  void SetScoreTypeAndFilterToDefault();
  void ResetPageBeforeFriendsPopup();

  int CurrentLocation() const { return currentLocation; }
  ScoreType CurrentScoreType() const { return currentScoreType; }
  ScoreFilter CurrentScoreFilter() const { return currentScoreFilter; }
  size_t RowCount() const { return rankElements.size(); }
  /// A name longer than 25 characters is cut to 24 and "...".
  static std::string TrimName(const std::string& name);

  std::array<engine::Ref<engine::SpriteRenderer>, kLocationCount> locationIcons;
  std::vector<engine::Ref<engine::Node>> comingSoonObjects;
  std::shared_ptr<engine::Prefab> scrollerElement;
  engine::Ref<UIToggleButton> ToggleArea;
  engine::Ref<engine::Node> loginPanel;
  /// The log-in panel's button and the two network logos beside it.
  engine::Ref<engine::Node> loginButton;
  engine::Ref<engine::Node> FBIcon;
  engine::Ref<engine::Node> FBIconGhost;
  engine::Ref<engine::Node> scrollerMask;

 private:
  /// Resolves the required collaborators, once; false while one is missing.
  bool Resolve();
  void DestroyRows();
  void BuildRows(const std::vector<RankingRow>& rows);
  /// Shows only the rows whose middle lies within the scroller's window, with a little margin.
  void ClipRows();
  void FillRow(engine::Node* row, const RankingRow& data);
  /// The row's picture: the player's own, a friend's from the cloud backend's cache (landing later when it is still
  /// downloading), a Google+ user's from its cache, else the default.
  void ShowPicture(engine::Node* row, const RankingRow& data, bool own);
  void ResetIcons();
  void SelectTabs();
  void SetTab(ScoreFilter filter, const char* logLine);
  void SetTab(ScoreType type, const char* logLine);
  std::vector<RankingRow> LocalBoard() const;
  void ChangeButtonColor(UIButton* button, const engine::Color& color);
  void ColorGroup(UIToggleButton* group, UIButton* selected);

  engine::Ref<UIScroller> scroller;
  engine::Ref<UIToggleButton> toggleData;
  engine::Ref<TorvaneInterfaceSounds> interfaceSounds;
  engine::Ref<UIManager> uiManager;
  engine::Ref<UIGaragePage> garagePage;
  std::vector<engine::Ref<engine::Node>> rankElements;
  int currentLocation = 0;
  ScoreType currentScoreType = ScoreType::Weekly;
  ScoreFilter currentScoreFilter = ScoreFilter::Friends;
  bool firstFrameDone = false;
  /// Counts requests, so that an answer to an older one, or one that comes after the page was left, is dropped.
  uint32_t requestSerial = 0;
  bool pageShown = false;
};
