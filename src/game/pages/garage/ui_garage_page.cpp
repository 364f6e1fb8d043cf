/*
 * Carries the garage from entry to exit. An entry finds the scene's objects once, takes the car
 * set from the run's environment and the chosen cars from the profile, borrows the main camera,
 * draws the set and then offers waiting popups. currentSetIndex and categorySelectedCar hold the
 * choice that the drawing steps share, so they are settled before the cars are shown. Leaving
 * saves the choice and hands the camera back with the view it had at entry. In between, OnFrame
 * runs the per-frame updates and the timer that opens the mission panel when no popup is in the
 * way.
 */
#include "game/pages/garage/ui_garage_page.h"

// The garage page: its fields, its first initialisation, entering and leaving, the messages of the shell, and the
// mission panel's delayed opening.

#include "engine/render/camera.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/config/fuel/torvane_fuel_manager.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/core/collaborators.h"
#include "game/core/finite_state_machine.h"
#include "game/core/time_manager.h"
#include "game/core/time_source.h"
#include "game/hud/reward/ui_new_missions_panel.h"
#include "game/pages/common/page_services.h"
#include "game/pages/garage/ui_garage_page_internal.h"
#include "game/progression/missions/torvane_single_run_missions.h"
#include "game/run/environment/torvane_environment.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/tutorial/torvane_tutorial_manager.h"
#include "game/social/social_popup_steps.h"
#include "game/social/torvane_facebook_manager.h"
#include "game/social/torvane_fb_login_popup_manager.h"
#include "game/track/camera/follow_character.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/scroller/ui_scroller.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/shell/ui_root.h"
#include "game/ui/text/ui_text_field.h"

#include <algorithm>

TORVANE_REGISTER(UIGaragePage);

using namespace garage_detail;

namespace {

// Indexed by set, in the order of CarsOf: 0 Cars_EU, 1 Cars_JP, 2 Cars_NY, 3 Cars_USA. Initialize
// reads entries 0 to kSetCount - 1, so a new set needs a title here and a case in CarsOf and
// ScrollerOf.
constexpr std::array<std::string_view, 4> kTitles{"europeanCarsTitle", "orientalCarsTitle", "americanCarsTitle",
                                                  "muscleCarsTitle"};

}  // namespace

const engine::Vec3 UIGaragePage::kGarageCamPos{0.076f, 7.7f, -36.13f};
const engine::Vec3 UIGaragePage::kGarageCamEuler{32.63f, 0, 0};

