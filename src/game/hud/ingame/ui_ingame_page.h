#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"
#include "game/hud/ingame/ui_coins_flyer.h"
#include "game/traffic/types/transform_type.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Animation;
class Node;
class ParticleSystem;
class Prefab;
class SpriteRenderer;
}  // namespace engine

namespace torvane {
class DriverMission;
}

class PlayerKinematics;
class TorvaneGameplay;
class TorvaneInterfaceSounds;
class UIButton;
class UINineSlice;
class UIPage;
class UIRoot;
class UISharedData;
class UIManager;
class UITextField;

/// The heads-up display of a run, on the page "IngamePage": distance, clock and time bar, coins, the slipstream
/// combo, the checkpoint progress, the three turbo bolts and the turbo bar, the wrong-way badge and the current
/// mission. It owns the pause button and the two steering halves of the screen, which it turns into messages to the
/// player's car, carries the tutorial's aids, and launches the run's floating texts (coins, points, combo, police,
/// time saved, live news, turbo hints).
///
/// Readouts refresh every 0.12 s of master time, not every frame. Floating texts use the master clock, so they
/// freeze while the run is paused.
///
/// Collaborators (docs/architecture.md, "Collaborators"). Required, from each time the page is entered: the
/// `UIManager` whose page it is, the run's `TorvaneGameplay` and the `UISharedData` on the object "UI" (an entry may
/// come before the page's own creation step, when the page is first shown). The player's car changes during a run and
/// is asked of the run where needed. May be missing: the shell's `UIRoot` (a run without the shell's interface then
/// keeps the off-game background as it is), the interface sounds, the speech and the music's manager (then silent),
/// the time manager (then the page reads the frame's clock), the configuration loader (without the start-up scene:
/// then the defaults), the tutorial manager (then no tutorial runs), the chase of better scores and its road markers
/// and the single-run missions (then neither shows).
class UIIngamePage : public engine::Component {
  TORVANE_COMPONENT(UIIngamePage, engine::Component)

 public:
  using TrasformType = torvane::TrasformType;

  /// One turbo bolt slot: the unlit and the lit bolt (whose animation plays "TurboBolt@").
  struct TurboObject {
    engine::Ref<engine::Node> parent;
    engine::Ref<engine::Node> ghost;
    engine::Ref<engine::Node> active;
  };

  static constexpr bool HORIZONTAL_PROGRESS_BAR = true;
  /// Below this many whole seconds left the clock turns red.
  static constexpr float TIME_RED_TIMEOUT = 5;
  static constexpr float kReadoutInterval = 0.12f;
  /// Local x at which the checkpoint bar's full length ends; the pointer travels to it.
  static constexpr float kCheckpointBarEnd = 1.86f;

  static void Describe(engine::TypeInfo<UIIngamePage>& type);
  /// The page's component when "IngamePage" is the UI manager's active page, else null.
  static UIIngamePage* Active();

  void OnCreate();
  void OnEnable();
  void OnFrame();
  void OnLateFrame();
  void OnAppPause(bool paused);

  // ---- called by the run, the tutorial and the UI root ----
  /// side < 0 the left arrow button, side > 0 the right one, 0 the whole-screen button.
  void ActivateArrows(bool value, int side);
  void ActivateArrowBlink(bool value, int side);
  void ActivateTapToContinue(bool value);
  void DectivateTapToContinue();
  bool IsComboBarActive() const;
  void ResetTurboIndicators();
  void OnTurboBonusCollected(int count);
  void SetIndicatorActive(int id, bool active, bool withAnim = false);
  void OnTurboActive(bool active);
  void OnTurboBarUpdate(float ratio);
  void OnTurboEnd();
  void StartProgressBarAnimation();
  void StartMissionPassedAnimation();
  void ShowFBAdvise(bool logged);
  void ActivateResumeButton(bool activate);
  void Disable2DElements();
  void Enable2dElements();

  // ---- messages ----
  void UpdateIngameCoinsText();
  void OnScoreMultiplierChange();
  void SetProgressBarVisibility(bool visible);
  void UpdateMissionLateralPanel();
  void OnBackButtonAction();

  // ---- floating texts ----
  /// Coins earned at a road point, before the run's money multiplier; they reach the run when the flyer lands.
  void OnCoinsForCollision(const engine::Vec3& worldPos, int howManyCoins, bool waterfallEffect);
  void OnScoreForCollision(const engine::Vec3& worldPos);
  void StartPlayerComboFlyier(const engine::Vec3& direction);
  void DestroyPlayerComboFlyier();
  void OnTutorialPopupShown();
  void OnPoliceDestroyed();
  /// `seconds`: the whole seconds left on the clock when the checkpoint was reached.
  void OnTimeSaved(int seconds);
  void OnLaunchTimeStoppedFlyer();
  void OnDestroyTimeStoppedFlyer();
  void OnLiveNews(float seconds);
  void DestroyLiveNewsFlyer();
  void LaunchTurboFlyer(const std::string& text, const engine::Vec3& offset);
  void ActivateSpecialPowerText(bool active, TrasformType type);
  void ActivateSpecialVehicleTextForTutorial(bool active);

