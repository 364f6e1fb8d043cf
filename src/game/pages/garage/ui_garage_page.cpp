#include "game/pages/garage/ui_garage_page.h"

#include "engine/animation/animation.h"
#include "engine/base/log.h"
#include "engine/base/text_case.h"
#include "engine/physics/physics_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/audio/torvane_sounds.h"
#include "game/config/economy/torvane_economy.h"
#include "game/config/fuel/torvane_fuel_manager.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/core/finite_state_machine.h"
#include "game/core/prefs/encrypted_player_prefs.h"
#include "game/core/time_manager.h"
#include "game/core/time_source.h"
#include "game/hud/ingame/ui_ingame_page.h"
#include "game/hud/ranks/ui_reach_rank_popup.h"
#include "game/hud/reward/ui_new_missions_panel.h"
#include "game/online/pl_social_api_manager.h"
#include "game/online/torvane_pl_social_api_data.h"
#include "game/pages/common/page_services.h"
#include "game/pages/common/run_start.h"
#include "game/pages/popups/ui_buy_feedback_popup.h"
#include "game/progression/achievements/torvane_achievements.h"
#include "game/progression/missions/torvane_single_run_missions.h"
#include "game/run/environment/torvane_environment.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/player/player_body_parts.h"
#include "game/run/player/player_game_data.h"
#include "game/run/player/player_kinematics.h"
#include "game/run/scoring/ui_shared_data.h"
#include "game/run/tutorial/torvane_tutorial_manager.h"
#include "game/services/admob_control.h"
#include "game/social/social_popup_steps.h"
#include "game/social/torvane_facebook_manager.h"
#include "game/social/torvane_fb_login_popup_manager.h"
#include "game/track/camera/follow_character.h"
#include "game/traffic/enemies/torvane_enemies_manager.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/input/ui_toggle_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/scroller/ui_scroller.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/shell/ui_root.h"
#include "game/ui/text/ui_text_field.h"

#include <algorithm>
#include <cmath>

TORVANE_REGISTER(UIGaragePage);

namespace {

using CarId = torvane::CarId;
using CurrencyType = torvane::CurrencyType;

constexpr std::array<std::string_view, 4> kTitles{"europeanCarsTitle", "orientalCarsTitle", "americanCarsTitle",
                                                  "muscleCarsTitle"};
constexpr std::array<std::string_view, 4> kStatKeys{"acceleration", "max_speed", "resistance", "turbo_speed"};
constexpr std::array<std::string_view, 4> kStatCostKeys{"acceleration", "maxSpeed", "resistance", "turboSpeed"};
/// The first car id of each set, in set order; the five cars of a set follow it.
constexpr std::array<int, 4> kFirstCarId{3, 13, 8, 18};

int Shop(CurrencyType currency) { return currency == CurrencyType::SecondCurrency ? 1 : 0; }

void ShowIcons(engine::Node* button, CurrencyType currency) {
  pages::SetActive(button, "coin", currency == CurrencyType::FirstCurrency);
  pages::SetActive(button, "diamond", currency == CurrencyType::SecondCurrency);
}

int StatOf(const PlayerData& data, int index) { return data.GetStatAmountByIndex(index); }

int& StatRef(PlayerData& data, int index) {
  switch (index) {
    case 1: return data.maxSpeed;
    case 2: return data.resistance;
    case 3: return data.turboSpeed;
    default: return data.acceleration;
  }
}

std::pair<int, int> StatRange(const PlayerGameData* game, int index) {
  if (!game) return {0, 10};
  switch (index) {
    case 1: return {game->minMaxSpeed, game->maxMaxSpeed};
    case 2: return {game->minResistance, game->maxResistance};
    case 3: return {game->minTurboSpeed, game->maxTurboSpeed};
    default: return {game->minAcceleration, game->maxAcceleration};
  }
}

}  // namespace

const engine::Vec3 UIGaragePage::kGarageCamPos{0.076f, 7.7f, -36.13f};
const engine::Vec3 UIGaragePage::kGarageCamEuler{32.63f, 0, 0};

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

int UIGaragePage::SelectedCarIndex() const {
  const int set = std::clamp(currentSetIndex, 0, kSetCount - 1);
  return std::clamp(categorySelectedCar[static_cast<size_t>(set)], 0, kCarsPerSet - 1);
}

void UIGaragePage::OnCreate() {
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
      infoBars[static_cast<size_t>(i)] = stats->FindChild("CarInfoItem" + std::to_string(i + 1));
    }
  }
  pages::SetActive(GetNode(), "LeftCenterAnchor/InfoPanel/ParkingLotLockedWeb", false);
  if (engine::Node* xp = parkingLotLockedXP.Get()) xp->SetActive(false);
  pages::SetActive(GetNode(), "InvisibleButtonRightWeb", false);
  pages::SetActive(GetNode(), "InvisibleButtonLeftWeb", false);
  engine::World& world = GetWorld();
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

void UIGaragePage::ClearSteppers() {
  for (const engine::Ref<engine::Node>& effect : elementsEffects) {
    if (engine::Node* node = effect.Get()) node->GetWorld().Destroy(node);
  }
  elementsEffects.clear();
  oldCarId = CarId::None;
}

void UIGaragePage::CheckForLastCarUnlockedTracking(const std::vector<CarId>&) {}

// ---- entering and leaving ----

engine::Node* UIGaragePage::ButtonsBar() const {
  UIManager* ui = UIManager::Instance();
  return ui ? ui->GetNode()->FindChild("UI/ButtonsBar") : nullptr;
}