// The name "missionPanel" is bound to missionPanelObject, the node; the member missionPanel is the
// component that UpdateMissionPanel finds under it later. Handlers are registered by string, so
// renaming a method must leave its string alone.
void UIGaragePage::Describe(engine::TypeInfo<UIGaragePage>& type) {
  type.Field("Cars_EU", &UIGaragePage::Cars_EU)
      .Field("Cars_JP", &UIGaragePage::Cars_JP)
      .Field("Cars_NY", &UIGaragePage::Cars_NY)
      .Field("Cars_USA", &UIGaragePage::Cars_USA)
      .Field("Cars_EU_Scroller", &UIGaragePage::Cars_EU_Scroller)
      .Field("Cars_JP_Scroller", &UIGaragePage::Cars_JP_Scroller)
      .Field("Cars_NY_Scroller", &UIGaragePage::Cars_NY_Scroller)
      .Field("Cars_USA_Scroller", &UIGaragePage::Cars_USA_Scroller)
      .Field("missionPanel", &UIGaragePage::missionPanelObject)
      .Field("buyCarText", &UIGaragePage::buyCarText)
      .Field("unlockCarText", &UIGaragePage::unlockCarText)
      .Field("comingSoonObjects", &UIGaragePage::comingSoonObjects)
      .Field("LockAnimationBump", &UIGaragePage::LockAnimationBump)
      .Field("LockAnimationUnlock", &UIGaragePage::LockAnimationUnlock)
      .Field("StarObject", &UIGaragePage::StarObject)
      .Field("upgradeEffect", &UIGaragePage::upgradeEffect)
      .Field("allUpgradesCost", &UIGaragePage::allUpgradesCost)
      .Handler("Signal_OnEnter", &UIGaragePage::Signal_OnEnter)
      .Handler("Signal_OnExit", &UIGaragePage::Signal_OnExit)
      .Handler("OnLocationReleased", &UIGaragePage::OnLocationReleased)
      .Handler("OnLeftArrowReleased", &UIGaragePage::OnLeftArrowReleased)
      .Handler("OnRightArrowReleased", &UIGaragePage::OnRightArrowReleased)
      .Handler("OnMoveSelectedCarLeft", &UIGaragePage::OnMoveSelectedCarLeft)
      .Handler("OnMoveSelectedCarRight", &UIGaragePage::OnMoveSelectedCarRight)
      .Handler("Signal_OnInvisibleButtonLeftRelease", &UIGaragePage::Signal_OnInvisibleButtonLeftRelease)
      .Handler("Signal_OnInvisibleButtonRightRelease", &UIGaragePage::Signal_OnInvisibleButtonRightRelease)
      .Handler("SwapCarFromKeyboard", &UIGaragePage::SwapCarFromKeyboard)
      .Handler("Signal_OnCarSelectedChange", &UIGaragePage::Signal_OnCarSelectedChange)
      .Handler("OnRefreshRentedCars", &UIGaragePage::OnRefreshRentedCars)
      .Handler("DeactivateWebArrows", &UIGaragePage::DeactivateWebArrows)
      .Handler("InitializeButtonsBarStatus", &UIGaragePage::InitializeButtonsBarStatus)
      .Handler("Signal_OnTrucksPageRelease", &UIGaragePage::Signal_OnTrucksPageRelease)
      .Handler("HideLoadingPopup", &UIGaragePage::HideLoadingPopup)
      .Handler("Signal_OnFBLoginRelease", &UIGaragePage::Signal_OnFBLoginRelease)
      .Handler("Signal_OnBuyCarButtonPressed", &UIGaragePage::Signal_OnBuyCarButtonPressed)
      .Handler("Signal_OnBuyAlternativeCarButtonPressed", &UIGaragePage::Signal_OnBuyAlternativeCarButtonPressed)
      .Handler("Signal_OnStatButtonPressed", &UIGaragePage::Signal_OnStatButtonPressed)
      .Handler("Signal_OnBuyAllUpgradesReleased", &UIGaragePage::Signal_OnBuyAllUpgradesReleased)
      .Handler("Signal_OnBuyParkingLotReleased", &UIGaragePage::Signal_OnBuyParkingLotReleased)
      .Handler("Signal_OnBuyParkingLotForDiamondsReleased", &UIGaragePage::Signal_OnBuyParkingLotForDiamondsReleased)
      .Handler("ShowTierUnlockedPopup", &UIGaragePage::ShowTierUnlockedPopup)
      .Handler("ShowAdvicePopup", &UIGaragePage::ShowAdvicePopup)
      .Handler("Signal_OnPlayRelease", &UIGaragePage::Signal_OnPlayRelease)
      .Handler("OnSpacePressed", &UIGaragePage::OnSpacePressed)
      .Handler("OnCloseConfirmPopup", &UIGaragePage::OnCloseConfirmPopup)
      .Handler("LevelLoaded", &UIGaragePage::LevelLoaded);
}

engine::Node* UIGaragePage::Find(std::string_view path) const { return GetNode()->FindChild(path); }

std::vector<engine::Ref<engine::Node>>& UIGaragePage::CarsOf(int set) {
  switch (set) {
    case 1: return Cars_JP;
    case 2: return Cars_NY;
    case 3: return Cars_USA;
    default: return Cars_EU;
  }
}

// The const_cast lets this getter share the switch in CarsOf; nothing is changed and the caller
// gets a const reference. A negative set index reads as set 0.
const std::vector<engine::Ref<engine::Node>>& UIGaragePage::CurrentCarsList() const {
  return const_cast<UIGaragePage*>(this)->CarsOf(std::max(currentSetIndex, 0));
}

UIScroller* UIGaragePage::ScrollerOf(int set) const {
  switch (set) {
    case 1: return Cars_JP_Scroller.Get();
    case 2: return Cars_NY_Scroller.Get();
    case 3: return Cars_USA_Scroller.Get();
    default: return Cars_EU_Scroller.Get();
  }
}

// Both indices are clamped, so the result fits a set whatever the stored values are. With five
// cars per set, a stored 7 gives 4 and -1 gives 0; RestoreSelection is stricter and turns both
// into 0.
int UIGaragePage::SelectedCarIndex() const {
  const int set = std::clamp(currentSetIndex, 0, kSetCount - 1);
  return std::clamp(categorySelectedCar[static_cast<size_t>(set)], 0, kCarsPerSet - 1);
}

