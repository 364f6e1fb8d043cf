#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"

#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace torvane {
class DriverMission;
}

class TorvaneAchievements;
class TorvaneConsumableBonusManager;
class TorvaneGameplay;
class TorvaneInterfaceSounds;
class TorvaneSingleRunMissions;
class TorvaneUITransitionManager;
class UIButton;
class UIExpAnimation;
class UIManager;
class UINewMissionsPanel;
class UIPage;
class UIRankScroller;
class UIRoot;
class UISharedData;
class UITextField;

/// The results of a run, on the page "RewardPage": distance, coins and best distance; the run's experience and
/// coins (and the mission's reward) are credited and saved at the first entry, then fly in to show it; a record
/// animation when the run beat the best; the mission's result and the rank track. The first step shows results; the
/// second (when the mission animation ends, on a tap, or after 5 s) brings in the bottom bar with Play. Only the first
/// entry after a run animates, posts and offers the skip; later entries show the final values at once.
///
/// Collaborators (docs/architecture.md, "Collaborators"). Required, from each time the page is entered: the
/// `UIManager` whose page it is, the run's `TorvaneGameplay` and the `UISharedData` on the object "UI", the shell's
/// `UIRoot`, its `TorvaneUITransitionManager` and the reward fly-ins (`UIExpAnimation`) on "UI", the single-run
/// missions on the run's managers, and the achievements and the level-up bonuses of the progression managers; a page
/// entered without them stands down. May be missing: the configuration loader and the time manager (without the
/// start-up scene: then the defaults and the frame's clock), the interface sounds (then silent), the celebrations
/// (then none), the advertising, the rating prompt, the leaderboards, the cloud save and the social network (services
/// off or absent: then the run is not posted, and sharing is not offered past the login).
class UIRewardPage : public engine::Component {
  TORVANE_COMPONENT(UIRewardPage, engine::Component)

 public:
  /// The page has had its first entry after this run: set by the transitions on that entry, cleared when a run
  /// ends and by the UI root's page advance.
  inline static bool alreadyEntered = false;
  /// The page is in its first step (results and rank track).
  inline static bool firstStep = true;
  /// Runs in a row without finishing the current mission, for the skip offer; -1 before the explanation was seen.
  inline static int skipMissionCounter = -1;
  /// Levels whose reward (the level's pack or diamonds) the page has paid with the run: their level-up popup shows
  /// the reward and pays nothing.
  inline static std::vector<int> paidLevelRewards;
  /// Whether the page paid this level's reward; forgets it.
  static bool TakePaidLevelReward(int level);
  static constexpr const char* kSkipMissionCounterID = "skp_mss_cnt_id";

  static void Describe(engine::TypeInfo<UIRewardPage>& type);
  /// The page's component when "RewardPage" is the active page, else null.
  static UIRewardPage* Active();

  void OnCreate();
  void OnEnable();
  /// The reward bar below the page, handed over by the transition manager at its creation.
  void BottomBar(engine::Node* bar);
  void OnFrame();

  /// The run's coins as the page shows them.
  const UITextField* CoinsText() const { return m_pCoinsText.Get(); }
  bool WillRankUp() const { return willBeRankUp; }
  void WillRankUp(bool value) { willBeRankUp = value; }

  void StartNewRecordAnimation();
  void AnimationsEnded();
  engine::Routine SetRankPanelVisibility();
  void StopSwitchPanel();
  void StopAllAnimations();
  void UpdateMissionPanel(bool playAnimation);
  void UpdateMissionPanelForcePassed();
  void GiveMissionSkippedReward();
  void ResetRewardDiamond();
  void UpdateWeeklyChallenges(int sessionMeters, int sessionCoins);
  void RefreshSpinWheelButton();
  void HideLoadingPopup();
  void OnSpacePressed();
  void OnBackButtonAction();
  void OnPlatformsPopupClosed();

  void Signal_OnEnter(UIPage* page);
  void Signal_OnExit(UIPage* page);
  void Signal_OnFBLoginRelease(UIButton* button);
  void Signal_SendFBMessage(UIButton* button);
  void Signal_OnSubmitScoreRelease(UIButton* button);
  void Signal_OnTakeRewardMetersRelease(UIButton* button);
  void Signal_OnTakeRewardCoinsRelease(UIButton* button);

  /// Whether the skip offer comes after this run, and as which step (0 none, 1 the explanation, 2 the offer), for
  /// a counter already advanced and the configured "first_time" and "shown_every".
  static int SkipOfferStep(int counterAfterRun, int firstTime, int shownEvery);

  // ---- scene settings ----
  engine::Ref<engine::Node> SubmitScoreButton;
  engine::Ref<UIButton> shareButton;
  engine::Ref<engine::Node> FBIcon;
  engine::Ref<engine::Node> FBIconGhost;
  engine::Ref<UINewMissionsPanel> missionRewardPanel;
  engine::Ref<UIRankScroller> rankPanel;
  float overTapTime = 5;
  float animationTime = 0.25f;
  float bestMetersDelay = 0.45f;
  float scaleFactor = 2;

 private:
  /// What the page credits: the run's, or a mission's reward.
  struct Earnings {
    int coins = 0;
    int diamonds = 0;
    int experience = 0;
  };
  /// Credits what the run earned (its coins, its experience, the mission's reward) and saves it, once, at the first
  /// entry after the run.
  void CreditRun();
  /// The reward of the page's mission when it is completed and not yet taken; marks it taken.
  Earnings MissionEarnings();
  void Credit(const Earnings& earned);
  void PayLevelReward(int level);
  /// Resolves the page's collaborators at its entry; false, with the page standing down, when one is missing.
  bool FindReferences();
  bool PopupInFront() const;
  void SetLabels();
  engine::Routine ExpRewardDelayed(int experience, int runCoins);
  engine::Routine NewRecordPartTwo();
  engine::Routine UpdateBestDistance(float delay);
  void PulseText(UITextField* field, float delay);
  void OfferSkipMission();
  void StartTapClock();
  UITextField* Text(std::string_view path) const;
  engine::Node* MetersNode() const;

  engine::Ref<engine::Node> bottomBar;
  engine::Ref<UIManager> uiManager;
  engine::Ref<UISharedData> uiSharedData;
  engine::Ref<TorvaneGameplay> gameplayManager;
  engine::Ref<TorvaneInterfaceSounds> interfaceSounds;
  engine::Ref<UIRoot> m_pUIRoot;
  engine::Ref<TorvaneUITransitionManager> transitions;
  engine::Ref<UIExpAnimation> flyIns;
  engine::Ref<TorvaneSingleRunMissions> missions;
  engine::Ref<TorvaneAchievements> achievements;
  engine::Ref<TorvaneConsumableBonusManager> bonuses;
  engine::Ref<UITextField> m_pBestMetersText;
  engine::Ref<UITextField> m_pCurrentMetersText;
  engine::Ref<UITextField> m_pBestMetersLabel;
  engine::Ref<UITextField> m_pCoinsText;
  engine::Ref<engine::Node> newRecord;
  float newRecordInitX = 0;
  bool newRecordInitXKnown = false;
  bool canAnimationBegin = true;
  bool hasBeenBestScore = false;
  bool willBeRankUp = false;
  torvane::DriverMission* tierMission = nullptr;
  bool waitForNoPopups = false;
  int backupScrollerInputLayer = 0;
  bool showFireworks = false;
  int previousBest = 0;
};
