#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/config/unlocking/unlocking_manager.h"
#include "game/traffic/types/transform_type.h"

#include <array>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class Node;
class Prefab;
}  // namespace engine
class TorvaneGameplay;
class TorvaneInterfaceSounds;
class UIButton;
class UIManager;
class UIPage;
class UIScroller;
class UITextField;

/// The special-vehicles page "TrucksPage": the five special vehicles on their transform trucks in a carousel that
/// the player drags or steps; the centred one is selected and shown in the buy panel (`UIBuyPopup`). Its lock panel
/// and buy buttons buy a vehicle for its price or its alternative price, and the panel's upgrade button buys
/// duration levels.
///
/// A purchase is checked again when it is charged: the padlock animation of an early purchase takes 1.5 s, during
/// which another purchase may have spent the money or bought the vehicle. Leaving the page during the animation
/// charges nothing and restores the buy button.
///
/// Collaborators (docs/architecture.md, "Collaborators"). Required, from its creation or its first entry, whichever
/// comes first: the `UIManager`; without it the page stands down. May be missing: the shell's `UIRoot` (a page
/// shown without the shell's interface: its shared pieces, the unlock news and the warnings are then left out), the
/// run's `TorvaneGameplay` and the main camera (a scene without the run: the stage then keeps the camera it has), the
/// interface sounds (then silent) and the time manager (then the frame's clock).
class UITrucksPage : public engine::Component {
  TORVANE_COMPONENT(UITrucksPage, engine::Component)

 public:
  using TrasformType = torvane::TrasformType;
  using SpecialCarData = UnlockingManager::SpecialCarData;

  static constexpr int kVehicleCount = torvane::kSpecialVehicleCount;
  static constexpr float kSnapSpacing = 5.5f;
  static constexpr int kNoSnap = -999;
  static constexpr float kArrowVelocityLimit = 2.5f;
  static constexpr float kArrowRepeatLock = 0.3f;
  static constexpr float kUnlockAnimationSeconds = 1.5f;
  static constexpr float kBarEffectSeconds = 1.0f;
  static constexpr int kMaxDurationLevel = 10;
  static constexpr float kPageFieldOfView = 35;
  /// Visits counted towards the advice popup, or -1 once it has been shown.
  static constexpr std::string_view kAdviseKey = "cst_advise";

  static void Describe(engine::TypeInfo<UITrucksPage>& type);

  void OnCreate();
  /// Puts the carousel back on the selection that the page's first entry chose.
  void OnBegin();
  void OnFrame();
  void OnDisable();

  // ---- page and carousel ----
  void Signal_OnEnter(UIPage* page);
  void Signal_OnExit(UIPage* page);
  void Signal_OnInvisibleButtonLeftRelease(UIButton* button);
  void Signal_OnInvisibleButtonRightRelease(UIButton* button);
  /// An index of 0 or less steps left, any other right.
  void SwapCarFromKeyboard(int index);
  void OnMoveSelectedCarLeft();
  void OnMoveSelectedCarRight();
  void Signal_OnPlayRelease(UIButton* button);
  void Signal_OnCarSelectedChange(UIButton* button);
  void FillCarInfo();
  void OnRefreshRentedCars();
  void DeactivateWebArrows();
  /// Selects a vehicle, wrapping outside 0..4, saves it and refreshes the panel.
  void SelectCar(int index);
  void SetupPanel();
  /// Dresses a truck copy as a still display of vehicle `index`, in its locked or its own look.
  void ActivatePlayer(engine::Node* playerRef, bool activate, int index, bool locked);
  int CurrentSpecialCarSelected() const { return currentSpecialCarSelected; }
  engine::Node* ScrollerCar(int index) const;

  // ---- purchase and levels ----
  void SetupLockedPanel(const SpecialCarData& data);
  void OnBuyPressed(int carType, engine::Node* truckRef);
  void OnBuyAlternativePressed(int carType, engine::Node* truckRef);
  void OnMoreDurationPressed(int carType);
  engine::Routine BuyTruckTask(int carType, int carCost, engine::Ref<engine::Node> truckRef);
  /// Charges `carCost` and makes the vehicle owned, unless it is owned already or can no longer be paid.
  bool UnlockTruckInternal(int carType, int carCost, engine::Node* truckRef);
  void PlayBarElementEffectTrucks(const engine::Vec3& position);
  /// Destroys the bar effects still alive.
  void ClearSteppers();
  /// Forgets the bar effects of the vehicle shown before, once the selection changed.
  void DestroyBarElements();
  bool LockAnimPlaying() const { return lockAnimPlaying; }

  // ---- advice ----
  /// Counts a visit while some vehicle is locked and opens the advice popup once, after the configured visits.
  void CheckForSpecialTruckAdvise();

  // ---- scene settings ----
  std::array<std::shared_ptr<engine::Prefab>, kVehicleCount> specialCarList;
  std::shared_ptr<engine::Prefab> firemenLightsRef;
  std::shared_ptr<engine::Prefab> firemenLightsRefGrey;
  std::shared_ptr<engine::Prefab> barEffectRef;
  engine::Ref<UITextField> OrTextBuyButtons;
  engine::Ref<UITextField> OrText;
  engine::Ref<engine::Node> lockItem;
  engine::Ref<engine::Node> BuyPanelLocked;
  engine::Ref<engine::Node> LockAnimationBump;
  engine::Ref<engine::Node> LockAnimationUnlock;
  engine::Ref<engine::Node> buyButtons;
  engine::Ref<engine::Node> buyNormal;
  engine::Ref<engine::Node> buyAlternative;
  engine::Ref<engine::Node> InfoItem;
  float minScale = 0.65f;
  float maxScale = 0.9f;

 private:
  /// Resolves the required collaborators and the page's pieces, once; false while one is missing.
  bool FindReferences();
  void InitScroller();
  /// Joins the carousel's moving draws (its animated parts, and all of it while it slides) while the page is open.
  void JoinTheVehiclesDraws(bool on);
  void DestroyCopies();
  void UpdateVehiclesPositionScale();
  void UpdateCarScroller();
  void StepSelection(int step);
  void RestoreLockPanel();
  /// The currency shop's tab for a missing currency.
  static void ShowNotEnough(torvane::CurrencyType currency);
  void CompletePurchase(const SpecialCarData& data, int carType, engine::Node* truckRef);

  std::array<engine::Ref<engine::Node>, kVehicleCount> scrollerCarsList;
  engine::Ref<UIScroller> vehiclesScroller;
  engine::Ref<engine::Node> panel;
  engine::Ref<UITextField> tfGarageGenericDescr;
  engine::Ref<engine::Node> cameraManager;
  engine::Ref<TorvaneGameplay> gameplayManager;
  engine::Ref<TorvaneInterfaceSounds> interfaceSounds;
  engine::Ref<UIManager> uiManager;
  std::vector<engine::Ref<engine::Node>> m_kElementsEffects;
  int m_eOldCarID = -1;
  int currentSpecialCarSelected = 0;
  int oldScrollIndex = 0;
  int nextSnapIndex = kNoSnap;
  float currentSnapX = kNoSnap;
  float invisibleButtonsTimer = -1;
  float backupFOV = 0;
  bool lockAnimPlaying = false;
  bool cameraTaken = false;
  bool referencesFound = false;
};