// Asks for the manager until it has one and then keeps it, so it can be called repeatedly. On
// false, Signal_OnEnter and Signal_OnTrucksPageRelease do nothing.
bool UIGaragePage::Resolve() {
  if (!uiManager) uiManager = KVX::Core::Require(*this, UIManager::Instance(), "UIManager");
  return static_cast<bool>(uiManager);
}

void UIGaragePage::OnCreate() {
  Resolve();
  pages::LinkPurchases();
  // The follow camera's own preset, not the camera's present view: the page may be created by its first entry,
  // after that entry has narrowed the view, and the run would then start from the garage's view.
  if (engine::Node* camera = GetWorld().FindWithTag(engine::Name("MainCamera"));
      camera && camera->Get<engine::Camera>()) {
    if (const FollowCharacter* follow = camera->Get<FollowCharacter>()) backupFOV = follow->CurrentFov();
  }
}

void UIGaragePage::Initialize() {
  initialized = true;
  // Without a loader the tier settings keep the values they had; an index beyond the end of
  // comingSoonActive then reads as false through IsComingSoonActive.
  if (const TorvaneDataLoader* loader = TorvaneDataLoader::Instance()) {
    playerLevelToUnlockTiers = loader->GetTiersPlayerLevelThreshold();
    tiersBuyFor = loader->GetTiersBuyFor();
    comingSoonActive = loader->GetTiersComingSoon();
  }
  for (int i = 0; i < kSetCount; ++i)
    garageTitles[static_cast<size_t>(i)] = pages::Text(kTitles[static_cast<size_t>(i)]);
  purchaseCar = Find("AnchorCenter/purchaseCar");
  lockedPanel = Find("AnchorCenter/LockedPanel");
  purchaseCarLocked = Find("AnchorCenter/LockedPanel/purchaseLockedCar");
  purchaseCarUnlocked = Find("AnchorCenter/purchaseUnlockedCar");
  pages::SetActive(GetNode(), "AnchorCenter/CarRentTimer", false);
  carStatsGroup = Find("LeftCenterAnchor/InfoPanel/StatsPanel");
  comingSoonPanel = Find("LeftCenterAnchor/InfoPanel/ComingSoon");
  parkingLotLocked = Find("LeftCenterAnchor/InfoPanel/ParkingLotLocked");
  parkingLotLockedXP = Find("LeftCenterAnchor/InfoPanel/ParkingLotLockedXP");
  if (engine::Node* title = Find("AnchorCenter/Locations/tfGarageTitle")) titleField = title->Get<UITextField>();
  if (engine::Node* play = Find("AnchorBottomRight/PlayButton")) {
    playButton = play->Get<UIButton>();
    pages::SetActive(play, "Arrow_enable", true);
    pages::SetActive(play, "Arrow_disable", false);
  }
  pages::SetText(GetNode(), "AnchorBottomRight/PlayButton/TextField", pages::Text("btPlay"));
  pages::SetText(GetNode(), "LeftCenterAnchor/InfoPanel/ParkingLotLocked/tfGarageTitle",
                 pages::Text("buy_parking_lot"));
  if (engine::Node* locked = purchaseCarLocked.Get()) pages::SetText(locked, "tfBuyLabel", pages::Text("or"));
  if (engine::Node* unlocked = purchaseCarUnlocked.Get()) pages::SetText(unlocked, "tfOrLabel", pages::Text("or"));
  for (int i = 0; i < 4; ++i) {
    if (engine::Node* stats = carStatsGroup.Get()) {
      // The nodes are numbered from 1, the array from 0: infoBars[0] is "CarInfoItem1" and
      // infoBars[3] is "CarInfoItem4".
      infoBars[static_cast<size_t>(i)] = stats->FindChild("CarInfoItem" + std::to_string(i + 1));
    }
  }
  pages::SetActive(GetNode(), "LeftCenterAnchor/InfoPanel/ParkingLotLockedWeb", false);
  if (engine::Node* xp = parkingLotLockedXP.Get()) xp->SetActive(false);
  pages::SetActive(GetNode(), "InvisibleButtonRightWeb", false);
  pages::SetActive(GetNode(), "InvisibleButtonLeftWeb", false);
  engine::World& world = GetWorld();
  // Both come from one tagged object. If it is not in the world they stay null, and an entry then
  // falls back to set 0 and skips the daily-bonus check.
  if (engine::Node* managers = world.FindWithTag(engine::Name("GameplayManagers"))) {
    gameplay = managers->Get<TorvaneGameplay>();
    environment = managers->Get<TorvaneEnvironment>();
  }
  if (engine::Node* sounds = world.FindWithTag(engine::Name("Sounds"))) {
    interfaceSounds = sounds->Get<TorvaneInterfaceSounds>();
  }
  cameraObject = world.FindWithTag(engine::Name("MainCamera"));
}

