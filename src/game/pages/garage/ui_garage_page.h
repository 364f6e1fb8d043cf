#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/run/game_enums.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class Camera;
class Node;
}  // namespace engine
class TorvaneEnvironment;
class TorvaneGameplay;
class TorvaneInterfaceSounds;
class UIButton;
class UIManager;
class UINewMissionsPanel;
class PlayerGameData;
class UIPage;
class UIScroller;
class UITextField;

/// The garage: the page "GaragePage" between the title page and a run. It shows the five cars of one location's
/// set at a time (four sets, in location order Europe, Asia, NY, USA), their name, stats, price or lock, the set's
/// parking-lot lock and the current mission; from here the player buys and upgrades cars, unlocks parking lots and
/// starts a run. The cars are full player cars of the scene, made inert while they stand here.
///
/// One class over several sources: ui_garage_page.cpp (fields, entering and leaving, the shell's messages, the
/// mission panel), ui_garage_page_carousel.cpp (sets, car choice, drag and car sizes), ui_garage_page_car_info.cpp
/// (the car display), ui_garage_page_purchases.cpp (cars, upgrades and parking lots) and ui_garage_page_play.cpp
/// (Play, the run's start, the restart and the reach-rank advice).
///
/// Collaborators (docs/architecture.md, "Collaborators"). Required, from its creation or its first entry, whichever
/// comes first (the pause popup's restart may come before either): the `UIManager`; without it the page stands
/// down. May be missing: the start-up scene's fuel manager (the main scene loaded without the start-up scene: Play
/// then finds no fuel and offers the gift, the refill or the shop, and no offer waits on entry), the shell's `UIRoot`
/// and `TorvaneUITransitionManager` (a page shown without the shell's interface: its shared pieces and lights are then
/// left as they are, and no page change is seen), the run's managers on the object tagged "GameplayManagers" (the
/// run, the location, the tutorial and the missions: a page without the run shows the sets but starts nothing and
/// shows no mission), the main camera (then the view is left as it is), the log-in pacing, the social API and the
/// ad wrapper (a scene without the start-up scene's services: then no offer, no leaderboard fetch and no ads), the
/// time manager (then the frame's clock) and the sounds (then silent).
class UIGaragePage : public engine::Component {
  TORVANE_COMPONENT(UIGaragePage, engine::Component)

 public:
  using CarId = torvane::CarId;
  using CurrencyType = torvane::CurrencyType;
  using PlayerData = PlayerPersistentData::PlayerData;

  static void Describe(engine::TypeInfo<UIGaragePage>& type);

  static constexpr int kSetCount = 4;
  static constexpr int kCarsPerSet = 5;
  static constexpr float kWaitTime = 0.35f;
  static constexpr float kMinScale = 0.65f;
  static constexpr float kMaxScale = 1.05f;
  static constexpr float kScrollerOffset = 0.65f;
  static constexpr int kNoSnap = -999;
  static const engine::Vec3 kGarageCamPos;
  static const engine::Vec3 kGarageCamEuler;

  /// A car awarded by the daily bonus or the prize wheel; the next entry consumes it.
  inline static CarId lastWonCarId = CarId::None;

  void OnCreate();
  /// Resolves the required collaborators, once; false while one is missing.
  bool Resolve();
  void OnFrame();
  void OnDisable();
  void OnAppPause(bool paused);

  // ---- for the other pages and the shell ----
  /// The set shown (the location index), -1 before the first entry.
  int CurrentSetIndex() const { return currentSetIndex; }
  /// False before the first entry of the process: the configuration is read then.
  bool IsComingSoonActive(int index) const;
  bool ShowParkingLotPopup() const { return showParkingLotUnlockedPopup; }
  void ShowParkingLotPopup(bool value) { showParkingLotUnlockedPopup = value; }
  bool ShowUnlockedCarPopup() const { return showCarUnlockedPopup; }
  void ShowUnlockedCarPopup(bool value) { showCarUnlockedPopup = value; }
  bool CanShowAdvicePopup() const { return canShowReachRankAdvise; }
  /// Removes the upgrade effects of the stat rows.
  void ClearSteppers();
  /// Without effect: kept for the daily bonus popup, which reports the cars it unlocked.
  void CheckForLastCarUnlockedTracking(const std::vector<CarId>& cars);
  /// Starts the run again from the pause popup, with the car and location of the last run.
  void RestartSession();

