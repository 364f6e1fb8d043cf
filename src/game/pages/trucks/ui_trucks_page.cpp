/*
 * Runs the carousel of special vehicles and keeps one selected index in step with the scroller,
 * the buy panel and the saved profile. Signal_OnEnter loads that index, takes over the main
 * camera, builds one truck copy per vehicle and fills the panel; Signal_OnExit saves the index,
 * destroys the copies and gives the camera back. In between, OnFrame turns drags and scroller
 * movement into a selection and scales the trucks by their place on screen, while arrows and keys
 * go through StepSelection. Vehicle i sits at snap index -i, so code that reads the scroller takes
 * the absolute value and code that drives it negates.
 */
#include "game/pages/trucks/ui_trucks_page.h"

#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/scene/node.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/core/collaborators.h"
#include "game/core/finite_state_machine.h"
#include "game/core/prefs/encrypted_player_prefs.h"
#include "game/core/time_manager.h"
#include "game/pages/common/page_services.h"
#include "game/pages/trucks/ui_buy_popup.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/player/player_body_parts.h"
#include "game/traffic/opponents/opponent_kinematics.h"
#include "game/traffic/trucks/truck_behaviour.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/manager/ui_page.h"
#include "game/ui/scroller/ui_scroller.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/shell/ui_root.h"
#include "game/ui/text/ui_text_field.h"

#include <algorithm>
#include <cmath>
#include <vector>

TORVANE_REGISTER(UITrucksPage);

namespace {

constexpr engine::Vec3 kCameraPosition{-0.3544f, 5.8f, -20.165f};
constexpr engine::Vec3 kCameraEuler{18, 0, 0};
// Depth of the trucks in the scroller's own space; InitScroller transforms it together with the
// slot's x offset.
constexpr float kTruckZ = -2;
constexpr float kTruckYaw = 35;
constexpr float kTruckStartScale = 0.7f;
constexpr float kUfoShift = 1;
// Scale lost per unit of viewport distance from the centre: a truck 0.1 of the screen width away
// loses 0.12.
constexpr float kScaleSlope = 1.2f;
constexpr float kScaleProbeShift = 3;
// A fraction of the snap spacing: 0.001 * 5.5 makes a drag count from 0.0055 units on.
constexpr float kDragThreshold = 0.001f;
constexpr float kScrollerMaxSpeed = 20;

}  // namespace

// The strings are the names under which fields and handlers are registered, so a member can be
// renamed freely here but a changed string no longer matches whatever refers to it. Registering
// minScale and maxScale lets a scene replace their defaults.
void UITrucksPage::Describe(engine::TypeInfo<UITrucksPage>& type) {
  type.Field("specialCarList", &UITrucksPage::specialCarList)
      .Field("firemenLightsRef", &UITrucksPage::firemenLightsRef)
      .Field("firemenLightsRefGrey", &UITrucksPage::firemenLightsRefGrey)
      .Field("barEffectRef", &UITrucksPage::barEffectRef)
      .Field("OrTextBuyButtons", &UITrucksPage::OrTextBuyButtons)
      .Field("OrText", &UITrucksPage::OrText)
      .Field("lockItem", &UITrucksPage::lockItem)
      .Field("BuyPanelLocked", &UITrucksPage::BuyPanelLocked)
      .Field("LockAnimationBump", &UITrucksPage::LockAnimationBump)
      .Field("LockAnimationUnlock", &UITrucksPage::LockAnimationUnlock)
      .Field("buyButtons", &UITrucksPage::buyButtons)
      .Field("buyNormal", &UITrucksPage::buyNormal)
      .Field("buyAlternative", &UITrucksPage::buyAlternative)
      .Field("InfoItem", &UITrucksPage::InfoItem)
      .Field("minScale", &UITrucksPage::minScale)
      .Field("maxScale", &UITrucksPage::maxScale)
      .Handler("Signal_OnEnter", &UITrucksPage::Signal_OnEnter)
      .Handler("Signal_OnExit", &UITrucksPage::Signal_OnExit)
      .Handler("Signal_OnInvisibleButtonLeftRelease", &UITrucksPage::Signal_OnInvisibleButtonLeftRelease)
      .Handler("Signal_OnInvisibleButtonRightRelease", &UITrucksPage::Signal_OnInvisibleButtonRightRelease)
      .Handler("SwapCarFromKeyboard", &UITrucksPage::SwapCarFromKeyboard)
      .Handler("Signal_OnPlayRelease", &UITrucksPage::Signal_OnPlayRelease)
      .Handler("Signal_OnCarSelectedChange", &UITrucksPage::Signal_OnCarSelectedChange)
      .Handler("OnRefreshRentedCars", &UITrucksPage::OnRefreshRentedCars)
      .Handler("DeactivateWebArrows", &UITrucksPage::DeactivateWebArrows)
      .Handler("OnMoveSelectedCarLeft", &UITrucksPage::OnMoveSelectedCarLeft)
      .Handler("OnMoveSelectedCarRight", &UITrucksPage::OnMoveSelectedCarRight);
}