bool UIGaragePage::IsComingSoonActive(int index) const {
  if (index < 0 || index >= static_cast<int>(comingSoonActive.size())) return false;
  return comingSoonActive[static_cast<size_t>(index)];
}

void UIGaragePage::CheckForLastCarUnlockedTracking(const std::vector<CarId>&) {}

// ---- entering and leaving ----

engine::Node* UIGaragePage::ButtonsBar() const { return uiManager->GetNode()->FindChild("UI/ButtonsBar"); }

// The order matters. PrepareStage may run Initialize, which finds the environment and camera the
// next two steps use; RestoreSelection settles the set that ShowChosenSet draws; ShowWhatWaits
// comes last, which puts its popups over a page already drawn.
void UIGaragePage::Signal_OnEnter(UIPage*) {
  if (!Resolve()) return;
  PrepareStage();
  RestoreSelection();
  ShowChosenSet();
  ShowWhatWaits();
}

void UIGaragePage::PrepareStage() {
  if (lastWonCarId != CarId::None) {
    CheckForLastCarUnlockedTracking({});
    lastWonCarId = CarId::None;
  }
  // A zero vector stands for no saved position; the scroller then stays where it is.
  if (backupSliderPosition != engine::Vec3(0, 0, 0)) {
    if (UIScroller* europe = Cars_EU_Scroller.Get()) europe->GetNode()->SetLocalPosition(backupSliderPosition);
  }
  pages::ActivateBackground(true);
  // Has to come before the next check: gameplay is null until Initialize has found it.
  if (!initialized) Initialize();
  if (TorvaneGameplay* run = gameplay.Get(); run && run->checkForDailyBonusAfterPause) pages::ShowDailyBonusPopup();
  pages::ShowOffgameBG(true);
  if (const UIRoot* root = UIRoot::Instance()) {
    for (engine::Node* light : {root->GameLight(), root->GarageLight()}) {
      if (light) light->SetActive(false);
    }
  }
}

// The set comes from the run's environment, not from the category saved in the profile, which is
// overwritten with it. The profile supplies the chosen car of each set, so it is loaded before
// those are read.
void UIGaragePage::RestoreSelection() {
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  profile->LoadGarageSelection();
  int set = 0;
  if (TorvaneEnvironment* env = environment.Get()) set = TorvaneGameplay::EnvironmentIdx(env->currentEnvironment);
  set = std::clamp(set, 0, kSetCount - 1);
  profile->SetSelectedGarageCategory(set);
  currentSetIndex = set;
  categorySelectedCar = profile->SelectedGarageCars();
  // A saved selection outside the set's five cars falls back to the first.
  for (int& car : categorySelectedCar) {
    if (car < 0 || car >= kCarsPerSet) car = 0;
  }
  TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance();
  // A choice put aside earlier replaces the one just restored while the tutorial is active. -1
  // means none is waiting, and writing it back makes the replacement happen once: a backup of 2
  // opens set 2 on this entry and is then spent.
  if (tutorial && tutorial->TutorialActive() && backupCurrentSetIndex >= 0) {
    currentSetIndex = backupCurrentSetIndex;
    categorySelectedCar[0] = backupCategorySelectedCar;
    backupCurrentSetIndex = -1;
  }
}

