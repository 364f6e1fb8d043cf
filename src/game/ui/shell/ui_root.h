#pragma once

#include "engine/base/enum_names.h"
#include "engine/base/math.h"
#include "engine/scene/ref.h"
#include "game/core/manager.h"
#include "game/pages/types/shop_offers.h"
#include "game/run/game_enums.h"
#include "game/traffic/types/transform_type.h"
#include "game/ui/shell/common_page_elements.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/shell/ui_enter_exit_animations.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Camera;
class Node;
class Sprite;
class SpriteRenderer;
}  // namespace engine

class PlayerKinematics;
class TorvaneGameplay;
class TorvaneInterfaceSounds;
class TorvaneUITransitionManager;
class UIButton;
class UIFlyer;
class UILevelBar;
class UIManager;

/// The persistent object "UI": every piece of the 2D interface that more than one page shares (the currency bar with
/// its "+" buttons, the menu button bar, the home button and level bar, the garage arrows, the page marks, the
/// off-game backgrounds and borders, the start-page logo, the HUD page and the reward page's bottom bar). Pages,
/// popups and the transitions switch these pieces through the operations below, so the pieces never need to know
/// which page shows.
///
/// It also frames a run (the go, checkpoint and time-out signs, the end of a run up to the save-me offer, restarting
/// and quitting) and leads on from the reward page, with the shell's popups. Its sources are split by those concerns.
///
/// Collaborators (docs/architecture.md, "Collaborators"). Required, from its creation: the `UIManager` it hangs under,
/// the `TorvaneUITransitionManager` beside it on "UI" and the `TorvaneBackButtonManager` made before it (which it
/// hands the home button). May be missing: the run's `TorvaneGameplay` and what comes with it (the player's car, the
/// tutorial, the single-run missions, the level root), which a shell without a run lacks, and then the run's signs
/// start nothing; the sounds (then silent); the start-up scene's services (the configuration, the clocks, the fuel,
/// the social API, the social network, the daily bonus and the log-in pacing), which a scene without the start-up
/// scene lacks, and then what they would do is left undone; the chase of better scores and the rank (scenes without the
/// progression managers). The profile's links reach the UI root only while it is there.
class UIRoot : public Manager<UIRoot> {
  TORVANE_COMPONENT(UIRoot, Manager<UIRoot>)

 public:
  using ShopPopupTypes = torvane::ShopPopupTypes;
  using Environments = torvane::Environments;
  using TrasformType = torvane::TrasformType;
  using AnimationType = UIEnterExitAnimations::AnimationType;
  enum class AreYouSureType : int32_t { Restart = 0, Exit = 1 };
  friend constexpr std::span<const engine::EnumEntry<AreYouSureType>> EnumNamesOf(AreYouSureType) {
    return kAreYouSureNames;
  }
  /// Flyer templates are pooled this many at a time.
  static constexpr int kFlyerPoolSize = 5;
  /// Scaled seconds between the end of the time-out sign and the save-me offer.
  static constexpr float kTimeOutLinger = 1.2f;

  static void Describe(engine::TypeInfo<UIRoot>& type);
  static UIRoot* Instance() { return Get(); }

  void OnCreate();
  void OnBegin();
  void OnLateFrame();

  // ---- references ----
  /// Fills the run, the sounds and the player where they are unset.
  void GetReferences();
  /// The run replaced the player's car: finds it again, whatever was cached.
  void OnChangePlayerCar();
  UIButton* HomeButton();
  UIButton* FuelPlusButton();
  UIButton* DiamondsPlusButton();
  UIButton* CoinPlusButton();
  engine::Node* GameLight() const { return gameLight.Get(); }
  engine::Node* GarageLight() const { return garageLight.Get(); }
  bool CanSpinWheelButtonBounce() const { return canSpinWheelButtonBounce; }
  void CanSpinWheelButtonBounce(bool value) { canSpinWheelButtonBounce = value; }
  /// The number with `separator` between groups of three digits.
  std::string FormatTextNumber(int value) const;