void UITrucksPage::OnCreate() {
  pages::LinkPurchases();
  FindReferences();
  // The unlock animation starts hidden, unless a purchase is already playing it.
  if (engine::Node* unlock = LockAnimationUnlock.Get(); unlock && !lockAnimPlaying) unlock->SetActive(false);
  DeactivateWebArrows();
}

bool UITrucksPage::FindReferences() {
  // The page's enter signal can come before this component's own creation step, so both look the pieces up.
  if (referencesFound) return true;
  // A missing UIManager returns before referencesFound is set, so a later call tries again, and
  // uiManager stays null, which is what the other methods test to stand down. Once it is found,
  // the optional pieces below are looked up a single time and may stay null.
  KVX::Core::Requirements required(*this);
  UIManager* ui = required(UIManager::Instance(), "UIManager");
  if (!required.Complete()) return false;
  uiManager = ui;
  referencesFound = true;
  engine::Node* self = GetNode();
  if (engine::Node* scroller = self->FindChild("AnchorCenter/VehiclesScroller")) {
    vehiclesScroller = scroller->Get<UIScroller>();
    if (UIScroller* own = vehiclesScroller.Get()) own->maxSpeed = kScrollerMaxSpeed;
  }
  panel = self->FindChild("LeftCenterAnchor/InfoPanel/BuyPopup");
  if (engine::Node* title = self->FindChild("AnchorBottomRight/tfGarageTitle"))
    tfGarageGenericDescr = title->Get<UITextField>();
  engine::World& world = GetWorld();
  cameraManager = world.FindWithTag(engine::Name("MainCamera"));
  if (engine::Node* managers = world.FindWithTag(engine::Name("GameplayManagers")))
    gameplayManager = managers->Get<TorvaneGameplay>();
  if (engine::Node* sounds = world.FindWithTag(engine::Name("Sounds")))
    interfaceSounds = sounds->Get<TorvaneInterfaceSounds>();
  return true;
}

// The selection is updated before the scales. The arrow lock counts down from 0.3 and is released
// when it falls below zero, so the idle value -1 means that steps are accepted; a timer at exactly
// 0 still blocks.
void UITrucksPage::OnFrame() {
  if (!uiManager) return;
  UpdateCarScroller();
  UpdateVehiclesPositionScale();
  if (invisibleButtonsTimer >= 0) {
    TimeManager* time = TimeManager::Instance();
    const float delta = time && time->MasterSource() ? time->MasterSource()->DeltaTime() : Time().Delta();
    invisibleButtonsTimer -= delta;
  }
}

// ---- entering and leaving ----