void UIGaragePage::ShowChosenSet() {
  if (engine::Node* camera = cameraObject.Get()) {
    // The camera's state machine is off while the garage holds the camera in place; Signal_OnExit
    // turns it on again, so the two changes have to stay paired.
    if (auto* machine = camera->Get<FiniteStateMachine>()) machine->SetEnabled(false);
    camera->SetPosition(kGarageCamPos);
    camera->SetRotation(engine::FromEuler(kGarageCamEuler));
    if (engine::Camera* own = camera->Get<engine::Camera>()) {
      // The view has to be saved before it is narrowed. The other way round 35 would be saved, and
      // Signal_OnExit would leave the run with the garage's view.
      backupFOV = own->fieldOfView;
      // The off-game backdrop behind the cars is the UI root's to draw; the run's camera clears over it to match.
      own->fieldOfView = 35;
    }
  }
  SetupParkingLot();
  pages::SetupBackground(currentSetIndex);
  ShowCars();
  pages::ShowPageBorders(true);
  pages::ShowCommonPageElements(
      {.currencies = true, .home = true, .levelBar = true, .buttonsBar = true, .arrows = true});
  // The garage has its own buttons bar: the reward page's bottom bar and its tip would sit under it.
  if (UIRoot* root = UIRoot::Instance()) root->ShowRewardBar(false, false);
  if (garageEnteredTimes == 0 && !enteredOnce) InitializeButtonsBarStatus();
  enteredOnce = true;
  UnlockParkingLotsByXP();
  UnlockCarsByXP();
  if (TorvaneEnvironment* env = environment.Get()) {
    // Matters when the backup replaced the set: the environment would otherwise keep the old one,
    // and the next RestoreSelection reads the set from it.
    env->currentEnvironment = TorvaneGameplay::EnvironmentFromIdx(currentSetIndex);
  }
  SetTitle();
  FillCarInfo(false);
}

// FrontPopup is asked again before each popup step, because an earlier step may just have opened
// one; an open tier popup, for example, holds back the car and advice popups.
void UIGaragePage::ShowWhatWaits() {
  const TorvaneFuelManager* fuel = TorvaneFuelManager::Instance();
  // No fuel manager counts as no fuel, which holds back the login and advice checks but not the
  // unlock popups.
  const bool fuelLeft = fuel && fuel->Fuel() >= 1;
  if (TorvaneFBLoginPopupManager* pacing = TorvaneFBLoginPopupManager::Instance()) {
    if (uiManager->FrontPopup() == nullptr && fuelLeft) pacing->CheckFBPopupCanShow(true);
    pacing->justEnteredInGarage = false;
  }
  if (showParkingLotUnlockedPopup && uiManager->FrontPopup() == nullptr) ShowTierUnlockedPopup();
  if (showCarUnlockedPopup && uiManager->FrontPopup() == nullptr) ShowCarUnlockedPopup();
  if (uiManager->FrontPopup() == nullptr && fuelLeft) CheckForAdvicePopup();
  EaseToSelected();
  if (engine::Node* bar = ButtonsBar()) bar->Send(engine::Name("UpdateBarStatus"));
  OpenMissionPanelDelayed();
}

void UIGaragePage::OnDisable() {
  // Leaving the page stops the padlock routine before it charged: nothing is paid, and the next entry's refresh
  // gives the price buttons and the padlock back.
  lockAnimPlaying = false;
}

// Counterpart of ShowChosenSet for the camera: the state machine runs again and the field of view
// saved at entry returns. Position and rotation are not restored here.
void UIGaragePage::Signal_OnExit(UIPage*) {
  if (engine::Node* car = selectedCar.Get()) car->SetLocalScale({1, 1, 1});
  StopRoutine(engine::Name("RefreshRentCar"));
  SaveSelection();
  if (engine::Node* camera = cameraObject.Get()) {
    if (auto* machine = camera->Get<FiniteStateMachine>()) machine->SetEnabled(true);
    if (engine::Camera* own = camera->Get<engine::Camera>()) {
      own->fieldOfView = backupFOV;
    }
    pages::ShowPageBorders(false);
    pages::ShowCommonPageElements({});
  }
}

// Acts on the return from a pause, when paused is false. A page that is not in front can leave
// early, because PrepareStage asks the same question on its next entry.
void UIGaragePage::OnAppPause(bool paused) {
  // Only the page in front asks.
  if (paused || !uiManager || uiManager->ActivePage() != GetNode()->Get<UIPage>()) return;
  if (TorvaneGameplay* run = gameplay.Get(); run && run->checkForDailyBonusAfterPause) pages::ShowDailyBonusPopup();
}

void UIGaragePage::InitializeButtonsBarStatus() {
  if (engine::Node* bar = ButtonsBar()) bar->Send(engine::Name("OnReset"));
  if (engine::Node* sale = purchaseCar.Get()) {
    pages::SetActive(sale, "PurchaseButton", false);
    pages::SetActive(sale, "PurchaseButton", true);
  }
}

