#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Node;
class SpriteRenderer;
}  // namespace engine
class TorvaneEnvironment;
class TorvaneGameplay;
class TorvaneInterfaceSounds;
class UIButton;
class UIManager;
class UIPage;
class UIPageIndicators;
class UIScroller;
class UITextField;
class UITierItem;

/// The title page "StartPage": the four locations as cards in a horizontal scroller with page dots, and a bottom
/// bar of free coins, prize wheel, options, leaderboards and friends; inside the publisher's portal page, its help and
/// highscore tables too. Play on a card leads to that location's
/// garage; the very first run of a profile starts from here, in Europe, without fuel. A locked location's card
/// sells it.
///
/// Collaborators (docs/architecture.md, "Collaborators"). Required, from each time it is enabled or shown: the
/// `UIManager` whose page it is. May be missing: the shell (`UIRoot` and its transition manager), which the page's own
/// tests leave out, as the pages' shared steps allow (then the shared pieces stay as they are); the run's
/// `TorvaneGameplay` and its environment, in a scene without a run (then Play on the very first run does nothing);
/// the interface sounds (silent); the start-up scene's services (the configuration, the social network and API, the
/// cloud backend, the free-coins service, the news), which a scene without the start-up scene lacks, and then what
/// they would do is left undone; the achievements, the tutorial and the single-run missions.
class UIStartPage : public engine::Component {
  TORVANE_COMPONENT(UIStartPage, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UIStartPage>& type);

  static constexpr std::string_view kFirstTimeGameStartID = "ftgs_id_sp";
  static constexpr std::string_view kFirstTimePlayAlphaVer = "firstTimePlayAlphaVer";
  /// The unlock animation of a bought card.
  static constexpr float kUnlockSeconds = 1.5f;

  void OnEnable();
  void OnBegin();
  void OnFrame();
  void OnDisable();

  // ---- signals and messages ----
  void OnShow(UIPage* page);
  void UpdateTierScroller();
  void ShowLoadingPopup();
  void HideLoadingPopup();
  void UpdateFacebookButtonText(bool onlyRefreshText);
  void RefreshSpinWheelButton();
  void RefreshVideoButton();
  void Signal_OnSnapXChanged(UIScroller* scroller);
  void Signal_OnPlayRelease(UIButton* button);
  void Signal_OnSpinWheelRelease(UIButton* button);
  void Signal_OnHighscoresRelease(UIButton* button);
  void Signal_OnOptionsRelease(UIButton* button);
  void Signal_OnFreeCoinsRelease(UIButton* button);
  void Signal_OnFBLoginRelease(UIButton* button);
  void Signal_OnInviteFBFriendsRelease(UIButton* button);
  void Signal_OnMoreGamesRelease(UIButton* button);
  void Signal_OnNewsPressed(UIButton* button);
  void Signal_OnNewsRelease(UIButton* button);
  /// The items of a build inside the publisher's portal page: its help and its highscore tables.
  void Signal_OnHelpWebRelease(UIButton* button);
  void Signal_OnHighScoresWebRelease(UIButton* button);
  /// The news button follows the publisher's news board: disabled without news, a badge with the unread count.
  void UpdateNewsfeedButton();
  void SetNewsButtonState(int state);
  void OnSpacePressed();
  /// The card handlers: Play and the card's tap area lead to the garage; the lock's button buys the location.
  void PlayButtonReleased(UIButton* button);
  void ClickAreaReleased(UIButton* button);
  void BuyTierReleased(UIButton* button);
  /// The run manager's answer once the location of the very first run has loaded.
  void LevelLoaded();

  // ---- scene ----
  engine::Ref<engine::Node> FreeCoinsItem;
  engine::Ref<engine::Node> NewsItem;
  engine::Ref<engine::Node> FacebookItem;
  /// Items of a build inside the publisher's portal page, shown only there.
  engine::Ref<engine::Node> MoreGamesItemWeb;
  engine::Ref<engine::Node> HighScoresItemWeb;
  engine::Ref<engine::Node> HelpItemWeb;
  engine::Ref<engine::Node> topBar;
  engine::Ref<engine::Node> pelloraLogo;
  engine::Ref<engine::Node> FBFriendsButton;
  engine::Ref<UIScroller> tierScroller;
  engine::Ref<UIPageIndicators> scrollerDots;
  /// The card template, a prefab path.
  std::string tierTemplate;
  /// The publisher's page of games that the more-games button opens; nothing is opened while it is empty.
  std::string moreGamesUrl;
  int tiersCount = 4;

  // ---- read by tests ----
  const std::vector<engine::Ref<UITierItem>>& Tiers() const { return tiers; }
  /// The tier whose card the scroller centres.
  int CenteredTier() const;
  bool ScrollerBuilt() const { return scrollerBuilt; }
  bool Unlocking() const { return unlocking; }

 private:
  void InitTierScroller();
  void ShowWebItems();
  void FindReferences();
  /// Starts the navigation routine: nothing while a transition runs or a blocking popup is open.
  void Navigate(std::string_view page);
  engine::Routine GoToNextPage(std::string nextPage, bool fadeOutBg, std::string prevPage);
  engine::Routine AnimationReset();
  engine::Routine PlayTask(int tier);
  engine::Routine UnlockTierTask(int tier);
  void Click();
  int TierOf(const UIButton* button) const;

  bool firstTime = true;
  bool scrollerBuilt = false;
  bool unlocking = false;
  bool firstRunPending = false;
  std::vector<engine::Ref<UITierItem>> tiers;
  engine::Ref<UIManager> uiManager;
  engine::Ref<TorvaneInterfaceSounds> interfaceSounds;
  engine::Ref<TorvaneGameplay> gameplayManager;
  engine::Ref<TorvaneEnvironment> environmentManager;
  engine::Ref<UITextField> tfLogin;
  bool newsPartsFound = false;
  engine::Ref<engine::Node> newsBadge;
  engine::Ref<engine::SpriteRenderer> newsIconRenderer;
  engine::Ref<UITextField> newsIconText;
  engine::Ref<UITextField> newsIconStroke;
};