  // ---- signals and messages ----
  void Signal_OnEnter(UIPage* page);
  void Signal_OnExit(UIPage* page);
  void OnLocationReleased(int location);
  void OnLeftArrowReleased();
  void OnRightArrowReleased();
  void OnMoveSelectedCarLeft();
  void OnMoveSelectedCarRight();
  void Signal_OnInvisibleButtonLeftRelease(UIButton* button);
  void Signal_OnInvisibleButtonRightRelease(UIButton* button);
  void SwapCarFromKeyboard(int direction);
  void Signal_OnCarSelectedChange(UIButton* button);
  void OnRefreshRentedCars();
  void DeactivateWebArrows();
  void InitializeButtonsBarStatus();
  void Signal_OnTrucksPageRelease(UIButton* button);
  void HideLoadingPopup();
  /// The social log-in offer's Log in, sent by name: logs in behind the loading popup.
  void Signal_OnFBLoginRelease(UIButton* button);
  // purchases and upgrades
  void Signal_OnBuyCarButtonPressed(UIButton* button);
  void Signal_OnBuyAlternativeCarButtonPressed(UIButton* button);
  void Signal_OnStatButtonPressed(UIButton* button);
  void Signal_OnBuyAllUpgradesReleased(UIButton* button);
  // parking lots
  void Signal_OnBuyParkingLotReleased(UIButton* button);
  void Signal_OnBuyParkingLotForDiamondsReleased(UIButton* button);
  void ShowTierUnlockedPopup();
  // play
  void Signal_OnPlayRelease(UIButton* button);
  void OnSpacePressed();
  void OnCloseConfirmPopup();
  void LevelLoaded();

  // ---- scene ----
  std::vector<engine::Ref<engine::Node>> Cars_EU;
  std::vector<engine::Ref<engine::Node>> Cars_JP;
  std::vector<engine::Ref<engine::Node>> Cars_NY;
  std::vector<engine::Ref<engine::Node>> Cars_USA;
  engine::Ref<UIScroller> Cars_EU_Scroller;
  engine::Ref<UIScroller> Cars_JP_Scroller;
  engine::Ref<UIScroller> Cars_NY_Scroller;
  engine::Ref<UIScroller> Cars_USA_Scroller;
  engine::Ref<UINewMissionsPanel> missionPanel;
  engine::Ref<engine::Node> missionPanelObject;
  engine::Ref<UITextField> buyCarText;
  engine::Ref<UITextField> unlockCarText;
  std::vector<engine::Ref<engine::Node>> comingSoonObjects;
  engine::Ref<engine::Node> LockAnimationBump;
  engine::Ref<engine::Node> LockAnimationUnlock;
  engine::Ref<engine::Node> StarObject;
  /// Shown over a stat row while its upgrade is bought.
  engine::Ref<engine::Node> upgradeEffect;
  int allUpgradesCost = 0;

  // ---- read by tests ----
  int SelectedCarIndex() const;
  engine::Node* SelectedCarObject() const { return selectedCar.Get(); }
  const std::vector<engine::Ref<engine::Node>>& CurrentCarsList() const;
  bool Initialized() const { return initialized; }
  bool LockAnimPlaying() const { return lockAnimPlaying; }