  // ---- shared pieces ----
  void ShowCurrenciesItem(bool visible);
  void ShowButtonsBar(bool visible);
  void ShowTopLeftObjects(bool homeVisible, bool barVisible);
  /// Brings a hidden home button in (the level bar stays as it is) and slides it to its place.
  void BringHomeButtonIn();
  void ShowArrowsButtons(bool visible);
  void ShowPagesMarks(bool visible, int pages, int currentPage);
  void ShowCommonPageElements(CommonPageElements shown);
  void ShowOffgameBG(bool visible);
  void ActivateBackground(bool active);
  void ShowStartPageBG(bool visible);
  void ShowPageBorders(bool visible);
  void ShowUpperPageBorders(bool visible);
  void ShowBottomPageBorders(bool visible);
  void ShowMainLogo(bool visible);
  void ShowHudPage(bool visible);
  void ShowRewardBarLeftButtons(bool visible);

  // ---- currency bar ----
  /// Writes the coins and diamonds into the bar, hidden or not, and refreshes its fuel.
  void UpdateCurrenciesItem();
  void DisablePlusButtons();
  void EnablePlusButtons();

  // ---- buttons and bars ----
  void RefreshSpinWheelButton();
  void MoveHomeButton(AnimationType type);
  /// Shows or hides the reward page's bottom bar with a fresh random tip, labels its buttons, refreshes its wheel.
  void ShowRewardBar(bool visible, bool tipsVisible);
  void UpdateSpinWheelButton();
  void SetupWheelButtonBounce(engine::Node* button);
  void SetupMissionsButtonBounce(engine::Node* button, bool activate);
  void ResetAlertBadge(engine::Node* button, bool activate);

  // ---- level bar ----
  void UpdateAvatarPicture();
  void UpdateExperienceBarImmediatly(int experienceGained);
  void UpdateExperienceBarAnimated(float delay, int experienceGained, float speed);
  void SetExperienceBarValue(int experience);
  /// Pauses or resumes the reward fly-ins together with the level bar's fill.
  void PauseExperienceBarAnimation(bool pause);

  // ---- background and camera ----
  /// Re-skins the off-game background for a location and makes sure the garage camera exists.
  void SetupBackground(Environments currEnv);
  void CreateUICamera();
  void DestroyGarageCamera();
  /// While the off-game background shows, outside the in-run page, the garage camera draws it first and the run's
  /// camera clears only depth over it; otherwise the garage camera rests and the run's camera clears to its sky.
  void MatchCamerasToBackground();

  // ---- the run ----
  void OnReadyEnded(UIFlyer* flyer);
  void OnGoEnded(UIFlyer* flyer);
  void OnCheckpointEnded(UIFlyer* flyer);
  void OnTimeOutEnded(UIFlyer* flyer);
  void OnFlyerEnded(UIFlyer* flyer);
  /// Plays a flyer template with a text, at `position` plus the HUD's offset.
  void LaunchFlyer(const std::string& name, const std::string& text, const engine::Vec3& position,
                   const engine::Quat& rotation);
  /// The player passed a checkpoint: the HUD's bar, the traffic, the clock, the car, the sign, missions and sounds.
  void OnCheckpointEnter();
  /// The time has run out for good: the time-out sign, then the end-of-run sequence.
  void LaunchTimeOutFlyer();
  void GoToRewardSequence();
  void StopGoingRewardIfNecessary();
  /// From the pause popup: restarts the run when there is fuel (or a freeze), else leaves it for the fuel popups.
  void RestartFromGame();
  /// From the pause popup: ends the run and goes to the garage.
  void QuitFromGame();
  void ShowAreYouSurePopup(AreYouSureType type, engine::Node* target = nullptr);
  void Signal_OnRestart(UIButton* button);
  void Signal_OnExit(UIButton* button);

  // ---- after the reward page ----
  /// The reward bar's Play: leaves the reward page now, or once the front popup has closed.
  void OnMissionPageAdvance();
  void AdvanceToNextPage();
  engine::Routine GoToGarage();
  engine::Routine GoToSpecialVehiclesPage();
  engine::Routine GoToMissionPage();
  engine::Routine SkipMissionsPage();
  /// The first special vehicle still locked whose unlock level the player has reached, or None.
  TrasformType SpecialVehicleJustUnlockedByXPPopup() const;
  bool CheckForSpecialVehicleUnlockedPopup() const;
  void ShowSpecialVehicleUnlockedPopup();
  /// Opens the daily bonus (or its streak) popup: 1.6 s later on the start page, else at the next frame.
  void ShowDailyBonusPopup();
  void OpenHelpPopup();
  void OpenCurrencyPopup(ShopPopupTypes popupType);
  /// Not enough of a currency: the shop opens on its tab once the running tweens have ended.
  void ShowWarningPopup(ShopPopupTypes currency);
  /// Not enough of a currency, asked first: "SinglePopup" with a buy and a cancel button.
  void ShowWarningPopupReally(ShopPopupTypes currency);
  void Signal_OpenCurrencyPopup(UIButton* button);
  void Signal_CloseWarningPopup(UIButton* button);
  void ShowFBLoginSequence(std::function<void(bool)> successCallback);
  void ShowFBLogin(UIButton* button);
  void ShowLoadingPopup();
  void HideLoadingPopup();