  // ---- signals ----
  void Signal_OnEnter(UIPage* page);
  void Signal_OnExit(UIPage* page);
  void Signal_OnPauseRelease(UIButton* button);
  void Signal_OnResumeRelease(UIButton* button);
  void Signal_OnLeftPressed(UIButton* button);
  void Signal_OnLeftReleased(UIButton* button);
  void Signal_OnRightPressed(UIButton* button);
  void Signal_OnRightReleased(UIButton* button);
  void Signal_OnAllScreenReleased(UIButton* button);

  /// The clock's text for that many seconds left: whole seconds, at least two digits, then "''".
  static std::string ClockText(float secondsLeft);
  /// Whether the clock shows red for that many seconds left.
  static bool ClockIsRed(float secondsLeft);
  /// The checkpoint bar's fill for the distance left and the spacing of checkpoints (world units).
  static float CheckpointFill(float distanceLeft, float baseDistance, bool clockStarted);
  /// The metres to the next checkpoint as shown under its bar.
  const UITextField* CheckpointDistanceLabel() const { return cpDistance.Get(); }
  /// How many of the banners the page keeps track of (combo text, live news, time stopped) still exist.
  int LiveBanners() const;
  /// Whether the clock's red bar shows.
  bool ClockRedShown() const;

  // ---- scene settings ----
  std::shared_ptr<engine::Prefab> coinsFlyer;
  std::shared_ptr<engine::Prefab> fastCoinsFlyer;
  std::shared_ptr<engine::Prefab> timeSavedFlyer;
  std::shared_ptr<engine::Prefab> timeStoppedFlyer;
  std::shared_ptr<engine::Prefab> liveNewsFlyer;
  std::shared_ptr<engine::Prefab> comboPlayerFlyer;
  engine::Ref<engine::Node> missionStatus;
  engine::Ref<UINineSlice> comboBarBg;
  engine::Ref<UINineSlice> comboBarGrayBg;
  engine::Ref<UITextField> scoreMultiplier;
  engine::Ref<UITextField> scoreMultiplierStroke;
  engine::Ref<UITextField> tfMissionTitle;
  engine::Ref<UITextField> tfMissionSubTitle;
  /// The current mission's progress as a whole number.
  engine::Ref<UITextField> tfMissionPartial;
  engine::Ref<UITextField> tfMissionTotal;
  engine::Ref<engine::Node> missionStatusPassed;
  engine::Ref<UIButton> leftAllScreenButton;
  engine::Ref<UIButton> rightAllScreenButton;
  engine::Ref<UITextField> fbAdviseText;
  engine::Ref<UITextField> fbAdviseText2;
  engine::Ref<engine::Node> progressBarHorizontal;
  engine::Ref<engine::Node> TutorialHorizontal;
  engine::Ref<engine::Animation> tfPartialBounceAnim;
  int turboIndicatorsNumber = 3;
  float startButtonsAlpha = 1;
  float finishButtonAlpha = 0.1f;
  float alphaChangingPeriod = 5;
  float fbAdviseDuration = 5;

  /// Added to every floating text's position; moves them off screen while the HUD is hidden.
  engine::Vec3 gOffset{0};
  bool graphics2DEnabled = true;

 private:
  void FindChildren();
  /// The UI manager's and the run's references, all or none: false, with the missing ones reported, in a scene wired
  /// wrong. Until they are found the page's frame steps and its exit do nothing.
  bool FindRunReferences();
  void RefreshReadouts();
  void UpdateClock();
  void UpdateCheckpointProgress();
  void PlaceProgressPointer();
  void UpdateMissionProgress();
  void UpdateComboBar(float dt);
  void ApplyComboAlpha(float alpha);
  void UpdateArrowFade();
  void ApplyArrowAlpha(float alpha);
  void UpdateArrowPulse();
  void UpdateTutorialBlink();
  void UpdateFBAdvise();
  void UpdateWrongDirectionBadge();
  void SetClockCalm();
  engine::Routine PauseGameTask();
  engine::Routine StopProgressBarAnimation();
  /// A road point seen by the run's camera, placed over it on the UI; `clampY` false for the points' flyer.
  engine::Vec3 MapRoadPoint(const engine::Vec3& worldPos, bool clampY) const;
  engine::Node* LaunchCoinsFlyer(const std::shared_ptr<engine::Prefab>& prefab, std::string_view message,
                                 const UICoinsFlyer::CoinsFlyerData& data, const engine::Vec3& at);
  /// A new kept flyer of `prefab`, shown.
  engine::Node* MakeFlyer(const std::shared_ptr<engine::Prefab>& prefab);
  /// Makes, hidden, the flyers a run launches most, before its frames need them.
  void KeepFlyersReady();
  float MasterDelta() const;
  float MasterTime() const;
  float UIDelta() const;
  bool TutorialActive() const;
  bool PausePopupOpen() const;
  engine::Node* Child(std::string_view path) const;