void UITrucksPage::Signal_OnEnter(UIPage*) {
  if (!FindReferences()) return;
  ShowText(tfGarageGenericDescr.Get(), pages::Text("special_bottom_descr"));
  ShowText(OrTextBuyButtons.Get(), pages::Text("or"));
  ShowText(OrText.Get(), pages::Text("or"));
  pages::SetText(GetNode(), "AnchorBottomRight/PlayButton/TextField", pages::Text("garage"));
  pages::ShowOffgameBG(true);

  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  // The selection has to be settled before InitScroller and SetupPanel run below, since both read
  // currentSpecialCarSelected.
  profile->LoadSpecialCarSelection();
  currentSpecialCarSelected = profile->SelectedSpecialCar();
  // A saved selection outside the five vehicles falls back to the first.
  if (currentSpecialCarSelected < 0 || currentSpecialCarSelected >= kVehicleCount) currentSpecialCarSelected = 0;

  // FindReferences does its lookups once, possibly before these nodes existed, so a camera or
  // gameplay object that was not found then gets another chance at each entry.
  if (!cameraManager) cameraManager = GetWorld().FindWithTag(engine::Name("MainCamera"));
  if (!gameplayManager) {
    if (engine::Node* managers = GetWorld().FindWithTag(engine::Name("GameplayManagers")))
      gameplayManager = managers->Get<TorvaneGameplay>();
  }
  if (engine::Node* camera = cameraManager.Get()) {
    // The camera's state machine is off while the page holds the pose set here; Signal_OnExit
    // turns it on again.
    if (auto* machine = camera->Get<FiniteStateMachine>()) machine->SetEnabled(false);
    camera->SetPosition(kCameraPosition);
    camera->SetRotation(engine::FromEuler(kCameraEuler));
    if (engine::Camera* own = camera->Get<engine::Camera>()) {
      // Read before the page's own value overwrites it. cameraTaken records that backupFOV holds a
      // real value, so that the exit does not restore a field of view that was never saved.
      backupFOV = own->fieldOfView;
      own->fieldOfView = kPageFieldOfView;
      // Over the off-game backdrop that the garage's camera draws first.
      own->clear = engine::ClearMode::Depth;
      cameraTaken = true;
    }
  }
  UIRoot* root = UIRoot::Instance();
  if (root) root->CreateUICamera();
  pages::ActivateBackground(true);
  pages::ShowOffgameBG(true);
  pages::ShowPageBorders(true);
  pages::ShowCommonPageElements({.currencies = true, .home = true, .levelBar = true, .buttonsBar = true});
  if (engine::Node* lock = lockItem.Get()) lock->SetActive(false);
  if (engine::Node* buttons = buyButtons.Get()) buttons->SetActive(false);

  // News of a vehicle just unlocked by level takes the place of the advice: the carousel opens on
  // that vehicle and this visit is not counted towards the advice popup. An index outside the
  // vehicle range leaves the saved selection as it is.
  if (root && root->CheckForSpecialVehicleUnlockedPopup()) {
    const int unlocked = static_cast<int>(root->SpecialVehicleJustUnlockedByXPPopup());
    if (unlocked >= 0 && unlocked < kVehicleCount) currentSpecialCarSelected = unlocked;
    root->ShowSpecialVehicleUnlockedPopup();
  } else {
    CheckForSpecialTruckAdvise();
  }
  // Matching the old index to the selection keeps the first UpdateCarScroller from taking the
  // opening position for a change. InitScroller comes before SetupPanel because the panel is
  // handed the truck copy that InitScroller creates.
  oldScrollIndex = currentSpecialCarSelected;
  FillCarInfo();
  InitScroller();
  SetupPanel();
  JoinTheVehiclesDraws(true);
}