void UIGaragePage::DeactivateWebArrows() {
  pages::SetActive(GetNode(), "InvisibleButtonRightWeb", false);
  pages::SetActive(GetNode(), "InvisibleButtonLeftWeb", false);
}

// A refresh that arrives while the page is hidden can be ignored, because ShowChosenSet fills the
// car info on the next entry.
void UIGaragePage::OnRefreshRentedCars() {
  if (GetNode()->ActiveInHierarchy()) FillCarInfo(false);
}

void UIGaragePage::Signal_OnTrucksPageRelease(UIButton*) {
  if (Resolve()) uiManager->GoToPage(kTrucksPage);
}

void UIGaragePage::Signal_OnFBLoginRelease(UIButton*) {
  const TorvaneFacebookManager* social = TorvaneFacebookManager::Instance();
  if (!social || social->IsLoggedIn()) return;
  if (UIRoot* root = UIRoot::Instance()) root->ShowLoadingPopup();
  // The login may finish after the page is gone, so the callback holds a reference it can check
  // instead of a bare this. It ignores the result: the loading popup closes on success and failure
  // alike.
  engine::Ref<UIGaragePage> self(this);
  social::LogInAndHandOff([self](bool) {
    if (UIGaragePage* page = self.Get()) page->HideLoadingPopup();
  });
}

// The stack is checked first, so a message that comes with no loading popup open does nothing.
void UIGaragePage::HideLoadingPopup() {
  if (uiManager && uiManager->IsPopupInStack(kLoadingPopup)) uiManager->RemovePopupFromStack(kLoadingPopup);
}

// ---- each frame ----

void UIGaragePage::OnFrame() {
  if (!uiManager) return;
  UpdateMissionPanel();
  UpdateCarScales();
  UpdateScroller();
  // Below zero means the timer has run out, and it stops at the first negative value: with 0.02
  // left and frames of 0.015 it goes to 0.005, then -0.01, and stays there.
  if (invisibleButtonsTimer >= 0) {
    float dt = Time().Delta();
    if (TimeManager* time = TimeManager::Instance(); time && time->MasterSource())
      dt = time->MasterSource()->DeltaTime();
    invisibleButtonsTimer -= dt;
  }
}

// Hides the panel and starts the wait from now, so a call during a wait starts it over.
// UpdateMissionPanel does the opening.
void UIGaragePage::OpenMissionPanelDelayed() {
  if (engine::Node* panel = missionPanelObject.Get()) panel->SetActive(false);
  openMission = true;
  openMissionStart = static_cast<float>(Time().Time());
  // Has to pick the clock the way UpdateMissionPanel does, since the two times are subtracted;
  // times from different clocks would give a meaningless wait.
  if (TimeManager* time = TimeManager::Instance(); time && time->MasterSource()) {
    openMissionStart = time->MasterSource()->TotalTime();
  }
}

void UIGaragePage::UpdateMissionPanel() {
  if (!openMission) return;
  float now = static_cast<float>(Time().Time());
  if (TimeManager* time = TimeManager::Instance(); time && time->MasterSource())
    now = time->MasterSource()->TotalTime();
  // The wait has to be exceeded, not just reached: from a start of 10, nothing happens until the
  // clock is past 10 + kWaitTime.
  if (now - openMissionStart <= kWaitTime) return;
  // An open popup costs a whole new wait, but it is noticed only when a wait runs out. After the
  // last popup closes, the panel therefore follows within about one kWaitTime, not after a fixed
  // delay.
  if (uiManager->PopupsInStack() > 0) {
    OpenMissionPanelDelayed();
    return;
  }
  // One opening per request: later frames leave at the first check until OpenMissionPanelDelayed
  // is called again.
  openMission = false;
  if (engine::Node* panel = missionPanelObject.Get()) panel->SetActive(true);
  UINewMissionsPanel* panel = missionPanel.Get();
  // Looked up on the first opening and kept in missionPanel; while that is null, each opening
  // tries again.
  if (!panel) {
    if (engine::Node* object = missionPanelObject.Get()) panel = object->GetInChildren<UINewMissionsPanel>(true);
    missionPanel = panel;
  }
  // Without the missions service the panel still opens, but its content is not updated.
  if (TorvaneSingleRunMissions* missions = TorvaneSingleRunMissions::Instance(); panel && missions) {
    panel->UpdatePanel(missions->CurrentTierMission());
  }
}