 private:
  struct Panels;
  // The four steps of an entry, in order.
  /// The won car consumed, the tutorial's move of the Europe cars undone, the background and off-game look on, the
  /// first entry's initialisation, the daily bonus after a pause, and the run's and garage's lights off.
  void PrepareStage();
  /// The saved selection loaded; the set shown follows the current location, or the tutorial's backup of the
  /// player's own choice.
  void RestoreSelection();
  /// The camera taken, the set and its inert cars shown with the page's frame, lots and cars opened by level, and
  /// the car display filled.
  void ShowChosenSet();
  /// The popups that wait (log-in offer, lot or car unlocked, reach-rank advice), the scroller eased to the car, the
  /// buttons bar's status and the mission panel's delayed opening.
  void ShowWhatWaits();
  void Initialize();
  std::vector<engine::Ref<engine::Node>>& CarsOf(int set);
  UIScroller* ScrollerOf(int set) const;
  void SetupParkingLot();
  void ShowCars();
  static void ActivatePlayer(engine::Node* car, bool on);
  void SetTitle();
  void ShowSet(int set, bool setTitle);
  void SelectCar(int index);
  void MoveCar(int delta, bool wrap);
  void EaseToSelected();
  void SaveSelection();
  void FillCarInfo(bool carChanged);
  void FillSalePanels(const PlayerData& data);
  void FillLockView();
  void FillLocationButtons();
  void UpdateCarScales();
  void UpdateScroller();
  void UpdateMissionPanel();
  void OpenMissionPanelDelayed();
  void UnlockParkingLotsByXP();
  void UnlockCarsByXP();
  void BuyParkingLot(CurrencyType currency, int cost);
  void SaveCarsAndProfile();
  engine::Routine StartPlay();
  engine::Node* Find(std::string_view path) const;
  engine::Node* ButtonsBar() const;
  void ShowCarUnlockedPopup();
  void CheckForAdvicePopup();
  /// The reach-rank advice, now: from the entry count, or from the rank-up popup as it closes on this page.
  void ShowAdvicePopup();
  void ActivatePanel(std::string_view name, bool active);
  void FillInfoBar(engine::Node* row, int value, int minValue, int maxValue, bool carOwned, bool carLockedByLevel,
                   int upgradeCost);
  engine::Routine LockAnimTask(CurrencyType currency, int cost, CarId carId);
  void UnlockCarInternal(CurrencyType currency, int cost, CarId carId);
  CarId CarIdOf(int set, int index) const;
  PlayerData* SelectedRecord();
  const PlayerGameData* SelectedGameData() const;
  bool SetUnavailable() const;
  void StartPlayImmediately();

  int currentSetIndex = -1;
  /// The selected car per set; copied from the profile on entry and written back with every change.
  std::array<int, PlayerPersistentData::kGarageCategories> categorySelectedCar{};
  bool initialized = false;
  std::array<std::string, kSetCount> garageTitles;
  std::vector<float> playerLevelToUnlockTiers;
  std::vector<float> tiersBuyFor;
  std::vector<bool> comingSoonActive;
  std::array<engine::Ref<engine::Node>, 4> infoBars;
  float backupFOV = 70;
  int backupCurrentSetIndex = -1;
  int backupCategorySelectedCar = 0;
  engine::Vec3 backupSliderPosition{0, 0, 0};
  engine::Ref<engine::Node> selectedCar;
  engine::Ref<engine::Node> baseParkingLotCar;
  engine::Ref<UIButton> lastButton;
  bool showParkingLotUnlockedPopup = false;
  bool showCarUnlockedPopup = false;
  bool canShowReachRankAdvise = false;
  int nextTiersIndex = -1;
  inline static int garageEnteredTimes = 0;
  float invisibleButtonsTimer = -1;
  int oldScrollIndex = 0;
  int nextSnapIndex = kNoSnap;
  float currentSnapX = kNoSnap;
  bool dragging = false;
  bool enteredOnce = false;
  bool openMission = false;
  float openMissionStart = 0;
  bool playPending = false;
  bool lockAnimPlaying = false;
  std::vector<engine::Ref<engine::Node>> elementsEffects;
  CarId oldCarId = CarId::None;

  engine::Ref<engine::Node> purchaseCar;
  engine::Ref<engine::Node> lockedPanel;
  engine::Ref<engine::Node> purchaseCarLocked;
  engine::Ref<engine::Node> purchaseCarUnlocked;
  engine::Ref<engine::Node> carStatsGroup;
  engine::Ref<engine::Node> comingSoonPanel;
  engine::Ref<engine::Node> parkingLotLocked;
  engine::Ref<engine::Node> parkingLotLockedXP;
  engine::Ref<UITextField> titleField;
  engine::Ref<UIButton> playButton;
  engine::Ref<engine::Node> cameraObject;
  engine::Ref<TorvaneGameplay> gameplay;
  engine::Ref<TorvaneEnvironment> environment;
  engine::Ref<TorvaneInterfaceSounds> interfaceSounds;
  engine::Ref<UIManager> uiManager;
};