void UITrucksPage::OnBegin() {
  // On the page's first entry in a process the page is entered while it is being shown, before its scroller is made,
  // and the scroller starts from the first vehicle once made: the carousel would open there and save it as the
  // choice. It is put back on the entry's selection before its first step reads it.
  UIScroller* scroller = vehiclesScroller.Get();
  if (!scroller || !GetNode()->ActiveInHierarchy()) return;
  scroller->snapX(-currentSpecialCarSelected);
  // With both indices equal, the next UpdateCarScroller finds nothing changed and does not call
  // SelectCar.
  oldScrollIndex = currentSpecialCarSelected;
}

// The joined draws are released before the copies they cover are destroyed. The selection is saved
// here as well as in SelectCar, because StepSelection changes it without saving: a player who
// leaves while the carousel is still easing keeps the vehicle stepped to.
void UITrucksPage::Signal_OnExit(UIPage*) {
  if (!uiManager) return;
  JoinTheVehiclesDraws(false);
  DestroyCopies();
  PlayerPersistentData::Instance()->SaveSpecialCarSelection(currentSpecialCarSelected);
  if (engine::Node* camera = cameraManager.Get()) {
    if (auto* machine = camera->Get<FiniteStateMachine>()) machine->SetEnabled(true);
    if (engine::Camera* own = camera->Get<engine::Camera>(); own && cameraTaken) {
      own->fieldOfView = backupFOV;
      own->clear = engine::ClearMode::Color;
    }
  }
  cameraTaken = false;
  pages::ShowPageBorders(false);
  pages::ShowCommonPageElements({});
}

void UITrucksPage::OnDisable() {
  // Leaving the page stops the padlock routine before it charged: nothing is paid and the buy button comes back.
  if (lockAnimPlaying) {
    lockAnimPlaying = false;
    RestoreLockPanel();
  }
}

// ---- carousel ----

void UITrucksPage::InitScroller() {
  UIScroller* scroller = vehiclesScroller.Get();
  if (!scroller) return;
  DestroyCopies();
  scroller->snapSpace({kSnapSpacing, 0});
  scroller->BeginAddElements();
  // The fire truck's state is enough for the whole loop, as ActivatePlayer uses its locked
  // argument just to choose that truck's light bar. Missing data counts as locked.
  const UnlockingManager::SpecialCarData* fire =
      UnlockingManager::Instance()->GetSpecialCarData(TrasformType::Firetruck);
  const bool fireLocked = !fire || fire->locked;
  engine::Node* parent = scroller->GetNode();
  for (int i = 0; i < kVehicleCount; ++i) {
    const std::shared_ptr<engine::Prefab>& prefab = specialCarList[static_cast<size_t>(i)];
    // An empty prefab slot leaves a gap: its entry stays null and ScrollerCar returns null for it,
    // while the later vehicles keep their own positions.
    if (!prefab) continue;
    // Slot 3, for example, lies at x = 3 * 5.5 = 16.5 in the scroller's space. The UFO's shift is
    // applied after the transform, so it is one world unit to the left.
    engine::Vec3 position = parent->TransformPoint({static_cast<float>(i) * kSnapSpacing, 0, kTruckZ});
    if (static_cast<TrasformType>(i) == TrasformType::Ufo) position.x -= kUfoShift;
    engine::Node* copy = GetWorld().Instantiate(*prefab, nullptr);
    if (!copy) continue;
    copy->SetPosition(position);
    ActivatePlayer(copy, false, i, fireLocked);
    copy->SetRotation(engine::FromEuler({0, kTruckYaw, 0}));
    copy->SetLocalScale(engine::Vec3(kTruckStartScale));
    scrollerCarsList[static_cast<size_t>(i)] = copy;
    scroller->AddElement(copy);
  }
  scroller->EndAddElements();
  // Snap indices run from 0 for the first vehicle down to 1 - 5 = -4 for the last.
  scroller->snapStartXInterval = 1 - kVehicleCount;
  scroller->snapEndXInterval = 0;
  scroller->snapX(-currentSpecialCarSelected);
}