  // ---- scene settings and state ----
  std::vector<engine::Ref<UIFlyer>> flyers;
  std::string lastPageShown{kStartPage};
  std::string lastPageVisited{kStartPage};
  std::string lastPageBeforePopup{kGaragePage};
  std::string lastPageBeforeFriendsPopup;
  /// Required (see above): the UI manager and the transition manager, kept from the creation.
  engine::Ref<UIManager> uiManager;
  engine::Ref<TorvaneUITransitionManager> transitionManager;
  engine::Ref<TorvaneGameplay> gameplayManager;
  engine::Ref<TorvaneInterfaceSounds> interfaceSounds;
  engine::Ref<engine::Node> UICurrenciesGO;
  engine::Ref<engine::Node> UIHUDGO;
  engine::Ref<engine::Node> UIButtonsBar;
  engine::Ref<engine::Node> UITopLeftObjects;
  engine::Ref<engine::Node> UIArrows;
  engine::Ref<engine::Node> UIMarks;
  engine::Ref<engine::Node> UIExperienceBar;
  engine::Ref<engine::Node> OffgameBackground;
  engine::Ref<engine::Camera> uiCamera;
  engine::Ref<engine::Camera> mainCamera;
  engine::Ref<engine::Node> player;
  engine::Ref<PlayerKinematics> playerKinematics;
  std::vector<std::shared_ptr<engine::Sprite>> backgroundCenterSprites;
  std::vector<std::shared_ptr<engine::Sprite>> backgroundUpSprites;
  std::vector<std::shared_ptr<engine::Sprite>> backgroundDownSprites;
  engine::Ref<engine::Node> changingBackground;
  engine::Ref<engine::SpriteRenderer> changingBackgroundCenter;
  engine::Ref<engine::SpriteRenderer> changingBackgroundTop;
  engine::Ref<engine::SpriteRenderer> changingBackgroundBottom;
  engine::Ref<engine::Node> gameLight;
  engine::Ref<engine::Node> garageLight;
  bool canSpinWheelButtonBounce = false;
  std::string separator = ",";
  bool advanceToNextPage = false;
  /// The mission page was reached from a run; the save-me offer clears it when it ends the run.
  bool missionPageFromIngameFlag = false;
  ShopPopupTypes currencyMissing = ShopPopupTypes::None;
  std::string alreadyUnlockedBaseId = "kbsunlck_bsid";
  std::function<void(bool)> successCallbackBackup;

  /// The level bar of the top-left pieces, or null before they are in.
  UILevelBar* LevelBar() const;

 private:
  static constexpr std::array<engine::EnumEntry<AreYouSureType>, 2> kAreYouSureNames{
      {{AreYouSureType::Restart, "Restart"}, {AreYouSureType::Exit, "Exit"}}};
  /// Sets a child at a path active or inactive; a missing path is reported once.
  void SetChildActive(std::string_view path, bool active);
  engine::Node* Child(std::string_view path) const;
  int ExperienceMultiplier() const;
  /// The HUD page's offset when it is the active page, else zero.
  engine::Vec3 HudOffset() const;
  /// Plays "SimpleFlyer" saying `text` and adds this object's `onEndMethod` to its end.
  UIFlyer* PlaySimpleFlyer(const std::string& text, std::string_view onEndMethod);
  void RemoveFlyerTargets(UIFlyer* flyer);
  UIButton* PlusButtonOf(std::string_view item, engine::Ref<UIButton>& cache);
  void SetPlusButtons(bool enabled);
  engine::Routine DelaySequence();
  engine::Routine ShowDelayedDailyBonusPopup(float seconds, std::string page);
  engine::Routine AfterPopupClosed();
  engine::Routine ChangePage(std::string from, std::string to, float extraDelay);

  engine::Ref<UIButton> m_pHomeButton;
  engine::Ref<UIButton> m_pFuelPlusButton;
  engine::Ref<UIButton> m_pDiamondsPlusButton;
  engine::Ref<UIButton> m_pCoinPlusButton;
};