void UIGaragePage::Signal_OnEnter(UIPage*) {
  if (lastWonCarId != CarId::None) {
    CheckForLastCarUnlockedTracking({});
    lastWonCarId = CarId::None;
  }
  if (backupSliderPosition != engine::Vec3(0, 0, 0)) {
    if (UIScroller* europe = Cars_EU_Scroller.Get()) europe->GetNode()->SetLocalPosition(backupSliderPosition);
  }
  pages::ActivateBackground(true);
  if (!initialized) Initialize();
  if (TorvaneGameplay* run = gameplay.Get(); run && run->checkForDailyBonusAfterPause) pages::ShowDailyBonusPopup();
  pages::ShowOffgameBG(true);
  if (const UIRoot* root = UIRoot::Instance()) {
    for (engine::Node* light : {root->GameLight(), root->GarageLight()}) {
      if (light) light->SetActive(false);
    }
  }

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
  if (tutorial && tutorial->TutorialActive() && backupCurrentSetIndex >= 0) {
    currentSetIndex = backupCurrentSetIndex;
    categorySelectedCar[0] = backupCategorySelectedCar;
    backupCurrentSetIndex = -1;
  }
  if (engine::Node* camera = cameraObject.Get()) {
    if (auto* machine = camera->Get<FiniteStateMachine>()) machine->SetEnabled(false);
    camera->SetPosition(kGarageCamPos);
    camera->SetRotation(engine::FromEuler(kGarageCamEuler));
    if (engine::Camera* own = camera->Get<engine::Camera>()) {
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
    env->currentEnvironment = TorvaneGameplay::EnvironmentFromIdx(currentSetIndex);
  }
  SetTitle();
  FillCarInfo(false);
  UIManager* ui = UIManager::Instance();
  TorvaneFuelManager* fuel = TorvaneFuelManager::Instance();
  if (TorvaneFBLoginPopupManager* pacing = TorvaneFBLoginPopupManager::Instance()) {
    if ((!ui || ui->FrontPopup() == nullptr) && fuel && fuel->Fuel() >= 1) pacing->CheckFBPopupCanShow(true);
    pacing->justEnteredInGarage = false;
  }
  const bool noPopup = !ui || ui->FrontPopup() == nullptr;
  if (showParkingLotUnlockedPopup && noPopup) ShowTierUnlockedPopup();
  if (showCarUnlockedPopup && (!ui || ui->FrontPopup() == nullptr)) ShowCarUnlockedPopup();
  if ((!ui || ui->FrontPopup() == nullptr) && fuel && fuel->Fuel() >= 1) CheckForAdvicePopup();
  EaseToSelected();
  if (engine::Node* bar = ButtonsBar()) bar->Send(engine::Name("UpdateBarStatus"));
  OpenMissionPanelDelayed();
}

void UIGaragePage::OnDisable() {
  // Leaving the page stops the padlock routine before it charged: nothing is paid, and the next entry's refresh
  // gives the price buttons and the padlock back.
  lockAnimPlaying = false;
}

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

void UIGaragePage::OnAppPause(bool paused) {
  const UIManager* ui = UIManager::Instance();
  // Only the page in front asks.
  if (paused || !ui || ui->ActivePage() != GetNode()->Get<UIPage>()) return;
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

void UIGaragePage::OnRefreshRentedCars() {
  if (GetNode()->ActiveInHierarchy()) FillCarInfo(false);
}

void UIGaragePage::Signal_OnTrucksPageRelease(UIButton*) {
  if (UIManager* ui = UIManager::Instance()) ui->GoToPage(kTrucksPage);
}

void UIGaragePage::Signal_OnFBLoginRelease(UIButton*) {
  const TorvaneFacebookManager* social = TorvaneFacebookManager::Instance();
  if (!social || social->IsLoggedIn()) return;
  if (UIRoot* root = UIRoot::Instance()) root->ShowLoadingPopup();
  engine::Ref<UIGaragePage> self(this);
  social::LogInAndHandOff([self](bool) {
    if (UIGaragePage* page = self.Get()) page->HideLoadingPopup();
  });
}

void UIGaragePage::HideLoadingPopup() {
  if (UIManager* ui = UIManager::Instance(); ui && ui->IsPopupInStack(kLoadingPopup)) {
    ui->RemovePopupFromStack(kLoadingPopup);
  }
}

// ---- sets and cars ----

void UIGaragePage::SetTitle() {
  if (UITextField* title = titleField.Get()) {
    std::string text = garageTitles[static_cast<size_t>(std::clamp(currentSetIndex, 0, kSetCount - 1))];
    text = engine::UpperCase(text);
    title->text = text;
    title->ApplyParameters();
  }
}

void UIGaragePage::SetupParkingLot() {
  const int set = std::clamp(currentSetIndex, 0, kSetCount - 1);
  if (UIRoot* root = UIRoot::Instance()) {
    if (UISharedData* shared = root->GetNode()->Get<UISharedData>()) shared->OnNewGarageLocationChosen(set);
  }
  for (int i = 0; i < kSetCount; ++i) {
    if (UIScroller* scroller = ScrollerOf(i)) {
      scroller->maxSpeed = 20;
      scroller->GetNode()->SetActive(i == set);
    }
  }
}

void UIGaragePage::ActivatePlayer(engine::Node* car, bool on) {
  if (!car) return;
  car->SetTag(engine::Name(on ? "Player" : "Untagged"));
  for (const auto& component : car->Components()) {
    const std::string_view name = component->Type().TypeName();
    if (name == "BoxCollider" || name == "PlayerInputs" || name == "NeverendingPlayer" || name == "PlayerSounds" ||
        name == "PlayerDraft") {
      component->SetEnabled(on);
    }
  }
  // A shown car's shadow stays under it rather than following a road.
  if (engine::Node* shadow = car->FindChild("PlayerCar/veh_shadow")) {
    if (auto* own = shadow->Get<PlayerShadow>()) {
      own->SetEnabled(on);
      engine::Vec3 position = shadow->LocalPosition();
      position.y = own->shadowVerticalOffset;
      shadow->SetLocalPosition(position);
    }
  }
}

void UIGaragePage::ShowCars() {
  for (const auto& car : CarsOf(currentSetIndex)) ActivatePlayer(car.Get(), false);
}

void UIGaragePage::ShowSet(int set, bool setTitle) {
  currentSetIndex = std::clamp(set, 0, kSetCount - 1);
  if (setTitle) SetTitle();
  SetupParkingLot();
  pages::SetupBackground(currentSetIndex);
  ShowCars();
  FillCarInfo(false);
  EaseToSelected();
}

void UIGaragePage::OnLocationReleased(int location) {
  const int set = location - 1;
  if (set < 0 || set >= kSetCount || IsComingSoonActive(set)) return;
  if (set != currentSetIndex) {
    if (TorvaneInterfaceSounds* sounds = interfaceSounds.Get()) sounds->ChangeLocation();
  }
  ShowSet(set, true);
  SaveSelection();
}

void UIGaragePage::OnLeftArrowReleased() {
  if (UIManager* ui = UIManager::Instance(); ui && ui->ActivePageName() != kGaragePage) return;
  ShowSet(currentSetIndex <= 0 ? kSetCount - 1 : currentSetIndex - 1, true);
}

void UIGaragePage::OnRightArrowReleased() {
  if (UIManager* ui = UIManager::Instance(); ui && ui->ActivePageName() != kGaragePage) return;
  ShowSet(currentSetIndex >= kSetCount - 1 ? 0 : currentSetIndex + 1, true);
}

void UIGaragePage::EaseToSelected() {
  if (UIScroller* scroller = ScrollerOf(currentSetIndex)) scroller->easeToSnapX(-SelectedCarIndex());
}

void UIGaragePage::SaveSelection() {
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  profile->SetSelectedGarageCars(categorySelectedCar);
  profile->SaveGarageSelection(std::max(currentSetIndex, 0), categorySelectedCar);
}

void UIGaragePage::SelectCar(int index) {
  if (index < 0) index = 4;
  if (index > 4) index = 0;
  categorySelectedCar[static_cast<size_t>(std::clamp(currentSetIndex, 0, kSetCount - 1))] = index;
  FillCarInfo(true);
  SaveSelection();
}

void UIGaragePage::MoveCar(int delta, bool wrap) {
  int index = SelectedCarIndex() + delta;
  if (wrap) {
    index = (index + kCarsPerSet) % kCarsPerSet;
  } else if (index < 0 || index >= kCarsPerSet) {
    return;
  }
  categorySelectedCar[static_cast<size_t>(std::clamp(currentSetIndex, 0, kSetCount - 1))] = index;
  FillCarInfo(false);
  SaveSelection();
}

void UIGaragePage::OnMoveSelectedCarLeft() {
  MoveCar(-1, true);
  EaseToSelected();
}

void UIGaragePage::OnMoveSelectedCarRight() {
  MoveCar(1, true);
  EaseToSelected();
}

void UIGaragePage::Signal_OnInvisibleButtonLeftRelease(UIButton*) {
  UIScroller* scroller = ScrollerOf(currentSetIndex);
  if (!scroller || std::abs(scroller->OffsetVelocity().x) >= 2.5f || invisibleButtonsTimer >= 0) return;
  if (SelectedCarIndex() <= 0) return;
  invisibleButtonsTimer = 0.3f;
  MoveCar(-1, false);
  EaseToSelected();
}

void UIGaragePage::Signal_OnInvisibleButtonRightRelease(UIButton*) {
  UIScroller* scroller = ScrollerOf(currentSetIndex);
  if (!scroller || std::abs(scroller->OffsetVelocity().x) >= 2.5f || invisibleButtonsTimer >= 0) return;
  if (SelectedCarIndex() > 3) return;
  invisibleButtonsTimer = 0.3f;
  MoveCar(1, false);
  EaseToSelected();
}

void UIGaragePage::SwapCarFromKeyboard(int direction) {
  if (direction <= 0) {
    Signal_OnInvisibleButtonLeftRelease(nullptr);
  } else {
    Signal_OnInvisibleButtonRightRelease(nullptr);
  }
}

void UIGaragePage::Signal_OnCarSelectedChange(UIButton* button) {
  if (!button) return;
  pages::Click();
  const std::string& name = button->GetNode()->GetName();
  if (name.empty() || name.back() < '1' || name.back() > '5') return;
  categorySelectedCar[static_cast<size_t>(std::clamp(currentSetIndex, 0, kSetCount - 1))] = name.back() - '1';
  FillCarInfo(false);
  SaveSelection();
}

// ---- each frame ----

void UIGaragePage::OnFrame() {
  UpdateMissionPanel();
  UpdateCarScales();
  UpdateScroller();
  if (invisibleButtonsTimer >= 0) {
    float dt = Time().Delta();
    if (TimeManager* time = TimeManager::Instance(); time && time->MasterSource())
      dt = time->MasterSource()->DeltaTime();
    invisibleButtonsTimer -= dt;
  }
}

void UIGaragePage::OpenMissionPanelDelayed() {
  if (engine::Node* panel = missionPanelObject.Get()) panel->SetActive(false);
  openMission = true;
  openMissionStart = static_cast<float>(Time().Time());
  if (TimeManager* time = TimeManager::Instance(); time && time->MasterSource()) {
    openMissionStart = time->MasterSource()->TotalTime();
  }
}

void UIGaragePage::UpdateMissionPanel() {
  if (!openMission) return;
  float now = static_cast<float>(Time().Time());
  if (TimeManager* time = TimeManager::Instance(); time && time->MasterSource())
    now = time->MasterSource()->TotalTime();
  if (now - openMissionStart <= kWaitTime) return;
  if (UIManager* ui = UIManager::Instance(); ui && ui->PopupsInStack() > 0) {
    OpenMissionPanelDelayed();
    return;
  }
  openMission = false;
  if (engine::Node* panel = missionPanelObject.Get()) panel->SetActive(true);
  UINewMissionsPanel* panel = missionPanel.Get();
  if (!panel) {
    if (engine::Node* object = missionPanelObject.Get()) panel = object->GetInChildren<UINewMissionsPanel>(true);
    missionPanel = panel;
  }
  if (TorvaneSingleRunMissions* missions = TorvaneSingleRunMissions::Instance(); panel && missions) {
    panel->UpdatePanel(missions->CurrentTierMission());
  }
}

void UIGaragePage::UpdateCarScales() {
  TorvaneGameplay* run = gameplay.Get();
  engine::Camera* camera = run ? run->MainCamera() : nullptr;
  if (!camera) {
    if (engine::Node* object = cameraObject.Get()) camera = object->Get<engine::Camera>();
  }
  if (!camera) return;
  for (const auto& each : CarsOf(currentSetIndex)) {
    engine::Node* car = each.Get();
    if (!car) continue;
    const float viewportX = camera->WorldToViewportPoint(car->Position()).x;
    const float scale =
        std::max(kMinScale, std::clamp(kMaxScale - 1.2f * std::abs(viewportX - kScrollerOffset), 0.0f, 1.0f));
    car->SetLocalScale(engine::Vec3(scale));
    if (engine::Node* parent = car->Parent()) {
      if (engine::Node* mirrored = parent->FindChild("Mirrored"))
        mirrored->SetLocalScale(engine::Vec3(1, -0.8f, 1) * scale);
    }
  }
}

void UIGaragePage::UpdateScroller() {
  if (TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance();
      transitions && transitions->isInTransition) {
    return;
  }
  UIScroller* scroller = ScrollerOf(currentSetIndex);
  if (!scroller) return;
  UIManager* ui = UIManager::Instance();
  if (ui && ui->FrontPopup()) scroller->IsDragging(false);
  const int s = std::abs(scroller->snapX());
  const float w = scroller->snapSpace().x;
  if (scroller->IsDragging()) {
    if (!dragging) currentSnapX = static_cast<float>(s) * w;
    dragging = true;
    const float difference = scroller->Offset().x + static_cast<float>(s) * w;
    if (std::abs(difference) > 0.001f * w) nextSnapIndex = difference > 0 ? 1 : -1;
  } else {
    dragging = false;
    if (nextSnapIndex >= kNoSnap + 1 && currentSnapX == static_cast<float>(oldScrollIndex) * w) {
      const int index = std::clamp(SelectedCarIndex() - nextSnapIndex, 0, kCarsPerSet - 1);
      if (index != SelectedCarIndex()) {
        categorySelectedCar[static_cast<size_t>(std::clamp(currentSetIndex, 0, kSetCount - 1))] = index;
        FillCarInfo(true);
        SaveSelection();
      }
      scroller->easeToSnapX(-index);
    }
    nextSnapIndex = kNoSnap;
    currentSnapX = kNoSnap;
  }
  if (s != oldScrollIndex) {
    SelectCar(s);
    oldScrollIndex = s;
  }
}

// ---- the car display ----

UIGaragePage::CarId UIGaragePage::CarIdOf(int set, int index) const {
  const auto& cars = const_cast<UIGaragePage*>(this)->CarsOf(set);
  if (index >= 0 && index < static_cast<int>(cars.size())) {
    if (engine::Node* car = cars[static_cast<size_t>(index)].Get()) {
      if (const PlayerKinematics* kinematics = car->Get<PlayerKinematics>()) return kinematics->carId;
    }
  }
  return static_cast<CarId>(kFirstCarId[static_cast<size_t>(std::clamp(set, 0, kSetCount - 1))] + index);
}

PlayerData* UIGaragePage::SelectedRecord() {
  return PlayerPersistentData::Instance()->GetPlayerData(CarIdOf(currentSetIndex, SelectedCarIndex()));
}

const PlayerGameData* UIGaragePage::SelectedGameData() const {
  const auto& cars = CurrentCarsList();
  const int index = SelectedCarIndex();
  if (index >= static_cast<int>(cars.size())) return nullptr;
  engine::Node* car = cars[static_cast<size_t>(index)].Get();
  return car ? car->GetInChildren<PlayerGameData>(true) : nullptr;
}

bool UIGaragePage::SetUnavailable() const {
  return IsComingSoonActive(currentSetIndex) ||
         PlayerPersistentData::Instance()->IsParkingLotLocked(std::max(currentSetIndex, 0));
}

void UIGaragePage::FillCarInfo(bool carChanged) {
  if (!initialized) return;
  if (carChanged) {
    if (TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance();
        transitions && transitions->isInTransition) {
      return;
    }
    ClearSteppers();
  }
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  for (int i = 0; i < kCarsPerSet; ++i) {
    if (PlayerData* record = profile->GetPlayerData(CarIdOf(currentSetIndex, i))) record->UpdateStatus();
  }
  SetupParkingLot();
  const auto& cars = CurrentCarsList();
  const int index = SelectedCarIndex();
  selectedCar = index < static_cast<int>(cars.size()) ? cars[static_cast<size_t>(index)] : engine::Ref<engine::Node>();
  PlayerData* record = SelectedRecord();
  const PlayerGameData* game = SelectedGameData();
  if (engine::Node* stats = carStatsGroup.Get()) {
    pages::SetText(stats, "tfCarName", game ? pages::Text(game->carName) : std::string());
  }
  if (record) FillSalePanels(*record);
  pages::UpdateCurrenciesItem();
  if (engine::Node* stats = carStatsGroup.Get()) {
    stats->SetActive(false);
    stats->SetActive(true);
  }
  FillLockView();
  FillLocationButtons();
  if (UIButton* play = playButton.Get()) {
    // In a set that is locked or only announced Play does nothing but click: show it as such.
    const bool unavailable = SetUnavailable();
    play->State(unavailable ? UIButton::StateType::Disabled : UIButton::StateType::Normal);
    pages::SetActive(play->GetNode(), "Arrow_enable", play->State() != UIButton::StateType::Disabled);
    pages::SetActive(play->GetNode(), "Arrow_disable", play->State() == UIButton::StateType::Disabled);
  }
  // A closed lot sells no car, so it says nothing of buying one.
  if (SetUnavailable()) {
    if (UITextField* unlock = unlockCarText.Get()) unlock->GetNode()->SetActive(false);
    if (UITextField* buy = buyCarText.Get()) buy->GetNode()->SetActive(false);
  }
  if (record && !SetUnavailable()) {
    const bool levelLocked = record->locked && !record->owned;
    if (UITextField* unlock = unlockCarText.Get()) {
      unlock->GetNode()->SetActive(levelLocked);
      if (levelLocked) {
        const std::string level = std::to_string(record->unlockAtLevel);
        // A car sold for coins waits for its level; only a diamond price can be paid before it, and the sentence
        // that offers the diamond price would misname a coin price. Its numbers are plain decimals.
        const std::string cost = std::to_string(record->cost);
        unlock->text = record->currency == CurrencyType::FirstCurrency
                           ? pages::Text("unlock_tier_prefix") + " " + level + " " + pages::Text("and_buy_it_for") +
                                 " " + cost + " " + pages::Text("coins")
                           : pages::Text("buy_for") + " " + cost + " " + pages::Text("diamonds") + " " +
                                 pages::Text("or") + " " + pages::Text("unlock_specials_prefix") + " " + level + " " +
                                 pages::Text("buy_with_coins_postfix");
        unlock->ApplyParameters();
      }
    }
    if (UITextField* buy = buyCarText.Get()) {
      buy->GetNode()->SetActive(!record->locked && !record->owned);
      if (!record->locked && !record->owned) {
        buy->text = pages::Text("buy_car");
        buy->ApplyParameters();
      }
    }
  }
}

void UIGaragePage::ActivatePanel(std::string_view name, bool active) {
  if (name == "LockedPanel") {
    if (engine::Node* panel = lockedPanel.Get()) panel->SetActive(active);
    if (engine::Node* unlock = LockAnimationUnlock.Get()) unlock->SetActive(false);
    if (active) {
      if (engine::Node* bump = LockAnimationBump.Get()) {
        bump->SetActive(false);
        bump->SetActive(true);
      }
      if (engine::Node* star = StarObject.Get()) star->SetActive(true);
      if (engine::Node* locked = purchaseCarLocked.Get()) {
        pages::SetActive(locked, "PurchaseButton", true);
        pages::SetActive(locked, "tfBuyLabel", true);
      }
    }
  } else if (name == "PurchasePanel") {
    if (engine::Node* sale = purchaseCar.Get()) {
      sale->SetActive(active);
      if (sale->LocalPosition().x > 5) sale->SetLocalPosition({1.3f, sale->LocalPosition().y, sale->LocalPosition().z});
    }
  } else if (name == "InfoPanel") {
    for (int i = 0; i < static_cast<int>(comingSoonObjects.size()); ++i) {
      if (engine::Node* object = comingSoonObjects[static_cast<size_t>(i)].Get())
        object->SetActive(IsComingSoonActive(i));
    }
    engine::Node* lockPanel = parkingLotLocked.Get();
    const int set = std::max(currentSetIndex, 0);
    const float threshold = set < static_cast<int>(playerLevelToUnlockTiers.size())
                                ? playerLevelToUnlockTiers[static_cast<size_t>(set)]
                                : 0.0f;
    if (IsComingSoonActive(set)) {
      lockPanel = comingSoonPanel.Get();
    } else if (threshold > static_cast<float>(PlayerPersistentData::Instance()->Level())) {
      lockPanel = parkingLotLockedXP.Get();
    }
    if (lockPanel) lockPanel->SetActive(!active);
    if (engine::Node* stats = carStatsGroup.Get()) stats->SetActive(active);
    for (const auto& row : infoBars) {
      engine::Node* button = pages::Find(row.Get(), "GreenButtonSquare");
      UIButton* upgrade = button ? button->Get<UIButton>() : nullptr;
      if (upgrade && upgrade->State() == UIButton::StateType::Normal && !active) {
        upgrade->State(UIButton::StateType::Disabled);
      }
    }
  }
}

void UIGaragePage::FillSalePanels(const PlayerData& data) {
  if (engine::Node* sale = purchaseCar.Get()) sale->SetActive(false);
  if (engine::Node* locked = purchaseCarLocked.Get()) locked->SetActive(false);
  if (engine::Node* unlocked = purchaseCarUnlocked.Get()) unlocked->SetActive(false);
  ActivatePanel("PurchasePanel", !data.owned && !data.locked && data.cost >= 0);
  if (engine::Node* sale = purchaseCar.Get()) {
    pages::SetText(sale, "PurchaseButton/tfTextfield", pages::FormatNumber(data.cost));
    ShowIcons(pages::Find(sale, "PurchaseButton"), data.currency);
  }
  pages::SetActive(GetNode(), "AnchorCenter/CarRentTimer", false);
  ActivatePanel("InfoPanel", true);
  const PlayerGameData* game = SelectedGameData();
  const bool levelLocked = !data.owned && data.unlockAtLevel > PlayerPersistentData::Instance()->Level();
  const TorvaneEconomy* economy = TorvaneEconomy::Instance();
  for (int i = 0; i < 4; ++i) {
    engine::Node* row = infoBars[static_cast<size_t>(i)].Get();
    if (!row) continue;
    const auto [minValue, maxValue] = StatRange(game, i);
    const int cost = economy ? economy->GetCarUpgradeCost(data, kStatCostKeys[static_cast<size_t>(i)]) : 0;
    FillInfoBar(row, StatOf(data, i), minValue, maxValue, data.owned, levelLocked, cost);
    pages::SetText(row, "tfDescription", pages::Text(kStatKeys[static_cast<size_t>(i)]));
  }
  ActivatePanel("LockedPanel", false);
  if (SelectedCarIndex() != 2) return;
  if (data.locked) {
    ActivatePanel("LockedPanel", true);
    ActivatePanel("PurchasePanel", true);
    if (engine::Node* sale = purchaseCar.Get()) sale->SetActive(false);
    if (engine::Node* locked = purchaseCarLocked.Get()) {
      pages::SetText(locked, "PurchaseButton/tfTextfield", pages::FormatNumber(data.cost));
      ShowIcons(pages::Find(locked, "PurchaseButton"), data.currency);
      pages::SetText(locked, "Star/tfLevelValue", std::to_string(data.unlockAtLevel));
      // A second price of -1 is not offered.
      pages::SetActive(locked, "PurchaseButtonCoins", data.alternativeCost >= 0);
      pages::SetText(locked, "PurchaseButtonCoins/tfTextfield", pages::FormatNumber(data.alternativeCost));
      locked->SetActive(true);
    }
  } else if (data.canBeBought && !data.owned && data.alternativeCost >= 0) {
    if (engine::Node* sale = purchaseCar.Get()) sale->SetActive(false);
    if (engine::Node* unlocked = purchaseCarUnlocked.Get()) {
      pages::SetText(unlocked, "PurchaseButton/tfTextfield", pages::FormatNumber(data.alternativeCost));
      ShowIcons(pages::Find(unlocked, "PurchaseButton"), data.alternativeCurrency);
      pages::SetText(unlocked, "PurchaseButton2/tfTextfield", pages::FormatNumber(data.cost));
      ShowIcons(pages::Find(unlocked, "PurchaseButton2"), data.currency);
      unlocked->SetActive(true);
    }
  }
}

void UIGaragePage::FillInfoBar(engine::Node* row, int value, int minValue, int maxValue, bool carOwned,
                               bool carLockedByLevel, int upgradeCost) {
  const CarId shown = CarIdOf(currentSetIndex, SelectedCarIndex());
  if (oldCarId != CarId::None && oldCarId != shown) {
    for (const auto& effect : elementsEffects) {
      if (engine::Node* node = effect.Get()) GetWorld().Destroy(node);
    }
    elementsEffects.clear();
  }
  oldCarId = shown;
  pages::SetText(row, "tfMaxed", pages::Text("maxed"));
  engine::Node* buttonNode = row->FindChild("GreenButtonSquare");
  if (buttonNode) buttonNode->SetActive(true);
  pages::SetActive(row, "tfMaxed", false);
  int elements = 0;
  if (engine::Node* bar = row->FindChild("Bar")) {
    while (bar->FindChild("barElement" + std::to_string(elements + 1))) ++elements;
    for (int j = 1; j <= elements; ++j) {
      engine::Node* element = bar->FindChild("barElement" + std::to_string(j));
      const bool used = j <= maxValue;
      const bool full = j <= minValue || (j <= maxValue && j <= value);
      // Beyond the car's range a cell is dark; within it, a cell still to buy is lit but hollow.
      pages::SetActive(element, "locked", !used);
      pages::SetActive(element, "empty", used && !full);
      pages::SetActive(element, "full", used && full);
    }
  }
  if (!buttonNode) return;
  pages::SetText(buttonNode, "tfPrice", pages::FormatNumber(upgradeCost));
  UIButton* button = buttonNode->Get<UIButton>();
  const bool enabled = !carLockedByLevel && carOwned && value < maxValue && value < elements;
  if (button) button->State(enabled ? UIButton::StateType::Normal : UIButton::StateType::Disabled);
  buttonNode->Send(engine::Name(enabled ? "UIButtonTextColor_OnEnable" : "UIButtonTextColor_OnDisable"),
                   engine::ArgOf(button));
  if (value >= maxValue) {
    buttonNode->SetActive(false);
    pages::SetActive(row, "tfMaxed", true);
  }
}

void UIGaragePage::FillLockView() {
  if (engine::Node* panel = comingSoonPanel.Get()) panel->SetActive(false);
  if (engine::Node* panel = parkingLotLocked.Get()) panel->SetActive(false);
  if (engine::Node* panel = parkingLotLockedXP.Get()) panel->SetActive(false);
  pages::SetActive(GetNode(), "LeftCenterAnchor/InfoPanel/ParkingLotLockedWeb", false);
  pages::ShowArrowsButtons(true);
  const int set = std::max(currentSetIndex, 0);
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  if (!profile->IsParkingLotLocked(set)) return;
  const float threshold =
      set < static_cast<int>(playerLevelToUnlockTiers.size()) ? playerLevelToUnlockTiers[static_cast<size_t>(set)] : 0;
  const float early = set < static_cast<int>(tiersBuyFor.size()) ? tiersBuyFor[static_cast<size_t>(set)] : 0;
  engine::Node* panel = nullptr;
  const bool levelLocked = threshold > static_cast<float>(profile->Level());
  if (IsComingSoonActive(set)) {
    panel = comingSoonPanel.Get();
  } else if (!levelLocked) {
    panel = parkingLotLocked.Get();
  } else {
    panel = parkingLotLockedXP.Get();
    pages::SetText(panel, "tfXPTitle", pages::Text("unlock_tier_prefix"));
    pages::SetText(panel, "tfXP", pages::ShortNumber(threshold));
    pages::SetText(panel, "tfXPText", pages::Text("unlock_tier_postfix"));
    pages::SetText(panel, "tfBuyFor", pages::Text("or_buy_for"));
    // An early price of 0 or less is not offered.
    pages::SetActive(panel, "BuyParkingLotButton", early > 0);
    pages::SetActive(panel, "tfBuyFor", early > 0);
    if (engine::Node* button = pages::Find(panel, "BuyParkingLotButton"); button && early > 0) {
      ShowIcons(button, CurrencyType::SecondCurrency);
      pages::SetText(button, "tfTextfield", pages::ShortNumber(early));
    }
  }
  if (panel) panel->SetActive(true);
  if (engine::Node* stats = carStatsGroup.Get()) stats->SetActive(false);
  if (set == 0) {
    pages::SetActive(parkingLotLocked.Get(), "BuyParkingLotButton", false);
  } else {
    pages::ShowArrowsButtons(false);
    if (panel == parkingLotLocked.Get() && panel) {
      engine::Node* button = pages::Find(panel, "BuyParkingLotButton");
      const int cost = profile->GetParkingLotCost(set);
      pages::SetActive(panel, "BuyParkingLotButton", cost > 0);
      if (button) {
        const TorvaneDataLoader* loader = TorvaneDataLoader::Instance();
        const auto& currencies = loader ? loader->GetTiersCurrencies() : std::vector<CurrencyType>{};
        ShowIcons(button, set < static_cast<int>(currencies.size()) ? currencies[static_cast<size_t>(set)]
                                                                    : CurrencyType::SecondCurrency);
        pages::SetText(button, "tfTextfield", pages::FormatNumber(cost));
      }
    }
  }
  ActivatePanel("LockedPanel", false);
  if (engine::Node* stats = carStatsGroup.Get()) stats->SetActive(false);
  if (engine::Node* sale = purchaseCar.Get()) sale->SetActive(false);
  if (engine::Node* unlocked = purchaseCarUnlocked.Get()) unlocked->SetActive(false);
}

void UIGaragePage::FillLocationButtons() {
  engine::Node* container = Find("AnchorCenter/Locations/locations_container");
  if (!container) return;
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  for (int i = 0; i < container->ChildCount() && i < kSetCount; ++i) {
    engine::Node* button = container->Child(i);
    const bool shown = i == currentSetIndex;
    button->SetLocalScale(engine::Vec3(shown ? 0.9f : 0.7f));
    std::vector<engine::SpriteRenderer*> sprites;
    button->GetAllInChildren(sprites, true);
    for (engine::SpriteRenderer* sprite : sprites) sprite->color = engine::Color(1, 1, 1, shown ? 1.0f : 0.5f);
    engine::Node* lock = button->FindChild("lockGroup");
    if (!lock) continue;
    const bool locked = profile->IsParkingLotLocked(i);
    lock->SetActive(locked);
    if (locked && i < static_cast<int>(playerLevelToUnlockTiers.size())) {
      pages::SetText(lock, "levelToUnlock", pages::ShortNumber(playerLevelToUnlockTiers[static_cast<size_t>(i)]));
    }
  }
}

// ---- purchases and upgrades ----

void UIGaragePage::SaveCarsAndProfile() {
  // The cars first: a save of the profile alone keeps the coins spent but not what they bought.
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  profile->SaveCars();
  profile->Save(true);
}

void UIGaragePage::Signal_OnStatButtonPressed(UIButton* button) {
  pages::Click();
  if (!button) return;
  int stat = -1;
  for (int i = 0; i < 4; ++i) {
    if (infoBars[static_cast<size_t>(i)].Get() == button->GetNode()->Parent()) stat = i;
  }
  PlayerData* record = SelectedRecord();
  if (stat < 0 || !record) return;
  // The button is the only guard the rules give; it is tested again here so that no tap buys past it.
  if (button->State() == UIButton::StateType::Disabled || !record->owned) return;
  const auto [minValue, maxValue] = StatRange(SelectedGameData(), stat);
  (void)minValue;
  if (StatOf(*record, stat) >= maxValue) return;
  const TorvaneEconomy* economy = TorvaneEconomy::Instance();
  const int price = economy ? economy->GetCarUpgradeCost(*record, kStatCostKeys[static_cast<size_t>(stat)]) : 0;
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  if (profile->CanAfford(CurrencyType::FirstCurrency, static_cast<float>(price))) {
    engine::Node* row = infoBars[static_cast<size_t>(stat)].Get();
    const std::string elementPath = "Bar/barElement" + std::to_string(StatOf(*record, stat) + 1);
    if (engine::Node* element = pages::Find(row, elementPath)) {
      if (TorvaneInterfaceSounds* sounds = interfaceSounds.Get()) sounds->PlayUnlockSound();
      if (engine::Node* effect = upgradeEffect.Get()) {
        engine::Node* copy = GetWorld().Clone(*effect, effect->Parent());
        if (copy) {
          copy->SetActive(true);
          copy->SetPosition(element->Position());
          elementsEffects.emplace_back(copy);
          GetWorld().Destroy(copy, 1.0f);
        }
      }
    }
    profile->BuyItem(CurrencyType::FirstCurrency, static_cast<float>(price), {});
    ++StatRef(*record, stat);
    const PlayerGameData* game = SelectedGameData();
    bool maxed = true;
    for (int i = 0; i < 4; ++i) maxed = maxed && StatOf(*record, i) >= StatRange(game, i).second;
    if (maxed) TorvaneAchievements::Notify(torvane::AchievementType::MAX_OUT_CAR, 1);
  } else {
    pages::ShowNotEnough(0);
  }
  SaveCarsAndProfile();
  FillCarInfo(false);
}

void UIGaragePage::Signal_OnBuyAllUpgradesReleased(UIButton*) {
  PlayerData* record = SelectedRecord();
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  if (!record || !record->owned) return;
  if (!profile->CanAfford(CurrencyType::FirstCurrency, static_cast<float>(allUpgradesCost))) {
    pages::ShowNotEnough(0);
    return;
  }
  profile->BuyItem(CurrencyType::FirstCurrency, static_cast<float>(allUpgradesCost), {});
  const PlayerGameData* game = SelectedGameData();
  for (int i = 0; i < 4; ++i) StatRef(*record, i) = StatRange(game, i).second;
  SaveCarsAndProfile();
  FillCarInfo(false);
}

void UIGaragePage::Signal_OnBuyCarButtonPressed(UIButton* button) {
  PlayerData* record = SelectedRecord();
  // Nothing is sold in a set that is locked or only announced.
  if (!record || record->owned || lockAnimPlaying || SetUnavailable()) return;
  const bool withAnimation = record->locked && StarObject && StarObject->ActiveInHierarchy();
  CurrencyType currency = record->currency;
  int price = record->cost;
  if (button && button->GetNode()->GetName().find("Coins") != std::string::npos) {
    currency = CurrencyType::FirstCurrency;
    price = record->alternativeCost;
  }
  if (price < 0) return;
  if (!PlayerPersistentData::Instance()->CanAfford(currency, static_cast<float>(price))) {
    pages::ShowNotEnoughReally(Shop(currency));
    return;
  }
  if (engine::Node* locked = purchaseCarLocked.Get()) pages::SetActive(locked, "PurchaseButton", false);
  if (button && button->GetNode()->Parent()) pages::SetActive(button->GetNode()->Parent(), "tfBuyLabel", false);
  if (engine::Node* star = StarObject.Get()) star->SetActive(false);
  if (withAnimation) {
    StartRoutine(LockAnimTask(currency, price, record->carId), "LockAnimTask");
  } else {
    UnlockCarInternal(currency, price, record->carId);
  }
}

void UIGaragePage::Signal_OnBuyAlternativeCarButtonPressed(UIButton*) {
  PlayerData* record = SelectedRecord();
  if (!record || record->owned || lockAnimPlaying || record->alternativeCost < 0 || SetUnavailable()) return;
  if (!PlayerPersistentData::Instance()->CanAfford(record->alternativeCurrency,
                                                   static_cast<float>(record->alternativeCost))) {
    pages::ShowNotEnoughReally(Shop(record->alternativeCurrency));
    return;
  }
  UnlockCarInternal(record->alternativeCurrency, record->alternativeCost, record->carId);
}

engine::Routine UIGaragePage::LockAnimTask(CurrencyType currency, int cost, CarId carId) {
  lockAnimPlaying = true;
  if (engine::Node* unlock = LockAnimationUnlock.Get()) {
    unlock->SetActive(false);
    unlock->SetActive(true);
    if (auto* animation = unlock->Get<engine::Animation>()) {
      animation->Rewind();
      animation->Play();
    }
  }
  co_await engine::EndOfFrame();
  if (engine::Node* bump = LockAnimationBump.Get()) bump->SetActive(false);
  co_await engine::Seconds(1.5f);
  lockAnimPlaying = false;
  UnlockCarInternal(currency, cost, carId);
}

void UIGaragePage::UnlockCarInternal(CurrencyType currency, int cost, CarId carId) {
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  PlayerData* record = profile->GetPlayerData(carId);
  // Tested again when charging: another purchase may have spent the money meanwhile, or bought the car.
  if (!record || record->owned || !profile->CanAfford(currency, static_cast<float>(cost))) {
    FillCarInfo(false);
    if (record && !record->owned) pages::ShowNotEnoughReally(Shop(currency));
    return;
  }
  profile->BuyItem(currency, static_cast<float>(cost),
                   {.showPopup = true,
                    .titleText = pages::Text("popup_amazing"),
                    .descriptionText = pages::Text("popup_unlocked_car"),
                    .itemBougth = PlayerPersistentData::ItemBought::Car});
  record->BuyCar();
  SaveCarsAndProfile();
  FillCarInfo(false);
  TorvaneAchievements::Notify(torvane::AchievementType::BUY_CAR, 1);
  int owned = 0;
  for (int i = 0; i < kCarsPerSet; ++i) {
    const PlayerData* each = profile->GetPlayerData(CarIdOf(currentSetIndex, i));
    if (each && each->owned && !each->lockedByDaily) ++owned;
  }
  if (owned == kCarsPerSet) TorvaneAchievements::Notify(torvane::AchievementType::ALL_SCENARIO_CARS, 1);
}

void UIGaragePage::UnlockCarsByXP() {
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  bool unlocked = false;
  for (int set = 0; set < kSetCount; ++set) {
    for (int i = 0; i < kCarsPerSet; ++i) {
      PlayerData* record = profile->GetPlayerData(CarIdOf(set, i));
      // A car already owned (bought early) is not announced again.
      if (!record || record->owned || !record->locked || record->unlockAtLevel < 0 ||
          profile->Level() < record->unlockAtLevel) {
        continue;
      }
      showCarUnlockedPopup = true;
      unlocked = true;
      record->canBeBought = true;
      record->locked = false;
      if (set != currentSetIndex) {
        currentSetIndex = set;
        SetupParkingLot();
        pages::SetupBackground(set);
        ShowCars();
      }
      categorySelectedCar[static_cast<size_t>(set)] = i;
      break;
    }
  }
  // A car the level has made buyable stays so, and is announced once, even if the game is stopped now.
  if (unlocked) SaveCarsAndProfile();
}

void UIGaragePage::ShowCarUnlockedPopup() {
  showCarUnlockedPopup = false;
  pages::OpenBuyPopup(pages::Text("popup_amazing"), pages::Text("popup_unlocked_car"));
  UIManager* ui = UIManager::Instance();
  UIPopup* front = ui ? ui->FrontPopup() : nullptr;
  if (front && front->GetNode()->GetName() == kSingleButtonFeedbackPopup) {
    if (UIBuyFeedbackPopup* feedback = front->GetNode()->Get<UIBuyFeedbackPopup>()) {
      feedback->SetBoughtItem(PlayerPersistentData::ItemBought::Car);
      feedback->SetShareButtonVisibility(false);
    }
  }
}

// ---- parking lots ----

void UIGaragePage::BuyParkingLot(CurrencyType currency, int cost) {
  const int set = std::max(currentSetIndex, 0);
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  // A price of 0 or less means "not offered", and a set only announced is not for sale.
  if (cost <= 0 || IsComingSoonActive(set) || !profile->IsParkingLotLocked(set)) return;
  if (!profile->CanAfford(currency, static_cast<float>(cost))) {
    pages::ShowNotEnough(Shop(currency));
    return;
  }
  profile->BuyItem(currency, static_cast<float>(cost),
                   {.showPopup = true,
                    .titleText = pages::Text("popup_amazing"),
                    .descriptionText = pages::Text("popup_unlocked_tier"),
                    .itemBougth = PlayerPersistentData::ItemBought::ParkingLot,
                    .itemName = garageTitles[static_cast<size_t>(set)]});
  profile->UnlockParkingLot(set);
  SaveCarsAndProfile();
  FillCarInfo(false);
}

void UIGaragePage::Signal_OnBuyParkingLotReleased(UIButton*) {
  const int set = std::max(currentSetIndex, 0);
  const TorvaneDataLoader* loader = TorvaneDataLoader::Instance();
  const auto& currencies = loader ? loader->GetTiersCurrencies() : std::vector<CurrencyType>{};
  const CurrencyType currency =
      set < static_cast<int>(currencies.size()) ? currencies[static_cast<size_t>(set)] : CurrencyType::SecondCurrency;
  BuyParkingLot(currency, PlayerPersistentData::Instance()->GetParkingLotCost(set));
}

void UIGaragePage::Signal_OnBuyParkingLotForDiamondsReleased(UIButton*) {
  const int set = std::max(currentSetIndex, 0);
  const int cost =
      set < static_cast<int>(tiersBuyFor.size()) ? static_cast<int>(tiersBuyFor[static_cast<size_t>(set)]) : 0;
  BuyParkingLot(CurrencyType::SecondCurrency, cost);
}

void UIGaragePage::UnlockParkingLotsByXP() {
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  for (int set = 0; set < static_cast<int>(playerLevelToUnlockTiers.size()) && set < kSetCount; ++set) {
    const float threshold = playerLevelToUnlockTiers[static_cast<size_t>(set)];
    if (threshold <= 0 || !profile->IsParkingLotLocked(set) || static_cast<float>(profile->Level()) < threshold)
      continue;
    profile->UnlockParkingLot(set);
    currentSetIndex = set;
    showParkingLotUnlockedPopup = true;
    SetupParkingLot();
    pages::SetupBackground(set);
    if (engine::Node* container = Find("AnchorCenter/Locations/locations_container")) {
      auto* group = container->Get<UIToggleButton>();
      if (group && set < container->ChildCount()) group->SetActiveButton(container->Child(set)->Get<UIButton>());
    }
    ShowCars();
  }
  if (showParkingLotUnlockedPopup) SaveCarsAndProfile();
}

void UIGaragePage::ShowTierUnlockedPopup() {
  showParkingLotUnlockedPopup = false;
  const std::string title = garageTitles[static_cast<size_t>(std::clamp(currentSetIndex, 0, kSetCount - 1))];
  pages::OpenBuyPopup(pages::Text("popup_amazing"), title + " " + pages::Text("parkinglot_unlocked"));
  UIManager* ui = UIManager::Instance();
  UIPopup* front = ui ? ui->FrontPopup() : nullptr;
  if (front && front->GetNode()->GetName() == kSingleButtonFeedbackPopup) {
    if (UIBuyFeedbackPopup* feedback = front->GetNode()->Get<UIBuyFeedbackPopup>()) {
      feedback->SetBoughtItem(PlayerPersistentData::ItemBought::ParkingLot);
      feedback->SetFeedItemName(title);
    }
  }
}

// ---- play ----

void UIGaragePage::OnSpacePressed() {
  UIButton* play = playButton.Get();
  UIManager* ui = UIManager::Instance();
  // A key reaches Play only when a tap could.
  if (!play || play->State() == UIButton::StateType::Disabled || !ui || ui->disableInputs || ui->FrontPopup() ||
      playPending) {
    return;
  }
  Signal_OnPlayRelease(play);
}

void UIGaragePage::Signal_OnPlayRelease(UIButton* button) {
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  profile->SaveCars();
  if (UINewMissionsPanel* panel = missionPanel.Get()) panel->SkipNewMissionAnim();
  pages::Click();
  // In a locked or announced set Play only clicks: nothing starts there and nothing is sold from here.
  if (SetUnavailable() || playPending) return;
  PlayerData* record = SelectedRecord();
  if (!record) return;
  if (!record->owned) {
    lastButton = button;
    pages::OpenPopup(kBuyConfirmPopup);
    if (UIManager* ui = UIManager::Instance(); ui && ui->FrontPopup()) {
      ui->FrontPopup()->GetNode()->Send(engine::Name("Initialize"), engine::Arg::Of(*record));
    }
    return;
  }
  TorvaneFuelManager* fuel = TorvaneFuelManager::Instance();
  const bool hasFuel = fuel && (fuel->Fuel() > 0 || fuel->IsFuelFreezeActive());
  if (!hasFuel) {
    const TorvaneDataLoader* loader = TorvaneDataLoader::Instance();
    if (profile->FirstTimeFuelFinished() && loader && loader->GetFirstFuelGiftEnabled()) {
      pages::OpenPopup(kFuelGiftPopup);
    } else {
      const AdmobControl* ads = AdmobControl::s_Instance();
      if (ads && ads->IsReward()) {
        pages::OpenPopup(kFuelRefillPopup);
      } else {
        pages::ShowNotEnough(2);
      }
    }
    return;
  }
  if (AdmobControl* ads = AdmobControl::s_Instance()) {
    ads->RequestInterstitial();
    ads->ShowBanner();
    ads->RequestRewardBasedVideo();
  }
  TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance();
  if (tutorial && tutorial->TutorialActive()) {
    if (currentSetIndex != 0 || categorySelectedCar[0] != 0) tutorial->LocationAndCarChanged(true);
    backupCurrentSetIndex = currentSetIndex;
    backupCategorySelectedCar = categorySelectedCar[0];
    currentSetIndex = 0;
    categorySelectedCar[0] = 0;
    if (UIScroller* europe = Cars_EU_Scroller.Get()) {
      backupSliderPosition = europe->GetNode()->LocalPosition();
      europe->GetNode()->SetActive(true);
      // Put back on the next entry.
      europe->GetNode()->SetLocalPosition(engine::Vec3(1, 1, 1));
    }
    // The tutorial's run does not pass the booster page: its fuel is taken here.
    if (!fuel->IsFuelFreezeActive()) fuel->SetFuel(std::max(0, fuel->Fuel() - 1));
  }
  playPending = true;
  StartRoutine(StartPlay(), "StartPlay");
}

void UIGaragePage::OnCloseConfirmPopup() {
  pages::ClosePopup([this] {
    Signal_OnBuyCarButtonPressed(lastButton.Get());
    if (UIButton* play = playButton.Get()) play->GetNode()->SetActive(true);
  });
}

engine::Routine UIGaragePage::StartPlay() {
  const bool first = PlayerPersistentData::Instance()->FirstTimePlaying();
  pages::PageExiting(kGaragePage, first ? kFirstRunToken : kRunToken);
  if (PlSocialApiManager* social = PlSocialApiManager::Instance()) {
    if (const TorvanePlSocialApiData* data = TorvanePlSocialApiData::Instance()) {
      social->GetScoresForIngame(data->GetLeaderboardId(currentSetIndex));
    }
  }
  co_await engine::Seconds(TorvaneUITransitionManager::changePageDelay);
  TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance();
  if (tutorial && tutorial->TutorialActive()) categorySelectedCar[static_cast<size_t>(currentSetIndex)] = 0;
  TorvaneGameplay* run = gameplay.Get();
  if (!run) {
    playPending = false;
    co_return;
  }
  run->ReactivatePlayer();
  selectedCar = CurrentCarsList().empty() ? engine::Ref<engine::Node>()
                                          : CurrentCarsList()[static_cast<size_t>(std::min<int>(
                                                SelectedCarIndex(), static_cast<int>(CurrentCarsList().size()) - 1))];
  baseParkingLotCar = CurrentCarsList().empty() ? engine::Ref<engine::Node>() : CurrentCarsList()[0];
  if (TorvaneEnvironment* env = environment.Get()) {
    env->currentEnvironment = TorvaneGameplay::EnvironmentFromIdx(currentSetIndex);
    using Direction = torvane::TrafficDirectionConfiguration;
    switch (env->currentEnvironment) {
      case torvane::Environments::USA: env->currentTrafficDirection = Direction::AvoidCentralLaneForwardBackward; break;
      case torvane::Environments::Asia: env->currentTrafficDirection = Direction::ForwardBackward; break;
      default: env->currentTrafficDirection = Direction::AllForward; break;
    }
  }
  run->LoadNewLevel(false);
}

namespace {

/// The run's template of a garage car: the location's list at the car's index, else its first car, else Europe's.
pages::CarTemplate RunTemplate(TorvaneGameplay& run, int set, int index) {
  const auto& cars = run.GetCarsFromIndex(set);
  if (index < static_cast<int>(cars.size())) return cars[static_cast<size_t>(index)];
  if (!cars.empty()) return cars[0];
  return run.Cars_EU.empty() ? nullptr
                             : run.Cars_EU[std::min<size_t>(static_cast<size_t>(index), run.Cars_EU.size() - 1)];
}

}  // namespace

void UIGaragePage::LevelLoaded() {
  if (!playPending) return;
  playPending = false;
  TorvaneGameplay* run = gameplay.Get();
  if (!run) return;
  run->FirstTimeSaveMeShown(true);
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance();
  if (profile->FirstTimePlaying() || (tutorial && tutorial->TutorialActive())) {
    profile->SaveFirstTimePlayed();
    StartPlayImmediately();
    return;
  }
  pages::PreparePlayerCar(*run, RunTemplate(*run, currentSetIndex, SelectedCarIndex()),
                          RunTemplate(*run, currentSetIndex, 0));
  pages::OpenBoosterShop("");
}

void UIGaragePage::StartPlayImmediately() {
  StartRoutine(
      [](UIGaragePage* page) -> engine::Routine {
        while (!pages::AnimationsDone()) co_await engine::NextFrame();
        TorvaneGameplay* run = page->gameplay.Get();
        if (!run) co_return;
        pages::PreparePlayerCar(*run, RunTemplate(*run, page->currentSetIndex, page->SelectedCarIndex()),
                                RunTemplate(*run, page->currentSetIndex, 0));
        pages::EnterRunDirectly(*run);
      }(this),
      "StartPlayImmediatly");
}

void UIGaragePage::RestartSession() {
  if (TorvaneSounds* sounds = TorvaneSounds::Instance()) sounds->StopSpeech();
  if (!initialized) Initialize();
  if (UIManager* ui = UIManager::Instance(); ui && ui->ActivePage()) {
    if (auto* ingame = ui->ActivePage()->GetNode()->Get<UIIngamePage>()) ingame->DestroyLiveNewsFlyer();
  }
  if (engine::Node* managers = GetWorld().FindWithTag(engine::Name("GameplayManagers"))) {
    if (auto* enemies = managers->Get<TorvaneEnemiesManager>()) enemies->ResetForRestart();
  }
  if (UIManager* ui = UIManager::Instance()) {
    if (auto* flyers = ui->GetActiveFlyers(std::string("SimpleFlyer"))) {
      for (UIFlyer* flyer = flyers->Head(); flyer;) {
        UIFlyer* next = flyer->next.Get();
        flyer->onEnd.RemoveAllTargets();
        flyer->Stop();
        flyer = next;
      }
    }
  }
  TorvaneGameplay* run = gameplay.Get();
  if (!run) return;
  run->ReactivatePlayer();
  TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance();
  const bool tutorialActive = tutorial && tutorial->TutorialActive();
  const int set = std::max(currentSetIndex, 0);
  pages::PreparePlayerCar(*run, RunTemplate(*run, set, SelectedCarIndex()), RunTemplate(*run, set, 0));
  if (!tutorialActive) {
    pages::OpenBoosterShop(kRunToken);
    return;
  }
  pages::EnterRunDirectly(*run);
}

void UIGaragePage::CheckForAdvicePopup() {
  canShowReachRankAdvise = false;
  if (EncryptedPlayerPrefs::GetInt("csc_advise", 0) == -1) return;
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  for (int set = 0; set < kSetCount && set < static_cast<int>(playerLevelToUnlockTiers.size()); ++set) {
    if (profile->IsParkingLotLocked(set) &&
        playerLevelToUnlockTiers[static_cast<size_t>(set)] > static_cast<float>(profile->Level())) {
      nextTiersIndex = set;
      canShowReachRankAdvise = true;
      break;
    }
  }
  if (!canShowReachRankAdvise) return;
  ++garageEnteredTimes;
  const TorvaneDataLoader* loader = TorvaneDataLoader::Instance();
  const int wait = loader ? loader->GetTimeToWaitToShowReachRankAdvise() : 3;
  if (garageEnteredTimes > wait) {
    ShowAdvicePopup();
    return;
  }
  EncryptedPlayerPrefs::SetInt("csc_advise", garageEnteredTimes);
}

void UIGaragePage::ShowAdvicePopup() {
  if (!canShowReachRankAdvise || nextTiersIndex < 0 ||
      nextTiersIndex >= static_cast<int>(playerLevelToUnlockTiers.size())) {
    return;
  }
  // Shown once: the count stops for good.
  garageEnteredTimes = -1;
  EncryptedPlayerPrefs::SetInt("csc_advise", garageEnteredTimes);
  pages::OpenPopup(kReachRankPopup);
  UIManager* ui = UIManager::Instance();
  UIPopup* front = ui ? ui->FrontPopup() : nullptr;
  if (UIReachRankPopup* reach = front ? front->GetNode()->Get<UIReachRankPopup>() : nullptr) {
    if (UITextField* level = reach->tfLevelText.Get()) {
      level->text = pages::ShortNumber(playerLevelToUnlockTiers[static_cast<size_t>(nextTiersIndex)]);
      level->ApplyParameters();
    }
    if (UITextField* text = reach->tfText2.Get()) {
      text->text = pages::Text("reach_lvl_tounlock") + " " + garageTitles[static_cast<size_t>(nextTiersIndex)];
      text->ApplyParameters();
    }
  }
}