void UITrucksPage::JoinTheVehiclesDraws(bool on) {
  engine::RenderSystem* render = GetWorld().Render();
  if (!render) return;
  // The locked vehicles' swinging turret and cannon, the UFO's ring and the plane's propellers move on every frame,
  // and the whole carousel while it slides: their parts are joined into one call per shader, as the trucks at rest
  // are, rather than drawn one by one.
  std::vector<engine::Node*> roots;
  // Switching off passes an empty list, as does a page without a scroller, so no root stays joined
  // after the exit.
  if (on) {
    if (UIScroller* scroller = vehiclesScroller.Get()) roots.push_back(scroller->GetNode());
  }
  render->JoinMovingDrawsUnder(std::move(roots));
}

// Destroys the copies at once and clears their references, so it can be called twice without harm.
// The scroller's offset and velocity are then zeroed, which drops any slide still under way before
// a rebuild.
void UITrucksPage::DestroyCopies() {
  for (engine::Ref<engine::Node>& copy : scrollerCarsList) {
    if (engine::Node* node = copy.Get()) GetWorld().DestroyNow(node);
    copy = nullptr;
  }
  if (UIScroller* scroller = vehiclesScroller.Get()) {
    scroller->Offset({0, 0});
    scroller->OffsetVelocity({0, 0});
    scroller->UpdateScroller(0, false);
  }
}

engine::Node* UITrucksPage::ScrollerCar(int index) const {
  if (index < 0 || index >= kVehicleCount) return nullptr;
  return scrollerCarsList[static_cast<size_t>(index)].Get();
}

// Called with activate false both when the carousel is built and after a purchase, when the same
// copy is dressed again as owned. It switches off what makes the truck act in traffic, such as
// collider, kinematics, sparks and behaviour, and leaves the model on show. A null copy is
// ignored, which a purchase relies on when its truck is gone.
void UITrucksPage::ActivatePlayer(engine::Node* playerRef, bool activate, int index, bool locked) {
  if (!playerRef) return;
  if (auto* box = playerRef->Get<engine::BoxCollider>()) box->SetEnabled(activate);
  if (auto* kinematics = playerRef->Get<OpponentKinematics>()) kinematics->SetEnabled(activate);
  for (const char* child : {"Fx_scrape_sparks1", "Fx_scrape_sparks2", "lights_headlights"}) {
    if (engine::Node* node = playerRef->FindChild(child)) node->SetActive(activate);
  }
  if (engine::Node* shadow = playerRef->FindChild("veh_shadow")) {
    if (auto* own = shadow->Get<PlayerShadow>()) {
      own->SetEnabled(activate);
      engine::Vec3 position = shadow->LocalPosition();
      position.y = own->shadowVerticalOffset;
      shadow->SetLocalPosition(position);
    }
  }
  // Sent before the model is asked for below, so the light bar is attached to the model that the
  // truck reports after it has handled this message.
  playerRef->Broadcast(engine::Name("InitializeTruckForGarage"), index);
  TruckBehaviour* truck = playerRef->Get<TruckBehaviour>();
  if (truck) truck->SetEnabled(activate);
  engine::Node* model = truck ? truck->FakeCarTransform() : nullptr;
  const std::shared_ptr<engine::Prefab>& lights = locked ? firemenLightsRefGrey : firemenLightsRef;
  if (static_cast<TrasformType>(index) == TrasformType::Firetruck && lights && model) {
    if (engine::Node* bar = GetWorld().Instantiate(*lights, model)) {
      bar->SetLocalPosition({0, 0, 0});
      bar->SetLocalRotation(engine::Quat(1, 0, 0, 0));
      bar->SetLocalScale(engine::Vec3(1));
    }
  }
  // The stage has no road: a truck's blob shadow would lie on the road's height, as a smudge in the sky behind it.
  std::vector<engine::MeshRenderer*> renderers;
  playerRef->GetAllInChildren(renderers, true);
  for (engine::MeshRenderer* renderer : renderers) renderer->castShadow = activate;
}