  /// The run's car now, or null between cars.
  PlayerKinematics* Car() const;

  engine::Ref<UIManager> uiManager;
  engine::Ref<UIRoot> uiRoot;
  engine::Ref<TorvaneInterfaceSounds> interfaceSounds;
  engine::Ref<TorvaneGameplay> gameplayManager;
  engine::Ref<UISharedData> uiSharedData;

  engine::Ref<engine::Node> currentProgressBar;
  engine::Ref<engine::Node> currentTutorialText;
  engine::Ref<engine::ParticleSystem> progressBarFx;
  /// The bar's effect runs: from a checkpoint for its 3 s, however short its own particles are.
  bool progressEffectPlaying = false;
  engine::Ref<UITextField> cpDistance;
  engine::Ref<UITextField> meters;
  engine::Ref<UITextField> coins;
  engine::Ref<engine::Animation> coinsAnim;
  engine::Ref<UITextField> time;
  engine::Ref<UITextField> specialCarText;
  engine::Ref<UITextField> specialCarTextKeys;
  engine::Ref<engine::Node> timeBar;
  engine::Ref<engine::Node> redTimeBar;
  engine::Ref<engine::Animation> iconClockAnim;
  engine::Ref<engine::Animation> timeTextAnim;
  engine::Ref<engine::Node> cpProgressBar;
  engine::Ref<engine::Node> progressPointer;
  engine::Ref<engine::Animation> multiplierAnim;
  engine::Ref<engine::Node> turbo;
  std::array<TurboObject, 3> turboIndicators{};
  engine::Ref<engine::Node> turboBar;
  engine::Ref<UINineSlice> turboBarFill;
  engine::Ref<engine::Node> turboBarSpark;
  float fullBarWidth = 0;
  float fullCpBarWidth = 0;
  engine::Ref<engine::Node> comboBar;
  engine::Ref<UINineSlice> comboBarFill;
  float fullComboBarWidth = 0;
  engine::Ref<engine::Node> reverseMultiplier;
  engine::Ref<engine::Node> timeStopped;
  engine::Ref<engine::Node> liveNewsFlyerRef;
  engine::Ref<engine::Node> comboPlayerFlyerRef;
  /// Every flyer launched, with the prefab it was made from: one that has landed (hidden) is launched again.
  struct KeptFlyer {
    const engine::Prefab* prefab = nullptr;
    engine::Ref<engine::Node> node;
  };
  std::vector<KeptFlyer> flyers;
  std::array<engine::Ref<engine::SpriteRenderer>, 2> arrowLeft{};
  std::array<engine::Ref<engine::SpriteRenderer>, 2> arrowRight{};
  /// The front arrows' authored scales: the tutorial's pulse grows them from there.
  engine::Vec3 arrowLeftScale{1};
  engine::Vec3 arrowRightScale{1};
  engine::Ref<engine::Node> tutorialBlinkingGO;
  engine::Ref<engine::Node> tapToContinueGO;
  engine::Ref<engine::Node> allScreenButton;
  engine::Ref<engine::Node> arrowLeftGO;
  engine::Ref<engine::Node> arrowRightGO;
  engine::Ref<UIButton> pauseButton;
  engine::Ref<UIButton> resumeButton;
  engine::Ref<engine::Animation> fbAdviseAnim;

  float currentButtonsAlpha = 1;
  float startChangeAlphaTime = -1;
  float tutorialBLinkingTimer = -1;
  bool animateArrowLeft = false;
  bool animateArrowRight = false;
  int animateLeftArrowDirection = 1;
  int animateRightArrowDirection = 1;
  float animateLeftArrowTimer = -1;
  float animateRightArrowTimer = -1;
  float fbAdviseTimer = -1;
  bool fbAdviseIsEntering = false;
  engine::Vec3 ingamePosition{0};
  float updateTimer = 0.1f;
  int oldShownPartial = -1;
  float comboAlpha = 0;
  bool startComboFadeOut = false;
  /// The mission shown in the panel; the missions component owns it.
  torvane::DriverMission* currentMission = nullptr;
};