// Scales each truck by how far a point three units to its left is from the middle of the view.
// With the default 0.65 and 0.9, a point at viewport x 0.5 gives 0.9, capped to 0.85; at 0.6 it
// gives 0.9 - 0.12 = 0.78; at 0.8 the 0.54 is raised to 0.65. The cap keeps the size steady within
// about 0.04 of the centre.
void UITrucksPage::UpdateVehiclesPositionScale() {
  TorvaneGameplay* run = gameplayManager.Get();
  engine::Camera* camera = run ? run->MainCamera() : nullptr;
  if (!camera && cameraManager) camera = cameraManager->Get<engine::Camera>();
  if (!camera) return;
  for (const engine::Ref<engine::Node>& copy : scrollerCarsList) {
    engine::Node* node = copy.Get();
    if (!node) continue;
    const engine::Vec3 probe = node->Position() - engine::Vec3(kScaleProbeShift, 0, 0);
    const float vx = camera->WorldToViewportPoint(probe).x;
    const float s =
        std::max(minScale, std::clamp(maxScale - kScaleSlope * std::abs(vx - 0.5f), 0.0f, maxScale - 0.05f));
    node->SetLocalScale(engine::Vec3(s));
  }
}

// Turns a short drag into one step and reports slot changes. While dragging, it notes the slot
// where the drag began and the latest direction; on release it moves one vehicle that way, unless
// the drag itself already reached another slot.
void UITrucksPage::UpdateCarScroller() {
  UIScroller* scroller = vehiclesScroller.Get();
  if (!scroller) return;
  const int k = std::abs(scroller->snapX());
  if (scroller->IsDragging()) {
    if (currentSnapX == kNoSnap) currentSnapX = static_cast<float>(k) * kSnapSpacing;
    // At rest on vehicle k the offset is -k * 5.5, so d is the displacement from that slot. On
    // vehicle 2, an offset of -10 gives d = 1, which is positive and leads to vehicle 1.
    const float d = scroller->Offset().x + static_cast<float>(k) * kSnapSpacing;
    if (std::abs(d) > kDragThreshold * kSnapSpacing) nextSnapIndex = d > 0 ? 1 : -1;
  } else {
    // A drag from vehicle 2 stores 11. If it has crossed to vehicle 1 by itself, oldScrollIndex is
    // 1 and 11 no longer equals 5.5, so no second step is added. Both sides are the same product
    // of whole numbers and the spacing, which makes the exact float comparison hold.
    if (nextSnapIndex >= kNoSnap + 1 && currentSnapX == static_cast<float>(oldScrollIndex) * kSnapSpacing) {
      currentSpecialCarSelected = std::clamp(currentSpecialCarSelected - nextSnapIndex, 0, kVehicleCount - 1);
      scroller->easeToSnapX(-currentSpecialCarSelected);
    }
    // Cleared on each frame without a drag, so one release causes at most one step.
    nextSnapIndex = kNoSnap;
    currentSnapX = kNoSnap;
  }
  // k was read before any ease started above, so a slot reached through that ease is picked up on
  // a later frame. Comparing with the old index keeps SelectCar, which saves the profile
  // selection, from running on each frame.
  if (k != oldScrollIndex) {
    SelectCar(k);
    oldScrollIndex = k;
  }
}

// Common path of arrows and keys. A step is refused while the carousel still moves at 2.5 or
// faster, during the 0.3 s lock after the last step, and at either end, where it does not wrap.
// The panel changes at once; saving follows when UpdateCarScroller sees the new slot.
void UITrucksPage::StepSelection(int step) {
  UIScroller* scroller = vehiclesScroller.Get();
  if (!scroller || std::abs(scroller->OffsetVelocity().x) >= kArrowVelocityLimit || invisibleButtonsTimer >= 0) return;
  if (step < 0 && currentSpecialCarSelected <= 0) return;
  if (step > 0 && currentSpecialCarSelected >= kVehicleCount - 1) return;
  invisibleButtonsTimer = kArrowRepeatLock;
  currentSpecialCarSelected = std::clamp(currentSpecialCarSelected + step, 0, kVehicleCount - 1);
  SetupPanel();
  scroller->easeToSnapX(-currentSpecialCarSelected);
}

void UITrucksPage::Signal_OnInvisibleButtonLeftRelease(UIButton*) { StepSelection(-1); }
void UITrucksPage::Signal_OnInvisibleButtonRightRelease(UIButton*) { StepSelection(1); }
void UITrucksPage::SwapCarFromKeyboard(int index) { StepSelection(index <= 0 ? -1 : 1); }
void UITrucksPage::OnMoveSelectedCarLeft() { StepSelection(-1); }
void UITrucksPage::OnMoveSelectedCarRight() { StepSelection(1); }

void UITrucksPage::Signal_OnPlayRelease(UIButton*) {
  if (!uiManager) return;
  pages::Click();
  uiManager->GoToPage(kGaragePage);
}

void UITrucksPage::Signal_OnCarSelectedChange(UIButton*) {
  pages::Click();
  FillCarInfo();
}

void UITrucksPage::FillCarInfo() { pages::UpdateCurrenciesItem(); }

void UITrucksPage::OnRefreshRentedCars() {
  // A refresh that arrives while the page is hidden is dropped; Signal_OnEnter fills the same
  // information on the next entry.
  if (GetNode()->ActiveInHierarchy()) FillCarInfo();
}

void UITrucksPage::DeactivateWebArrows() {
  for (const char* name : {"InvisibleButtonRightWeb", "InvisibleButtonLeftWeb"}) {
    if (engine::Node* arrow = GetNode()->FindChild(name)) arrow->SetActive(false);
  }
}

void UITrucksPage::SelectCar(int index) {
  // Runs before the index is assigned, so it compares against the selection as StepSelection or a
  // drag release has already left it.
  DestroyBarElements();
  // Wraps rather than clamps: -1 becomes 4 and 5 becomes 0.
  if (index < 0) index = kVehicleCount - 1;
  if (index >= kVehicleCount) index = 0;
  currentSpecialCarSelected = index;
  PlayerPersistentData::Instance()->SaveSpecialCarSelection(currentSpecialCarSelected);
  SetupPanel();
}

// Hands the selected type and its truck copy to the buy popup before FillData is called. The copy
// may be null when its prefab slot is empty. It must run again after the copies are rebuilt, or
// the popup would refer to a destroyed truck.
void UITrucksPage::SetupPanel() {
  engine::Node* node = panel.Get();
  UIBuyPopup* buy = node ? node->Get<UIBuyPopup>() : nullptr;
  if (!buy) return;
  buy->specialCarIndex = static_cast<TrasformType>(currentSpecialCarSelected);
  buy->truckRef = ScrollerCar(currentSpecialCarSelected);
  buy->FillData(true);
}

// ---- advice ----

void UITrucksPage::CheckForSpecialTruckAdvise() {
  int visits = EncryptedPlayerPrefs::GetInt(kAdviseKey, 0);
  if (visits == -1) return;
  UnlockingManager* unlocking = UnlockingManager::Instance();
  bool anyLocked = false;
  for (int i = 0; i < kVehicleCount && !anyLocked; ++i) {
    const SpecialCarData* data = unlocking->GetSpecialCarData(static_cast<TrasformType>(i));
    anyLocked = data && data->locked;
  }
  if (!anyLocked) return;
  ++visits;
  const TorvaneDataLoader* config = TorvaneDataLoader::Existing();
  const int wait = config ? config->GetTimeToWaitToShowTrucksAdvise() : 3;
  if (visits > wait) {
    pages::OpenPopup(kTrucksAdvisePopup);
    visits = -1;
  }
  EncryptedPlayerPrefs::SetInt(kAdviseKey, visits);
}
